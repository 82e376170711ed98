#include "plant/store/HistoryLock.h"

#include <map>
#include <memory>
#include <string>

CHistoryLock::CHistoryLock(const std::filesystem::path& root) : m_guard(MutexFor(root)) {}

std::recursive_mutex& CHistoryLock::MutexFor(const std::filesystem::path& root)
{
    static std::mutex tableLock;
    // Mutexes live for the whole run: a holder may outlive any document.
    static std::map<std::string, std::unique_ptr<std::recursive_mutex>> table;
    std::error_code ec;
    std::filesystem::path key = std::filesystem::absolute(root, ec).lexically_normal();
    std::string name = key.string();
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    std::lock_guard guard(tableLock);
    auto& slot = table[name];
    if (!slot)
        slot = std::make_unique<std::recursive_mutex>();
    return *slot;
}
