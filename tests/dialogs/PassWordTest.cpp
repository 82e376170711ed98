// The password dialog and the gate: what passes, what is told "Incorrect
// Password!", and that Cancel says nothing.
#include "dialogs/PassWord.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <filesystem>

#include "lang/LangText.h"
#include "res/ResourceIds.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/TempDir.h"
#include "uikit/Wnd.h"

namespace {

using testing_support::MessageBoxScript;

using testing_support::Control;

// Types text into the password edit of the next modal dialog, then presses a button.
void AnswerNextModal(const QString& text, unsigned button)
{
    testing_support::WhenModal([text, button](QWidget* modal) {
        if (auto* edit = Control<QLineEdit>(modal, IDC_PW_EDIT))
            QTest::keyClicks(edit, text);
        testing_support::ClickButton(modal, button);
    });
}

TEST(PassWord, TheWholeTypedTextMustBeTheCode)
{
    struct Case {
        int result;
        const char* entry;
        bool pass;
        bool told;
    } cases[] = {
        {IDOK, "580274", true, false},
        {IDOK, "580274 ", false, true},  // a trailing blank counts
        {IDOK, " 580274", false, true},
        {IDOK, "5802741", false, true},
        {IDOK, "58027", false, true},
        {IDOK, "", false, true},
        {IDCANCEL, "580274", false, false},  // Cancel ends silently
        {IDCANCEL, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        MessageBoxScript boxes;
        EXPECT_EQ(CPassWord::Accept(c.result, c.entry, 0), c.pass);
        ASSERT_EQ(boxes.calls.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(boxes.calls[0].text, "Incorrect Password!");
            EXPECT_EQ(boxes.calls[0].caption, "");
        }
    }
}

TEST(PassWord, OkCopiesTheTextAndCancelLeavesTheBuffer)
{
    char buffer[CPassWord::kBufferSize];
    std::memset(buffer, 'x', sizeof buffer);
    buffer[0] = 0;
    CPassWord dlg;
    dlg.SetBuffer(buffer);
    dlg.InitDialog();
    EXPECT_EQ(dlg.GetFocusId(), IDC_PW_EDIT);
    EXPECT_TRUE(dlg.GetTemplate().controls[1].style & ES_PASSWORD);  // typed characters are masked
    dlg.TypeText(IDC_PW_EDIT, "abc");
    dlg.Click(IDC_PW_CANCEL);
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
    EXPECT_STREQ(buffer, "");

    // A text longer than the buffer keeps its first 127 bytes and the terminator.
    dlg.InitDialog();
    dlg.TypeText(IDC_PW_EDIT, QString(200, '7'));
    dlg.PressEnter();
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(std::strlen(buffer), CPassWord::kBufferSize - 1);
}

TEST(PassWord, GateOnScreen)
{
    {
        MessageBoxScript boxes;
        AnswerNextModal("580274", IDC_PW_OK);
        EXPECT_TRUE(CPassWord::Gate(nullptr, 0));
        EXPECT_TRUE(boxes.calls.empty());
    }
    {
        MessageBoxScript boxes;
        AnswerNextModal("580274", IDC_PW_CANCEL);
        EXPECT_FALSE(CPassWord::Gate(nullptr, 0));
        EXPECT_TRUE(boxes.calls.empty());
    }
    {
        MessageBoxScript boxes;
        AnswerNextModal("123456", IDC_PW_OK);
        EXPECT_FALSE(CPassWord::Gate(nullptr, 5));
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_IncorrectPassword(5));
    }
    // Nothing of the entry reaches the trace log.
    EXPECT_FALSE(std::filesystem::exists("corvanta.log") &&
                 testing_support::ReadFile("corvanta.log").find("580274") != std::string::npos);
}

} // namespace
