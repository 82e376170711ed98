#include "platform/HttpGet.h"

#include <curl/curl.h>

#include <mutex>

namespace platform {

namespace {

struct Transfer {
    const std::function<bool()>* stop;
    std::string* body;
    std::size_t maxBody;
    bool full = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    size_t room = t->maxBody - t->body->size();
    if (n > room) {
        t->body->append(data, room);
        t->full = true;
        return 0;  // ends the transfer
    }
    t->body->append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    return *t->stop && (*t->stop)() ? 1 : 0;
}

} // namespace

HttpReply HttpGet(const std::string& url, const std::function<bool()>& stop, std::size_t maxBody, long timeoutMs)
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.error = "cannot start an HTTP session";
        return reply;
    }
    Transfer transfer{&stop, &reply.body, maxBody};
    char error[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_easy_cleanup(curl);

    reply.ok = rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && transfer.full);
    if (!reply.ok)
        reply.error = error[0] ? error : curl_easy_strerror(rc);
    return reply;
}

} // namespace platform
