#pragma once
#include <QDialog>
#include <vector>

#include "uikit/DialogTemplate.h"

class CDialog;

// The window of a CDialog while it is on screen: one widget per template
// control, placed in dialog units of the template's font. It shows the
// dialog's control state and hands the user's input back to the dialog.
class DialogHost : public QDialog {
    Q_OBJECT
public:
    DialogHost(CDialog& dialog, QWidget* parent);
    ~DialogHost() override;

    // Shows the state of the control at index.
    void Push(int index);
    // Shows it once the program is idle again (for lists filled row by row).
    void PushLater(int index);
    void PushCaption();
    void PushFocus();

    // Dialog units to pixels for a font, as the window system reckons them.
    static QRect DialogUnitsToPixels(const QFont& font, const QRect& units);
    // A widget for a control, placed in parent.
    static QWidget* CreateControl(const DialogControl& control, const QFont& font, QWidget* parent);

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Fits the controls of a client area of the template's size into room
    // (see DialogFit), else lets them scroll; returns the dialog's size.
    QSize FitInto(const QSize& client, const QSize& room);
    void Connect(int index);
    int IndexOfWidget(const QWidget* w) const;

    CDialog& m_dialog;
    std::vector<QWidget*> m_widgets;
    std::vector<int> m_pending;
    QMetaObject::Connection m_focusWatch;
};
