#pragma once
#include <atomic>
#include <type_traits>

// Mailbox words that the user interface and a worker both touch are read and
// written atomically in place, so the records themselves stay plain.
namespace platform {

template <class T>
T LoadShared(const T& field)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_acquire);
}

template <class T, class V>
void StoreShared(T& field, V value)
{
    std::atomic_ref<T>(field).store(static_cast<T>(value), std::memory_order_release);
}

} // namespace platform
