// Bakes the meshes of every walkable layout a game makes into the packaged file the game
// reads at its first navigation build (engine::NavMesh::kBakedAsset):
//   bake_nav [FILE]     (FILE defaults to assets/nav/meshes.bin)
// Run it after changing the scenery, the floor sizes or the build settings; a game test
// fails while the packaged meshes are not those the game would build.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/nav/NavMesh.h"
#include "game/scene/NavLayouts.h"
#include "sdk/LocalSdk.h"

int main(int argc, char** argv) {
    const std::filesystem::path file =
        argc > 1 ? argv[1] : std::filesystem::path("assets") / engine::NavMesh::kBakedAsset;
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    engine::Audio::SetSoundOff(true);
    engine::Random::InitState(7);
    Nuvo::Sdk::Set(std::make_unique<Nuvo::LocalSdk>(Nuvo::LocalSdk::Options{}));

    engine::NavMesh::ForgetBuilt();
    int layouts = 0;
    bool failed = false;
    NavLayouts::Walk(NavLayouts::AllStages(),
                     [&](int stage, bool linked, const engine::NavMesh& mesh) {
                         if (!mesh.hasMesh()) {
                             std::fprintf(stderr, "bake_nav: stage %d%s has no walkable area\n",
                                          stage, linked ? " (bridge in)" : "");
                             failed = true;
                         }
                         if (mesh.origin() == engine::NavMeshOrigin::Built) ++layouts;
                     });
    if (failed) return 1;
    if (layouts > static_cast<int>(engine::NavMesh::kRecentMeshes)) {
        std::fprintf(stderr, "bake_nav: %d layouts, more than the %d a process keeps\n", layouts,
                     static_cast<int>(engine::NavMesh::kRecentMeshes));
        return 1;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!engine::NavMesh::WriteBaked(file.string(), error)) {
        std::fprintf(stderr, "bake_nav: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %d layouts\n", file.c_str(), layouts);
    return 0;
}
