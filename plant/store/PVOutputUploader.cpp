#include "plant/store/PVOutputUploader.h"

#include "platform/Text.h"

std::string CPVOutputUploader::PercentEncode(std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

std::string CPVOutputUploader::BuildUrl(const PVOutputConfig& config, const std::string& date,
                                        const std::string& time, int32_t temperature, int32_t power, int64_t energy,
                                        int32_t voltage)
{
    return platform::Format("%s?d=%s&t=%s&v1=%lld&v2=%d&v5=%d&v6=%d&key=%s&sid=%s",
                            std::string(platform::FieldText(config.url)).c_str(), date.c_str(), time.c_str(),
                            static_cast<long long>(energy), power, temperature, voltage,
                            PercentEncode(platform::FieldText(config.key)).c_str(),
                            PercentEncode(platform::FieldText(config.sid)).c_str());
}

std::string CPVOutputUploader::MessageLine(std::string_view reply)
{
    // A reply cut here or on its way in may end inside a character: that part goes.
    std::string_view text = reply.substr(0, reply.find('\0')).substr(0, kMaxReply);
    return "PVOutput Message:" + std::string(platform::DropCutCharacter(text));
}

void CPVOutputUploader::Enter()
{
    std::lock_guard guard(m_lock);
    ++m_running;
}

void CPVOutputUploader::Leave()
{
    {
        std::lock_guard guard(m_lock);
        --m_running;
    }
    m_idle.notify_all();
}

bool CPVOutputUploader::Running() const
{
    std::lock_guard guard(m_lock);
    return m_running > 0;
}

void CPVOutputUploader::WaitIdle() const
{
    std::unique_lock guard(m_lock);
    m_idle.wait(guard, [this] { return m_running == 0; });
}
