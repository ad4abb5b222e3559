// The log's capture: the exact lines written, in order, however long they are and however
// many a run writes, again after a clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Lines of many lengths: empty, short, long, and enough text to fill several of the
// capture's blocks, with one line bigger than a block.
std::vector<std::string> ManyLines() {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < 3000; ++i)
        lines.push_back(std::to_string(i) + std::string((i * 37) % 1200, char('a' + i % 26)));
    lines.insert(lines.begin() + 1000, std::string(Log::kTextBlockBytes + 1, 'B'));
    lines.insert(lines.begin() + 1500, "");
    return lines;
}

TEST(LogCaptureTest, KeepsEveryLineExactlyInOrderAcrossClears) {
    testsupport::LogCapture capture;
    const std::vector<std::string> lines = ManyLines();
    for (int round = 0; round < 2; ++round) {
        Log::ClearLines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            Log::Write(i % 3 == 0 ? LogLevel::Error : LogLevel::Info, lines[i]);
        ASSERT_EQ(testsupport::LogCapture::Texts(), lines) << "round " << round;
        EXPECT_EQ(Log::Lines()[3].level, LogLevel::Error);
        EXPECT_EQ(Log::Lines()[4].level, LogLevel::Info);
    }
    // A shorter run after a clear holds only its own lines.
    Log::ClearLines();
    Log::Warning("one");
    Log::Info("two");
    EXPECT_EQ(testsupport::LogCapture::Texts(), (std::vector<std::string>{"one", "two"}));
}

}  // namespace
