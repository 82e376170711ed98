#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A binary file accessed by offset through its descriptor; closed on destruction.
class BinaryFile {
public:
    enum Mode {
        kRead,        // existing file, read only
        kReadWrite,   // existing file, read and write
        kCreate,      // read and write, created empty when missing
    };

    BinaryFile() = default;
    BinaryFile(const std::filesystem::path& path, Mode mode);
    ~BinaryFile();
    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&& other) noexcept;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Length in bytes; -1 when unknown.
    int64_t Size() const;
    // Whole transfers: false when not every byte moved.
    bool ReadAt(int64_t offset, void* data, std::size_t size) const;
    bool WriteAt(int64_t offset, const void* data, std::size_t size);
    bool Truncate(int64_t size);
    // Flushes the file's bytes to the disk.
    bool Sync();
    // Bytes from offset to the end (at most maxBytes).
    std::string ReadFrom(int64_t offset, std::size_t maxBytes = SIZE_MAX) const;
    void Close();

private:
    int m_fd = -1;
};

// Writes bytes into "<path><tempSuffix>" and renames that over path, so
// that nobody sees a half-written file. The temporary is removed on failure.
// With durable, the new bytes reach the disk before the rename, so that a
// power cut cannot leave an empty file in place of the old one.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes, std::string_view tempSuffix = ".tmp",
                 bool durable = false);

} // namespace platform
