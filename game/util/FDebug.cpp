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
    return "black";
}

std::string debug::Message(std::string_view message, Color color, bool bold, bool italic) {
    std::string s =
        "<color=" + std::string(ColorName(color)) + ">" + std::string(message) + "</color>";
    if (bold) s = "<b>" + s + "</b>";
    if (italic) s = "<i>" + s + "</i>";
    return s;
}

void debug::WriteInfo(const std::string& line) {
    engine::Log::Info(line);
}
void debug::WriteError(const std::string& line) {
    engine::Log::Error(line);
}

}  // namespace FDebug
