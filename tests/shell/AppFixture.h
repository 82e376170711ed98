#pragma once
// The program started in the test's own folder, with the shipped language
// files and an empty settings file: no COM channel, no TCP link, so no
// worker touches a port.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "plant/CorvantaDoc.h"
#include "platform/IniFile.h"
#include "shell/CorvantaApp.h"
#include "shell/MainFrame.h"
#include "tests/support/TempDir.h"
#include "uikit/Menu.h"

namespace shell_tests {

namespace fs = std::filesystem;

inline const fs::path kResDir = fs::path(TARX_SOURCE_DIR) / "res";

// The shipped file of a language, by its index.
inline fs::path ShippedLangFile(int language)
{
    static const char* const kFiles[6] = {"lang_eng.ini", "lang_ger.ini", "lang_fre.ini",
                                          "lang_spa.ini", "lang_ita.ini", "lang_chn.ini"};
    return kResDir / "Language" / kFiles[language];
}

inline QString ShippedText(int language, const char* key)
{
    return QString::fromStdString(platform::IniFile(ShippedLangFile(language)).GetString("String", key));
}

class App : public ::testing::Test {
protected:
    void SetUp() override { fs::copy(kResDir / "Language", "Language", fs::copy_options::recursive); }
    void TearDown() override { Stop(); }

    // Starts a fresh program, with a stored language when one is given.
    void Start(std::optional<int> language = std::nullopt)
    {
        Stop();
        if (language)
            testing_support::WriteFile("Melrix.ini", "[Language]\nLanguage=" + std::to_string(*language) + "\n");
        app = std::make_unique<CCorvantaApp>();
        ASSERT_TRUE(app->InitInstance());
        frame = app->GetMainFrameWnd();
        ASSERT_NE(frame, nullptr);
        doc = frame->GetActivePlant();
        ASSERT_NE(doc, nullptr);
    }

    CMenu Menu() const { return frame->GetMenu(); }
    QString ItemText(unsigned id) const { return Menu().GetMenuString(id, MF_BYCOMMAND); }
    // Runs the deferred deletions of windows and actions.
    static void Flush()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void Stop()
    {
        if (app)
            app->ExitInstance();
        app.reset();
        frame = nullptr;
        doc = nullptr;
    }

    std::unique_ptr<CCorvantaApp> app;
    CMainFrame* frame = nullptr;
    CCorvantaDoc* doc = nullptr;
};

} // namespace shell_tests
