#pragma once
#include <filesystem>

namespace testing_support {

// A fresh folder under the system temp dir, removed with its contents on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Writes a whole file (binary, as given).
void WriteFile(const std::filesystem::path& p, const std::string& text);
// Reads a whole file; empty when missing.
std::string ReadFile(const std::filesystem::path& p);

} // namespace testing_support
