#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace platform {

struct HttpReply {
    bool ok = false;        // the exchange completed (whatever the HTTP status)
    long status = 0;        // HTTP status code
    std::string body;       // at most the caller's limit
    std::string error;      // why the exchange failed
};

// One HTTP GET: redirects followed, proxy taken from the environment, ended
// after timeoutMs or as soon as stop() gives true. The body is returned
// whatever the status; once maxBody bytes have come the rest is not read.
HttpReply HttpGet(const std::string& url, const std::function<bool()>& stop = {}, std::size_t maxBody = 1 << 20,
                  long timeoutMs = 30000);

} // namespace platform
