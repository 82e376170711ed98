// The shipped language files and help pages: each language file declares one
// of the six languages, and all carry the same complete key set with readable,
// non-empty UTF-8 texts; the help pages exist and are UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "platform/Text.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kResDir = fs::path(TARX_SOURCE_DIR) / "res";

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s)
{
    const char* ws = " \t\r";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// The [String] section as written. Parsed here rather than through IniFile so
// that a repeated key, which the profile reader would silently shadow, shows up.
struct LangFile {
    fs::path path;
    std::string raw;
    std::map<std::string, std::string> strings; // upper-case key -> value
    std::vector<std::string> repeated;
};

LangFile ReadLangFile(const fs::path& path)
{
    LangFile f{path, testing_support::ReadFile(path), {}, {}};
    std::string section;
    size_t pos = 0;
    while (pos < f.raw.size()) {
        size_t end = f.raw.find('\n', pos);
        if (end == std::string::npos)
            end = f.raw.size();
        const std::string line = Trim(f.raw.substr(pos, end - pos));
        pos = end + 1;
        if (!line.empty() && line.front() == '[') {
            section = Upper(line);
            continue;
        }
        size_t eq = line.find('=');
        if (section != "[STRING]" || eq == std::string::npos)
            continue;
        const std::string key = Upper(Trim(line.substr(0, eq)));
        if (!f.strings.emplace(key, Trim(line.substr(eq + 1))).second)
            f.repeated.push_back(key);
    }
    return f;
}

std::vector<LangFile> ReadAllLangFiles()
{
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(kResDir / "Language"))
        if (entry.is_regular_file() && Upper(entry.path().extension().string()) == ".INI")
            paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<LangFile> files;
    for (const auto& p : paths)
        files.push_back(ReadLangFile(p));
    return files;
}

std::string LanguageOf(const LangFile& f)
{
    return platform::IniFile(f.path).GetString("Setting", "Language");
}

const LangFile* FindLanguage(const std::vector<LangFile>& files, const std::string& name)
{
    for (const auto& f : files)
        if (LanguageOf(f) == name)
            return &f;
    return nullptr;
}

const char* const kLanguages[] = {"English", "German", "French", "Spanish", "Italian", "Chinese"};

TEST(LanguageFiles, EachOfTheSixLanguagesHasExactlyOneFile)
{
    const auto files = ReadAllLangFiles();
    std::multiset<std::string> declared;
    for (const auto& f : files)
        declared.insert(LanguageOf(f));
    EXPECT_EQ(declared, std::multiset<std::string>(std::begin(kLanguages), std::end(kLanguages)));
}

TEST(LanguageFiles, EveryFileHasTheEnglishKeysWithReadableTexts)
{
    const auto files = ReadAllLangFiles();
    const LangFile* english = FindLanguage(files, "English");
    ASSERT_NE(english, nullptr);
    std::set<std::string> englishKeys;
    for (const auto& [key, value] : english->strings)
        englishKeys.insert(key);

    for (const auto& f : files) {
        SCOPED_TRACE(f.path.filename().string());
        // A byte-order mark would hide the first section from the reader.
        EXPECT_NE(f.raw.rfind("\xEF\xBB\xBF", 0), 0u);
        EXPECT_TRUE(platform::IsValidUtf8(f.raw));
        EXPECT_TRUE(f.repeated.empty()) << f.repeated.front();

        std::set<std::string> keys;
        const platform::IniFile ini(f.path);
        for (const auto& [key, value] : f.strings) {
            keys.insert(key);
            SCOPED_TRACE(key);
            EXPECT_FALSE(value.empty());
            EXPECT_LT(value.size(), 1000u); // the readers' buffer
            // The reader must see the text as written (no quotes stripped).
            EXPECT_EQ(ini.GetString("String", key, "<missing>"), value);
        }
        std::vector<std::string> missing, extra;
        std::set_difference(englishKeys.begin(), englishKeys.end(), keys.begin(), keys.end(),
                            std::back_inserter(missing));
        std::set_difference(keys.begin(), keys.end(), englishKeys.begin(), englishKeys.end(),
                            std::back_inserter(extra));
        EXPECT_TRUE(missing.empty()) << "missing " << missing.front();
        EXPECT_TRUE(extra.empty()) << "not in English " << extra.front();
    }
}

TEST(LanguageFiles, EnglishCoversTheMenusPopupsAndDialogs)
{
    const auto files = ReadAllLangFiles();
    const LangFile* english = FindLanguage(files, "English");
    ASSERT_NE(english, nullptr);
    auto has = [&](const std::string& key) { return english->strings.count(Upper(key)) == 1; };

    const char* const menuKeys[] = {
        "IDS_MENU_FILE", "IDS_MENU_FILE_IMEXPORT", "IDS_MENU_FILE_ERRLOG", "IDS_MENU_FILE_EXIT",
        "IDS_MENU_TOOL", "IDS_MENU_TOOL_RECORD_SET", "IDS_MENU_TOOL_RECORD_START",
        "IDS_MENU_TOOL_RECORD_STOP", "IDS_MENU_TOOL_LANG_CHN", "IDS_MENU_TOOL_LANG_GERM",
        "IDS_MENU_TOOL_LANG_ENG", "IDS_MENU_TOOL_LANG_FREN", "IDS_MENU_TOOL_LANG_ITA",
        "IDS_MENU_TOOL_LANG_SP", "IDS_MENU_TOOL_BACKGROUND_SELECT", "IDS_MENU_TOOL_BACKGROUND_RESUME",
        "IDS_MENU_TOOL_COMMUNICATION_STSV", "IDS_MENU_TOOL_COMMUNICATION_CFG", "IDS_MENU_TOOL_REPORT",
        "IDS_MENU_TOOL_MAIL", "IDS_MENU_TOOL_SMS", "IDS_MENU_INVERTER",
        "IDS_MENU_INVERTER_CONNECT_DISCONNECT", "IDS_MENU_INVERTER_CONNECT_RECONNECT",
        "IDS_MENU_INVERTER_CONNECT_REREGISTER", "IDS_MENU_INVERTER_CHANNEL",
        "IDS_MENU_INVERTER_GROUP_DIVIDE", "IDS_MENU_INVERTER_GROUP_GRAPH", "IDS_MENU_INVERTER_PARAMETER",
        "IDS_MENU_INVERTER_DGRAPH_REALTIME", "IDS_MENU_INVERTER_DGRAPH_History",
        "IDS_MENU_INVERTER_RENAME_ALIAS", "IDS_MENU_INVERTER_RENAME_SN", "IDS_MENU_INVERTER_REST",
        "IDS_MENU_INVERTER_PF", "IDS_MENU_INVERTER_PL", "IDS_MENU_DLU", "IDS_MENU_DLU_MODEM",
        "IDS_MENU_DLU_BACKUP", "IDS_MENU_DLU_RESTORE", "IDS_MENU_DLU_CLR", "IDS_MENU_DLU_BDGRAPH",
        "IDS_MENU_DLU_SET_TIME", "IDS_MENU_DLU_SET_SIT", "IDS_MENU_DLU_NET_SETTING",
        "IDS_MENU_DLU_RN_ALIAS", "IDS_MENU_DLU_RN_SN", "IDS_MENU_DLU_MSTS", "IDS_MENU_DLU_AP",
        "IDS_MENU_PVOUTPUT", "IDS_MENU_PVOUTPUT_SET", "IDS_MENU_VIEW", "IDS_MENU_VIEW_TB",
        "IDS_MENU_VIEW_SB", "IDS_MENU_HELP", "IDS_MENU_HELP_CONTENT", "IDS_MENU_HELP_AES",
        "IDS_MENU_TOOL_RECORD", "IDS_MENU_TOOL_LANG", "IDS_MENU_TOOL_BACKGROUND",
        "IDS_MENU_TOOL_COMMUNICATION", "IDS_MENU_INVERTER_CONNECT", "IDS_MENU_INVERTER_GROUP",
        "IDS_MENU_INVERTER_DGRAPH", "IDS_MENU_INVERTER_RENAME", "IDS_MENU_DLU_SET", "IDS_MENU_DLU_RN",
    };
    const char* const popupKeys[] = {
        "IDS_RMENU_INVERTER", "IDS_RMENU_INVERTER_CHNSEL", "IDS_RMENU_INVERTER_PARASET",
        "IDS_RMENU_INVERTER_DISCONN", "IDS_RMENU_INVERTER_RECONN", "IDS_RMENU_INVERTER_REREGER",
        "IDS_RMENU_INVERTER_RESETEH", "IDS_RMENU_RECORD", "IDS_RMENU_RECORD_TIME",
        "IDS_RMENU_RECORD_START", "IDS_RMENU_RECORD_STOP", "IDS_RMENU_HIST", "IDS_RMENU_AN",
        "IDS_RMENU_SN", "IDS_RMENU_DG", "IDS_RMENU_SGDG", "IDS_RMENU_CC",
    };
    EXPECT_EQ(std::size(menuKeys), 67u);
    for (const char* key : menuKeys)
        EXPECT_TRUE(has(key)) << key;
    for (const char* key : popupKeys)
        EXPECT_TRUE(has(key)) << key;

    // The captions of 136, 206 and 207 name the inverter being changed; a fixed
    // title from the file would replace that, so those three have none.
    const std::set<int> callerTitled = {136, 206, 207};
    const int templates[] = {100, 130, 132, 134, 135, 136, 137, 154, 155, 158, 160,
                             161, 162, 168, 180, 191, 195, 205, 206, 207, 208};
    for (int idd : templates) {
        SCOPED_TRACE(idd);
        const std::string prefix = "IDD" + std::to_string(idd) + "_";
        EXPECT_EQ(has(prefix + "Title"), callerTitled.count(idd) == 0);
        const size_t controls = std::count_if(
                english->strings.begin(), english->strings.end(), [&](const auto& kv) {
                    return kv.first.rfind(prefix, 0) == 0 && kv.first != prefix + "TITLE";
                });
        EXPECT_GT(controls, 0u);
    }

    // A few texts the program's own templates and tests rely on.
    EXPECT_EQ(english->strings.at("IDD100_TITLE"), "About TARX");
    EXPECT_EQ(english->strings.at("IDD100_1101"), "TARX Version 1.0.0.8");
    EXPECT_EQ(english->strings.at("IDS_MENU_INVERTER_DGRAPH_HISTORY"), "History Graph");
    EXPECT_EQ(english->strings.at("IDS_RMENU_CC"), "Communication Configure");
}

TEST(HelpPages, TheFourPagesExistAsDeclaredUtf8)
{
    for (const char* suffix : {"ENG", "FR", "SP", "CHN"}) {
        const fs::path page = kResDir / "TARX Help" / (std::string("TARX Help") + suffix + ".htm");
        SCOPED_TRACE(page.string());
        ASSERT_TRUE(fs::is_regular_file(page));
        const std::string html = testing_support::ReadFile(page);
        EXPECT_TRUE(platform::IsValidUtf8(html));
        EXPECT_NE(Upper(html).find("CHARSET=\"UTF-8\""), std::string::npos);
    }
}

} // namespace
