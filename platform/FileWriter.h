#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A new file written in large pieces into "<path><tempSuffix>" and renamed
// over path by Commit, so that nobody sees half of it and a failed write
// leaves no partial file. Small writes gather in a buffer of the given
// capacity; larger ones go straight to the file.
class FileWriter {
public:
    FileWriter(std::filesystem::path path, std::string_view tempSuffix, std::size_t capacity = std::size_t(1) << 20);
    // Removes the temporary unless committed.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // False once any write failed; later writes are dropped.
    bool Write(std::string_view bytes);
    // Writes what is buffered, closes and renames; false when any step failed.
    bool Commit();

private:
    bool WriteOut(std::string_view bytes);
    void Discard();

    std::filesystem::path m_path;
    std::filesystem::path m_temp;
    std::size_t m_capacity;
    std::string m_buffer;
    int m_fd = -1;
    bool m_failed = false;
};

} // namespace platform
