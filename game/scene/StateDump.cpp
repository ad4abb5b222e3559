/*
 * Reads the running game's managers and world into JSON and writes such JSON to a file. Build
 * assembles a full picture part by part, and Sample a small flat one for repeated use. Both look
 * up the managers through their static instances on each call and test them before use, so they
 * also work in a world that has only some of them. Number keeps non-finite values visible in
 * either result.
 */
#include "game/scene/StateDump.h"

#include <cmath>
#include <fstream>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/characters/CustomerManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/Define.h"
#include "game/flow/GameManager.h"
#include "game/player/MineSet.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/scene/AutoPlay.h"
#include "game/ui/UIManager.h"
#include "sdk/LocalSdk.h"

namespace StateDump {
namespace {

// JSON has no NaN or infinity; they would come out as null and hide the fault, so they
// are written as texts a reader notices.
Json Number(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

Json Prefs() {
    Json out = Json::object();
    for (const auto& entry : engine::PlayerPrefs::All()) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The branch is chosen per stored type at compile time. Only floats pass through
                // Number, which returns a double; integers and texts are stored directly, so an
                // integer stays an integer in the output.
                if constexpr (std::is_same_v<V, float>)
                    out[entry.key] = Number(v);
                else
                    out[entry.key] = v;
            },
            entry.value);
    }
    return out;
}

Json Events(const Nuvo::LocalSdk* sdk) {
    Json out = Json::array();
    if (!sdk) return out;
    for (const auto& e : sdk->sentEvents()) {
        Json event = {{"frame", e.frame}, {"name", e.id}};
        // The map is tested first, so an event carrying both is written with its map alone.
        if (e.map) {
            Json map = Json::object();
            // Keys keep the order in which they first appear; a repeated key keeps its first place
            // and takes the last value.
            for (const auto& [k, v] : e.map->items())
                map[k] = v;
            event["map"] = std::move(map);
        } else if (e.label) {
            event["label"] = *e.label;
        }
        out.push_back(std::move(event));
    }
    return out;
}

Json Hud() {
    Json out = Json::object();
    // The index serves both as the place in the name list and as the enum value, so TextsNames and
    // Texts must keep the same order or texts appear under the wrong names.
    for (std::size_t i = 0; i < TextsNames.size(); ++i) {
        const std::string name(TextsNames[i]);
        const engine::Text* text =
            UIManager::instance ? UIManager::instance->text(static_cast<Texts>(i)) : nullptr;
        if (!text) {
            out[name] = nullptr;
            continue;
        }
        // A widget counts as shown only if its parents are active too, so a text on a closed panel
        // is reported as not shown.
        out[name] = {{"text", text->text}, {"shown", text->gameObject().activeInHierarchy()}};
    }
    return out;
}

Json PlayerPart() {
    // The player is reached through its static transform, without searching the world; a null
    // transform or an object lacking the component both end in null.
    const Player* player = Player::PlayerTransform
                               ? Player::PlayerTransform->gameObject().GetComponent<Player>()
                               : nullptr;
    if (!player) return nullptr;
    const engine::Vec3 p = player->transform().position();
    const PlayerController* pc = PlayerController::instance;
    // A braced list becomes an object when each entry is a pair starting with a text. The three
    // coordinates are no such pairs, so they form an array.
    return {
        {"position", {Number(p.x), Number(p.y), Number(p.z)}},
        {"_bagCount", player->bagCount()},
        {"_bagMaxCount", player->bagMaxCount()},
        {"_isMax", player->isMax()},
        {"_speed", Number(player->speed())},
        {"_damage", player->damage()},
        {"stack", pc ? Json(pc->mineStack().size()) : Json(nullptr)},
    };
}

int ActiveVeins(engine::World& world) {
    int count = 0;
    for (engine::GameObject* root : world.Roots()) {
        // A regular vein counts as long as its MineSet component is enabled; the ending vein is
        // left out.
        for (const MineSet* set : root->GetComponentsInChildren<MineSet>())
            if (!set->IsEndingSet && set->enabled()) ++count;
    }
    return count;
}

Json Stage(engine::World& world) {
    const DataManager* dm = DataManager::instance;
    const GameManager* gm = GameManager::instance;
    const UIManager* ui = UIManager::instance;
    // The part is null only when both managers are missing. With one of them present, the object
    // is written and the other's members are null.
    if (!dm && !gm) return nullptr;
    const engine::Image* fill = ui ? ui->image(Images::ProgressFill) : nullptr;
    return {
        {"StageNum", dm ? Json(dm->StageNum()) : Json(nullptr)},
        {"TotalMineSetCount", gm ? Json(gm->TotalMineSetCount) : Json(nullptr)},
        {"CurrentMineSetCount", gm ? Json(gm->CurrentMineSetCount) : Json(nullptr)},
        {"progressFill", fill ? Number(fill->fillAmount()) : Json(nullptr)},
        {"activeVeins", ActiveVeins(world)},
    };
}

Json LogLines() {
    Json out = Json::array();
    for (const auto& line : engine::Log::Lines())
        out.push_back({{"level", engine::LogLevelName(line.level)}, {"text", line.text}});
    return out;
}

}  // namespace

Json Build(engine::World& world, const Nuvo::LocalSdk* sdk) {
    const DataManager* dm = DataManager::instance;
    // An ordered object keeps members as they were inserted, so moving an assignment below moves
    // that member in the file.
    Json dump = Json::object();
    dump["frame"] = engine::Time::frameCount;
    dump["time"] = Number(world.gameTime());
    dump["prefs"] = Prefs();
    dump["events"] = Events(sdk);
    dump["hud"] = Hud();
    dump["player"] = PlayerPart();
    dump["stage"] = Stage(world);
    dump["gold"] = dm ? Number(dm->Gold) : Json(nullptr);
    dump["dia"] = dm ? Json(dm->Dia) : Json(nullptr);
    // Taken last, so a line logged while the parts above were being read is included.
    dump["log"] = LogLines();
    return dump;
}

Json Sample(engine::World& world, const AutoPlay* bot) {
    const DataManager* dm = DataManager::instance;
    const GameManager* gm = GameManager::instance;
    Json s = Json::object();
    s["frame"] = engine::Time::frameCount;
    s["time"] = Number(world.gameTime());
    s["stage"] = dm ? Json(dm->StageNum()) : Json(nullptr);
    // Without a DataManager these members are left out altogether, whereas "stage" above is
    // present as null. A reader of the series must allow for both.
    if (dm) {
        const DataManager::PlayerData& p = dm->PlayerDatas;
        s["gold"] = Number(dm->Gold);
        s["earned"] = Number(dm->GoldEarned);
        s["spent"] = Number(dm->GoldSpent);
        // The positions are the skill numbers passed to GetSkillCost below: 0 for power, 1 for
        // bag, 2 for moving. Reordering them would pair a cap with another skill's price.
        const bool open[3] = {p.PowerSkill < Define::PowerMaxLevel,
                              p.BagSkill < Define::BagMaxLevel,
                              p.MovingSkill < Define::MovingMaxLevel};
        Json cheapest = nullptr;
        for (int type = 0; type < 3; ++type) {
            if (!open[type]) continue;
            const double cost = dm->GetSkillCost(type);
            // The first open skill sets the price and a lower one replaces it: with 80 and 50 open
            // and the third at its cap, the result is 50.
            if (cheapest.is_null() || !(cost >= cheapest.get<double>())) cheapest = cost;
        }
        // Null must be tested first, as asking a null value for a double throws.
        s["cheapest"] = cheapest.is_null() ? cheapest : Number(cheapest.get<double>());
        s["dia"] = dm->Dia;
        s["power"] = p.PowerSkill;
        s["bag"] = p.BagSkill;
        s["moving"] = p.MovingSkill;
        s["showPower"] = dm->ShowSkillDatas.Show_PowerLevel;
        s["showBag"] = dm->ShowSkillDatas.Show_BagSkill;
        s["pickaxe"] = p.CurrentPickaxe;
        s["hat"] = p.CurrentHat;
    }
    s["veins"] = gm ? Json(gm->CurrentMineSetCount) : Json(nullptr);
    s["veinsTotal"] = gm ? Json(gm->TotalMineSetCount) : Json(nullptr);
    if (gm) {
        int live = 0;
        // Entries that no longer refer to a miner test false and are skipped, so this can be less
        // than the list's length.
        for (const auto& ai : gm->aiList())
            if (ai) ++live;
        s["aiMiners"] = live;
    } else {
        s["aiMiners"] = nullptr;
    }
    const CustomerManager* cm = CustomerManager::instance;
    s["customers"] = cm ? Json(cm->moveList().size()) : Json(nullptr);
    // Without a bot the five members are absent, not null.
    if (bot) {
        s["goal"] = AutoPlay::GoalName(bot->goal());
        s["upgradesTapped"] = bot->upgradesTapped();
        s["boostsTaken"] = bot->boostsTaken();
        s["itemsBought"] = bot->itemsBought();
        s["framesSinceVein"] = bot->framesSinceVein();
    }
    return s;
}

bool Write(const std::string& path, const Json& dump, std::string& error) {
    // Opening already empties an existing file, so its old content is gone even if the writing
    // then fails.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Log lines and stored texts are not always valid UTF-8; replace what is not rather
    // than fail the whole dump.
    if (out) out << dump.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Output may still sit in the stream's buffer. Flushing before the test lets a failure such as
    // a full disk show here; otherwise it would first occur on closing, after success was
    // returned.
    out.flush();
    if (!out) {
        error = "cannot write the dump to '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace StateDump
