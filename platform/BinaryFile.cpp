#include "platform/BinaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace platform {

BinaryFile::BinaryFile(const std::filesystem::path& path, Mode mode)
{
    int flags = O_CLOEXEC;
    switch (mode) {
    case kRead: flags |= O_RDONLY; break;
    case kReadWrite: flags |= O_RDWR; break;
    case kCreate: flags |= O_RDWR | O_CREAT; break;
    }
    do
        m_fd = ::open(path.c_str(), flags, 0644);
    while (m_fd < 0 && errno == EINTR);
}

BinaryFile::~BinaryFile()
{
    Close();
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void BinaryFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int64_t BinaryFile::Size() const
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

namespace {

// Moves every byte with pread or pwrite, resuming after short transfers.
template <class Buffer, class Io>
bool Transfer(int fd, int64_t offset, Buffer* data, std::size_t size, Io io)
{
    if (fd < 0 || offset < 0)
        return false;
    while (size > 0) {
        ssize_t n = io(fd, data, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        offset += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool BinaryFile::ReadAt(int64_t offset, void* data, std::size_t size) const
{
    return Transfer(m_fd, offset, static_cast<char*>(data), size, ::pread);
}

bool BinaryFile::WriteAt(int64_t offset, const void* data, std::size_t size)
{
    return Transfer(m_fd, offset, static_cast<const char*>(data), size, ::pwrite);
}

bool BinaryFile::Truncate(int64_t size)
{
    return m_fd >= 0 && size >= 0 && ::ftruncate(m_fd, size) == 0;
}

bool BinaryFile::Sync()
{
    return m_fd >= 0 && ::fsync(m_fd) == 0;
}

std::string BinaryFile::ReadFrom(int64_t offset, std::size_t maxBytes) const
{
    int64_t size = Size();
    if (size <= offset || offset < 0)
        return {};
    std::string out(std::min<uint64_t>(static_cast<uint64_t>(size - offset), maxBytes), '\0');
    if (!ReadAt(offset, out.data(), out.size()))
        return {};
    return out;
}

bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes, std::string_view tempSuffix, bool durable)
{
    std::filesystem::path temp = path;
    temp += std::string(tempSuffix);
    bool ok;
    {
        BinaryFile f(temp, BinaryFile::kCreate);
        ok = f.IsOpen() && f.Truncate(0) && f.WriteAt(0, bytes.data(), bytes.size()) && (!durable || f.Sync());
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    // The caller reports the failed call's errno, not that of the clean-up.
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return false;
}

} // namespace platform
