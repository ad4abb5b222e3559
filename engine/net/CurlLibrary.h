// libcurl, loaded when the first web request or HTTP date needs it rather than with the
// program: a start that reads only packaged files never loads it (nor the few dozen
// libraries it brings). Desktop builds only; the browser fetches by itself.
#pragma once

#include <curl/curl.h>

#include <ctime>

namespace engine {

// The entry points the engine calls, under curl's own names without the "curl_" prefix.
struct CurlApi {
    CURLcode (*global_init)(long flags);
    void (*global_cleanup)();
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM* multi);
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
    CURLMcode (*multi_poll)(CURLM* multi, struct curl_waitfd extra[], unsigned int count,
                            int timeoutMs, int* ready);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL* easy);
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    const char* (*easy_strerror)(CURLcode code);
    time_t (*getdate)(const char* text, const time_t* unused);
};

// The library, loaded at the first call and kept for the rest of the process; null, with
// one error line, when it cannot be loaded. Main thread.
const CurlApi* Curl();

}  // namespace engine
