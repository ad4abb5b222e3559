/*
 * Resolves libcurl at run time and hands out one table of its functions for the whole process.
 * Curl() runs Load inside a static initialiser, so the outcome of the first call, success or
 * failure, stands for all later ones. Callers must test for null, and nothing here runs
 * curl_global_init.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The soname of the libcurl the program is built against (ABI 4 since 7.16).
constexpr const char* kLibrary = "libcurl.so.4";

// F is deduced from the table's field. dlsym matches by name alone, so each field's signature must
// agree with curl's own.
template <typename F>
bool Find(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(dlsym(library, name));
    return entry != nullptr;
}

bool Load(CurlApi& api, std::string& error) {
    // RTLD_NOW makes an unresolved function fail here, not at a later call; RTLD_LOCAL keeps
    // curl's names from resolving symbols of libraries loaded afterwards.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror may return null, which a std::string must not be built from.
        const char* why = dlerror();
        error = why ? why : kLibrary;
        return false;
    }
    // Stops at the first missing name, leaving the later fields unfilled.
    const bool all = Find(library, "curl_global_init", api.global_init) &&
                     Find(library, "curl_global_cleanup", api.global_cleanup) &&
                     Find(library, "curl_multi_init", api.multi_init) &&
                     Find(library, "curl_multi_cleanup", api.multi_cleanup) &&
                     Find(library, "curl_multi_add_handle", api.multi_add_handle) &&
                     Find(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
                     Find(library, "curl_multi_perform", api.multi_perform) &&
                     Find(library, "curl_multi_info_read", api.multi_info_read) &&
                     Find(library, "curl_multi_poll", api.multi_poll) &&
                     Find(library, "curl_easy_init", api.easy_init) &&
                     Find(library, "curl_easy_cleanup", api.easy_cleanup) &&
                     Find(library, "curl_easy_setopt", api.easy_setopt) &&
                     Find(library, "curl_easy_getinfo", api.easy_getinfo) &&
                     Find(library, "curl_easy_strerror", api.easy_strerror) &&
                     Find(library, "curl_getdate", api.getdate);
    if (!all) {
        error = std::string(kLibrary) + " lacks an entry point the game needs";
        return false;
    }
    // Kept loaded: curl's global state and any handle live until the process ends.
    return true;
}

}  // namespace

const CurlApi* Curl() {
    static const CurlApi* loaded = []() -> const CurlApi* {
        // Static because the returned pointer outlives the lambda; after a failed Load it is never
        // handed out.
        static CurlApi api{};
        std::string error;
        if (Load(api, error)) return &api;
        Log::Error("WebRequests: cannot load libcurl (" + error + ")");
        return nullptr;
    }();
    return loaded;
}

}  // namespace engine
