/*
 * Wraps a text in rich-text tags, italic outside bold outside colour, and hands finished lines to
 * the engine's log as information or errors. The `enable` switch is tested in the header's
 * templates, so nothing here looks at it.
 */
#include "game/util/FDebug.h"

#include "engine/core/Log.h"

namespace FDebug {

const char* debug::ColorName(Color color) {
    switch (color) {
        case Color::green:
            return "green";
        case Color::black:
            return "black";
        case Color::blue:
            return "blue";
        case Color::cyan:
            return "cyan";
        case Color::white:
            return "white";
        case Color::yellow:
            return "yellow";
        case Color::red:
            return "red";
    }
    // Reached only by a number cast to Color that matches no member; it is written as black.
    return "black";
}

std::string debug::Message(std::string_view message, Color color, bool bold, bool italic) {
    // Copied out of the shared buffer, so the result outlives the next MarkUp call.
    return std::string(MarkUp(message, color, bold, italic));
}

std::string_view debug::MarkUp(std::string_view message, Color color, bool bold, bool italic) {
    static std::string line;
    // `message` never points into `line`: what MarkUp returns is only ever written out.
    line.clear();
    if (italic) line += "<i>";
    if (bold) line += "<b>";
    line += "<color=";
    line += ColorName(color);
    line += '>';
    line += message;
    line += "</color>";
    if (bold) line += "</b>";
    if (italic) line += "</i>";
    return line;
}

void debug::WriteInfo(std::string_view line) {
    engine::Log::Info(line);
}
void debug::WriteError(std::string_view line) {
    engine::Log::Error(line);
}

}  // namespace FDebug
