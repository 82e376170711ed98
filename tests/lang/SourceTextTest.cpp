// Every text a user sees comes from lang/ or the shipped language files: no
// source file outside lang/, res/ and tests/ holds a byte outside ASCII.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/SourceLines.h"

namespace {

namespace fs = std::filesystem;

bool IsSource(const fs::path& path)
{
    static const std::set<std::string> kExtensions = {".cpp", ".h", ".hpp", ".cc", ".c", ".py", ".sh", ".cmake"};
    return kExtensions.count(path.extension().string()) > 0 || path.filename() == "CMakeLists.txt" ||
           path.parent_path().filename() == "scripts";
}

// "file:line: text" of each line with a byte outside ASCII.
std::string NonAsciiLines(const fs::path& root)
{
    static const std::set<std::string> kAllowed = {"lang", "res", "tests"};
    testing_support::SourceWalk walk;
    walk.isSource = IsSource;
    walk.skipFolder = [](const fs::path& relative) {
        // Build trees, the run folder, hidden folders and fuzz inputs are no sources.
        const std::string top = relative.begin()->string(), name = relative.filename().string();
        const bool atTop = std::next(relative.begin()) == relative.end();
        return (atTop && (kAllowed.count(top) || top.rfind("build", 0) == 0 || top == "run")) || name.front() == '.' ||
               name == "seeds";
    };
    return testing_support::PickedLines(
        root, ".",
        [](const std::string& line) {
            return std::any_of(line.begin(), line.end(), [](unsigned char c) { return c >= 0x80; });
        },
        walk);
}

} // namespace

TEST(SourceTexts, NoNonAsciiOutsideLangResAndTests)
{
    EXPECT_EQ(NonAsciiLines(TARX_SOURCE_DIR), "");
}

TEST(SourceTexts, TheCheckFindsANonAsciiLiteral)
{
    const fs::path root = fs::current_path() / "tree";
    fs::create_directories(root / "views");
    fs::create_directories(root / "lang");
    fs::create_directories(root / "build-x" / "views");
    std::ofstream(root / "views" / "A.cpp") << "int a;\nconst char* t = \"\xE5\xB0\xB1\";\n";
    std::ofstream(root / "views" / "B.h") << "// plain\n";
    std::ofstream(root / "lang" / "T.cpp") << "\"\xE5\xB0\xB1\"\n";
    std::ofstream(root / "build-x" / "views" / "moc.cpp") << "\"\xE5\xB0\xB1\"\n";
    const std::string found = NonAsciiLines(root);
    EXPECT_NE(found.find("views/A.cpp:2:"), std::string::npos) << found;
    EXPECT_EQ(found.find("lang/"), std::string::npos) << found;
    EXPECT_EQ(found.find("build-x"), std::string::npos) << found;
    EXPECT_EQ(found.find("B.h"), std::string::npos) << found;
}
