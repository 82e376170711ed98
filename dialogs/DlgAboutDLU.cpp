#include "dialogs/DlgAboutDLU.h"

#include "dialogs/DialogInput.h"
#include "dialogs/DluWait.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/Icons.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"

CDlgAboutDLU::CDlgAboutDLU(QWidget* parent) : CDialog(Template(), parent) {}

DialogTemplate CDlgAboutDLU::Template()
{
    DialogTemplate t;
    t.idd = IDD_ABOUT_DLU;
    t.caption = QStringLiteral("About DLU");
    // Wider and taller than the lines of the template font need: every
    // line is drawn in the large bold font.
    t.cx = 232;
    t.cy = 96;
    t.fontName = QStringLiteral("Arial");
    t.pointSize = 9;
    t.controls = {
        {IDC_AD_ICON, ControlKind::Picture, "", 7, 7, 21, 20},
        {IDC_AD_TITLE, ControlKind::Static, "Data Logger Unit ", 36, 8, 160, 16, SS_CENTER},
        {IDC_AD_SN_LABEL, ControlKind::Static, "SN.:", 7, 30, 56, 15},
        {IDC_AD_MODEL_LABEL, ControlKind::Static, "Model:", 7, 46, 56, 15},
        {IDC_AD_VERSION_LABEL, ControlKind::Static, "Version:", 7, 62, 56, 15},
        {IDC_AD_SN, ControlKind::Static, "", 66, 30, 120, 15},
        {IDC_AD_MODEL, ControlKind::Static, "", 66, 46, 120, 15},
        {IDC_AD_VERSION, ControlKind::Static, "", 66, 62, 120, 15},
        {IDC_AD_OK, ControlKind::DefPushButton, "OK", 186, 78, 40, 14},
    };
    return t;
}

void CDlgAboutDLU::SetDlu(std::string serial, std::string model, uint16_t firmware)
{
    m_serial = std::move(serial);
    m_model = std::move(model);
    m_firmware = firmware;
}

int CDlgAboutDLU::Run(CCorvantaDoc& doc, QWidget* parent)
{
    const DluRecord* dlu = RequireCurrentDlu(doc);
    if (!dlu)
        return IDCANCEL;
    CDlgAboutDLU dialog(parent);
    {
        auto lock = doc.Lock();
        dialog.SetDlu(std::string(platform::FieldText(dlu->serial)), std::string(platform::FieldText(dlu->model)),
                      dlu->firmware);
    }
    return dialog.DoModal();
}

std::string CDlgAboutDLU::FirmwareText(uint16_t firmware)
{
    const std::string digits = std::to_string(firmware);
    std::string out;
    for (size_t i = 0; i < digits.size() && i < 4; ++i) {
        if (i == 1 || i == 2)
            out += '.';
        out += digits[i];
    }
    return out;
}

bool CDlgAboutDLU::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetPicture(IDC_AD_ICON, ProgramIcon(32).toImage());
    QFont bold(QStringLiteral("Arial"));
    // A cell height of 24 pixels.
    bold.setPixelSize(20);
    bold.setWeight(QFont::Bold);
    for (unsigned id : {IDC_AD_TITLE, IDC_AD_MODEL_LABEL, IDC_AD_VERSION_LABEL, IDC_AD_SN_LABEL, IDC_AD_SN,
                        IDC_AD_VERSION, IDC_AD_MODEL})
        SetDlgItemFont(id, bold);
    SetDlgItemText(IDC_AD_SN, QString::fromStdString(m_serial));
    SetDlgItemText(IDC_AD_MODEL, QString::fromStdString(m_model));
    SetDlgItemText(IDC_AD_VERSION, QString::fromStdString(FirmwareText(m_firmware)));
    TranslateDialog(this, IDD_ABOUT_DLU);
    return true;
}

const CommandMap* CDlgAboutDLU::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_AD_OK, &CDlgAboutDLU::OnButtonOk),
    });
    return &map;
}
