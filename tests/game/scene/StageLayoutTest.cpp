/*
 * Checks the stage layouts at three levels: the packaged files against the rules of a playable
 * stage, the parser against malformed text, and the start-up check against a directory with
 * damaged files. Walkability supplies the reachability rule by flood-filling the floor of a loaded
 * layout. The tests that damage files work on copies in a temporary directory and point the global
 * stageLayoutDirectory at them. They put the saved path back at the end, because the other tests
 * load through the same global.
 */
#include "game/scene/StageLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>

#include "game/economy/Define.h"
#include "game/scene/StageTemplates.h"
#include "support/TempDir.h"

using engine::Vec3;

namespace {

// Cells of a 0.25-unit grid over the floor that a miner of radius 0.3 can stand in,
// flood-filled from the start line; every vein must have a reachable cell within reach.
class Walkability {
public:
    // Works in two passes: first the cells too close to a vein are blocked, then a breadth-first
    // search spreads from the free cells of the row nearest z = 0. CanReach only reads the result.
    explicit Walkability(const StageLayout& s) : s_(s) {
        // The division is cut to whole cells: a floor 16 wide has 64 columns, and a remainder
        // narrower than a cell is ignored.
        nx_ = static_cast<int>(s.floorX / kCell);
        nz_ = static_cast<int>(s.floorZ / kCell);
        free_.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_), true);
        // Growing each vein by the miner's radius lets the rest of the search treat the miner as a
        // point.
        const float clear = kVeinFootprint / 2 + kRadius;
        for (int i = 0; i < nx_; ++i) {
            for (int k = 0; k < nz_; ++k) {
                const Vec3 c = Centre(i, k);
                for (const VeinLayout& v : s.veins) {
                    // A cell is blocked only if it is too close on both axes, so the blocked area
                    // is a square; a cell exactly at the clearance stays free.
                    if (std::abs(c.x - v.position.x) < clear &&
                        std::abs(c.z - v.position.z) < clear)
                        free_[Index(i, k)] = false;
                }
            }
        }
        reached_.assign(free_.size(), false);
        std::deque<std::pair<int, int>> open;
        for (int i = 0; i < nx_; ++i) {
            if (free_[Index(i, 0)]) {
                // Cells are marked when queued, not when taken out, so none enters the queue
                // twice.
                reached_[Index(i, 0)] = true;
                open.emplace_back(i, 0);
            }
        }
        while (!open.empty()) {
            // The binding is a copy, which keeps i and k valid after the pop.
            auto [i, k] = open.front();
            open.pop_front();
            // Without diagonal steps the search cannot slip between two blocked cells that touch
            // only at a corner.
            const int di[] = {1, -1, 0, 0}, dk[] = {0, 0, 1, -1};
            for (int d = 0; d < 4; ++d) {
                const int a = i + di[d], b = k + dk[d];
                // The bounds come before Index, which would map a bad column onto another row:
                // with 64 columns, (-1, 1) gives 63, the cell (63, 0).
                if (a < 0 || b < 0 || a >= nx_ || b >= nz_) continue;
                if (!free_[Index(a, b)] || reached_[Index(a, b)]) continue;
                reached_[Index(a, b)] = true;
                open.emplace_back(a, b);
            }
        }
    }
    // Measures from cell centres to the vein's centre over the floor. The cells over the vein
    // itself are blocked, so a hit is a place beside it where the miner can stand and has a path
    // from the start.
    bool CanReach(const VeinLayout& v, float reach) const {
        for (int i = 0; i < nx_; ++i) {
            for (int k = 0; k < nz_; ++k) {
                if (!reached_[Index(i, k)]) continue;
                const Vec3 c = Centre(i, k);
                if (std::hypot(c.x - v.position.x, c.z - v.position.z) <= reach) return true;
            }
        }
        return false;
    }

private:
    static constexpr float kCell = 0.25f, kRadius = 0.3f;
    // The floor is centred on x = 0 but starts at z = 0. On a floor 16 wide, cell (0, 0) has its
    // centre at (-7.875, 0, 0.125).
    Vec3 Centre(int i, int k) const {
        return Vec3(-s_.floorX / 2 + (static_cast<float>(i) + 0.5f) * kCell, 0,
                    (static_cast<float>(k) + 0.5f) * kCell);
    }
    std::size_t Index(int i, int k) const {
        return static_cast<std::size_t>(k) * static_cast<std::size_t>(nx_) +
               static_cast<std::size_t>(i);
    }
    // Held by reference: the layout must outlive this object.
    const StageLayout& s_;
    int nx_ = 0, nz_ = 0;
    std::vector<bool> free_, reached_;
};

TEST(StageLayout, EveryTemplateKeepsTheStageRules) {
    for (int stage = 0; stage < Define::TotalStageNum; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const auto layout = LoadStageLayout(stage);
        ASSERT_TRUE(layout.has_value());
        const StageLayout& s = *layout;
        EXPECT_EQ(s.stage, stage);
        EXPECT_EQ(s.floorX, static_cast<float>(Define::StageFloorSizes[stage][0]));
        EXPECT_EQ(s.floorZ, static_cast<float>(Define::StageFloorSizes[stage][1]));

        const int n = static_cast<int>(s.veins.size());
        if (stage == 0)
            EXPECT_EQ(n, 43);  // the size factor of the first stage is 1
        else {
            EXPECT_GE(n, 40);
            EXPECT_LE(n, 70);
        }
        int items = 0;
        for (int i = 0; i < n; ++i) {
            const VeinLayout& v = s.veins[static_cast<std::size_t>(i)];
            EXPECT_GE(v.tier, 0);
            EXPECT_LE(v.tier, 8);
            // The whole footprint must lie on the floor, not just the centre. Walls are at plus
            // and minus half of floorX, while z runs from 0 to floorZ.
            EXPECT_LE(std::abs(v.position.x) + kVeinFootprint / 2, s.floorX / 2);
            EXPECT_GT(v.position.z - kVeinFootprint / 2, 0.0f);
            EXPECT_LT(v.position.z + kVeinFootprint / 2, s.floorZ);
            // Starting at i + 1 compares each pair once. The larger axis distance decides: an
            // offset of (0.2, 1.7) passes, (0.9, 0.9) fails although its diagonal is about 1.27.
            for (int k = i + 1; k < n; ++k) {
                const Vec3 d = v.position - s.veins[static_cast<std::size_t>(k)].position;
                EXPECT_GE(std::max(std::abs(d.x), std::abs(d.z)), 1.0f) << i << " and " << k;
            }
            if (!v.item.empty()) {
                ++items;
                EXPECT_TRUE(v.item == "PowerPickaxe" || v.item == "SpeedPickaxe" ||
                            v.item == "TNT");
                // A vein holds either an item or a bone's cover, not both.
                EXPECT_FALSE(v.isBoneCover);
            }
        }
        EXPECT_GE(items, 2);
        EXPECT_LE(items, 3);

        EXPECT_EQ(s.ending.tier, 9);
        EXPECT_GT(s.ending.position.z - 2.0f, s.floorZ + 14.0f);  // beyond the end bridge

        ASSERT_EQ(s.bones.size(), 3u);
        std::set<int> covering;
        for (std::size_t b = 0; b < s.bones.size(); ++b) {
            EXPECT_EQ(s.bones[b].index, static_cast<int>(b));
            ASSERT_FALSE(s.bones[b].covers.empty());
            for (int c : s.bones[b].covers) {
                // Asserted rather than expected, because the number is used as an index right
                // after.
                ASSERT_GE(c, 0);
                ASSERT_LT(c, n);
                EXPECT_TRUE(s.veins[static_cast<std::size_t>(c)].isBoneCover);
                // insert reports false for a number already in the set, so this catches a vein
                // shared by two bones as well as one listed twice for the same bone.
                EXPECT_TRUE(covering.insert(c).second) << "vein " << c << " covers two bones";
                const Vec3 d = s.veins[static_cast<std::size_t>(c)].position - s.bones[b].position;
                EXPECT_LE(std::hypot(d.x, d.z), 1.6f);
            }
        }
        // Closes the check in the other direction: a vein flagged as a cover that no bone lists
        // fails here.
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(s.veins[static_cast<std::size_t>(i)].isBoneCover, covering.count(i) == 1);

        // Built once per stage and asked for every vein, since the flood fill is the costly part.
        const Walkability walk(s);
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(walk.CanReach(s.veins[static_cast<std::size_t>(i)], 1.2f)) << "vein " << i;
    }
}

TEST(StageLayout, TiersRiseFromTheFirstStageToTheLast) {
    const auto first = LoadStageLayout(0), last = LoadStageLayout(Define::TotalStageNum - 1);
    ASSERT_TRUE(first && last);
    // Counts veins with a tier from lo to hi, both ends included.
    auto count = [](const StageLayout& s, int lo, int hi) {
        return std::count_if(s.veins.begin(), s.veins.end(),
                             [&](const VeinLayout& v) { return v.tier >= lo && v.tier <= hi; });
    };
    // More than three quarters, in whole numbers: with 43 veins 33 are enough (132 > 129), 32 are
    // not (128).
    EXPECT_GT(count(*first, 0, 0) * 4, static_cast<long>(first->veins.size()) * 3);
    EXPECT_GT(count(*first, 1, 2), 0);
    EXPECT_EQ(count(*first, 3, 9), 0);
    EXPECT_GT(count(*last, 5, 8) * 4, static_cast<long>(last->veins.size()) * 3);
}

TEST(StageLayout, AMissingOrBrokenFileIsReportedNotRead) {
    EXPECT_FALSE(LoadStageLayoutFile("/nonexistent/stage.json").has_value());
    const testsupport::TempDir dir("mine-stage");
    const std::string path = (dir / "broken_stage.json").string();
    { std::ofstream(path) << R"({"stage": 0, "floor": {"x": 16}})"; }
    // The text is valid JSON but lacks the floor's "z" and the veins. The temporary stream above
    // closes at the end of its statement, so the file is complete before it is read.
    EXPECT_FALSE(LoadStageLayoutFile(path).has_value());
}

TEST(StageLayout, ALayoutNoGameCanBePlayedOnIsRefusedWithTheReason) {
    const std::string vein = R"({"x": 1, "z": 2, "tier": 3})";
    // Wraps the three parts in an otherwise valid stage, so each case below differs from a good
    // layout in one part only.
    const auto stage = [&](const std::string& veins, const std::string& ending,
                           const std::string& bones) {
        return R"({"stage": 4, "floor": {"x": 16, "z": 20}, "veins": )" + veins +
               R"(, "ending": )" + ending + R"(, "bones": )" + bones + "}";
    };
    std::string error;
    // The accepted case shows what the parser leaves to the rules for packaged stages: two veins
    // on the same spot and a lone bone with index 2 both pass.
    const auto good = ParseStageLayout(stage("[" + vein + "," + vein + "]", vein,
                                             R"([{"index": 2, "x": 0, "z": 1, "covers": [0, 1]}])"),
                                       error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->veins.size(), 2u);
    EXPECT_EQ(good->bones[0].covers, (std::vector<int>{0, 1}));

    struct Case {
        std::string text;
        const char* reason;
    };
    // Some cases sit at a limit: 1e20 fits no int, 1e39 is beyond the largest float, and covers
    // [1] names a second vein where the only one is number 0. The 5000 open brackets must be
    // turned down for their depth, not followed to the end.
    for (const Case& c : {
             Case{"", "not valid JSON"},
             Case{"[1]", "not a JSON object"},
             Case{std::string(5000, '[') + std::string(5000, ']'), "nested deeper than 64 levels"},
             Case{stage("[]", vein, "[]"), "\"veins\" must list at least one vein"},
             Case{R"({"stage": 4, "floor": {"x": 16, "z": 20}, "ending": {}, "bones": []})",
                  "\"veins\" must list at least one vein"},
             Case{stage(R"([{"x": 1, "z": 2, "tier": 10}])", vein, "[]"),
                  "\"tier\" must be a whole number from 0 to 9"},
             Case{stage(R"([{"x": 1, "z": 2, "tier": 1e20}])", vein, "[]"),
                  "\"tier\" must be a whole number from 0 to 9"},
             Case{stage(R"([{"x": 1e39, "z": 2, "tier": 1}])", vein, "[]"),
                  "\"x\" must be a number of world units"},
             Case{stage("[" + vein + "]", "7", "[]"), "a vein must be an object"},
             Case{stage("[" + vein + "]", vein, R"([{"index": 3, "x": 0, "z": 1, "covers": []}])"),
                  "\"index\" must be a whole number from 0 to 2"},
             Case{stage("[" + vein + "]", vein, R"([{"index": 0, "x": 0, "z": 1, "covers": [1]}])"),
                  "\"covers\" must list vein numbers"},
             Case{stage("[" + vein + "]", vein, "{}"), "\"bones\" must be a list"},
             Case{stage(R"([{"x": 1, "z": 2, "tier": 1, "item": "Gold"}])", vein, "[]"),
                  "\"item\" must be \"PowerPickaxe\", \"SpeedPickaxe\", \"TNT\" or null"},
         }) {
        // Only the first 80 characters are printed, as the nested case is 10000 long.
        EXPECT_FALSE(ParseStageLayout(c.text, error)) << c.text.substr(0, 80);
        EXPECT_EQ(error, c.reason) << c.text.substr(0, 80);
    }
}

TEST(StageLayout, AGameDoesNotStartWhileALayoutIsMissingOrBroken) {
    const std::string saved = stageLayoutDirectory;
    // An empty string means that every layout is good; otherwise the text names the problem.
    EXPECT_EQ(StageTemplates::CheckLayouts(), "");  // the packaged ones
    const testsupport::TempDir layouts("mine-stage-layouts");
    const std::string dir = layouts.string();
    for (int s = 0; s < StageTemplates::kStageCount; ++s)
        std::filesystem::copy_file(
            StageLayoutPath(s),
            dir + "/" + std::filesystem::path(StageLayoutPath(s)).filename().string(),
            std::filesystem::copy_options::overwrite_existing);
    stageLayoutDirectory = dir;
    // The untouched copies pass, so the failures below come from the change to stage 7 alone.
    EXPECT_EQ(StageTemplates::CheckLayouts(), "");
    { std::ofstream(dir + "/stage_07.json") << R"({"stage": 7, "veins": [)"; }
    // The JSON above breaks off inside the veins list. The message puts the path first, so the
    // broken file can be found among the twenty.
    EXPECT_EQ(StageTemplates::CheckLayouts(), dir + "/stage_07.json: not valid JSON");
    std::filesystem::remove(dir + "/stage_07.json");
    EXPECT_EQ(StageTemplates::CheckLayouts(), "cannot open " + dir + "/stage_07.json");
    engine::World world;
    // Registration refuses by itself as well, with stage 7 still absent, and does not rely on the
    // caller having run the check.
    EXPECT_FALSE(StageTemplates::RegisterStageTemplates(world));
    stageLayoutDirectory = saved;
}

TEST(StageLayout, EachFileIsParsedOnceUntilItsTextChanges) {
    const std::string saved = stageLayoutDirectory;
    const testsupport::TempDir layouts("mine-stage-parsed");
    const std::string dir = layouts.string();
    for (int s = 0; s < StageTemplates::kStageCount; ++s)
        std::filesystem::copy_file(
            StageLayoutPath(s),
            dir + "/" + std::filesystem::path(StageLayoutPath(s)).filename().string());
    stageLayoutDirectory = dir;
    // A start checks every layout, then the scene registers them.
    const int before = StageLayoutParseCount();
    // The count was taken just before this, because other tests in the same process add to it.
    ASSERT_EQ(StageTemplates::CheckLayouts(), "");
    {
        engine::World world;
        EXPECT_TRUE(StageTemplates::RegisterStageTemplates(world));
    }
    // Two passes over the layouts, the check and the registration, cost one parse per stage, so
    // the second pass reused the first one's results.
    EXPECT_EQ(StageLayoutParseCount() - before, StageTemplates::kStageCount);

    // A file written anew is read as it is now, and a broken one is refused again each time.
    const std::string path = dir + "/stage_03.json";
    {
        std::ofstream(path)
            << R"({"stage": 3, "floor": {"x": 16, "z": 20}, "veins": [{"x": 1, "z": 2, "tier": 4}], "ending": {"x": 0, "z": 30, "tier": 0}, "bones": []})";
    }
    auto rewritten = LoadStageLayout(3);
    ASSERT_TRUE(rewritten);
    // One vein of tier 4 can only come from the new text, not from the result kept for the old
    // one.
    EXPECT_EQ(rewritten->veins.size(), 1u);
    EXPECT_EQ(rewritten->veins[0].tier, 4);
    { std::ofstream(path) << R"({"stage": 3)"; }
    // The second round shows that a refusal is repeated and that no earlier good result for the
    // path is handed out instead.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(StageTemplates::CheckLayouts(), path + ": not valid JSON");
    stageLayoutDirectory = saved;
}

}  // namespace
