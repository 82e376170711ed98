// The protocols, workers and files of plant/ see the records and the small
// sinks, never the document or the collaborators that hold them: the document
// includes comm/ and store/, and the dependency must not turn round.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/SourceLines.h"

namespace {

namespace fs = std::filesystem;

// "file:line: include" of each include in folder of a header on the document's side.
std::string DocumentIncludes(const fs::path& root, const std::string& folder)
{
    static const char* const kDocumentSide[] = {"plant/CorvantaDoc.h", "plant/SampleRecorder.h",
                                                "plant/WorkerRuntime.h", "plant/DocSettings.h"};
    return testing_support::PickedLines(root, folder, [](const std::string& line) {
        if (line.find("#include") == std::string::npos)
            return false;
        for (const char* header : kDocumentSide)
            if (line.find(std::string("\"") + header + "\"") != std::string::npos)
                return true;
        return false;
    });
}

// The project headers that a header includes, and theirs in turn.
void IncludedHeaders(const fs::path& root, const std::string& header, std::set<std::string>* seen)
{
    std::ifstream in(root / header);
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find("#include \"");
        if (open == std::string::npos)
            continue;
        const size_t from = open + 10, to = line.find('"', from);
        const std::string included = line.substr(from, to - from);
        if (fs::exists(root / included) && seen->insert(included).second)
            IncludedHeaders(root, included, seen);
    }
}

} // namespace

TEST(PlantIncludes, CommAndStoreSeeNoDocument)
{
    for (const char* folder : {"plant/comm", "plant/store"})
        EXPECT_EQ(DocumentIncludes(TARX_SOURCE_DIR, folder), "") << folder;
}

TEST(PlantIncludes, TheCheckFindsADocumentInclude)
{
    const fs::path root = fs::current_path() / "include-tree";
    fs::remove_all(root);
    fs::create_directories(root / "plant/comm");
    std::ofstream(root / "plant/comm/A.cpp") << "#include \"plant/PlantStore.h\"\n#include \"plant/CorvantaDoc.h\"\n";
    EXPECT_EQ(DocumentIncludes(root, "plant/comm"), "plant/comm/A.cpp:2: #include \"plant/CorvantaDoc.h\"\n");
    fs::remove_all(root);
}

// Only the document's own sources include its header: the settings, the
// report and the language take the store, so no include runs back up to it.
TEST(PlantIncludes, OnlyTheDocumentIncludesItsHeader)
{
    testing_support::SourceWalk walk;
    walk.isSource = [](const fs::path& p) {
        return (p.extension() == ".cpp" || p.extension() == ".h") && p.filename().string().rfind("CorvantaDoc", 0) != 0;
    };
    EXPECT_EQ(testing_support::PickedLines(
                  TARX_SOURCE_DIR, "plant",
                  [](const std::string& line) {
                      return line.find("#include") != std::string::npos
                             && line.find("\"plant/CorvantaDoc.h\"") != std::string::npos;
                  },
                  walk),
              "");
}

// A window file that includes the document does not get the protocol
// headers with it; one that needs them includes them itself.
TEST(PlantIncludes, TheDocumentHeaderHandsOnNoProtocolHeader)
{
    std::set<std::string> seen;
    IncludedHeaders(TARX_SOURCE_DIR, "plant/CorvantaDoc.h", &seen);
    EXPECT_TRUE(seen.count("plant/PlantStore.h"));  // the walk follows the includes
    for (const std::string& header : seen)
        EXPECT_NE(header.rfind("plant/comm/", 0), 0u) << header;
}
