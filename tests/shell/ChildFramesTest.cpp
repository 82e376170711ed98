// The child frames' own place and close box: the graph and help frames open
// with a size of their own, and the main child frame's close box is greyed
// and takes no click, in its title bar and in the menu bar while maximised.
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStyleOptionComplex>
#include <QTest>

#include "graphs/HistGraphFrame.h"
#include "res/ResourceIds.h"
#include "shell/ComplexFrameA.h"
#include "tests/shell/AppFixture.h"

namespace shell_tests {
namespace {

class ChildFrames : public App {
protected:
    void SetUp() override
    {
        App::SetUp();
        Start();
        main = qobject_cast<CComplexFrameA*>(frame->MDIGetActive());
        ASSERT_NE(main, nullptr);
    }

    // The frame that a command opened.
    CMDIChildWnd* Open(bool help)
    {
        if (help)
            frame->OnCmdMsg(ID_HELP_CONTENTS);
        else
            frame->OpenHistGraphFrame();
        QCoreApplication::processEvents();
        return frame->MDIGetActive();
    }

    // The title bar as the frame draws it.
    static QStyleOptionTitleBar TitleBar(const CMDIChildWnd* child)
    {
        QStyleOptionTitleBar bar;
        bar.initFrom(child);
        bar.subControls = QStyle::SC_All;
        bar.titleBarFlags = child->windowFlags();
        bar.titleBarState = child->windowState();
        bar.rect = QRect(0, 0, child->width(), child->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, child));
        return bar;
    }

    CComplexFrameA* main = nullptr;
};

TEST_F(ChildFrames, GraphAndHelpFramesOpenWithTheirOwnSizeBesideARestoredMainFrame)
{
    const int screenWidth = frame->screen()->geometry().width();
    const QRect own(CHistGraphFrame::kLeft, CHistGraphFrame::kTop, screenWidth - 2 * CHistGraphFrame::kLeft,
                    CHistGraphFrame::kHeight);
    ASSERT_GT(own.width(), 0);
    for (bool help : {false, true}) {
        // Over the maximised main frame a new frame opens maximised too, and
        // keeps its own size for when it is restored.
        main->showMaximized();
        CMDIChildWnd* over = Open(help);
        ASSERT_NE(over, main) << help;
        EXPECT_TRUE(over->isMaximized()) << help;
        over->showNormal();
        EXPECT_EQ(over->geometry(), own) << help;
        EXPECT_TRUE(over->close());
        QCoreApplication::processEvents();

        main->showNormal();
        CMDIChildWnd* beside = Open(help);
        ASSERT_NE(beside, main) << help;
        EXPECT_FALSE(beside->isMaximized()) << help;
        EXPECT_EQ(beside->geometry(), own) << help;
        EXPECT_TRUE(beside->close());
        QCoreApplication::processEvents();
    }
}

TEST_F(ChildFrames, TheMainFramesCloseBoxIsGreyedAndTakesNoClick)
{
    EXPECT_FALSE(main->IsCloseBoxEnabled());
    QPointer<CComplexFrameA> alive(main);

    // Maximised: the window controls at the right of the menu bar.
    main->showMaximized();
    QCoreApplication::processEvents();
    QWidget* controls = frame->menuBar()->cornerWidget(Qt::TopRightCorner);
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->style(), main->style());
    QStyleOptionComplex buttons;
    buttons.initFrom(controls);
    buttons.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    const QStyle* look = controls->style();
    auto hitInControls = [&](QStyle::SubControl button) {
        const QRect r = look->subControlRect(QStyle::CC_MdiControls, &buttons, button, frame->MdiArea());
        return look->hitTestComplexControl(QStyle::CC_MdiControls, &buttons, r.center(), frame->MdiArea());
    };
    EXPECT_EQ(hitInControls(QStyle::SC_MdiMinButton), QStyle::SC_MdiMinButton);
    EXPECT_EQ(hitInControls(QStyle::SC_MdiCloseButton), QStyle::SC_None);
    const QRect closeInControls =
        look->subControlRect(QStyle::CC_MdiControls, &buttons, QStyle::SC_MdiCloseButton, frame->MdiArea());
    QTest::mouseClick(controls, Qt::LeftButton, {}, closeInControls.center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(main->isMaximized());

    // Restored: its own title bar.
    main->showNormal();
    main->setGeometry(0, 0, 500, 300);
    QCoreApplication::processEvents();
    const QStyleOptionTitleBar bar = TitleBar(main);
    auto hitInTitle = [&](const CMDIChildWnd* child, QStyle::SubControl button) {
        const QStyleOptionTitleBar opt = TitleBar(child);
        const QRect r = child->style()->subControlRect(QStyle::CC_TitleBar, &opt, button, child);
        return r.isEmpty() ? QStyle::SC_None
                           : child->style()->hitTestComplexControl(QStyle::CC_TitleBar, &opt, r.center(), child);
    };
    EXPECT_EQ(hitInTitle(main, QStyle::SC_TitleBarMinButton), QStyle::SC_TitleBarMinButton);
    EXPECT_EQ(hitInTitle(main, QStyle::SC_TitleBarCloseButton), QStyle::SC_None);
    const QRect closeInTitle = main->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, main);
    ASSERT_FALSE(closeInTitle.isEmpty());
    QTest::mouseClick(main, Qt::LeftButton, {}, closeInTitle.center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(main->isVisible());

    // Other frames keep a close box that works.
    CMDIChildWnd* help = Open(true);
    ASSERT_NE(help, main);
    EXPECT_TRUE(help->IsCloseBoxEnabled());
    EXPECT_EQ(hitInTitle(help, QStyle::SC_TitleBarCloseButton), QStyle::SC_TitleBarCloseButton);
}

} // namespace
} // namespace shell_tests
