#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryMaint.h"
#include "plant/store/UpkeepMemo.h"
#include "platform/BinaryFile.h"
#include "tests/support/FileWatch.h"
#include "tests/support/TempDir.h"

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

std::string Records(const std::vector<CTime>& times, bool threePhase = false)
{
    const int size = threePhase ? CHistoryFile::kRecordSize3P : CHistoryFile::kRecordSize;
    std::string out;
    for (CTime t : times) {
        HistRecord r{};
        r.time = t;
        std::string bytes(static_cast<size_t>(size), '\0');
        CHistoryFile::Encode(r, size, reinterpret_cast<uint8_t*>(bytes.data()));
        out += bytes;
    }
    return out;
}

std::filesystem::path Data(const std::filesystem::path& root, int period, const char* serial)
{
    return CHistoryFile::DataPath(root, period, SerialBytesOfText(serial));
}

// Files of every period; the last entries of the week, month and year
// begin on an earlier date than their newest record.
void WriteHistory(const std::filesystem::path& root)
{
    for (int p = kPeriodDaily; p <= kPeriodYearly; ++p)
        std::filesystem::create_directories(CHistoryFile::Folder(root, p));
    const CTime may1(2024, 5, 1, 10, 0, 0), may2(2024, 5, 2, 10, 0, 0);
    WriteFile(Data(root, kPeriodDaily, "D1"),
              CHistoryFile::Header(false) + Records({may1, may1 + 180, may2, may2 + 180, may2 + 360}));
    WriteFile(Data(root, kPeriodDaily, "D3"), CHistoryFile::Header(true) + Records({may2, may2 + 180}, true));
    WriteFile(Data(root, kPeriodWeekly, "W1"),
              CHistoryFile::Header(false) + Records({CTime(2024, 4, 29, 10, 0, 0), may1}));
    WriteFile(Data(root, kPeriodMonthly, "M1"),
              CHistoryFile::Header(false) + Records({may1, CTime(2024, 5, 15, 10, 0, 0)}));
    WriteFile(Data(root, kPeriodYearly, "Y1"),
              CHistoryFile::Header(false) + Records({CTime(2024, 1, 10, 10, 0, 0), may1}));
}

void Pass(const std::filesystem::path& root, CUpkeepMemo* memo)
{
    for (int p = kPeriodDaily; p <= kPeriodYearly; ++p)
        MaintainHistoryPeriod(p, root, memo);
}

// Every file under HistLog with its bytes, by its path below root.
std::map<std::string, std::string> HistoryFiles(const std::filesystem::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / "HistLog"))
        files[e.path().lexically_relative(root).string()] = e.is_regular_file() ? ReadFile(e.path()) : "<folder>";
    return files;
}

void Append(const std::filesystem::path& path, const std::string& bytes)
{
    WriteFile(path, ReadFile(path) + bytes);
}

// The names of the files in the four period folders that were opened,
// read or written while it watched.
class FolderWatch {
public:
    explicit FolderWatch(const std::filesystem::path& root)
    {
        for (int p = kPeriodDaily; p <= kPeriodYearly; ++p)
            m_watch.Add(CHistoryFile::Folder(root, p).string(), IN_OPEN | IN_ACCESS | IN_MODIFY);
    }
    bool IsOpen() const { return m_watch.IsOpen(); }

    std::set<std::string> FilesTouched()
    {
        std::set<std::string> names;
        m_watch.TakeEvents([&](uint32_t, std::string_view name) {
            if (!name.empty()) // not the folder itself, which every pass lists
                names.emplace(name);
        });
        return names;
    }

private:
    testing_support::FileWatch m_watch;
};

TEST(UpkeepMemo, APassOverUnchangedFilesOpensNoneOfThem)
{
    const std::filesystem::path root = "plant";
    WriteHistory(root);
    CUpkeepMemo memo;
    Pass(root, &memo);
    Pass(root, &memo);  // redates the last entries of the week, month and year
    EXPECT_EQ(memo.Files(), 5u);

    FolderWatch watch(root);
    ASSERT_TRUE(watch.IsOpen());
    Pass(root, &memo);
    EXPECT_EQ(watch.FilesTouched(), std::set<std::string>{});
    // The watch sees what a pass without the memo opens: every file.
    Pass(root, nullptr);
    EXPECT_EQ(watch.FilesTouched(), (std::set<std::string>{"D1.dat", "D1.idx", "D3.dat", "D3.idx", "M1.dat", "M1.idx",
                                                          "W1.dat", "W1.idx", "Y1.dat", "Y1.idx"}));

    // Files no longer found are forgotten.
    std::filesystem::remove(Data(root, kPeriodWeekly, "W1"));
    std::filesystem::remove(Data(root, kPeriodDaily, "D3"));
    Pass(root, &memo);
    EXPECT_EQ(memo.Files(), 3u);
}

// A pass with the memo after a change gives, byte for byte, what a pass
// without it gives on a copy of the files.
TEST(UpkeepMemo, AChangedOrFailedFileIsVisitedAsWithoutTheMemo)
{
    const CTime may2(2024, 5, 2, 12, 0, 0);
    auto d1 = [](const std::filesystem::path& root) { return Data(root, kPeriodDaily, "D1"); };
    auto w1 = [](const std::filesystem::path& root) { return Data(root, kPeriodWeekly, "W1"); };
    using Step = std::function<void(const std::filesystem::path& root)>;
    const Step nothing = [](const std::filesystem::path&) {};
    struct Case {
        const char* name;
        Step before;  // the first pass
        Step change;  // after it
    } cases[] = {
        {"nothing changed", nothing, nothing},
        {"a record of the same day appended", nothing,
         [&](const std::filesystem::path& root) { Append(d1(root), Records({may2})); }},
        {"a record of the next day appended", nothing,
         [&](const std::filesystem::path& root) { Append(d1(root), Records({may2 + 86400})); }},
        {"a record of the same week appended", nothing,
         [&](const std::filesystem::path& root) { Append(w1(root), Records({CTime(2024, 5, 3, 9, 0, 0)})); }},
        {"cut to a partial record", nothing,
         [&](const std::filesystem::path& root) {
             std::filesystem::resize_file(d1(root), std::filesystem::file_size(d1(root)) - 20);
         }},
        {"index deleted", nothing,
         [&](const std::filesystem::path& root) { std::filesystem::remove(CRecordFile::IndexPath(d1(root))); }},
        {"index replaced by one a record short", nothing,
         [&](const std::filesystem::path& root) {
             const auto index = CRecordFile::IndexPath(d1(root));
             std::string bytes = ReadFile(index);
             --bytes[bytes.size() - 4];  // the last entry's count
             platform::ReplaceFile(index, bytes);
         }},
        {"data replaced by another of the same size", nothing,
         [&](const std::filesystem::path& root) {
             platform::ReplaceFile(Data(root, kPeriodDaily, "D3"),
                                   CHistoryFile::Header(true) + Records({may2 + 86400, may2 + 86580}, true));
         }},
        {"an index that could not be written",
         [&](const std::filesystem::path& root) {
             std::filesystem::create_directory(CRecordFile::IndexPath(d1(root)) += ".tmp");
         },
         [&](const std::filesystem::path& root) {
             std::filesystem::remove(CRecordFile::IndexPath(d1(root)) += ".tmp");
         }},
        {"a repair that could not be written",
         [&](const std::filesystem::path& root) {
             Append(d1(root), "torn");
             std::filesystem::create_directory(std::filesystem::path(d1(root)) += ".tmp");
         },
         [&](const std::filesystem::path& root) { std::filesystem::remove(std::filesystem::path(d1(root)) += ".tmp"); }},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path withMemo = "memo" + std::to_string(i), without = "copy" + std::to_string(i);
        ++i;
        WriteHistory(withMemo);
        c.before(withMemo);
        CUpkeepMemo memo;
        Pass(withMemo, &memo);
        c.change(withMemo);
        std::filesystem::copy(withMemo, without, std::filesystem::copy_options::recursive);
        Pass(withMemo, &memo);
        Pass(without, nullptr);
        const auto expected = HistoryFiles(without);
        const auto got = HistoryFiles(withMemo);
        for (const auto& [name, bytes] : expected) {
            auto it = got.find(name);
            EXPECT_TRUE(it != got.end() && it->second == bytes) << name << " differs";
        }
        EXPECT_EQ(got.size(), expected.size());
    }
}

} // namespace
