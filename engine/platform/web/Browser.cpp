/*
 * Asks the page to open a URL in a new tab; true means only that the request was made.
 */
#include "engine/platform/Browser.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, OpenTab, (const char* url), {
    if (typeof window !== 'undefined') window.open(UTF8ToString(url), '_blank', 'noopener');
});
// clang-format on

}  // namespace

namespace engine {

bool OpenInBrowser(const std::string& url, const std::string&) {
    OpenTab(url.c_str());
    return true;
}

}  // namespace engine
