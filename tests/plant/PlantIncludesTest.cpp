// The protocols, workers and files of plant/ see the records and the small
// sinks, never the document or the collaborators that hold them: the document
// includes comm/ and store/, and the dependency must not turn round.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
