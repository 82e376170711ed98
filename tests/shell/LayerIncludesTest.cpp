// The layers include only themselves and the layers below them. The link of
// each layer against the ones below catches an upward call; this catches an
// upward include that calls nothing (a type, a constant, an inline).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "tests/support/SourceLines.h"

namespace {

namespace fs = std::filesystem;

// Each folder and the top folders its sources may include, as the libraries
// link (the top CMakeLists.txt); shell/ and app/ may include every folder.
const std::map<std::string, std::set<std::string>>& Allowed()
{
    static const std::set<std::string> kCore = {"platform", "lang", "plant"};
    static const std::map<std::string, std::set<std::string>> kLayers = [] {
        std::map<std::string, std::set<std::string>> layers;
        layers["platform"] = {"platform"};
        layers["lang"] = {"lang"};
        layers["plant"] = kCore;
        layers["uikit"] = {"platform", "uikit"};
        layers["res"] = {"uikit", "res"};
        layers["dialogs"] = kCore;
        layers["dialogs"].insert({"uikit", "res", "dialogs"});
        layers["views"] = layers["dialogs"];
        layers["views"].insert("views");
        layers["graphs"] = layers["views"];
        layers["graphs"].insert("graphs");
        return layers;
    }();
    return kLayers;
}

// "file:line: include" of each include of a folder the file's layer may not use.
std::string UpwardIncludes(const fs::path& root)
{
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([A-Za-z_]+)/)");
    std::string found;
    for (const auto& [layer, allowed] : Allowed())
        found += testing_support::PickedLines(root, layer, [&allowed](const std::string& line) {
            std::smatch match;
            return std::regex_search(line, match, kInclude) && !allowed.count(match[1].str());
        });
    return found;
}

} // namespace

TEST(LayerIncludes, NoLayerIncludesOneAboveIt)
{
    EXPECT_EQ(UpwardIncludes(TARX_SOURCE_DIR), "");
}

TEST(LayerIncludes, TheCheckFindsAnUpwardInclude)
{
    const fs::path root = fs::current_path() / "tree";
    const struct {
        const char* file;
        const char* include;
        bool upward;
    } cases[] = {
        {"views/A.cpp", "shell/MainFrame.h", true},
        {"views/B.h", "graphs/HistSet.h", true},
        {"dialogs/tools/C.cpp", "views/PlantDocument.h", true},
        {"plant/comm/D.cpp", "uikit/Dialog.h", true},
        {"uikit/E.cpp", "res/ResourceIds.h", true},
        {"graphs/F.cpp", "views/PlantDocument.h", false},
        {"dialogs/G.cpp", "plant/CorvantaDoc.h", false},
        {"res/H.cpp", "uikit/Menu.h", false},
    };
    for (const auto& c : cases) {
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << "#include <QString>\n#include \"" << c.include << "\"\n";
    }
    const std::string found = UpwardIncludes(root);
    for (const auto& c : cases)
        EXPECT_EQ(found.find(std::string(c.file) + ":2:") != std::string::npos, c.upward) << c.file << "\n" << found;
}
