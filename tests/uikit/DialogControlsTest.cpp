// The IP-address control, the picture box, multi-line edits and panels shown
// inside another window, on screen.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "uikit/CommandMap.h"
#include "uikit/Dialog.h"
#include "uikit/Wnd.h"

namespace {

constexpr unsigned kIp = 1352, kPicture = 5001, kLog = 1167;

class Panel : public CDialog {
public:
    Panel() : CDialog(Make()) {}
    static DialogTemplate Make()
    {
        DialogTemplate t;
        t.idd = 9;
        t.cx = 200;
        t.cy = 120;
        t.controls = {
            {kIp, ControlKind::IpAddress, "", 10, 10, 110, 13},
            {kPicture, ControlKind::Picture, "", 10, 30, 80, 60},
            {kLog, ControlKind::Edit, "", 100, 30, 90, 60, ES_MULTILINE | ES_READONLY},
        };
        return t;
    }
    QStringList changes;
    // Draws pictures in the box's left half only.
    QRect PictureRect(unsigned, const QSize& box, const QSize&) const override
    {
        return QRect(0, 0, box.width() / 2, box.height());
    }

protected:
    const CommandMap* GetCommandMap() const override
    {
        static const CommandMap map(CDialog::GetCommandMap(), {ON_NOTIFY(EN_CHANGE, kIp, &Panel::OnIp)});
        return &map;
    }

private:
    void OnIp() { changes << GetDlgItemText(kIp); }
};

QWidget* Control(CDialog& dlg, unsigned id)
{
    for (QWidget* w : dlg.GetWindow()->findChildren<QWidget*>())
        if (CWnd::GetDlgCtrlID(w) == id)
            return w;
    return nullptr;
}

TEST(DialogControls, IpAddressShowsFourOctetsAndReportsEachEdit)
{
    Panel dlg;
    dlg.Create();
    dlg.SetDlgItemText(kIp, "192.168.1.5");
    QWidget* ip = Control(dlg, kIp);
    ASSERT_TRUE(ip);
    const auto fields = ip->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[3]->text(), "5");
    fields[1]->clear();
    QTest::keyClicks(fields[1], "300");
    // An octet above 255 is held at 255, as the window system's control does.
    EXPECT_EQ(fields[1]->text(), "255");
    EXPECT_EQ(dlg.GetDlgItemText(kIp), "192.255.1.5");
    fields[2]->clear();
    QTest::keyClick(fields[2], Qt::Key_Backspace);
    dlg.changes.clear();
    QTest::keyClicks(fields[2], "7");
    EXPECT_EQ(dlg.changes, QStringList{"192.255.7.5"});
    dlg.DestroyWindow();
}

TEST(DialogControls, PictureIsDrawnWhereTheDialogPlacesIt)
{
    Panel dlg;
    dlg.Create();
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    dlg.SetPicture(kPicture, red);
    auto* box = qobject_cast<QFrame*>(Control(dlg, kPicture));
    ASSERT_TRUE(box);
    const QImage shot = box->grab().toImage();
    const QRect inner = box->contentsRect();
    EXPECT_EQ(shot.pixelColor(inner.left() + 2, inner.center().y()), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(inner.right() - 2, inner.center().y()), QColor(Qt::red));
    EXPECT_EQ(dlg.GetPicture(kPicture).size(), QSize(4, 4));
    dlg.DestroyWindow();
}

TEST(DialogControls, MultiLineEditShowsLinesAndPanelsSitInsideTheirWindow)
{
    QWidget outer;
    Panel dlg;
    QWidget* panel = dlg.CreateChild(&outer);
    EXPECT_EQ(panel->window(), &outer);
    dlg.SetDlgItemText(kLog, "first\r\nsecond\r\n");
    auto* log = qobject_cast<QPlainTextEdit*>(Control(dlg, kLog));
    ASSERT_TRUE(log);
    EXPECT_EQ(log->toPlainText(), "first\nsecond\n");
    EXPECT_TRUE(log->isReadOnly());
    dlg.DestroyWindow();
}

} // namespace
