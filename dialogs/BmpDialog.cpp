#include "dialogs/BmpDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>

#include "dialogs/DialogInput.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"

namespace {

// Kept from one use of the dialog to the next while the program runs.
QImage g_previewPicture;
bool g_previewSwitch = true;

// Bits per pixel of a bitmap file's header; 0 when it has none.
int BitsPerPixel(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(30);
    if (head.size() < 30 || head[0] != 'B' || head[1] != 'M')
        return 0;
    return uint8_t(head[28]) | uint8_t(head[29]) << 8;
}

QString ColourLine(int bits)
{
    switch (bits) {
    case 1: return QStringLiteral("Colors: 2 (monocromatic)");
    case 4: return QStringLiteral("Colors: 16");
    case 8: return QStringLiteral("Colors: 256");
    case 16: return QStringLiteral("Colors: 65,536");
    case 24: return QStringLiteral("Colors: 16 millions");
    default: return QString();
    }
}

} // namespace

CBmpDialog::CBmpDialog(bool openFileDialog, QString defaultExtension, QString fileName, unsigned flags,
                       Filter filter, QWidget* parent)
    : CDialog(Template(), parent), m_bOpen(openFileDialog), m_defaultExtension(std::move(defaultExtension)),
      m_fileName(std::move(fileName)), m_flags(flags), m_filter(std::move(filter))
{
}

DialogTemplate CBmpDialog::Template()
{
    DialogTemplate t;
    t.idd = IDD_BMP_PREVIEW;
    t.cx = 232;
    t.cy = 94;
    t.fontName = QStringLiteral("MS Sans Serif");
    t.pointSize = 8;
    t.controls = {
        {IDC_BP_LABEL, ControlKind::Static, "Preview", 8, 2, 68, 8},
        {IDC_BP_PICTURE, ControlKind::Picture, "", 7, 12, 90, 77},
        {IDC_BP_SHOW, ControlKind::CheckBox, "Show Preview", 104, 14, 110, 10},
        {IDC_BP_WIDTH, ControlKind::Static, "", 105, 30, 120, 8},
        {IDC_BP_HEIGHT, ControlKind::Static, "", 105, 43, 120, 8},
        {IDC_BP_COLORS, ControlKind::Static, "", 105, 56, 120, 8},
        {IDC_BP_SIZE, ControlKind::Static, "", 105, 69, 120, 8},
    };
    return t;
}

const QImage& CBmpDialog::PreviewPicture()
{
    return g_previewPicture;
}

bool CBmpDialog::PreviewSwitch()
{
    return g_previewSwitch;
}

void CBmpDialog::SetPreviewSwitch(bool on)
{
    g_previewSwitch = on;
}

int CBmpDialog::Run(CCorvantaDoc& doc, QWidget* parent)
{
    CBmpDialog dialog(true, QStringLiteral("jpg"), QStringLiteral("*.jpg"), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                      {{QStringLiteral("JPG Files (*.jpg)"), QStringLiteral("*.jpg")},
                       {QStringLiteral("BMP Files (*.bmp)"), QStringLiteral("*.bmp")}},
                      parent);
    dialog.SetLanguage(EffectiveLanguage(doc));
    const int result = dialog.DoModal();
    if (result != IDOK)
        return result;
    // The views would show no picture at all: keep the one they have.
    const QString path = dialog.GetPathName();
    if (QImage(path).isNull()) {
        ShowMessage(platform::Format(GetLangStr_PictureUnreadable(EffectiveLanguage(doc)).c_str(),
                                     path.toStdString().c_str()));
        return IDCANCEL;
    }
    doc.SetBackgroundImage(path.toStdString());
    return result;
}

int CBmpDialog::DoModal()
{
    QStringList filters;
    for (const auto& [description, pattern] : m_filter)
        filters << QStringLiteral("%1 (%2)").arg(description.section(QLatin1Char('('), 0, 0).trimmed(), pattern);
    QFileDialog files(GetParentWindow());
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    files.setFileMode((m_flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    files.setNameFilters(filters);
    files.setDefaultSuffix(m_defaultExtension);
    if (!m_fileName.contains(QLatin1Char('*')))
        files.selectFile(m_fileName);
    QWidget* panel = CreateChild(&files);
    if (auto* grid = qobject_cast<QGridLayout*>(files.layout()))
        grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
    panel->setMinimumSize(panel->size());
    QObject::connect(&files, &QFileDialog::currentChanged, &files, [this](const QString& path) { OnSelChange(path); });
    QObject::connect(&files, &QFileDialog::fileSelected, &files, [this] { OnFileOk(); });
    OnInitDone();
    files.adjustSize();
    if (const QScreen* screen = files.screen()) {
        const QRect area = screen->geometry();
        files.move((area.width() - files.width()) / 2, (area.height() - files.height()) / 2);
    }
    const int result = files.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    if (result == IDOK && !files.selectedFiles().isEmpty())
        m_pathName = files.selectedFiles().first();
    DestroyWindow();
    return result;
}

bool CBmpDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this, IDD_BMP_PREVIEW);
    return true;
}

void CBmpDialog::OnInitDone()
{
    DropPicture();
    CheckDlgButton(IDC_BP_SHOW, g_previewSwitch ? 1 : 0);
}

void CBmpDialog::DropPicture()
{
    g_previewPicture = QImage();
    SetPicture(IDC_BP_PICTURE, QImage());
}

void CBmpDialog::ClearLines()
{
    for (unsigned id : {IDC_BP_WIDTH, IDC_BP_HEIGHT, IDC_BP_COLORS, IDC_BP_SIZE})
        SetDlgItemText(id, QString());
}

void CBmpDialog::OnSelChange(const QString& path)
{
    m_current = path;
    if (!IsDlgButtonChecked(IDC_BP_SHOW)) {
        DropPicture();
        return;
    }
    DropPicture();
    const QString name = path.left(1024);
    if (!name.toUpper().contains(QStringLiteral(".JPG")) && QFileInfo(name).isFile())
        g_previewPicture = QImage(name, "BMP");
    SetPicture(IDC_BP_PICTURE, g_previewPicture);
    if (g_previewPicture.isNull()) {
        ClearLines();
        return;
    }
    SetDlgItemText(IDC_BP_WIDTH, QStringLiteral("Width: %1 pixels").arg(g_previewPicture.width()));
    SetDlgItemText(IDC_BP_HEIGHT, QStringLiteral("Height: %1 pixels").arg(g_previewPicture.height()));
    SetDlgItemText(IDC_BP_COLORS, ColourLine(BitsPerPixel(name)));
    SetDlgItemText(IDC_BP_SIZE, QStringLiteral("Size: %1 Kb").arg(QFileInfo(name).size() / 1024));
}

void CBmpDialog::OnFileOk()
{
    DropPicture();
}

void CBmpDialog::OnShowPreview()
{
    g_previewSwitch = IsDlgButtonChecked(IDC_BP_SHOW) != 0;
    if (g_previewSwitch) {
        OnSelChange(m_current);
    } else {
        DropPicture();
        ClearLines();
    }
}

QRect CBmpDialog::PreviewRect(const QSize& box, const QSize& picture)
{
    if (picture.isEmpty() || box.isEmpty())
        return QRect(QPoint(0, 0), box);
    if (picture.width() > picture.height()) {
        const int h = int(float(box.width()) * (float(picture.height()) / float(picture.width())));
        return QRect(0, (box.height() - h) / 2, box.width(), h);
    }
    const int w = int(float(box.height()) * (float(picture.width()) / float(picture.height())));
    return QRect((box.width() - w) / 2, 0, w, box.height());
}

QRect CBmpDialog::PictureRect(unsigned, const QSize& box, const QSize& picture) const
{
    return PreviewRect(box, picture);
}

const CommandMap* CBmpDialog::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_BP_SHOW, &CBmpDialog::OnShowPreview),
    });
    return &map;
}
