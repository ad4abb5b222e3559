/*
 * Walks the text once with a depth counter and two string flags and stops at the first bracket
 * that goes too deep, so its own cost needs no recursion.
 */
#include "engine/core/JsonNesting.h"

namespace engine {

bool JsonNestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // Whatever follows a backslash is passed over: in "a\"[" the escaped quote leaves the
            // string open and the bracket uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > maxDepth) return false;
                break;
            case ']':
            case '}':
                // Unbalanced closers are the parser's to refuse; they never deepen.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace engine
