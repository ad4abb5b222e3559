/*
 * Formats log lines to stderr and keeps copies of them in one process-wide capture. The level
 * helpers funnel into one write, which copies the text into block storage and records a view of
 * it, then prints if stderr is on. Clearing drops the lines and lets later text overwrite the same
 * blocks, so views taken earlier must not be used after it.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {
namespace {

// The captured lines and the blocks their texts are copied into. Blocks never move, so the
// lines' views stay valid; a clear rewinds to the first block and keeps them all.
struct Capture {
    struct Block {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
    };
    std::vector<LogLine> lines;
    std::vector<Block> blocks;
    std::size_t block = 0;  // the block being filled
    std::size_t used = 0;   // bytes used in it

    Capture() {
        lines.reserve(Log::kReservedLines);
        blocks.reserve(16);
        blocks.push_back({std::make_unique<char[]>(Log::kTextBlockBytes), Log::kTextBlockBytes});
    }

    // Copies `text` into the current block and returns a view of the copy, so the caller's buffer
    // may go away at once.
    std::string_view Keep(std::string_view text) {
        if (text.empty()) return {};
        // Text is never split: when the rest of a block is too short, that tail stays unused until
        // a clear. This loops because a kept block may itself be too small for an oversized text.
        while (blocks[block].size - used < text.size()) {
            ++block;
            used = 0;
            if (block == blocks.size()) {
                const std::size_t size = std::max(Log::kTextBlockBytes, text.size());
                blocks.push_back({std::make_unique<char[]>(size), size});
            }
        }
        char* at = blocks[block].data.get() + used;
        std::memcpy(at, text.data(), text.size());
        used += text.size();
        return {at, text.size()};
    }

    void Clear() {
        lines.clear();
        block = 0;
        used = 0;
    }
};

// Built on first use, so a line logged during static initialisation finds it ready.
Capture& Captured() {
    static Capture capture;
    return capture;
}
bool g_stderr = true;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& capture = Captured();
    // Past the limit the text is not copied either, but the line still reaches stderr.
    if (capture.lines.size() < kCaptureLimit) capture.lines.push_back({level, capture.Keep(text)});
    if (g_stderr) {
        // The explicit length is needed because a string_view need not end in a null.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
const std::vector<LogLine>& Log::Lines() {
    return Captured().lines;
}
void Log::ClearLines() {
    Captured().Clear();
}
void Log::SetStderr(bool on) {
    g_stderr = on;
}

}  // namespace engine
