#include "platform/FileWriter.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

FileWriter::FileWriter(std::filesystem::path path, std::string_view tempSuffix, std::size_t capacity)
    : m_path(std::move(path)), m_capacity(capacity)
{
    m_temp = m_path;
    m_temp += std::string(tempSuffix);
    m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    m_failed = m_fd < 0;
    m_buffer.reserve(m_capacity);
}

FileWriter::~FileWriter()
{
    Discard();
}

void FileWriter::Discard()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_temp.c_str());
}

bool FileWriter::WriteOut(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool FileWriter::Write(std::string_view bytes)
{
    if (m_failed)
        return false;
    if (m_buffer.size() + bytes.size() > m_capacity) {
        m_failed = !WriteOut(m_buffer);
        m_buffer.clear();
        if (!m_failed && bytes.size() >= m_capacity) {
            m_failed = !WriteOut(bytes);
            return !m_failed;
        }
    }
    if (!m_failed)
        m_buffer.append(bytes);
    return !m_failed;
}

bool FileWriter::Commit()
{
    if (m_fd < 0)
        return false;
    const bool written = !m_failed && WriteOut(m_buffer);
    m_buffer.clear();
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (written && closed && ::rename(m_temp.c_str(), m_path.c_str()) == 0)
        return true;
    ::unlink(m_temp.c_str());
    m_failed = true;
    return false;
}

} // namespace platform
