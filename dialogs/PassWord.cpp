#include "dialogs/PassWord.h"

#include <cstring>
#include <string>

#include "lang/LangText.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "uikit/MessageBox.h"

namespace {

// One constant of the program, not a setting.
constexpr char kAccessCode[] = "580274";

} // namespace

CPassWord::CPassWord(QWidget* parent)
    : CDialog(Template(), parent)
{
}

DialogTemplate CPassWord::Template()
{
    DialogTemplate t;
    t.idd = IDD_PASSWORD;
    t.caption = QStringLiteral("Input password");
    t.cx = 158;
    t.cy = 67;
    t.fontName = QStringLiteral("Arial");
    t.pointSize = 8;
    t.controls = {
        {IDC_PW_PROMPT, ControlKind::Static, "Please input password :", 10, 8, 118, 10},
        {IDC_PW_EDIT, ControlKind::Edit, "", 23, 23, 117, 12, ES_PASSWORD},
        {IDC_PW_CANCEL, ControlKind::PushButton, "Cancel", 64, 47, 41, 12},
        {IDC_PW_OK, ControlKind::DefPushButton, "OK", 110, 47, 30, 12},
    };
    return t;
}

const CommandMap* CPassWord::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_PW_OK, &CPassWord::OnButtonOk),
        ON_COMMAND(IDC_PW_CANCEL, &CPassWord::OnButtonCancel),
    });
    return &map;
}

bool CPassWord::OnInitDialog()
{
    CDialog::OnInitDialog();
    GotoDlgCtrl(IDC_PW_EDIT);
    TranslateDialog(this, IDD_PASSWORD);
    return false;
}

void CPassWord::OnOK()
{
    if (m_pBuffer)
        platform::CopyField(m_pBuffer, kBufferSize, GetDlgItemText(IDC_PW_EDIT).toStdString());
    EndDialog(IDOK);
}

bool CPassWord::Accept(int result, const char* entry, int language)
{
    if (result != IDOK)
        return false;
    if (entry && std::strcmp(entry, kAccessCode) == 0)
        return true;
    MessageBox(QString::fromStdString(GetLangStr_IncorrectPassword(language)), QString(), MB_OK);
    return false;
}

bool CPassWord::Gate(QWidget* parent, int language)
{
    char entry[kBufferSize] = {};
    CPassWord dialog(parent);
    dialog.SetBuffer(entry);
    dialog.SetLanguage(language);
    const int result = dialog.DoModal();
    const bool pass = Accept(result, entry, language);
    // The typed text does not outlive the check.
    std::memset(entry, 0, sizeof entry);
    return pass;
}
