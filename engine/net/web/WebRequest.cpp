// The browser's web requests: emscripten's fetch (the browser's own requests, so a server
// on another origin must allow the page by CORS, and a header is readable only when the
// server exposes it). file:// addresses read the page's packaged files. Completion is
// delivered by Poll() on the frame loop, as on the desktop.
#include <emscripten/fetch.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HeaderText.h"
#include "engine/net/WebRequest.h"

namespace engine {
namespace {

using headertext::Trim;

// "Name: value\r\n" lines as the browser gives them (already unfolded).
void ParseHeaders(std::string_view raw, std::map<std::string, std::string>& out) {
    while (!raw.empty()) {
        const std::size_t end = raw.find('\n');
        const std::string_view line = raw.substr(0, end);
        raw.remove_prefix(end == std::string_view::npos ? raw.size() : end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string name(Trim(line.substr(0, colon)));
        if (!name.empty()) out[name] = std::string(Trim(line.substr(colon + 1)));
    }
}

}  // namespace

struct WebRequests::Impl {
    struct Transfer {
        Impl* owner = nullptr;  // null once the service is gone: the transfer then only ends
        WebResponse response;
        Callback done;
        long timeoutMs = 0;
        WebRequestOptions bounds;
        std::chrono::steady_clock::time_point start;
    };
    std::vector<Transfer*> running;                   // owned; in the browser's hands
    std::vector<std::unique_ptr<Transfer>> finished;  // waiting for Poll()

    static void OnDone(emscripten_fetch_t* fetch, bool success) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        WebResponse& r = t->response;
        r.status = fetch->status;
        if (fetch->status > 0) {
            // An answer, whatever its status: an error status is a response, not a failure.
            r.error = WebResponse::Error::None;
            const auto bytes = static_cast<std::size_t>(fetch->numBytes);
            if (bytes > t->bounds.maxBodyBytes) {
                r.error = WebResponse::Error::TooLarge;
                r.errorText = "the answer's body passed its bound";
            } else if (t->bounds.keepBody && fetch->data && bytes > 0) {
                r.body.assign(fetch->data, bytes);
            }
            const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
            std::string raw(length + 1, '\0');
            emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
            raw.resize(length);
            if (length > WebRequestOptions::kMaxHeaderBytes) {
                r.error = WebResponse::Error::TooLarge;
                r.errorText = "the answer's headers passed their bound";
            } else {
                ParseHeaders(raw, r.headers);
            }
        } else {
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - t->start)
                                     .count();
            const bool timedOut = t->timeoutMs > 0 && elapsed >= t->timeoutMs;
            r.error = timedOut ? WebResponse::Error::Timeout : WebResponse::Error::Connection;
            r.errorText = timedOut ? "the request timed out"
                                   : "no answer (network down, or the server does not allow "
                                     "this page by CORS)";
        }
        (void)success;
        emscripten_fetch_close(fetch);
        if (!t->owner) {
            delete t;
            return;
        }
        Impl* owner = t->owner;
        owner->running.erase(std::remove(owner->running.begin(), owner->running.end(), t),
                             owner->running.end());
        owner->finished.emplace_back(t);
    }
    static void OnSuccess(emscripten_fetch_t* fetch) { OnDone(fetch, true); }
    static void OnError(emscripten_fetch_t* fetch) { OnDone(fetch, false); }

    void ReadPackaged(std::unique_ptr<Transfer> t, const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            t->response.body.assign(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
        }
        if (!in && !in.eof()) {
            t->response.error = WebResponse::Error::Connection;
            t->response.errorText = "cannot read the packaged file " + path;
        }
        finished.push_back(std::move(t));
    }
};

WebRequests::WebRequests(World& /*world*/) : impl_(new Impl) {}

WebRequests::~WebRequests() {
    for (Impl::Transfer* t : impl_->running)
        t->owner = nullptr;
    delete impl_;
}

// The browser chooses the compression it accepts (a page may not set Accept-Encoding) and
// reads the whole answer before handing it over: the bounds on the body are applied to what
// it hands over, and the time-out always holds.
void WebRequests::Get(const std::string& url, const WebRequestOptions& options, Callback done) {
    const long timeoutMs =
        options.timeoutMs > 0 ? options.timeoutMs : WebRequestOptions::kDefaultTimeoutMs;
    auto t = std::make_unique<Impl::Transfer>();
    t->bounds = options;
    t->done = std::move(done);
    if (url.find('\0') != std::string::npos) {
        t->response.error = WebResponse::Error::Protocol;
        t->response.errorText = "URL contains a NUL byte";
        impl_->finished.push_back(std::move(t));
        return;
    }
    if (url.rfind("file://", 0) == 0) {
        impl_->ReadPackaged(std::move(t), url.substr(7));
        return;
    }
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        t->response.error = WebResponse::Error::Protocol;
        t->response.errorText = "only http, https and file addresses are fetched";
        impl_->finished.push_back(std::move(t));
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &Impl::OnSuccess;
    attr.onerror = &Impl::OnError;
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutMs);
    t->owner = impl_;
    t->timeoutMs = timeoutMs;
    t->start = std::chrono::steady_clock::now();
    attr.userData = t.get();
    impl_->running.push_back(t.get());
    Impl::Transfer* raw = t.release();
    if (!emscripten_fetch(&attr, url.c_str())) {
        impl_->running.pop_back();
        std::unique_ptr<Impl::Transfer> failed(raw);
        failed->response.error = WebResponse::Error::Protocol;
        failed->response.errorText = "the browser refused the request";
        impl_->finished.push_back(std::move(failed));
    }
}

void WebRequests::Poll() {
    std::vector<std::unique_ptr<Impl::Transfer>> finished;
    finished.swap(impl_->finished);
    for (auto& t : finished) {
        if (t->done) t->done(t->response);
    }
}

void WebRequests::WaitAll(long) {
    // The browser finishes requests only between frames: nothing can be waited for here.
    Poll();
}

int WebRequests::pending() const {
    return static_cast<int>(impl_->running.size() + impl_->finished.size());
}

void WebRequests::OnPhase(Phase phase) {
    if (phase == Phase::Input) Poll();
}

}  // namespace engine
