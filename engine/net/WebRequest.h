// Web requests on libcurl's multi interface. Transfers run inside curl; completion
// callbacks are called on the main thread by the frame loop (the WebRequests service polls
// in the input phase), or by Poll()/WaitAll() outside a frame.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/World.h"

namespace engine {

struct WebResponse {
    enum class Error { None, Connection, Protocol, Timeout };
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

class WebRequests : public Service {
public:
    explicit WebRequests(World& world);
    ~WebRequests() override;

    using Callback = std::function<void(const WebResponse&)>;
    // GET `url` (http, https or file) with a time-out in milliseconds.
    void Get(const std::string& url, long timeoutMs, Callback done);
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
