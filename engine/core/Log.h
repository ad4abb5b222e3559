// The engine's log: info, warning and error lines to stderr, plus a capture that tests
// (and the headless dump) read to see the exact lines written.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// A captured line. Its text lives in the log's own store and stays valid until ClearLines().
struct LogLine {
    LogLevel level;
    std::string_view text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Every line written since the last Clear(), in order. Kept at most `kCaptureLimit` lines.
    // The capture's store is reserved once and reused after a clear, so writing a line
    // allocates nothing until the reserve is outgrown.
    static const std::vector<LogLine>& Lines();
    static void ClearLines();
    // Lines still go to the capture when stderr is muted (tests that expect errors).
    static void SetStderr(bool on);

    static constexpr std::size_t kCaptureLimit = 100000;
    // Lines and text bytes the capture holds before it has to grow.
    static constexpr std::size_t kReservedLines = 8192;
    static constexpr std::size_t kTextBlockBytes = std::size_t{512} * 1024;
};

const char* LogLevelName(LogLevel level);

}  // namespace engine
