// The engine's log for one test: the captured lines start empty and nothing goes to stderr
// while the object lives, so that the errors a test provokes on purpose stay out of the run's
// output; stderr is back once it goes. The queries read the lines captured so far.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

class LogCapture {
public:
    LogCapture() {
        engine::Log::ClearLines();
        engine::Log::SetStderr(false);
    }
    ~LogCapture() { engine::Log::SetStderr(true); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The texts of the captured lines, of every level or of `level` only.
    static std::vector<std::string> Texts(std::optional<engine::LogLevel> level = std::nullopt) {
        std::vector<std::string> out;
        for (const engine::LogLine& line : engine::Log::Lines())
            if (!level || line.level == *level) out.emplace_back(line.text);
        return out;
    }
    // The number of lines whose text contains `part`.
    static int Count(const std::string& part) {
        int n = 0;
        for (const engine::LogLine& line : engine::Log::Lines())
            n += line.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // The number of lines of `level`.
    static int Count(engine::LogLevel level) {
        int n = 0;
        for (const engine::LogLine& line : engine::Log::Lines())
            n += line.level == level ? 1 : 0;
        return n;
    }
    // Whether a line reads exactly `text`.
    static bool Has(const std::string& text) {
        for (const engine::LogLine& line : engine::Log::Lines())
            if (line.text == text) return true;
        return false;
    }
};

}  // namespace testsupport
