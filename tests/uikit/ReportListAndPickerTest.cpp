// The report-style list view and the date-time picker of template dialogs:
// their state without a window, and the window that mirrors it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QTreeView>

#include "uikit/Dialog.h"
#include "uikit/Wnd.h"

namespace {

DialogTemplate ListTemplate()
{
    DialogTemplate t;
    t.idd = 900;
    t.caption = "List";
    t.cx = 200;
    t.cy = 120;
    t.controls = {
        {10, ControlKind::DateTimePicker, "", 5, 5, 60, 12},
        {11, ControlKind::ListView, "", 5, 20, 190, 90},
    };
    return t;
}

class ListDialog : public CDialog {
public:
    ListDialog() : CDialog(ListTemplate()) {}
    int picks = 0;

protected:
    const CommandMap* GetCommandMap() const override
    {
        static const CommandMap map(CDialog::GetCommandMap(), {
            ON_NOTIFY(DTN_DATETIMECHANGE, 10, &ListDialog::OnPick),
        });
        return &map;
    }

private:
    void OnPick() { ++picks; }
};

} // namespace

TEST(ReportList, RowsAndColumnsWithoutAWindow)
{
    ListDialog dlg;
    dlg.InitDialog();
    EXPECT_EQ(dlg.InsertColumn(11, 0, "A", 50), 0);
    EXPECT_EQ(dlg.InsertColumn(11, 5, "C", 50, true), 1);  // past the end appends
    EXPECT_EQ(dlg.InsertColumn(11, 1, "B", 40), 1);
    EXPECT_EQ(dlg.GetColumnCount(11), 3);
    EXPECT_EQ(dlg.InsertItem(11, 0, "r1"), 0);
    EXPECT_EQ(dlg.InsertItem(11, 0, "r0"), 0);
    EXPECT_TRUE(dlg.SetItemText(11, 1, 2, "r1c"));
    EXPECT_FALSE(dlg.SetItemText(11, 2, 0, "no row"));
    EXPECT_FALSE(dlg.SetItemText(11, 0, 3, "no column"));
    EXPECT_EQ(dlg.GetItemCount(11), 2);
    EXPECT_EQ(dlg.GetItemText(11, 0, 0), "r0");
    EXPECT_EQ(dlg.GetItemText(11, 1, 2), "r1c");
    EXPECT_EQ(dlg.GetItemText(11, 1, 1), "");
    EXPECT_GT(dlg.GetListClientWidth(11), 0);
    dlg.DeleteAllItems(11);
    EXPECT_EQ(dlg.GetItemCount(11), 0);
    // A picker is no list.
    EXPECT_EQ(dlg.InsertItem(10, 0, "x"), -1);
}

TEST(ReportList, PickerReportsTheUsersChoiceOnly)
{
    ListDialog dlg;
    dlg.InitDialog();
    dlg.SetDateTime(10, 1'700'000'000);
    EXPECT_EQ(dlg.GetDateTime(10), 1'700'000'000);
    EXPECT_EQ(dlg.picks, 0);
    dlg.PickDateTime(10, 1'700'086'400);
    EXPECT_EQ(dlg.GetDateTime(10), 1'700'086'400);
    EXPECT_EQ(dlg.picks, 1);
}

TEST(ReportList, WindowShowsTheRowsOnceIdle)
{
    ListDialog dlg;
    dlg.Create();
    dlg.SetDateTimeFormat(10, "yyyy/MM/dd");
    dlg.SetDateTime(10, QDateTime(QDate(2026, 3, 2), QTime(12, 0)).toSecsSinceEpoch());
    dlg.InsertColumn(11, 0, "Time", 80);
    dlg.InsertColumn(11, 1, "Value", 60, true);
    for (int r = 0; r < 1000; ++r) {
        dlg.InsertItem(11, r, QString::number(r));
        dlg.SetItemText(11, r, 1, QString::number(r * 2));
    }
    auto* view = dlg.GetWindow()->findChild<QTreeView*>();
    auto* picker = dlg.GetWindow()->findChild<QDateTimeEdit*>();
    ASSERT_TRUE(view && picker);
    QApplication::processEvents();
    EXPECT_EQ(view->model()->rowCount(), 1000);
    EXPECT_EQ(view->model()->index(999, 1).data().toString(), "1998");
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "Value");
    EXPECT_EQ(view->header()->sectionSize(0), 80);
    EXPECT_EQ(picker->text(), "2026/03/02");
    // The user's choice comes back to the dialog.
    picker->setDate(QDate(2026, 3, 5));
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(dlg.GetDateTime(10)).date(), QDate(2026, 3, 5));
    EXPECT_EQ(dlg.picks, 1);
    dlg.DestroyWindow();
}
