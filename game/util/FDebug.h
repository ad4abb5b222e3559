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

    // Each line is marked up in a buffer kept from line to line: writing one allocates
    // nothing for the markup once the buffer has grown to the longest line.
    template <class T>
    static void Log(const T& message, Color color = Color::black) {
        if (enable) WriteInfo(MarkUp(AsText(message), color, false, false));
    }
    template <class T>
    static void LogBold(const T& message, Color color = Color::black) {
        if (enable) WriteInfo(MarkUp(AsText(message), color, true, false));
    }
    template <class T>
    static void LogError(const T& message, Color color = Color::black) {
        if (enable) WriteError(MarkUp(AsText(message), color, false, false));
    }
    template <class T>
    static void LogErrorBoldItalic(const T& message, Color color = Color::black) {
        if (enable) WriteError(MarkUp(AsText(message), color, true, true));
    }

    static const char* ColorName(Color color);

private:
    template <class T>
    static std::string Text(const T& value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
    // Texts as they are; any other value as its streamed text.
    static std::string_view AsText(std::string_view text) { return text; }
    static std::string_view AsText(const char* text) { return text ? text : ""; }
    template <class T, class = std::enable_if_t<!std::is_convertible_v<T, std::string_view>>>
    static std::string AsText(const T& value) {
        return Text(value);
    }
    // Message's markup, in the reused buffer; valid until the next line.
    static std::string_view MarkUp(std::string_view message, Color color, bool bold, bool italic);
    static void WriteInfo(std::string_view line);
    static void WriteError(std::string_view line);
};

}  // namespace FDebug
