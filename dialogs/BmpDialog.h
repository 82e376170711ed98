#pragma once
#include <QImage>
#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "uikit/Dialog.h"

class CCorvantaDoc;

// The open-file dialog in which the user picks the views' background
// picture, with a preview panel below the file list: the selected bitmap
// scaled into a box and its width, height, colours and file size. The panel
// (template 5000) is this dialog; the file list around it is the platform's.
class CBmpDialog : public CDialog {
public:
    // Description and pattern of each file type offered.
    using Filter = std::vector<std::pair<QString, QString>>;

    CBmpDialog(bool openFileDialog, QString defaultExtension, QString fileName, unsigned flags, Filter filter,
               QWidget* parent = nullptr);

    static DialogTemplate Template();

    void SetLanguage(int language) { m_nLanguage = language; }
    // Shows the file dialog with the panel; IDOK when a file was chosen.
    int DoModal();
    QString GetPathName() const { return m_pathName; }

    // The background command: on a chosen picture the document keeps its
    // path; a file that is no readable picture is refused with a message.
    static int Run(CCorvantaDoc& doc, QWidget* parent);

    // What the file dialog reports to the panel.
    void OnInitDone();
    void OnSelChange(const QString& path);
    void OnFileOk();

    // Where the preview draws a picture in a box: the box's width for a
    // landscape picture, else its height, centred the other way.
    static QRect PreviewRect(const QSize& box, const QSize& picture);
    QRect PictureRect(unsigned id, const QSize& box, const QSize& picture) const override;

    // The process-wide preview state: the picture shown and the switch.
    static const QImage& PreviewPicture();
    static bool PreviewSwitch();
    static void SetPreviewSwitch(bool on);

    enum : unsigned { OFN_HIDEREADONLY = 0x4, OFN_FILEMUSTEXIST = 0x1000 };

protected:
    bool OnInitDialog() override;
    const CommandMap* GetCommandMap() const override;

private:
    void DropPicture();
    void ClearLines();
    void OnShowPreview();

    bool m_bOpen;
    QString m_defaultExtension;
    QString m_fileName;
    unsigned m_flags;
    Filter m_filter;
    QString m_current;  // the selection the file dialog last reported
    QString m_pathName;
    int m_nLanguage = 0;
};
