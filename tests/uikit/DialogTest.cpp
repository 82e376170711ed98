// The header under test comes first, so it must compile on its own.
#include "uikit/Dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cstdlib>

#include "uikit/AfxRes.h"
#include "uikit/DialogHost.h"
#include "uikit/Wnd.h"
#include "tests/support/LetTimersFire.h"

namespace {

DialogTemplate PasswordTemplate()
{
    DialogTemplate t;
    t.idd = 161;
    t.caption = "Input password";
    t.cx = 158;
    t.cy = 90;
    t.fontName = "Arial";
    t.controls = {
        {1156, ControlKind::Static, "Please input password :", 10, 8, 118, 10},
        {0xFFFF, ControlKind::Static, "left", 10, 20, 20, 8},
        {0xFFFF, ControlKind::Static, "right", 40, 20, 20, 8},
        {1079, ControlKind::Edit, "", 23, 23, 117, 12, ES_PASSWORD},
        {1040, ControlKind::RadioButton, "A1", 10, 38, 30, 10},
        {1041, ControlKind::RadioButton, "A2", 40, 38, 30, 10},
        {1042, ControlKind::RadioButton, "B1", 70, 38, 30, 10, WS_GROUP},
        {1043, ControlKind::RadioButton, "B2", 100, 38, 30, 10},
        {1048, ControlKind::Spin, "", 130, 38, 11, 12},
        {1080, ControlKind::PushButton, "Locked", 10, 52, 40, 12, WS_DISABLED},
        {1331, ControlKind::PushButton, "Cancel", 64, 70, 41, 12},
        {1332, ControlKind::DefPushButton, "OK", 110, 70, 30, 12},
    };
    return t;
}

class PasswordDialog : public CDialog {
public:
    explicit PasswordDialog(QWidget* parent = nullptr) : CDialog(PasswordTemplate(), parent) {}

    QString buffer = "untouched";
    int changes = 0;
    std::vector<int> spins;
    int lockedClicks = 0;

protected:
    bool OnInitDialog() override
    {
        GotoDlgCtrl(1079);
        return false;
    }
    void OnOK() override
    {
        buffer = GetDlgItemText(1079).left(127);
        EndDialog(IDOK);
    }
    const CommandMap* GetCommandMap() const override
    {
        static const CommandMap map(CDialog::GetCommandMap(), {
            ON_COMMAND(1332, &PasswordDialog::OnOK),
            ON_COMMAND(1331, &PasswordDialog::OnCancel),
            ON_COMMAND(1080, &PasswordDialog::OnLocked),
            ON_NOTIFY(EN_CHANGE, 1079, &PasswordDialog::OnChange),
            ON_NOTIFY(UDN_DELTAPOS, 1048, &PasswordDialog::OnSpin),
        });
        return &map;
    }

private:
    void OnChange() { ++changes; }
    void OnSpin(int delta) { spins.push_back(delta); }
    void OnLocked() { ++lockedClicks; }
};

QWidget* Control(const CDialog& dlg, unsigned id)
{
    for (QWidget* w : dlg.GetWindow()->findChildren<QWidget*>())
        if (CWnd::GetDlgCtrlID(w) == id)
            return w;
    return nullptr;
}

TEST(Dialog, TranslatesCaptionAndEveryControlByIdThroughTheLookup)
{
    const QMap<QString, QString> texts = {
        {"IDD161_Title", "Passwort"},
        {"IDD161_1156", "Bitte Passwort eingeben:"},
        {"IDD161_65535", "beide"},
        {"IDD161_1332", ""},
    };
    QStringList asked;
    PasswordDialog dlg;
    dlg.InitDialog();
    dlg.TranslateTexts(161, [&](const QString& key) {
        asked.append(key);
        return texts.value(key);
    });

    EXPECT_EQ(dlg.GetWindowText(), "Passwort");
    EXPECT_EQ(dlg.GetDlgItemText(1156), "Bitte Passwort eingeben:");
    EXPECT_EQ(dlg.GetItems()[1].text, "beide");  // controls sharing an id share the key
    EXPECT_EQ(dlg.GetItems()[2].text, "beide");
    EXPECT_EQ(dlg.GetDlgItemText(1332), "OK");  // an empty text keeps the template's
    EXPECT_EQ(dlg.GetDlgItemText(1331), "Cancel");
    ASSERT_EQ(asked.size(), 13);  // the caption, then the controls in template order
    EXPECT_EQ(asked[0], "IDD161_Title");
    EXPECT_EQ(asked[1], "IDD161_1156");
    EXPECT_EQ(asked[12], "IDD161_1332");
}

TEST(Dialog, EnterRunsOnOkOrTheFocusedButtonAndEscCancels)
{
    PasswordDialog ok;
    ok.InitDialog();
    EXPECT_EQ(ok.GetFocusId(), 1079u);
    ok.TypeText(1079, "580274");
    ok.PressEnter();
    EXPECT_TRUE(ok.IsEnded());
    EXPECT_EQ(ok.GetResult(), int(IDOK));
    EXPECT_EQ(ok.buffer, "580274");

    PasswordDialog esc;
    esc.InitDialog();
    esc.TypeText(1079, "580274");
    esc.PressEscape();
    EXPECT_EQ(esc.GetResult(), int(IDCANCEL));
    EXPECT_EQ(esc.buffer, "untouched");

    PasswordDialog onCancel;
    onCancel.InitDialog();
    onCancel.GotoDlgCtrl(1331);
    onCancel.PressEnter();
    EXPECT_EQ(onCancel.GetResult(), int(IDCANCEL));
}

TEST(Dialog, ControlsBehaveAsTheUserSeesThem)
{
    PasswordDialog dlg;
    dlg.InitDialog();

    dlg.Click(1041);
    dlg.Click(1042);
    dlg.Click(1040);  // its own group only
    EXPECT_EQ(dlg.IsDlgButtonChecked(1040), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1041), 0);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1042), 1);

    dlg.Click(1080);  // disabled
    EXPECT_EQ(dlg.lockedClicks, 0);
    dlg.EnableDlgItem(1080, true);
    dlg.Click(1080);
    EXPECT_EQ(dlg.lockedClicks, 1);

    dlg.SetDlgItemText(1079, "1");  // the program's change is reported too
    dlg.TypeText(1079, "12");
    EXPECT_EQ(dlg.changes, 2);

    dlg.Spin(1048, -1);
    dlg.Spin(1048, +1);
    EXPECT_EQ(dlg.spins, (std::vector<int>{-1, +1}));
    EXPECT_FALSE(dlg.IsEnded());
}

TEST(Dialog, WindowMirrorsTheControlsAndFeedsInputBack)
{
    PasswordDialog dlg;
    ASSERT_TRUE(dlg.Create());
    auto* edit = qobject_cast<QLineEdit*>(Control(dlg, 1079));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(Control(dlg, 1080)->isEnabled());

    QTest::keyClicks(edit, "58");
    EXPECT_EQ(dlg.GetDlgItemText(1079), "58");
    EXPECT_EQ(dlg.changes, 2);

    dlg.SetDlgItemText(1156, "Passwort:");
    EXPECT_EQ(qobject_cast<QLabel*>(Control(dlg, 1156))->text(), "Passwort:");

    QTest::mouseClick(Control(dlg, 1043), Qt::LeftButton);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1043), 1);
    dlg.CheckRadioButton(1042, 1043, 1042);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(Control(dlg, 1042))->isChecked());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(Control(dlg, 1043))->isChecked());

    QTest::keyClick(dlg.GetWindow(), Qt::Key_Escape);
    EXPECT_EQ(dlg.GetResult(), int(IDCANCEL));
    EXPECT_FALSE(dlg.GetWindow()->isVisible());
}

TEST(Dialog, DoModalReturnsWhatEndedIt)
{
    PasswordDialog dlg;
    QTimer::singleShot(0, [&] {
        QTest::keyClicks(Control(dlg, 1079), "580274");
        QTest::mouseClick(Control(dlg, 1332), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), int(IDOK));
    EXPECT_EQ(dlg.buffer, "580274");
    EXPECT_EQ(dlg.GetWindow(), nullptr);
}

} // namespace

TEST(Dialog, DialogUnitsRoundToTheNearestPixel)
{
    QFont font(QStringLiteral("MS Shell Dlg"));
    font.setPointSize(8);
    const QFontMetrics fm(font);
    const int baseX = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    const int baseY = fm.height();
    const auto rounded = [](int units, int base, int div) { return (units * base + div / 2) / div; };
    for (int u = 1; u <= 9; ++u) {
        const QRect r = DialogHost::DialogUnitsToPixels(font, QRect(u, u, u, u));
        EXPECT_EQ(r.x(), rounded(u, baseX, 4)) << u;
        EXPECT_EQ(r.width(), rounded(u, baseX, 4)) << u;
        EXPECT_EQ(r.y(), rounded(u, baseY, 8)) << u;
        EXPECT_EQ(r.height(), rounded(u, baseY, 8)) << u;
    }
}

TEST(Dialog, TimersStopWhenTheWindowCloses)
{
    class TickingDialog : public PasswordDialog {
    public:
        int ticks = 0;

    protected:
        bool OnInitDialog() override
        {
            SetTimer(7, 1);
            return true;
        }
        void OnTimer(unsigned) override { ++ticks; }
    };

    TickingDialog modal;
    // Closed only once it has ticked: a loaded machine may open it late.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (modal.ticks > 0)
            modal.PressEscape();
    });
    closer.start(5);
    EXPECT_EQ(modal.DoModal(), int(IDCANCEL));
    closer.stop();
    const int ticksWhileOpen = modal.ticks;
    EXPECT_GT(ticksWhileOpen, 0);
    EXPECT_TRUE(testing_support::LetTimersFire());
    EXPECT_EQ(modal.ticks, ticksWhileOpen);

    TickingDialog modeless;
    ASSERT_TRUE(modeless.Create());
    EXPECT_TRUE(QTest::qWaitFor([&] { return modeless.ticks > 0; }, 30000));
    modeless.DestroyWindow();
    const int ticksBeforeClose = modeless.ticks;
    EXPECT_TRUE(testing_support::LetTimersFire());
    EXPECT_EQ(modeless.ticks, ticksBeforeClose);
}

namespace {

class DateDialog : public CDialog {
public:
    DateDialog() : CDialog(Template()) {}
    static DialogTemplate Template()
    {
        DialogTemplate t;
        t.idd = 158;
        t.cx = 100;
        t.cy = 40;
        t.controls = {{1063, ControlKind::DateTimePicker, "", 10, 10, 54, 12},
                      {1041, ControlKind::DateTimePicker, "HH:mm", 10, 24, 54, 12, WS_DISABLED}};
        return t;
    }
    std::vector<int64_t> picked;

protected:
    const CommandMap* GetCommandMap() const override
    {
        static const CommandMap map(CDialog::GetCommandMap(), {
            ON_NOTIFY(DTN_DATETIMECHANGE, 1063, &DateDialog::OnPicked),
        });
        return &map;
    }

private:
    void OnPicked() { picked.push_back(GetDateTime(1063)); }
};

} // namespace

TEST(Dialog, DatePickerHoldsSecondsAndReportsTheUsersChange)
{
    DateDialog dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.SetDateTime(1063, 1750000000);
    auto* edit = qobject_cast<QDateTimeEdit*>(Control(dlg, 1063));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->dateTime().toSecsSinceEpoch(), 1750000000);
    EXPECT_TRUE(dlg.picked.empty());  // the program's own change is not reported

    edit->setDateTime(QDateTime::fromSecsSinceEpoch(1750086400));
    EXPECT_EQ(dlg.GetDateTime(1063), 1750086400);
    EXPECT_EQ(dlg.picked, std::vector<int64_t>({1750086400}));

    EXPECT_EQ(edit->displayFormat(), "yyyy-MM-dd");
    EXPECT_EQ(qobject_cast<QDateTimeEdit*>(Control(dlg, 1041))->displayFormat(), "HH:mm");
    const int64_t before = dlg.GetDateTime(1041);
    dlg.PickDateTime(1041, 5);  // disabled: ignored
    EXPECT_EQ(dlg.GetDateTime(1041), before);
    dlg.DestroyWindow();
}

namespace {

// A translation longer than its label's box wraps, and the box grows down
// to show every line; a text that fits keeps the template's box.
TEST(Dialog, ALabelGrowsDownToShowATranslationThatWraps)
{
    DialogTemplate t;
    t.idd = 208;
    t.cx = 120;
    t.cy = 60;
    t.controls = {{1380, ControlKind::Static, "API Key:", 14, 20, 38, 8},
                  {1381, ControlKind::Static, "System Id:", 14, 44, 38, 8}};
    CDialog dlg(t);
    ASSERT_TRUE(dlg.Create());
    QLabel* key = nullptr;
    QLabel* sid = nullptr;
    for (QLabel* label : dlg.GetWindow()->findChildren<QLabel*>())
        (CWnd::GetDlgCtrlID(label) == 1380 ? key : sid) = label;
    ASSERT_TRUE(key && sid);
    const int oneLine = key->height();
    dlg.SetDlgItemText(1380, QStringLiteral("API-Schlüssel: und noch viel mehr"));
    EXPECT_GT(key->height(), oneLine);
    EXPECT_GE(key->height(), key->heightForWidth(key->width()));
    EXPECT_EQ(sid->height(), oneLine);
    dlg.DestroyWindow();
}

// One long word cannot wrap: its label takes the free room up to the next
// control on its right, and no more.
TEST(Dialog, ALabelWidensIntoTheRoomOnItsRight)
{
    DialogTemplate t;
    t.idd = 208;
    t.cx = 160;
    t.cy = 40;
    t.controls = {{1380, ControlKind::Static, "Weekly", 10, 10, 20, 8}, {1381, ControlKind::Edit, "", 60, 8, 30, 12}};
    CDialog dlg(t);
    ASSERT_TRUE(dlg.Create());
    QLabel* label = dlg.GetWindow()->findChild<QLabel*>();
    QLineEdit* edit = dlg.GetWindow()->findChild<QLineEdit*>();
    ASSERT_TRUE(label && edit);
    dlg.SetDlgItemText(1380, QStringLiteral("Wöchentlich"));
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    EXPECT_LT(label->geometry().right(), edit->geometry().left());
    dlg.SetDlgItemText(1380, QStringLiteral("Wöchentlich Wöchentlich Wöchentlich Wöchentlich"));
    EXPECT_LT(label->geometry().right(), edit->geometry().left());
    dlg.DestroyWindow();
}

DialogTemplate SizedTemplate(int cx, int cy, std::vector<DialogControl> controls)
{
    DialogTemplate t;
    t.idd = 208;
    t.cx = cx;
    t.cy = cy;
    t.controls = std::move(controls);
    return t;
}

// Controls of one row whose translations are longer than their template
// boxes: each box ends up at least as wide as its text and clear of the
// others; a text that fits keeps the template's box.
TEST(Dialog, ControlsFitTheirTextsByRoomAroundThemOrAMovedNeighbour)
{
    CDialog dlg(SizedTemplate(300, 60, {
        {1380, ControlKind::Static, "Weekly", 50, 10, 20, 8},      // room on its left only
        {1381, ControlKind::Edit, "", 72, 8, 30, 12},
        {1382, ControlKind::Static, "Inverter :", 7, 30, 20, 8},   // no room: the combo moves
        {1383, ControlKind::ComboBox, "", 29, 28, 40, 80},
        {1384, ControlKind::PushButton, "Cancel", 150, 28, 30, 12},  // grows on both sides
        {1385, ControlKind::PushButton, "Print", 190, 28, 30, 12},
        {1386, ControlKind::PushButton, "OK", 230, 28, 30, 12},      // fits: kept
        {1387, ControlKind::CheckBox, "Enable", 7, 44, 30, 10},
        {1388, ControlKind::Static, "", 60, 44, 30, 8},
    }));
    ASSERT_TRUE(dlg.Create());
    const auto geometryOf = [&](unsigned id) { return Control(dlg, id)->geometry(); };
    const QRect okBefore = geometryOf(1386), printBefore = geometryOf(1385);
    dlg.SetDlgItemText(1380, QStringLiteral("Wöchentlich"));
    dlg.SetDlgItemText(1382, QStringLiteral("Wechselrichter:"));
    dlg.SetDlgItemText(1384, QStringLiteral("Abbrechen"));
    dlg.SetDlgItemText(1387, QStringLiteral("Aktivieren"));
    for (unsigned id : {1380u, 1382u, 1384u, 1387u}) {
        QWidget* w = Control(dlg, id);
        const QString text = id == 1384 || id == 1387 ? static_cast<QAbstractButton*>(w)->text()
                                                      : static_cast<QLabel*>(w)->text();
        EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(text)) << text.toStdString();
        for (QWidget* other : dlg.GetWindow()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != w) {
                EXPECT_FALSE(w->geometry().intersects(other->geometry())) << text.toStdString();
            }
        }
        EXPECT_TRUE(dlg.GetWindow()->rect().contains(w->geometry())) << text.toStdString();
    }
    EXPECT_LT(geometryOf(1380).left(), DialogHost::DialogUnitsToPixels(dlg.GetWindow()->font(), QRect(50, 10, 20, 8)).left());
    EXPECT_GT(geometryOf(1383).left(), DialogHost::DialogUnitsToPixels(dlg.GetWindow()->font(), QRect(29, 28, 40, 8)).left());
    EXPECT_EQ(geometryOf(1386), okBefore);
    EXPECT_EQ(geometryOf(1385), printBefore);
    // The button keeps its middle.
    const QRect cancel = geometryOf(1384);
    const QRect cancelUnits = DialogHost::DialogUnitsToPixels(dlg.GetWindow()->font(), QRect(150, 28, 30, 12));
    EXPECT_LE(std::abs(cancel.center().x() - cancelUnits.center().x()), 1);
    dlg.DestroyWindow();
}

// A list column narrower than its title shows the whole title; a wider
// column keeps the width it was given.
TEST(Dialog, AListColumnIsAtLeastAsWideAsItsTitle)
{
    CDialog dlg(SizedTemplate(300, 120, {{1068, ControlKind::ListView, "", 5, 5, 290, 100}}));
    ASSERT_TRUE(dlg.Create());
    dlg.InsertColumn(1068, 0, QStringLiteral("Temperatur-WR(\u2103)"), 30, true);
    dlg.InsertColumn(1068, 1, QStringLiteral("Iac(A)"), 120, true);
    QApplication::processEvents();
    auto* view = dlg.GetWindow()->findChild<QTreeView*>();
    ASSERT_TRUE(view);
    const QHeaderView* header = view->header();
    EXPECT_GE(header->sectionSize(0), header->fontMetrics().horizontalAdvance(QStringLiteral("Temperatur-WR(\u2103)")));
    EXPECT_EQ(header->sectionSize(1), 120);
    dlg.DestroyWindow();
}

} // namespace
