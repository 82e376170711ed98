#pragma once
// The folder in which the settings fuzz targets read and write their files.
#include <filesystem>
#include <string>
#include <string_view>

// While one lives, the current directory is the targets' own folder (the
// document works in the current directory); the fuzzer's own directory is
// current again when it goes, so that the fuzzer finds its input files.
class SettingsWorkDir {
public:
    SettingsWorkDir();
    ~SettingsWorkDir();
    SettingsWorkDir(const SettingsWorkDir&) = delete;
    SettingsWorkDir& operator=(const SettingsWorkDir&) = delete;

    // Made once per process, in memory when /dev/shm exists.
    static const std::filesystem::path& Path();

    static void Write(const std::filesystem::path& file, std::string_view bytes);
    // The whole file; empty when it is missing.
    static std::string Read(const std::filesystem::path& file);

private:
    std::filesystem::path m_previous;
};
