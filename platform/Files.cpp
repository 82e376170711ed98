#include "platform/Files.h"

#include <cstring>

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <utility>

#include "platform/Text.h"

namespace platform {

std::filesystem::path CurrentDirectory()
{
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

bool MakeDir(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::create_directory(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}

bool FileExists(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::vector<std::filesystem::path> FindFiles(const std::filesystem::path& dir, std::string_view ext)
{
    // Sorted by name, each name taken once: folders hold hundreds of files.
    std::vector<std::pair<std::string, std::filesystem::path>> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::string e = it->path().extension().string();
        if (!ext.empty() && !(e.size() == ext.size() + 1 && EqualsNoCase(std::string_view(e).substr(1), ext)))
            continue;
        found.emplace_back(it->path().filename().string(), it->path());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::filesystem::path> out;
    out.reserve(found.size());
    for (auto& f : found)
        out.push_back(std::move(f.second));
    return out;
}

char ListSeparator()
{
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc)
        return ',';
    const char* point = nl_langinfo_l(RADIXCHAR, loc);
    char sep = (point && point[0] == ',') ? ';' : ',';
    freelocale(loc);
    return sep;
}

std::string SystemReason(std::string_view what, int error)
{
    if (error == 0)
        return std::string(what);
    char buffer[128];
    return std::string(what) + " (" + strerror_r(error, buffer, sizeof buffer) + ")";
}

} // namespace platform
