#include "fuzz/support/SettingsWorkDir.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

namespace {

std::filesystem::path MakeFolder()
{
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm"
                                                                               : std::filesystem::temp_directory_path();
    static std::string pattern = (base / "tarx-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
    });
    // Times of day are taken in local time: one zone keeps runs comparable.
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    return pattern;
}

} // namespace

const std::filesystem::path& SettingsWorkDir::Path()
{
    static const std::filesystem::path folder = MakeFolder();
    return folder;
}

SettingsWorkDir::SettingsWorkDir() : m_previous(std::filesystem::current_path())
{
    std::filesystem::current_path(Path());
}

SettingsWorkDir::~SettingsWorkDir()
{
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
}

void SettingsWorkDir::Write(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

std::string SettingsWorkDir::Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
