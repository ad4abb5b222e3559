#include "game/scene/StageLayout.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

using engine::Log;
using engine::Vec3;
using nlohmann::json;

namespace {

VeinLayout ReadVein(const json& j) {
    VeinLayout v;
    v.position = Vec3(j.at("x").get<float>(), 0.0f, j.at("z").get<float>());
    v.tier = j.at("tier").get<int>();
    v.isBoneCover = j.value("boneCover", false);
    if (auto it = j.find("item"); it != j.end() && it->is_string()) v.item = it->get<std::string>();
    return v;
}

}  // namespace

std::optional<StageLayout> LoadStageLayoutFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("StageLayout: cannot open " + path);
        return std::nullopt;
    }
    try {
        const json j = json::parse(in);
        StageLayout s;
        s.stage = j.at("stage").get<int>();
        s.floorX = j.at("floor").at("x").get<float>();
        s.floorZ = j.at("floor").at("z").get<float>();
        for (const json& v : j.at("veins"))
            s.veins.push_back(ReadVein(v));
        s.ending = ReadVein(j.at("ending"));
        for (const json& b : j.at("bones")) {
            BoneLayout bone;
            bone.index = b.at("index").get<int>();
            bone.position = Vec3(b.at("x").get<float>(), 0.0f, b.at("z").get<float>());
            bone.covers = b.at("covers").get<std::vector<int>>();
            s.bones.push_back(bone);
        }
        return s;
    } catch (const json::exception& e) {
        Log::Error("StageLayout: " + path + ": " + e.what());
        return std::nullopt;
    }
}

std::optional<StageLayout> LoadStageLayout(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "/stages/stage_%02d.json", stage);
    return LoadStageLayoutFile(std::string(MINE_ASSETS_DIR) + name);
}
