#pragma once
#include <QImage>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;
class CDC;

// Printing on the logical page: every page is drawn in 4800 x 6675 logical
// units, scaled to the printable area of the device, under the document
// name "TARX". A page function draws one page and says whether another follows.
class PrintJob {
public:
    static constexpr int kPageWidth = 4800;
    static constexpr int kPageHeight = 6675;
    static constexpr const char* kDocName = "TARX";

    using PageFunction = std::function<bool(CDC& dc, int page)>;

    // Asks for a printer with the print dialog and prints; false when the
    // user cancels or the printer cannot be opened.
    static bool PrintWithDialog(QWidget* parent, const PageFunction& drawPage);
    static bool Print(QPrinter& printer, const PageFunction& drawPage);
    static bool PrintToPdf(const QString& path, const PageFunction& drawPage);
    // One page drawn into an image of the given size, white before drawing.
    static QImage RenderPage(const QSize& size, int page, const PageFunction& drawPage);

private:
    static void DrawPage(QPainter& painter, const QSize& device, int page, const PageFunction& drawPage,
                         bool* more);
};
