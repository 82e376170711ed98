#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "uikit/BackgroundPicture.h"
#include "uikit/DC.h"
#include "uikit/PrintJob.h"
#include "uikit/TileDrawing.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

COLORREF At(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

QImage Draw(const std::function<void(CDC&)>& draw)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc(painter);
    draw(dc);
    return image;
}

TEST(Drawing, ColorRefIsBlueGreenRed)
{
    EXPECT_EQ(ColorFromRef(0x808040), QColor(64, 128, 128));
    EXPECT_EQ(RGB(64, 128, 128), 0x808040u);
}

TEST(Drawing, RectanglesAndLinesLeaveOutTheirLastEdge)
{
    const QImage fill = Draw([](CDC& dc) { dc.FillRect(2, 3, 6, 8, kRed); });
    EXPECT_EQ(At(fill, 2, 3), kRed);
    EXPECT_EQ(At(fill, 5, 7), kRed);
    EXPECT_EQ(At(fill, 6, 7), kWhite);
    EXPECT_EQ(At(fill, 5, 8), kWhite);

    const QImage lines = Draw([](CDC& dc) {
        dc.SetPen(kBlue);
        dc.MoveTo(1, 1);
        dc.LineTo(10, 1);
        dc.LineTo(10, 10);
    });
    EXPECT_EQ(At(lines, 1, 1), kBlue);
    EXPECT_EQ(At(lines, 9, 1), kBlue);
    EXPECT_EQ(At(lines, 10, 1), kBlue);   // drawn by the second line's start
    EXPECT_EQ(At(lines, 10, 9), kBlue);
    EXPECT_EQ(At(lines, 10, 10), kWhite);  // the end point is left out

    const QImage box = Draw([](CDC& dc) {
        dc.SetPen(kBlue);
        dc.SetBrush(kRed);
        dc.Rectangle(5, 5, 15, 12);
        dc.Draw3dRect(20, 20, 10, 8, kRed, kBlue);
    });
    EXPECT_EQ(At(box, 5, 5), kBlue);
    EXPECT_EQ(At(box, 14, 11), kBlue);
    EXPECT_EQ(At(box, 15, 11), kWhite);
    EXPECT_EQ(At(box, 10, 8), kRed);
    EXPECT_EQ(At(box, 20, 20), kRed);    // top-left
    EXPECT_EQ(At(box, 29, 20), kBlue);   // top-right corner belongs to the right edge
    EXPECT_EQ(At(box, 20, 27), kBlue);   // bottom-left corner belongs to the bottom edge
    EXPECT_EQ(At(box, 30, 27), kWhite);
}

TEST(Drawing, OpaqueTextBackgroundStartsAtTheTopLeftCorner)
{
    QSize extent;
    const QImage image = Draw([&](CDC& dc) {
        dc.SetFont(MakeFont("Arial", 14));
        dc.SetBkColor(kRed);
        dc.TextOut(5, 6, "Ww");
        extent = dc.GetTextExtent("Ww");
    });
    EXPECT_EQ(At(image, 4, 6), kWhite);
    EXPECT_EQ(At(image, 5, 5), kWhite);
    EXPECT_EQ(At(image, 5 + extent.width(), 6 + extent.height()), kWhite);
    // The corner cell lies above any glyph: the background shows there.
    EXPECT_EQ(At(image, 5, 6), kRed);
}

TEST(Drawing, FontsAreMadeByCellOrCharacterHeight)
{
    for (int height : {14, 16, 18, 24})
        EXPECT_NEAR(QFontMetrics(MakeFont("Arial", height)).height(), height, 1) << height;
    EXPECT_EQ(MakeFont("Arial", -13).pixelSize(), 13);
    EXPECT_EQ(MakeFont("Arial", 16, 700).weight(), QFont::Bold);
}

TEST(Drawing, PrintingScalesTheLogicalPageToTheDevice)
{
    const auto leftHalf = [](CDC& dc, int) {
        dc.FillRect(0, 0, PrintJob::kPageWidth / 2, PrintJob::kPageHeight, kRed);
        return false;
    };
    const QImage page = PrintJob::RenderPage(QSize(480, 667), 0, leftHalf);
    EXPECT_EQ(At(page, 0, 0), kRed);
    EXPECT_EQ(At(page, 239, 666), kRed);
    EXPECT_EQ(At(page, 241, 0), kWhite);

    std::vector<int> pages;
    ASSERT_TRUE(PrintJob::PrintToPdf("out.pdf", [&](CDC& dc, int page) {
        pages.push_back(page);
        dc.TextOut(100, 100, "TARX");
        return page < 1;
    }));
    EXPECT_EQ(pages, (std::vector<int>{0, 1}));
    QFile pdf("out.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The document name is the PDF's title, written in UTF-16.
    EXPECT_TRUE(bytes.contains(QByteArray("\0T\0A\0R\0X", 8)));
}

TEST(Drawing, BackgroundPictureWithTransparencyCoversWhatWasThereBefore)
{
    QImage glass(4, 4, QImage::Format_ARGB32);
    glass.fill(QColor(0x20, 0x40, 0xC0, 0x80));
    ASSERT_TRUE(glass.save("glass.png"));
    CBackgroundPicture picture;
    picture.Update("glass.png", QSize(40, 40));
    ASSERT_TRUE(picture.IsLoaded());

    // A fresh canvas holds whatever its memory held: the picture must not blend with it.
    for (const COLORREF before : {kRed, kWhite}) {
        const QImage image = Draw([&](CDC& dc) {
            dc.FillSolidRect(0, 0, 40, 40, before);
            picture.Draw(dc, QSize(40, 40), kBlue);
        });
        EXPECT_EQ(At(image, 20, 20), RGB(0x20, 0x40, 0xC0)) << before;
    }
}

} // namespace

// A tile line's value keeps its column while it fits, moves left towards its
// label when it would cross the tile's edge, and is cut only when even that fails.
TEST(Drawing, TileValueKeepsItsColumnMovesLeftOrIsCut)
{
    const struct {
        int labelEnd, valueX, right, width;
        int x, fit;
    } cases[] = {
        {40, 80, 150, 50, 80, 70},   // fits where it belongs
        {90, 80, 200, 50, 96, 104},  // a wide label pushes it right
        {40, 80, 150, 90, 60, 90},   // moves left to end at the edge
        {40, 80, 150, 120, 46, 104}, // too wide even next to its label: cut
    };
    for (const auto& c : cases) {
        const tile::ValuePlace place = tile::PlaceValue(c.labelEnd, c.valueX, c.right, c.width);
        EXPECT_EQ(place.x, c.x) << c.width;
        EXPECT_EQ(place.fit, c.fit) << c.width;
    }

    // Drawn: a value that cannot fit ends in an ellipsis inside the edge.
    QImage image(200, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc(painter);
    dc.SetFont(tile::LineFont(false));
    const QString value = QStringLiteral("123456789012345.6 kWh");
    tile::DrawLine(dc, 0, 0, QStringLiteral("E-Total"), 80, 120, value);
    painter.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 121; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), QColor(Qt::white).rgb()) << x << "," << y;
}

// A tile line too long for the tile of a 1024-pixel window (German and
// Chinese E-Total, a DLU serial in a status cell) is written whole where it
// can: in fonts down to two thirds of the line's height, or on the line
// below where the tile's last line may wrap; a line that fits keeps its fonts.
TEST(Drawing, TileLineTooLongGetsSmallerFontsOrTheLineBelow)
{
    const struct {
        const char* label;
        const char* value;
        int x, valueX, right;
        bool mayWrap, wide;
        bool smaller, wrapped, cut;
    } cases[] = {
        {"Pac", "1869 W", 10, 90, 154, false, true, false, false, false},
        {"E-Gesamt", "12569.7 kWh", 10, 90, 154, false, true, true, false, false},
        {"E-Gesamt", "12569.7 kWh", 10, 90, 150, false, false, false, false, false},
        {"\u603b\u53d1\u7535\u91cf", "12568.8 kWh", 10, 90, 154, false, true, true, false, false},
        {"DLU      : ", "SIMDLU0000000001", 6, 70, 158, false, true, true, false, true},
        {"DLU      : ", "SIMDLU0000000001", 6, 70, 130, true, true, true, true, false},
        {"DLU      : ", "SIMDLU0000000001", 6, 70, 130, false, true, true, false, true},
        {"E-Total", "123456789012345.6 kWh", 10, 90, 154, false, true, true, false, true},
    };
    for (const auto& c : cases) {
        const QString label = QString::fromUtf8(c.label), value = QString::fromUtf8(c.value);
        const QFont font = tile::LineFont(c.wide);
        const tile::LineFit fit = tile::FitLine(c.x, label, c.valueX, c.right, value, font, font, c.mayWrap);
        const std::string what = label.toStdString() + " " + c.value;
        EXPECT_EQ(fit.cut, c.cut) << what;
        EXPECT_EQ(fit.wrapped, c.wrapped) << what;
        EXPECT_EQ(fit.valueFont.pixelSize() < font.pixelSize(), c.smaller) << what;
        EXPECT_EQ(fit.labelFont.pixelSize(), c.wrapped ? font.pixelSize() : fit.valueFont.pixelSize()) << what;
        EXPECT_GE(3 * fit.valueFont.pixelSize(), 2 * font.pixelSize()) << what;
        if (c.cut)
            continue;
        const int width = QFontMetrics(fit.valueFont).horizontalAdvance(value);
        EXPECT_LE(fit.place.x + width, c.right - tile::kEdgeGap) << what;
        if (!c.wrapped)
            EXPECT_GE(fit.place.x, c.x + QFontMetrics(fit.labelFont).horizontalAdvance(label.trimmed()) + tile::kLabelGap)
                << what;
        else
            EXPECT_GE(fit.place.x, c.x) << what;
    }
}

// A fault text too long for its tile (German and Chinese error and mode
// texts, the error value in its own smaller font) is written smaller only
// down to two thirds of the line's height, and cut beyond that.
TEST(Drawing, TileTextsStayAtTwoThirdsOfTheLineHeightAtLeast)
{
    QFont errorFont = MakeFont("Arial", 12, 600);
    const struct {
        const char* label;
        const char* value;
        bool errorValue, wide, mayWrap;
    } cases[] = {
        {"Error", "Die FI-Detektion ist abnormal", true, false, false},
        {"Error", "Die FI-Detektion ist abnormal", true, false, true},
        {"Error", "Die FI-Detektion ist abnormal", true, true, false},
        {"\u9519\u8bef\u4fe1\u606f", "\u6b8b\u4f59\u7535\u6d41\u4fa6\u6d4b\u5931\u6548", true, false, false},
        {"Modus", "dauerhafter Fehler", false, false, false},
        {"Modus", "dauerhafter Fehler", false, true, false},
    };
    for (const auto& c : cases) {
        const QString label = QString::fromUtf8(c.label), value = QString::fromUtf8(c.value);
        const QFont font = tile::LineFont(c.wide);
        const QFont& valueFont = c.errorValue ? errorFont : font;
        const tile::LineFit fit = tile::FitLine(10, label, 90, 141, value, font, valueFont, c.mayWrap);
        const std::string what = label.toStdString() + " " + c.value + (c.wide ? " wide" : " narrow");
        // A value whose own font is lower still is not made smaller.
        const int least = QFontMetrics(font).height() * 2;
        EXPECT_GE(3 * QFontMetrics(fit.valueFont).height(), std::min(least, 3 * QFontMetrics(valueFont).height()))
            << what;
        EXPECT_GE(3 * QFontMetrics(fit.labelFont).height(), least) << what;
        EXPECT_LE(fit.valueFont.pixelSize(), valueFont.pixelSize()) << what;
        if (!fit.cut)
            EXPECT_LE(fit.place.x + QFontMetrics(fit.valueFont).horizontalAdvance(value), 141 - tile::kEdgeGap) << what;
    }
}
