#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// What the upkeep worker last left of each history data file and its index,
// so that a pass can leave out a file that nobody has touched since: its
// repair and index rebuild would change nothing. A file is known by one
// stat() of the data file and one of its index. One worker owns a memo; it
// is not shared between threads.
class CUpkeepMemo {
public:
    // True when the data file and its index are exactly as remembered.
    bool Unchanged(const std::filesystem::path& dataPath) const;
    // Remembers the data file and its index as they are now.
    void Remember(const std::filesystem::path& dataPath);
    void Forget(const std::filesystem::path& dataPath);
    // Forgets every file of folder that is not among found (the folder's
    // data files of this pass), so that removed files do not pile up.
    void KeepOnly(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& found);
    // Files remembered, in all folders.
    std::size_t Files() const;

private:
    struct Stamp {
        bool exists = false;
        uint64_t device = 0, inode = 0;
        int64_t size = 0;
        int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Stamps {
        Stamp data, index;
        bool operator==(const Stamps&) const = default;
    };
    static Stamp StampOf(const std::filesystem::path& path);
    static Stamps StampsOf(const std::filesystem::path& dataPath);

    // By folder, then by file name.
    std::map<std::filesystem::path, std::unordered_map<std::string, Stamps>> m_folders;
};
