#pragma once
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The current working directory.
std::filesystem::path CurrentDirectory();
// Creates one folder; true when it exists afterwards.
bool MakeDir(const std::filesystem::path& dir);
bool FileExists(const std::filesystem::path& path);
// Regular files in dir whose extension (without the dot) matches ext without
// regard to case; an empty ext matches every file. Sorted by name.
std::vector<std::filesystem::path> FindFiles(const std::filesystem::path& dir, std::string_view ext);
// what, followed in brackets by the system's reason for the failed call
// (errno unless given; nothing when it is 0): the wording of every file
// failure the program reports.
std::string SystemReason(std::string_view what, int error = errno);
// Separator of list items in exported text: ';' where the locale writes
// decimals with ',', else ','.
char ListSeparator();

} // namespace platform
