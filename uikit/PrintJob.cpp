#include "uikit/PrintJob.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "uikit/DC.h"

void PrintJob::DrawPage(QPainter& painter, const QSize& device, int page, const PageFunction& drawPage,
                        bool* more)
{
    painter.save();
    painter.setWindow(0, 0, kPageWidth, kPageHeight);
    painter.setViewport(0, 0, device.width(), device.height());
    CDC dc(painter);
    *more = drawPage(dc, page);
    painter.restore();
}

bool PrintJob::Print(QPrinter& printer, const PageFunction& drawPage)
{
    printer.setDocName(QString::fromLatin1(kDocName));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QSize device = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    bool more = true;
    for (int page = 0; more; ++page) {
        if (page > 0 && !printer.newPage())
            return false;
        DrawPage(painter, device, page, drawPage, &more);
    }
    return painter.end();
}

bool PrintJob::PrintWithDialog(QWidget* parent, const PageFunction& drawPage)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromLatin1(kDocName));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return Print(printer, drawPage);
}

bool PrintJob::PrintToPdf(const QString& path, const PageFunction& drawPage)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return Print(printer, drawPage);
}

QImage PrintJob::RenderPage(const QSize& size, int page, const PageFunction& drawPage)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    bool more = false;
    DrawPage(painter, size, page, drawPage, &more);
    return image;
}
