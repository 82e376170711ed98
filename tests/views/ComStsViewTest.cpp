// The communication status tab drawn into an image for a document filled by
// hand: the cells of enabled COM ports and of TCP links, their colours and
// boxes, their texts, and the background picture.
#include "views/ComStsView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <memory>

#include "plant/CorvantaDoc.h"
#include "res/ResourceIds.h"
#include "platform/Text.h"
#include "views/PlantDocument.h"
#include "uikit/CreateContext.h"
#include "uikit/DC.h"
#include "uikit/MDIChildWnd.h"

namespace {

constexpr COLORREF kGreen = 0x00F000, kGrey = 0xD2D2D2, kPlain = 0xD3D3D3, kBorder = 0x646464;

COLORREF At(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

class ComSts : public ::testing::Test {
protected:
    ComSts()
    {
        document = std::make_unique<CPlantDocument>();
        doc = &document->Plant();
        frame = std::make_unique<CMDIChildWnd>();
        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        view = new CComStsView;
        EXPECT_TRUE(view->Create(frame.get(), QRect(0, 0, 1002, 400), AFX_IDW_PANE_FIRST, &context));
    }

    ComChannel& Port(int index, uint32_t portNo, uint8_t linkStatus, uint32_t enabled = 1)
    {
        ComChannel& ch = doc->comChannels[index];
        ch.portNo = portNo;
        ch.direct = 1;
        ch.linkStatus = linkStatus;
        ch.enabled = enabled;
        return ch;
    }
    DluRecord* AddDlu(const char* serial)
    {
        DluRecord& dlu = doc->dlus[doc->dluCount++];
        platform::CopyField(dlu.serial, serial);
        return &dlu;
    }
    void Link(uint32_t ip, uint16_t port, uint32_t state, DluRecord* dlu)
    {
        doc->tcpLinks[doc->tcpLinkCount++] = {ip, port, state, 1, dlu};
    }

    // Three COM ports (one disabled between them) and four links: logged in
    // to a known DLU, logged in to a DLU the document no longer lists,
    // connecting, and never logged in.
    void Fill()
    {
        Port(0, 1, kComPolled);
        Port(1, 2, kComPolled, 0);
        ComChannel& modem = Port(2, 5, kComIdle);
        modem.direct = 0;
        platform::CopyField(modem.dialNo, "5551234");
        DluRecord* roof = AddDlu("DLU-ROOF");
        Link(0x0A01A8C0, 8080, kDluLoggedIn, roof);  // 192.168.1.10
        static DluRecord stranger{};
        platform::CopyField(stranger.serial, "DLU-GONE");
        Link(0x0B01A8C0, 8081, kDluLoggedIn, &stranger);
        Link(0x0C01A8C0, 8082, kDluConnecting, roof);
        Link(0x0D01A8C0, 8083, kDluStopped, nullptr);
    }

    std::unique_ptr<CPlantDocument> document;
    CCorvantaDoc* doc = nullptr;
    std::unique_ptr<CMDIChildWnd> frame;
    CComStsView* view = nullptr;
};

TEST_F(ComSts, CellTextsInEnglishAndChinese)
{
    Fill();
    auto cells = CComStsView::BuildCells(*doc, 0);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0].title, "Comm. Port : 1");
    EXPECT_EQ(cells[0].labels[0], "Type   :  ");
    EXPECT_EQ(cells[0].values[0], "Direct");
    EXPECT_EQ(cells[0].labels[1], "Status :  ");
    EXPECT_EQ(cells[0].values[1], "Online");
    EXPECT_EQ(cells[0].labels[2], "DLU   :  ");
    EXPECT_EQ(cells[0].values[2], "");
    EXPECT_EQ(cells[1].title, "Comm. Port : 5");
    EXPECT_EQ(cells[1].values[0], "Modem(5551234)");
    EXPECT_EQ(cells[1].values[1], "Offline");
    EXPECT_EQ(cells[2].title, "IP : 192.168.1.10");
    EXPECT_EQ(cells[2].labels[0], "Port     :  ");
    EXPECT_EQ(cells[2].values[0], "8080");
    EXPECT_EQ(cells[2].labels[1], "Status  : ");
    EXPECT_EQ(cells[2].values[1], "Online");
    EXPECT_EQ(cells[2].labels[2], "DLU    : ");
    EXPECT_EQ(cells[2].values[2], "DLU-ROOF");
    EXPECT_EQ(cells[3].values[2], "DLU-GONE");
    EXPECT_EQ(cells[4].values[1], "Connecting");
    EXPECT_EQ(cells[5].values[2], "NO");
    EXPECT_EQ(cells[0].valueX, 55);
    EXPECT_EQ(cells[2].valueX, 60);
    const COLORREF colors[] = {kGreen, kGrey, kGreen, kGrey, kGrey, kGrey};
    for (size_t k = 0; k < cells.size(); ++k)
        EXPECT_EQ(cells[k].color, colors[k]) << k;

    cells = CComStsView::BuildCells(*doc, 5);
    EXPECT_EQ(cells[0].title, "串口号 : COM1");
    EXPECT_EQ(cells[0].labels[0], "类型 :    ");
    EXPECT_EQ(cells[0].values[0], "直连方式");
    EXPECT_EQ(cells[0].values[1], "在线");
    EXPECT_EQ(cells[0].labels[2], "DLU  :");
    EXPECT_EQ(cells[1].values[0], "调制解调器(5551234)");
    EXPECT_EQ(cells[2].labels[0], "端口号 : ");
    EXPECT_EQ(cells[2].labels[1], "状态     : ");
    EXPECT_EQ(cells[2].labels[2], "DLU      : ");
    EXPECT_EQ(cells[5].values[2], "等待");
    EXPECT_EQ(cells[2].valueX, 70);
}

TEST_F(ComSts, CellsInRowsOfFiveWithTheirColoursAndBorders)
{
    Fill();
    const QImage image = view->Render(QSize(1002, 400));
    const int w = 200, h = 100;  // (1002 - 2) / 5, 400 / 4
    const COLORREF colors[] = {kGreen, kGrey, kGreen, kGrey, kGrey, kGrey};
    for (int k = 0; k < 6; ++k) {
        const int x0 = (k % 5) * w, y0 = (k / 5) * h;
        // The body, below the texts and clear of the shadow.
        EXPECT_EQ(At(image, x0 + w / 2, y0 + h - 8), colors[k]) << k;
        // The left border, the title rule and the bottom border.
        EXPECT_EQ(At(image, x0, y0 + 60), kBorder) << k;
        EXPECT_EQ(At(image, x0 + w - 40, y0 + 25), kBorder) << k;
        EXPECT_EQ(At(image, x0 + w / 2, y0 + h - 1), kBorder) << k;
        // The black shadow at the right and bottom of the body.
        EXPECT_EQ(At(image, x0 + w - 3, y0 + 60), RGB(0, 0, 0)) << k;
    }
    // The sixth cell starts the second row; the rest is plain background.
    EXPECT_EQ(At(image, 1 * w + w / 2, h + h / 2), kPlain);
    EXPECT_EQ(At(image, 4 * w + w / 2, 3 * h + h / 2), kPlain);
}

TEST_F(ComSts, NoCellsGiveThePlainBackgroundAndAMissingPictureToo)
{
    doc->overviewBackground = "no-such-picture.png";
    const QImage image = view->Render(QSize(500, 300));
    EXPECT_EQ(At(image, 250, 150), kPlain);
    // The view's top and left edges.
    EXPECT_EQ(At(image, 250, 0), kBorder);
    EXPECT_EQ(At(image, 0, 150), kBorder);
}

TEST_F(ComSts, BackgroundPictureStretchedToTheClientSize)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(QColor(0x12, 0x34, 0x56));
    ASSERT_TRUE(picture.save("back.png"));
    doc->overviewBackground = "back.png";
    QImage image = view->Render(QSize(500, 300));
    EXPECT_EQ(At(image, 250, 150), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(At(image, 490, 290), RGB(0x12, 0x34, 0x56));
    // A larger window stretches it again.
    image = view->Render(QSize(900, 600));
    EXPECT_EQ(At(image, 880, 590), RGB(0x12, 0x34, 0x56));
}

// The one item is live and opens the communication settings.
TEST_F(ComSts, RightClickConfigureOpensTheCommunicationSettings)
{
    frame->SetPane(view);
    frame->SetActiveView(view);
    frame->resize(600, 400);
    frame->show();
    bool enabled = false;
    int shown = 0;
    QString opened;
    QTimer::singleShot(50, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ++shown;
            ASSERT_EQ(popup->actions().size(), 1);
            enabled = popup->actions()[0]->isEnabled();
            popup->close();
        }
    });
    QTest::mousePress(view, Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseRelease(view, Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(enabled);
    QTimer::singleShot(50, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = modal->windowTitle();
            modal->close();
        }
    });
    EXPECT_TRUE(view->OnCmdMsg(ID_COMM_VIEW_CONFIGURE));
    EXPECT_EQ(opened, QStringLiteral("Communication Setting"));
}
} // namespace
