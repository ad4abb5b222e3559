/*
 * Checks how the AddMd forms turn event data into SDK events and debug lines. The fixture records
 * both sides, so each test can tell what was sent from what was only logged. The forms differ in
 * what they accept: optional key and value, a map passed by pointer, or a key and value followed
 * by a flat list of further pairs.
 */
#include "game/services/MD.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/util/FDebug.h"
#include "support/LogCapture.h"
#include "support/SdkRecorder.h"

using engine::Log;
using Nuvo::EventMap;
using Nuvo::RecordingSdk;

namespace {

class MDTest : public ::testing::Test {
protected:
    // The debug switch is static and one test turns it off, so it is set both before and after
    // each test.
    void SetUp() override { FDebug::debug::enable = true; }
    void TearDown() override { FDebug::debug::enable = true; }
    static std::vector<std::string> Lines() { return testsupport::LogCapture::Texts(); }
    static std::string Black(const std::string& s) { return "<color=black>" + s + "</color>"; }
    testsupport::LogCapture logCapture;
    testsupport::SdkRecorder recorder;
    // Points into recorder, which therefore has to be declared first.
    RecordingSdk* sdk = &recorder.sdk();
};

TEST_F(MDTest, PresenceOfKeyAndValueChoosesTheForm) {
    MD::AddMd("self_game", std::string("map_in"), std::string("3"));
    MD::AddMd("self_game", std::string("map_in"), std::string(""));
    MD::AddMd("app_home_show", std::string("label"));
    MD::AddMd("app_loading_show");
    // A value without a key is dropped without an event or a log line, which is why five calls
    // give four of each.
    MD::AddMd("lost", std::nullopt, std::string("value"));

    ASSERT_EQ(sdk->events.size(), 4u);
    EXPECT_TRUE(sdk->events[0].hasMap);
    EXPECT_EQ(sdk->events[0].map, (EventMap{{"map_in", "3"}}));
    EXPECT_EQ(sdk->events[1].map, (EventMap{{"map_in", ""}}));  // empty text is present
    EXPECT_TRUE(sdk->events[2].hasLabel);
    EXPECT_EQ(sdk->events[2].label, "label");
    // With neither key nor value only the event id is sent.
    EXPECT_FALSE(sdk->events[3].hasLabel || sdk->events[3].hasMap);
    EXPECT_EQ(sdk->events[3].id, "app_loading_show");
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           Black("Md:eventId:self_game  key:map_in  value:3"),
                           Black("Md:eventId:self_game  key:map_in  value:"),
                           Black("Md:eventId:app_home_show  key:label"),
                           Black("Md:eventId:app_loading_show"),
                       }));
}

TEST_F(MDTest, MapFormJoinsEntriesAndRefusesBlankKeys) {
    MD::Map empty;
    // An empty map and a null pointer are treated alike: nothing is sent and nothing logged.
    MD::AddMd("e", &empty);
    MD::AddMd("e", nullptr);
    EXPECT_TRUE(sdk->events.empty());
    EXPECT_TRUE(Lines().empty());

    MD::Map map{{"a", std::string("1")}, {"b", std::nullopt}};
    MD::AddMd("e", &map);
    ASSERT_EQ(sdk->events.size(), 1u);
    EXPECT_EQ(sdk->events[0].map, (EventMap{{"a", "1"}, {"b", ""}}));
    // AddMd writes into the caller's map: the missing value has become an empty text there too.
    EXPECT_EQ(map[1].second, std::optional<std::string>(""));

    // A key of spaces alone counts as blank. It stops the whole event, the valid entry a:1
    // included, and leaves just the marked log line.
    MD::Map blank{{"a", std::string("1")}, {"  ", std::string("2")}};
    MD::AddMd("e", &blank);
    EXPECT_EQ(sdk->events.size(), 1u);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{Black("=======> CustomEvent e - a:1,b:"),
                                        Black("=======> [Invliad] CustomEvent e - a:1,  :2")}));
}

TEST_F(MDTest, PairListFormLogsEveryItemAndSendsWholePairs) {
    // The list is read in twos after the first pair. Here c has no partner, so it appears in the
    // log line as a key but is left out of the event, which is still sent with k and a.
    MD::AddMd("e", "k", "v", {"a", "b", "c"});
    ASSERT_EQ(sdk->events.size(), 1u);
    EXPECT_EQ(sdk->events[0].map, (EventMap{{"k", "v"}, {"a", "b"}}));
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(Lines()[0], Black("Md:eventId:e  key:k  val:v   key:a   val:b   key:c "));

    sdk->events.clear();
    MD::AddMd("e", "k", "v", {"k", "w"});  // a repeated key replaces the value
    EXPECT_EQ(sdk->events[0].map, (EventMap{{"k", "w"}}));
}

TEST_F(MDTest, EventsAreSentWithTheDebugLogOff) {
    // The switch silences the log line only; sending must not depend on it.
    FDebug::debug::enable = false;
    MD::AddMd("self_buff", std::string("buff"), std::string("sell"));
    EXPECT_EQ(sdk->events.size(), 1u);
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
