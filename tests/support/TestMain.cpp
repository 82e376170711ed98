// Test main shared by every test program: pins the time zone and runs each
// test in its own temporary working folder, since the program writes its
// files into the current directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "tests/support/TempDir.h"

namespace {

class FolderPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_home = std::filesystem::current_path();
        m_dir = std::make_unique<testing_support::TempDir>();
        std::filesystem::current_path(m_dir->path());
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::filesystem::current_path(m_home);
        m_dir.reset();
    }

private:
    std::filesystem::path m_home;
    std::unique_ptr<testing_support::TempDir> m_dir;
};

} // namespace

int main(int argc, char** argv)
{
    // Central European rules written out, so no tz database is needed.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FolderPerTest);
    return RUN_ALL_TESTS();
}
