/*
 * Checks the guarded reading of saved values: a damaged entry gives the default and one error
 * line, while a good or missing entry stays quiet. Tests write raw entries through PlayerPrefs,
 * read them through SavedValue, and compare both the result and the log. Fetching the log lines
 * also clears them, so each check sees what was written since the one before.
 */
#include "game/economy/SavedValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "support/LogCapture.h"
#include "support/TempStore.h"

using engine::PlayerPrefs;

namespace {

class SavedValueTest : public testing::Test {
protected:
    // The error lines written since the last call.
    static std::vector<std::string> Lines() {
        // Copied before the log is cleared, or there would be nothing left to return.
        std::vector<std::string> out = testsupport::LogCapture::Texts(engine::LogLevel::Error);
        engine::Log::ClearLines();
        return out;
    }
    testsupport::LogCapture log_;
    TempStore store_;
};

TEST_F(SavedValueTest, AFlagIsZeroOrOneAndAnythingElseIsZeroWithOneLine) {
    EXPECT_EQ(SavedValue::Flag("Guide"), 0);  // missing: the default, quietly
    PlayerPrefs::SetInt("Guide", 1);
    EXPECT_EQ(SavedValue::Flag("Guide"), 1);
    EXPECT_TRUE(Lines().empty());
    // An integer out of range, then entries of the wrong type. The text "1" and the float 1 are
    // refused too, since a flag has to be stored as an integer. A long text is cut short in the
    // message, so damaged data cannot flood the log.
    const struct {
        void (*store)();
        const char* line;
    } damaged[] = {
        {[] { PlayerPrefs::SetInt("Guide", 2); },
         "Saved \"Guide\" holds 2, not an integer from 0 to 1; using 0"},
        {[] { PlayerPrefs::SetString("Guide", "1"); },
         "Saved \"Guide\" holds the text \"1\", not an integer from 0 to 1; using 0"},
        {[] { PlayerPrefs::SetFloat("Guide", 1.0f); },
         "Saved \"Guide\" holds the float 1, not an integer from 0 to 1; using 0"},
        {[] { PlayerPrefs::SetString("Guide", std::string(100, 'x') + "\n\"\\"); },
         "Saved \"Guide\" holds the text \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\", not an "
         "integer from 0 to 1; using 0"},
    };
    for (const auto& c : damaged) {
        c.store();
        EXPECT_EQ(SavedValue::Flag("Guide"), 0);
        EXPECT_EQ(Lines(), std::vector<std::string>{c.line});
    }
    // Control characters and quotes are written as hexadecimal escapes, which keeps the message on
    // one line and its quoted part unambiguous.
    PlayerPrefs::SetString("Guide", "\x01\"");
    SavedValue::Flag("Guide");
    EXPECT_EQ(Lines(),
              std::vector<std::string>{"Saved \"Guide\" holds the text \"\\x01\\x22\", not "
                                       "an integer from 0 to 1; using 0"});
}

TEST_F(SavedValueTest, NumbersMustBeFiniteTextsInsideTheirRange) {
    // The range includes its lower end, so 0 is a valid amount.
    for (const char* text : {"12.5", "0", "1e300"}) {
        PlayerPrefs::SetString("Gold", text);
        EXPECT_EQ(SavedValue::Number("Gold", "7", 0.0, 1e308), std::stod(text));
    }
    EXPECT_TRUE(Lines().empty());
    // Two kinds of damage: texts that are no finite decimal number, and -0.5, which reads well but
    // lies below the range. "0x1p3" is here because the C library's own parser would take it as 8.
    for (const char* text : {"nan", "-nan", "inf", "-0.5", "2e308", "1e309", "", "0x1p3"}) {
        PlayerPrefs::SetString("Gold", text);
        EXPECT_EQ(SavedValue::Number("Gold", "7", 0.0, 1e308), 7.0) << text;
        EXPECT_EQ(Lines().size(), 1u) << text;
    }
}

TEST_F(SavedValueTest, ListsAndTheirChecks) {
    using SavedValue::IsBoneData;
    using SavedValue::IsMinedVeins;
    using SavedValue::IsOwnedList;
    EXPECT_TRUE(IsOwnedList({1, 0, 1, 0, 0, 1}));
    EXPECT_TRUE(IsOwnedList({1, 1, 0}));            // the stored list decides the item count
    EXPECT_FALSE(IsOwnedList({0, 0, 1, 0, 0, 1}));  // item 0 is always owned
    EXPECT_FALSE(IsOwnedList({1, 0, 2, 0, 0, 1}));
    EXPECT_FALSE(IsOwnedList({}));
    // The last number may run from 0 to the limit, here 20, both included. Those before it must be
    // 0 or 1, however many there are, so the 3 is refused.
    EXPECT_TRUE(IsBoneData({1, 0, 1, 20}, 20));
    EXPECT_TRUE(IsBoneData({1, 1, 2}, 20));
    EXPECT_FALSE(IsBoneData({1, 0, 1, 21}, 20));
    EXPECT_FALSE(IsBoneData({1, 0, 1, -1}, 20));
    EXPECT_FALSE(IsBoneData({1, 3, 1, 0}, 20));
    EXPECT_FALSE(IsBoneData({}, 20));
    EXPECT_TRUE(IsMinedVeins({}, 0));
    // Indices must be below the count, so 7 passes with 8 veins and 8 does not. Their order is
    // free, but none may appear twice.
    EXPECT_TRUE(IsMinedVeins({3, 0, 7}, 8));
    EXPECT_FALSE(IsMinedVeins({3, 0, 8}, 8));
    EXPECT_FALSE(IsMinedVeins({3, -1}, 8));
    EXPECT_FALSE(IsMinedVeins({3, 0, 3}, 8));

    // List hands its check the numbers alone, so the vein count is bound here.
    const auto mined = [](const std::vector<int>& v) { return IsMinedVeins(v, 8); };
    EXPECT_TRUE(SavedValue::List("MineActive", "", mined, "veins").empty());
    PlayerPrefs::SetString("MineActive", "");
    EXPECT_TRUE(SavedValue::List("MineActive", "", mined, "veins").empty());
    PlayerPrefs::SetString("MineActive", "5,1");
    EXPECT_EQ(SavedValue::List("MineActive", "", mined, "veins"), (std::vector<int>{5, 1}));
    EXPECT_TRUE(Lines().empty());
    // The repeated 5 makes the whole list fall back to the default; no attempt is made to keep the
    // good part.
    PlayerPrefs::SetString("MineActive", "5,1,5");
    EXPECT_TRUE(SavedValue::List("MineActive", "", mined, "veins").empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{
                           "Saved \"MineActive\" holds \"5,1,5\", not veins; using \"\""});
}

}  // namespace
