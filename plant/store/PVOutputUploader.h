#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "plant/Records.h"

// The PVOutput status request and the bookkeeping that keeps one uploader
// running at a time.
class CPVOutputUploader {
public:
    // Longest reply kept for the trace log.
    static constexpr std::size_t kMaxReply = 1023;

    // "<url>?d=..&t=..&v1=..&v2=..&v5=..&v6=..&key=..&sid=.." with the key
    // and the system id percent-encoded.
    static std::string BuildUrl(const PVOutputConfig& config, const std::string& date, const std::string& time,
                                int32_t temperature, int32_t power, int64_t energy, int32_t voltage);
    static std::string PercentEncode(std::string_view text);
    // The trace line of a reply: its text up to the first zero byte, at most kMaxReply bytes.
    static std::string MessageLine(std::string_view reply);

    // An uploader counts itself in before it starts and out when it ends.
    void Enter();
    void Leave();
    bool Running() const;
    // Returns once no uploader runs.
    void WaitIdle() const;

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_idle;
    int m_running = 0;
};
