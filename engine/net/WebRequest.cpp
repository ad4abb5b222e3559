#include "engine/net/WebRequest.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/HeaderText.h"

namespace engine {
namespace {

using headertext::EqualsNoCase;
using headertext::Trim;

WebResponse::Error Classify(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return WebResponse::Error::None;
        case CURLE_OPERATION_TIMEDOUT:
            return WebResponse::Error::Timeout;
        case CURLE_FILESIZE_EXCEEDED:
            return WebResponse::Error::TooLarge;
        // The other end could not be reached, or went away.
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_FILE_COULDNT_READ_FILE:
            return WebResponse::Error::Connection;
        default:
            return WebResponse::Error::Protocol;
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a plain local address, "file:///" and a percent-encoded absolute path with no
// host, query, fragment or dot segment (the form the game writes for its packaged files);
// empty for any other address, which curl reads as it reads every address.
std::optional<std::string> PlainFilePath(const std::string& url) {
    constexpr std::string_view kScheme = "file://";
    if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0 ||
        url[kScheme.size()] != '/')
        return std::nullopt;
    std::string path;
    for (std::size_t i = kScheme.size(); i < url.size(); ++i) {
        const char c = url[i];
        if (c == '?' || c == '#' || c == '\\') return std::nullopt;
        if (c != '%') {
            path += c;
            continue;
        }
        const int hi = i + 2 < url.size() ? HexDigit(url[i + 1]) : -1;
        const int lo = hi >= 0 ? HexDigit(url[i + 2]) : -1;
        if (lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    for (std::size_t start = 0; start < path.size();) {
        const std::size_t end = std::min(path.find('/', start + 1), path.size());
        const std::string_view segment(path.data() + start + 1, end - start - 1);
        if (segment == "." || segment == "..") return std::nullopt;
        start = end;
    }
    return path;
}

// Reads a plain local address's regular file within the request's bounds, as curl would
// answer it (body, status 0, no headers); false, leaving it to curl and its own report of
// the failure, when the file cannot be read so.
bool ReadPlainFile(const std::string& url, const WebRequestOptions& options, WebResponse& r) {
    const std::optional<std::string> path = PlainFilePath(url);
    if (!path) return false;
    struct stat st {};
    if (stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const auto size = static_cast<std::size_t>(st.st_size);
    if (options.keepBody && size > options.maxBodyBytes) return false;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return false;
    std::string body;
    if (options.keepBody) {
        body.resize(size);
        if (!in.read(body.data(), static_cast<std::streamsize>(size)) ||
            in.peek() != std::ifstream::traits_type::eof())
            return false;
    }
    r = WebResponse{};
    r.body = std::move(body);
    return true;
}

}  // namespace

struct WebRequests::Impl {
    struct Transfer {
        CURL* easy = nullptr;
        WebResponse response;
        Callback done;
        WebRequestOptions options;
        std::size_t headerBytes = 0;
        bool tooLarge = false;     // stopped by us: headers or body past the bounds
        bool headersOnly = false;  // stopped by us at the first body byte, as asked
        std::string lastHeader;    // for folded continuation lines
        char errorBuffer[CURL_ERROR_SIZE] = {};
        ~Transfer() {
            if (easy) Curl()->easy_cleanup(easy);
        }
    };

    // Curl is set up for the first address it has to read.
    bool curlTried = false;
    const CurlApi* curl = nullptr;
    bool curlGlobal = false;  // curl_global_init succeeded (reference counted)
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> running;
    // Failed before curl ran them (no handle); delivered by the next Poll().
    std::vector<std::unique_ptr<Transfer>> ready;

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        if (n == 0) return 0;
        // Returning less than n makes curl end the transfer (CURLE_WRITE_ERROR).
        if (!t->options.keepBody) {
            t->headersOnly = true;
            return 0;
        }
        if (n > t->options.maxBodyBytes - t->response.body.size()) {
            t->tooLarge = true;
            return 0;
        }
        t->response.body.append(data, n);
        return n;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::string_view raw(data, size * count);
        t->headerBytes += raw.size();
        if (t->headerBytes > WebRequestOptions::kMaxHeaderBytes) {
            t->tooLarge = true;
            return 0;
        }
        if (raw.rfind("HTTP/", 0) == 0) {
            // A new status line: a redirect's or 1xx response's headers are not the answer's.
            t->response.headers.clear();
            t->lastHeader.clear();
            return raw.size();
        }
        if (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) {
            if (const std::string_view more = Trim(raw); !t->lastHeader.empty() && !more.empty())
                t->response.headers[t->lastHeader].append(" ").append(more);
            return raw.size();
        }
        const std::size_t colon = raw.find(':');
        if (colon == std::string_view::npos) return raw.size();  // the blank end line
        const std::string name(Trim(raw.substr(0, colon)));
        if (name.empty()) return raw.size();
        t->response.headers[name] = std::string(Trim(raw.substr(colon + 1)));
        t->lastHeader = name;
        return raw.size();
    }

    bool StartCurl() {
        if (curlTried) return multi != nullptr;
        curlTried = true;
        curl = Curl();
        if (!curl) return false;
        curlGlobal = curl->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!curlGlobal) {
            Log::Error("WebRequests: curl_global_init failed");
            return false;
        }
        multi = curl->multi_init();
        if (!multi) Log::Error("WebRequests: curl_multi_init failed");
        return multi != nullptr;
    }

    // Moves every finished transfer out of curl, with its response filled in.
    std::vector<std::unique_ptr<Transfer>> TakeFinished() {
        std::vector<std::unique_ptr<Transfer>> finished;
        finished.swap(ready);
        if (!multi) return finished;
        int still = 0;
        Curl()->multi_perform(multi, &still);
        int left = 0;
        while (CURLMsg* msg = Curl()->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it = std::find_if(running.begin(), running.end(),
                                   [easy](const auto& t) { return t->easy == easy; });
            Curl()->multi_remove_handle(multi, easy);
            if (it == running.end()) continue;
            std::unique_ptr<Transfer> t = std::move(*it);
            running.erase(it);
            Fill(*t, code);
            finished.push_back(std::move(t));
        }
        return finished;
    }

    static void Fill(Transfer& t, CURLcode code) {
        WebResponse& r = t.response;
        if (code == CURLE_WRITE_ERROR && t.headersOnly) code = CURLE_OK;
        r.error = Classify(code);
        if (code == CURLE_WRITE_ERROR && t.tooLarge) {
            r.error = WebResponse::Error::TooLarge;
            r.errorText = t.headerBytes > WebRequestOptions::kMaxHeaderBytes
                              ? "the answer's headers pass " +
                                    std::to_string(WebRequestOptions::kMaxHeaderBytes) + " bytes"
                              : "the answer's body passes " +
                                    std::to_string(t.options.maxBodyBytes) + " bytes";
            r.body.clear();
        } else if (code != CURLE_OK) {
            r.errorText = t.errorBuffer[0] ? t.errorBuffer : Curl()->easy_strerror(code);
        }
        long status = 0;
        Curl()->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        char* scheme = nullptr;
        Curl()->easy_getinfo(t.easy, CURLINFO_SCHEME, &scheme);
        if (scheme && EqualsNoCase(scheme, "file")) {
            status = 0;
            r.headers.clear();
        }
        r.status = status;
    }

    static void Deliver(std::vector<std::unique_ptr<Transfer>>& finished) {
        // Curl is no longer inside any of these: a callback may start new requests, poll or
        // wait without harm.
        for (auto& t : finished) {
            if (t->done) t->done(t->response);
        }
    }
};

WebRequests::WebRequests(World& /*world*/) : impl_(new Impl) {}

WebRequests::~WebRequests() {
    if (impl_->multi) {
        for (auto& t : impl_->running)
            Curl()->multi_remove_handle(impl_->multi, t->easy);
    }
    impl_->running.clear();
    impl_->ready.clear();
    if (impl_->multi) Curl()->multi_cleanup(impl_->multi);
    if (impl_->curlGlobal) Curl()->global_cleanup();
    delete impl_;
}

void WebRequests::Get(const std::string& url, const WebRequestOptions& options, Callback done) {
    auto t = std::make_unique<Impl::Transfer>();
    t->done = std::move(done);
    t->options = options;
    const long timeoutMs =
        options.timeoutMs > 0 ? options.timeoutMs : WebRequestOptions::kDefaultTimeoutMs;
    auto failNow = [&](const char* why) {
        t->response.error = WebResponse::Error::Protocol;
        t->response.errorText = why;
        impl_->ready.push_back(std::move(t));
    };
    if (url.find('\0') != std::string::npos) return failNow("URL contains a NUL byte");
    // Delivered by the next Poll(), as curl would deliver it.
    if (ReadPlainFile(url, options, t->response)) {
        impl_->ready.push_back(std::move(t));
        return;
    }
    if (!impl_->StartCurl()) return failNow("curl is not available");
    t->easy = Curl()->easy_init();
    if (!t->easy) return failNow("curl_easy_init failed");

    CURL* e = t->easy;
    Curl()->easy_setopt(e, CURLOPT_URL, url.c_str());
    Curl()->easy_setopt(e, CURLOPT_PRIVATE, t.get());
    Curl()->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    Curl()->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM for resolver time-outs
    Curl()->easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    // A body of a known length past the bound is refused before it is read.
    if (options.keepBody && options.maxBodyBytes < std::size_t(1) << 62)
        Curl()->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBodyBytes));
    Curl()->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    Curl()->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    Curl()->easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    Curl()->easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    Curl()->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    Curl()->easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85
    Curl()->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    Curl()->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    Curl()->easy_setopt(e, CURLOPT_PROTOCOLS,
                        long(CURLPROTO_HTTP | CURLPROTO_HTTPS | CURLPROTO_FILE));
    Curl()->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // "": every encoding curl can decode (a decoded body still has to fit its bound).
    if (options.acceptCompression) Curl()->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    Curl()->easy_setopt(e, CURLOPT_USERAGENT, "mine");

    if (Curl()->multi_add_handle(impl_->multi, e) != CURLM_OK)
        return failNow("curl_multi_add_handle failed");
    impl_->running.push_back(std::move(t));
}

void WebRequests::Poll() {
    auto finished = impl_->TakeFinished();
    Impl::Deliver(finished);
}

void WebRequests::WaitAll(long maxMs) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(std::max(0L, maxMs));
    for (;;) {
        Poll();
        if (pending() == 0) return;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return;
        if (impl_->ready.empty() && impl_->multi) {
            int fds = 0;
            Curl()->multi_poll(impl_->multi, nullptr, 0,
                               static_cast<int>(std::min<long long>(left, 100)), &fds);
        }
    }
}

int WebRequests::pending() const {
    return static_cast<int>(impl_->running.size() + impl_->ready.size());
}

void WebRequests::OnPhase(Phase phase) {
    if (phase == Phase::Input) Poll();
}

}  // namespace engine
