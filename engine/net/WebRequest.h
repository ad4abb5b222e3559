// Web requests on libcurl's multi interface. Transfers run inside curl; completion
// callbacks are called on the main thread by the frame loop (the WebRequests service polls
// in the input phase), or by Poll()/WaitAll() outside a frame.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "engine/core/World.h"

namespace engine {

struct WebResponse {
    // TooLarge: the answer's headers or body passed the request's bounds.
    enum class Error { None, Connection, Protocol, Timeout, TooLarge };
    Error error = Error::None;
    std::string errorText;  // curl's message when error != None
    long status = 0;        // HTTP status; 0 for file:// and failures
    std::string body;
    // Response headers by name as received (last value wins); empty for file://.
    std::map<std::string, std::string> headers;
    // Case-insensitive header lookup; "" when absent.
    std::string Header(const std::string& name) const;
    bool ok() const { return error == Error::None; }
};

// The bounds of one request. A request always ends: a time-out of 0 means the default.
struct WebRequestOptions {
    static constexpr long kDefaultTimeoutMs = 60'000;
    static constexpr std::size_t kDefaultMaxBodyBytes = 16u << 20;
    static constexpr std::size_t kMaxHeaderBytes = 64u << 10;  // all header lines together

    long timeoutMs = 0;                               // the whole transfer, connecting included
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;  // a longer body fails as TooLarge
    // False: only the status and headers are wanted; the transfer ends at the first byte of
    // the body, which is never stored (the response's body stays empty).
    bool keepBody = true;
    // False: no Accept-Encoding is sent and nothing is decompressed.
    bool acceptCompression = true;
};

class WebRequests : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::WebRequests;

    explicit WebRequests(World& world);
    ~WebRequests() override;

    using Callback = std::function<void(const WebResponse&)>;
    // GET `url` (http, https or file) with a time-out in milliseconds (0: the default) and
    // the default bounds.
    void Get(const std::string& url, long timeoutMs, Callback done);
    void Get(const std::string& url, const WebRequestOptions& options, Callback done);
    // Finishes the transfers that are done (callbacks run here).
    void Poll();
    // Blocks until every transfer is done or `maxMs` passed; for tools and tests.
    void WaitAll(long maxMs);
    int pending() const;

    void OnPhase(Phase phase) override;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
