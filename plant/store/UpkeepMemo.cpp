#include "plant/store/UpkeepMemo.h"

#include <sys/stat.h>

#include <unordered_set>

#include "plant/store/HistoryFile.h"

bool CUpkeepMemo::Unchanged(const std::filesystem::path& dataPath) const
{
    auto folder = m_folders.find(dataPath.parent_path());
    if (folder == m_folders.end())
        return false;
    auto file = folder->second.find(dataPath.filename().native());
    return file != folder->second.end() && file->second == StampsOf(dataPath);
}

void CUpkeepMemo::Remember(const std::filesystem::path& dataPath)
{
    const Stamps now = StampsOf(dataPath);
    // A data file gone meanwhile is visited again if it comes back.
    if (!now.data.exists) {
        Forget(dataPath);
        return;
    }
    m_folders[dataPath.parent_path()][dataPath.filename().native()] = now;
}

void CUpkeepMemo::Forget(const std::filesystem::path& dataPath)
{
    auto folder = m_folders.find(dataPath.parent_path());
    if (folder != m_folders.end())
        folder->second.erase(dataPath.filename().native());
}

void CUpkeepMemo::KeepOnly(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& found)
{
    auto it = m_folders.find(folder);
    if (it == m_folders.end())
        return;
    std::unordered_set<std::string> names;
    for (const auto& path : found)
        names.insert(path.filename().native());
    std::erase_if(it->second, [&names](const auto& file) { return !names.contains(file.first); });
}

std::size_t CUpkeepMemo::Files() const
{
    std::size_t n = 0;
    for (const auto& folder : m_folders)
        n += folder.second.size();
    return n;
}

CUpkeepMemo::Stamp CUpkeepMemo::StampOf(const std::filesystem::path& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return {};  // missing (or not to be looked at): a stamp of its own
    // Size and times tell an append or a rewrite in place; device and inode
    // a file replaced by another (a repair, an index write, a copy).
    return {true,
            static_cast<uint64_t>(st.st_dev),
            static_cast<uint64_t>(st.st_ino),
            static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec),
            static_cast<int64_t>(st.st_mtim.tv_nsec),
            static_cast<int64_t>(st.st_ctim.tv_sec),
            static_cast<int64_t>(st.st_ctim.tv_nsec)};
}

CUpkeepMemo::Stamps CUpkeepMemo::StampsOf(const std::filesystem::path& dataPath)
{
    return {StampOf(dataPath), StampOf(CRecordFile::IndexPath(dataPath))};
}
