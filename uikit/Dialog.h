#pragma once
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "uikit/AfxRes.h"
#include "uikit/CmdTarget.h"
#include "uikit/DialogTemplate.h"
#include "uikit/ListRows.h"
#include "uikit/TimerSet.h"

class DialogHost;

// A dialog built from a template. Its controls live here as plain state,
// addressed by their ids; while the dialog is on screen a window mirrors them
// and feeds the user's input back through the same calls that tests make. So
// a dialog's logic runs and is tested without any widget: InitDialog, then
// Click, TypeText, Select, Spin, PressEnter, PressEscape.
//
// Buttons report BN_CLICKED, edits EN_CHANGE (also when the program sets
// their text), list and combo boxes their selection changes, up-down arrows
// UDN_DELTAPOS with -1 for up and +1 for down; the command map of the class
// takes them. Enter runs OnOK (or clicks the push button that has the
// focus), Esc and the close box OnCancel; IDOK and IDCANCEL buttons do too.
class CDialog : public CCmdTarget {
public:
    struct Item {
        DialogControl control;
        QString text;
        int check = 0;
        bool enabled = true;
        bool visible = true;
        QStringList strings;
        int curSel = -1;
        int lower = 0, upper = 100, pos = 0;
        int group = -1;  // radio group
        // Date-time picker: seconds since 1970-01-01 UTC, shown in local time.
        int64_t time = 0;
        QString format;
        // List view.
        struct Column {
            QString title;
            int width = 0;  // pixels
            bool alignRight = false;
            bool wholeCells = false;  // widens to show its widest cell whole
        };
        std::vector<Column> columns;
        std::vector<QStringList> rows;
        // Rows held by their owner, in place of rows when set.
        std::shared_ptr<const CListRows> source;
        int RowCount() const;
        QString CellText(int row, int column) const;
        QImage picture;  // picture controls
        QFont font;      // used when hasFont
        bool hasFont = false;
    };

    explicit CDialog(DialogTemplate dialogTemplate, QWidget* parent = nullptr);
    ~CDialog() override;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Shows the dialog modally; the EndDialog result.
    int DoModal();
    // Shows the dialog without blocking, until DestroyWindow.
    bool Create(QWidget* parent = nullptr);
    // Shows the dialog as a panel inside parent (a child template of another
    // window), until DestroyWindow. Returns the panel.
    QWidget* CreateChild(QWidget* parent);
    // Closes the window and stops the dialog's timers.
    void DestroyWindow();
    void CenterWindow();
    // Repaints at once, for dialogs that show progress while the program waits.
    void UpdateWindow();
    void EndDialog(int result);

    // Runs the dialog without a window: fresh controls from the template,
    // then OnInitDialog.
    void InitDialog();
    bool IsEnded() const { return m_ended; }
    int GetResult() const { return m_result; }

    // What the user does; ignored on disabled or hidden controls.
    void Click(unsigned id);
    void TypeText(unsigned id, const QString& text);
    void Select(unsigned id, int index);
    void Spin(unsigned id, int delta);
    void PickDateTime(unsigned id, int64_t seconds);
    void PressEnter();
    void PressEscape();

    void SetWindowText(const QString& text);
    QString GetWindowText() const { return m_caption; }
    QString GetDlgItemText(unsigned id) const;
    void SetDlgItemText(unsigned id, const QString& text);
    int IsDlgButtonChecked(unsigned id) const;
    void CheckDlgButton(unsigned id, int check);
    // Checks check and clears the other radio buttons from first to last.
    void CheckRadioButton(unsigned first, unsigned last, unsigned check);
    void EnableDlgItem(unsigned id, bool enable);
    bool IsDlgItemEnabled(unsigned id) const;
    void ShowDlgItem(unsigned id, bool show);
    bool IsDlgItemVisible(unsigned id) const;
    void GotoDlgCtrl(unsigned id);
    unsigned GetFocusId() const { return m_focusId; }

    // List and combo boxes; indexes from 0, -1 for none or failure.
    int AddString(unsigned id, const QString& text);
    int InsertString(unsigned id, int index, const QString& text);
    int DeleteString(unsigned id, int index);
    void ResetContent(unsigned id);
    int GetCount(unsigned id) const;
    int GetCurSel(unsigned id) const;
    int SetCurSel(unsigned id, int index);
    QString GetLBText(unsigned id, int index) const;

    // Progress bars.
    void SetRange(unsigned id, int lower, int upper);
    int GetPos(unsigned id) const;
    void SetPos(unsigned id, int pos);

    // Date-time pickers: the time in seconds since 1970-01-01 UTC; the
    // display format in Qt's notation ("yyyy/MM/dd").
    void SetDateTimeFormat(unsigned id, const QString& format);
    void SetDateTime(unsigned id, int64_t seconds);
    int64_t GetDateTime(unsigned id) const;

    // Report-style list views. Rows and columns count from 0; -1 for failure.
    int InsertColumn(unsigned id, int column, const QString& title, int width, bool alignRight = false);
    int GetColumnCount(unsigned id) const;
    // The column grows, beyond its width, to show each of its cells whole.
    void KeepCellsWhole(unsigned id, int column);
    // Width of the list's client area in pixels (frame and scroll bar left out).
    int GetListClientWidth(unsigned id) const;
    int InsertItem(unsigned id, int row, const QString& text);
    bool SetItemText(unsigned id, int row, int column, const QString& text);
    QString GetItemText(unsigned id, int row, int column) const;
    int GetItemCount(unsigned id) const;
    void DeleteAllItems(unsigned id);
    // Replaces every row at once (each row's texts by column).
    void SetItems(unsigned id, std::vector<QStringList> rows);
    // Replaces every row by rows its owner keeps; the list asks them for the
    // cells it shows. Any other change of the rows drops them.
    void SetRows(unsigned id, std::shared_ptr<const CListRows> rows);
    // A control's own font, in place of the template's.
    void SetDlgItemFont(unsigned id, const QFont& font);

    // Picture controls; a null image leaves the box empty.
    void SetPicture(unsigned id, const QImage& picture);
    QImage GetPicture(unsigned id) const;
    // Where a picture control draws its picture in a box of that size;
    // the whole box unless the dialog places it otherwise.
    virtual QRect PictureRect(unsigned id, const QSize& box, const QSize& picture) const;

    // Sets the caption from "IDD<idd>_Title" and every control's text from
    // "IDD<idd>_<id>"; an empty answer keeps the text as it is.
    void TranslateTexts(unsigned idd, const std::function<QString(const QString& key)>& lookup);

    const DialogTemplate& GetTemplate() const { return m_template; }
    // The controls in template order.
    const std::vector<Item>& GetItems() const { return m_items; }
    QWidget* GetParentWindow() const { return m_parent; }
    // The dialog's window while it is on screen, else null.
    QWidget* GetWindow() const;

    void SetTimer(unsigned id, int periodMs);
    void KillTimer(unsigned id);

protected:
    // Returns true to let the dialog put the focus on its first control.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    virtual void OnTimer(unsigned id) {}

    const CommandMap* GetCommandMap() const override;

private:
    friend class DialogHost;

    void Reset();
    void RunInit();
    Item* Find(unsigned id);
    const Item* Find(unsigned id) const;
    int IndexOf(const Item* item) const;
    void Changed(const Item* item);
    void SetItemText(Item& item, const QString& text);
    void ButtonClicked(Item& item, bool checkedAfter);
    void SendNotify(unsigned id, int code, int arg = 0);

    DialogTemplate m_template;
    QPointer<QWidget> m_parent;
    std::vector<Item> m_items;
    QString m_caption;
    unsigned m_focusId = 0;
    bool m_ended = false;
    int m_result = 0;
    QPointer<DialogHost> m_host;
    TimerSet m_timers;
};
