#pragma once
// The source checks (includes between folders, texts outside lang/) walk the
// tree the same way: every line of every source file below a folder that a
// rule picks, as "file:line: text" with the path relative to the root.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace testing_support {

struct SourceWalk {
    // Which files are sources: by default .cpp and .h.
    std::function<bool(const std::filesystem::path&)> isSource = [](const std::filesystem::path& p) {
        return p.extension() == ".cpp" || p.extension() == ".h";
    };
    // Folders not to enter, by their path relative to the root.
    std::function<bool(const std::filesystem::path&)> skipFolder = [](const std::filesystem::path&) { return false; };
};

inline std::string PickedLines(const std::filesystem::path& root, const std::filesystem::path& folder,
                               const std::function<bool(const std::string&)>& picked, const SourceWalk& walk = {})
{
    namespace fs = std::filesystem;
    std::string found;
    if (!fs::is_directory(root / folder))
        return found;
    for (auto it = fs::recursive_directory_iterator(root / folder); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = fs::relative(it->path(), root);
        if (it->is_directory()) {
            if (walk.skipFolder(relative))
                it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !walk.isSource(it->path()))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (picked(line))
                found += relative.generic_string() + ":" + std::to_string(number) + ": " + line + "\n";
    }
    return found;
}

} // namespace testing_support
