// The background picture chooser's preview panel, driven as the file dialog
// drives it: selections, the switch, and where the picture is drawn.
#include "dialogs/BmpDialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <memory>

#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/IniFile.h"
#include "res/ResourceIds.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalDialog.h"

namespace {

QString SaveBitmap(const QString& name, int w, int h, QImage::Format format)
{
    QImage image(w, h, format);
    image.fill(Qt::red);
    const QString path = QDir::current().filePath(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

// A bitmap file written by hand, for depths the image writer does not produce.
QString WriteBitmap(const QString& name, int w, int h, int bits)
{
    const int stride = (w * bits / 8 + 3) / 4 * 4;
    QByteArray bytes(54 + stride * h, '\0');
    auto put = [&](int at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, uint32_t(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, uint32_t(w), 4);
    put(22, uint32_t(h), 4);
    put(26, 1, 2);
    put(28, uint32_t(bits), 2);
    const QString path = QDir::current().filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

CBmpDialog::Filter Filters()
{
    return {{QStringLiteral("JPG Files (*.jpg)"), QStringLiteral("*.jpg")},
            {QStringLiteral("BMP Files (*.bmp)"), QStringLiteral("*.bmp")}};
}

QStringList Lines(const CBmpDialog& dlg)
{
    return {dlg.GetDlgItemText(IDC_BP_WIDTH), dlg.GetDlgItemText(IDC_BP_HEIGHT), dlg.GetDlgItemText(IDC_BP_COLORS),
            dlg.GetDlgItemText(IDC_BP_SIZE)};
}

TEST(BmpDialog, PreviewLinesFollowTheSelection)
{
    CBmpDialog::SetPreviewSwitch(true);
    CBmpDialog dlg(true, "jpg", "*.jpg", CBmpDialog::OFN_FILEMUSTEXIST, Filters());
    dlg.InitDialog();
    dlg.OnInitDone();
    EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_BP_SHOW));

    const QString wide = SaveBitmap("wide.bmp", 800, 600, QImage::Format_RGB888);
    dlg.OnSelChange(wide);
    EXPECT_EQ(Lines(dlg), (QStringList{"Width: 800 pixels", "Height: 600 pixels", "Colors: 16 millions",
                                       "Size: 1406 Kb"}));
    EXPECT_FALSE(dlg.GetPicture(IDC_BP_PICTURE).isNull());

    dlg.OnSelChange(WriteBitmap("deep.bmp", 10, 10, 32));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_BP_WIDTH), "Width: 10 pixels");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_BP_COLORS), "");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_BP_SIZE), "Size: 0 Kb");

    const QStringList empty{"", "", "", ""};
    QFile jpg(QDir::current().filePath("photo.JPG"));
    ASSERT_TRUE(QFile::copy(wide, jpg.fileName()));
    dlg.OnSelChange(jpg.fileName());
    EXPECT_EQ(Lines(dlg), empty);
    EXPECT_TRUE(CBmpDialog::PreviewPicture().isNull());
    dlg.OnSelChange(QDir::currentPath());
    EXPECT_EQ(Lines(dlg), empty);

    // Unticked: no preview now, nor at the next opening until ticked again.
    dlg.OnSelChange(wide);
    dlg.Click(IDC_BP_SHOW);
    EXPECT_EQ(Lines(dlg), empty);
    EXPECT_TRUE(CBmpDialog::PreviewPicture().isNull());
    CBmpDialog again(true, "jpg", "*.jpg", 0, Filters());
    again.InitDialog();
    again.OnInitDone();
    EXPECT_FALSE(again.IsDlgButtonChecked(IDC_BP_SHOW));
    again.OnSelChange(wide);
    EXPECT_EQ(Lines(again), empty);
    again.Click(IDC_BP_SHOW);
    EXPECT_EQ(again.GetDlgItemText(IDC_BP_WIDTH), "Width: 800 pixels");
    again.OnFileOk();
    EXPECT_TRUE(CBmpDialog::PreviewPicture().isNull());
    CBmpDialog::SetPreviewSwitch(true);
}

TEST(BmpDialog, LandscapeFillsTheWidthPortraitTheHeight)
{
    EXPECT_EQ(CBmpDialog::PreviewRect(QSize(90, 77), QSize(800, 600)), QRect(0, 5, 90, 67));
    EXPECT_EQ(CBmpDialog::PreviewRect(QSize(90, 77), QSize(300, 600)), QRect(26, 0, 38, 77));
    EXPECT_EQ(CBmpDialog::PreviewRect(QSize(90, 77), QSize(50, 50)), QRect(6, 0, 77, 77));
}

// Background > Select with a file that is no picture: the views kept no
// picture and Melrix.ini the bad path. Now the choice is refused with a
// message in the user's language and the old picture stays.
TEST(BmpDialog, AFileThatIsNoPictureIsRefusedAndTheOldPictureStays)
{
    const QString old = SaveBitmap(QStringLiteral("old.bmp"), 40, 30, QImage::Format_RGB888);
    const QString picture = SaveBitmap(QStringLiteral("new.bmp"), 40, 30, QImage::Format_RGB888);
    QFile text(QDir::current().filePath(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
    text.close();
    auto owner = std::make_unique<CCorvantaDoc>();  // too big for the stack
    CCorvantaDoc& doc = *owner;
    doc.SetBackgroundImage(old.toStdString());
    const auto stored = [] { return platform::IniFile("Melrix.ini").GetString("Background", "Overview  Image", "?"); };
    const auto choose = [&doc](const QString& path) {
        testing_support::WhenModal([path](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(files, nullptr);
            // Typed into the name field, as a user does: a selection made
            // before the folder is read can come to nothing.
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(path);
            static_cast<QDialog*>(files)->accept();  // as the Open button does
        });
        return CBmpDialog::Run(doc, nullptr);
    };

    for (int language : {kLangEnglish, kLangGerman}) {
        doc.language = language;
        testing_support::MessageBoxScript boxes;
        EXPECT_EQ(choose(text.fileName()), IDCANCEL);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].text.toStdString(),
                  platform::Format(GetLangStr_PictureUnreadable(language).c_str(), text.fileName().toStdString().c_str()));
        EXPECT_EQ(doc.overviewBackground, old.toStdString());
        EXPECT_EQ(stored(), old.toStdString());
    }
    EXPECT_NE(GetLangStr_PictureUnreadable(kLangGerman), GetLangStr_PictureUnreadable(kLangEnglish));

    testing_support::MessageBoxScript boxes;
    EXPECT_EQ(choose(picture), IDOK);
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(doc.overviewBackground, picture.toStdString());
    EXPECT_EQ(stored(), picture.toStdString());
}

} // namespace
