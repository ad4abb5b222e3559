// The packaged files are found beside the program, wherever it was started from.
#include "engine/platform/Assets.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(Assets, AnInstalledProgramFindsItsFilesUnderItsPrefixAndACopyBesideItWins) {
    const testsupport::TempDir root("mine-assets");
    const fs::path bin = root / "prefix/bin";
    fs::create_directories(bin);
    // The bin folder exists but no candidate does, and the result is an empty string.
    EXPECT_EQ(engine::FirstExistingDirectory(engine::AssetsSearchPath(bin.string())), "")
        << "nothing installed, nothing found";

    fs::create_directories(root / "prefix/share/mine/assets");
    // The search starts from the folder it is given: up from prefix/bin to prefix, then down into
    // share/mine/assets.
    EXPECT_EQ(engine::FirstExistingDirectory(engine::AssetsSearchPath(bin.string())),
              (root / "prefix/share/mine/assets").string());

    // The unnamed stream closes at the end of this statement, so the file is on disk before the
    // search. Existing is not enough to match: a plain file called assets is passed over.
    std::ofstream(bin / "assets") << "a file, not a folder";
    EXPECT_EQ(engine::FirstExistingDirectory(engine::AssetsSearchPath(bin.string())),
              (root / "prefix/share/mine/assets").string());
    // The file has to go first, since a folder cannot be created under a name a file holds.
    fs::remove(bin / "assets");
    fs::create_directories(bin / "assets");
    EXPECT_EQ(engine::FirstExistingDirectory(engine::AssetsSearchPath(bin.string())),
              (bin / "assets").string());
}

TEST(Assets, TheBuildTreesProgramsFindThePackagedFilesAndAChoiceOrTheEnvironmentOverrides) {
    unsetenv("MINE_ASSETS_DIR");
    engine::SetAssetsDirectory("");
    const std::string& found = engine::AssetsDirectory();
    EXPECT_EQ(found, (fs::path(engine::ExecutableDirectory()) / "assets").string());
    EXPECT_TRUE(fs::is_regular_file(engine::AssetPath("stages/stage_00.json")))
        << engine::AssetPath("stages/stage_00.json");

    setenv("MINE_ASSETS_DIR", "/elsewhere/assets", 1);
    // An empty choice hands the decision back to the environment variable, and the folder it names
    // need not exist.
    engine::SetAssetsDirectory("");
    EXPECT_EQ(engine::AssetsDirectory(), "/elsewhere/assets") << "taken as given";
    // The variable is still set here, so this shows that an explicit choice outranks it.
    engine::SetAssetsDirectory("/chosen");
    EXPECT_EQ(engine::AssetPath("net_time.json"), "/chosen/net_time.json");
    unsetenv("MINE_ASSETS_DIR");
    engine::SetAssetsDirectory("");
    EXPECT_EQ(engine::AssetsDirectory(), found);
}

}  // namespace
