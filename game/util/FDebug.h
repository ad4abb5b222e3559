// The switchable debug log of the publisher-service code: each line wrapped in colour,
// optionally bold and italic, rich-text markup, written only while `enable` is on.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace FDebug {

class debug {
public:
    enum class Color : int {
        green = 0,
        black = 1,
        blue = 2,
        cyan = 3,
        white = 4,
        yellow = 5,
        red = 6
    };

    static inline bool enable = true;

    static std::string Message(std::string_view message, Color color = Color::black,
                               bool bold = false, bool italic = false);
    // A null text is an empty message.
    static std::string Message(const char* message, Color color = Color::black, bool bold = false,
                               bool italic = false) {
        return Message(std::string_view(message ? message : ""), color, bold, italic);
    }
    template <class T, class = std::enable_if_t<!std::is_convertible_v<T, std::string_view>>>
    static std::string Message(const T& message, Color color = Color::black, bool bold = false,
                               bool italic = false) {
        return Message(std::string_view(Text(message)), color, bold, italic);
    }

    template <class T>
    static void Log(const T& message, Color color = Color::black) {
        if (enable) WriteInfo(Message(message, color));
    }
    template <class T>
    static void LogBold(const T& message, Color color = Color::black) {
        if (enable) WriteInfo(Message(message, color, true));
    }
    template <class T>
    static void LogError(const T& message, Color color = Color::black) {
        if (enable) WriteError(Message(message, color));
    }
    template <class T>
    static void LogErrorBoldItalic(const T& message, Color color = Color::black) {
        if (enable) WriteError(Message(message, color, true, true));
    }

    static const char* ColorName(Color color);

private:
    template <class T>
    static std::string Text(const T& value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
    static void WriteInfo(const std::string& line);
    static void WriteError(const std::string& line);
};

}  // namespace FDebug
