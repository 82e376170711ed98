// A language change told to the document reaches open graphs: their Prev,
// Next and Print buttons, the Print button's width and the group graph's
// caption take the new language.
#include <gtest/gtest.h>

#include <QPushButton>

#include "graphs/InvGraphView.h"
#include "graphs/InvGrpGraphView.h"
#include "lang/LangText.h"
#include "plant/DocLanguage.h"
#include "platform/Text.h"
#include "tests/graphs/HistGraphFixture.h"

using namespace histgraph_test;

namespace {

// A view's push buttons in the order they were made: Prev, Next, Print.
QList<QPushButton*> Buttons(const QWidget* view)
{
    return view->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
}

QStringList Texts(const QList<QPushButton*>& buttons)
{
    QStringList texts;
    for (const QPushButton* b : buttons)
        texts << b->text();
    return texts;
}

QStringList ButtonTexts(int language)
{
    return {QString::fromStdString(GetLangStr_Prev(language)), QString::fromStdString(GetLangStr_Next(language)),
            QString::fromStdString(GetLangStr_Print(language))};
}

template <class V>
void SwitchLanguage(ViewHost<V>& host, int language)
{
    host.doc->language = language;
    host.document->UpdateAllViews(nullptr, CPlantDocument::kLanguageHint);
}

TEST(GraphLanguage, ButtonsAndCaptionFollowTheLanguage)
{
    ViewHost<CInvGraphView> history;
    ViewHost<CInvGrpGraphView> group;
    group.view->SetMembers("Roof", {});
    history.view->OnInitialUpdate();
    group.view->OnInitialUpdate();
    ASSERT_EQ(Texts(Buttons(history.view)), ButtonTexts(kLangEnglish));
    ASSERT_EQ(Texts(Buttons(group.view)), ButtonTexts(kLangEnglish));

    // English Print buttons are 50 pixels wide, the others 70.
    const struct {
        int language;
        int printWidth;
    } steps[] = {{kLangChinese, 70}, {kLangGerman, 70}, {kLangEnglish, 50}, {kLangFrench, 70}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.language);
        SwitchLanguage(history, s.language);
        SwitchLanguage(group, s.language);
        for (const QWidget* view : {static_cast<QWidget*>(history.view), static_cast<QWidget*>(group.view)}) {
            const QList<QPushButton*> buttons = Buttons(view);
            ASSERT_EQ(buttons.size(), 3);
            EXPECT_EQ(Texts(buttons), ButtonTexts(s.language));
            EXPECT_EQ(buttons[2]->width(), s.printWidth);
        }
        EXPECT_EQ(group.frame->GetWindowText().toStdString(),
                  platform::Format(GetLangStr_InvGroupGraph(s.language).c_str(), "Roof"));
    }
}

} // namespace
