#include "shell/AboutDlg.h"

#include <QLabel>

#include "res/Icons.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "uikit/Wnd.h"

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(Template(), parent) {}

DialogTemplate CAboutDlg::Template()
{
    DialogTemplate t;
    t.idd = IDD_ABOUTBOX;
    t.caption = QStringLiteral("About TARX");
    t.cx = 230;
    t.cy = 88;
    t.controls = {
        {IDC_ABOUT_ICON, ControlKind::Static, QString(), 11, 14, 21, 20},
        {IDC_ABOUT_VERSION, ControlKind::Static, QStringLiteral("TARX Version 1.0.0.8"), 40, 12, 180, 8},
        {IDC_ABOUT_TEXT1, ControlKind::Static, QStringLiteral("Monitoring of grid-tied solar PV plants"), 40, 28,
         180, 8},
        {IDC_ABOUT_TEXT2, ControlKind::Static, QStringLiteral("Inverters on RS-485, data loggers over TCP/IP"), 40,
         42, 180, 8},
        {IDC_ABOUT_OK, ControlKind::DefPushButton, QStringLiteral("OK"), 173, 66, 50, 14, WS_GROUP},
    };
    return t;
}

const CommandMap* CAboutDlg::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_ABOUT_OK, &CAboutDlg::OnButtonOk),
    });
    return &map;
}

bool CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowDlgItem(IDC_ABOUT_ICON, true);
    TranslateDialog(this, IDD_ABOUTBOX);
    // The picture goes on last, since a text shown in the control would replace it.
    if (QWidget* window = GetWindow())
        for (auto* label : window->findChildren<QLabel*>())
            if (CWnd::GetDlgCtrlID(label) == IDC_ABOUT_ICON)
                label->setPixmap(ProgramIcon(32));
    return true;
}
