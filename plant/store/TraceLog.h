#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// corvanta.log in the root folder. Lines have no line end of their own;
// callers end their texts with "\n".
class CTraceLog {
public:
    // Appends one time-stamped line in one write, so that lines of
    // different threads stay whole; a line the disk takes only in part is
    // taken back.
    static void Append(const std::filesystem::path& root, const std::string& text);
    // A failure of the file named key, traced once: again only when its text
    // changes or after the file has worked (Recovered), so that a file that
    // keeps failing does not fill the log.
    static void Failed(const std::filesystem::path& root, const std::filesystem::path& key, const std::string& text);
    static void Recovered(const std::filesystem::path& key);
    // A file's name as the log gives it: relative to the root.
    static std::string FileName(const std::filesystem::path& root, const std::filesystem::path& file);
    // text with control bytes and bytes that are no UTF-8 as \xNN, but for
    // the line end at its end.
    static std::string Printable(std::string_view text);
};
