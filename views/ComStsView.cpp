#include "views/ComStsView.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "dialogs/ComSet.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/TileDrawing.h"
#include "views/ViewPopup.h"

using platform::FieldText;
using platform::Format;
using platform::LoadShared;

namespace {

constexpr COLORREF kLinkUp = 0x00F000;
constexpr COLORREF kLinkDown = 0xD2D2D2;
constexpr int kLanguageChinese = 5;
constexpr int kLineY[3] = {41, 58, 73};

CComStsView::Cell ComCell(const ComChannel& ch, int language)
{
    CComStsView::Cell cell{};
    const unsigned port = ch.portNo;
    cell.color = LoadShared(ch.linkStatus) == kComPolled ? kLinkUp : kLinkDown;
    cell.title = Format(GetLangStr_ComPortTitle(language).c_str(), port);
    cell.labels[0] = GetLangStr_ComType(language);
    cell.values[0] = ch.direct == 1 ? GetLangStr_Direct(language)
                                    : GetLangStr_Modem(language) + "(" + std::string(FieldText(ch.dialNo)) + ")";
    cell.labels[1] = GetLangStr_ComStatus(language);
    cell.values[1] = GetModemStateText(LoadShared(ch.linkStatus), language);
    cell.labels[2] = GetLangStr_ComDlu(language);
    cell.valueX = 55;
    return cell;
}

CComStsView::Cell DluCell(const CCorvantaDoc& doc, const TcpLink& link, int language)
{
    CComStsView::Cell cell{};
    const uint32_t state = LoadShared(link.state);
    const DluRecord* dlu = link.dlu;
    bool known = false;
    if (dlu) {
        const int count = std::clamp(LoadShared(doc.dluCount), 0, kMaxDlus);
        for (int d = 0; d < count && !known; ++d)
            known = FieldText(doc.dlus[d].serial) == FieldText(dlu->serial);
    }
    cell.color = known && state == kDluLoggedIn ? kLinkUp : kLinkDown;
    const uint32_t ip = link.ip;
    cell.title = Format("IP : %u.%u.%u.%u", ip & 0xFF, ip >> 8 & 0xFF, ip >> 16 & 0xFF, ip >> 24 & 0xFF);
    cell.labels[0] = GetLangStr_DluPort(language);
    cell.values[0] = Format("%u", unsigned(link.port));
    cell.labels[1] = GetLangStr_DluStatus(language);
    cell.values[1] = GetDluLinkStateText(int(state), language);
    cell.labels[2] = GetLangStr_DluDlu(language);
    cell.values[2] = dlu ? std::string(FieldText(dlu->serial)) : GetLangStr_DluWaiting(language);
    cell.valueX = language == kLanguageChinese ? 70 : 60;
    return cell;
}

} // namespace

CComStsView::CComStsView()
    : CTileView(kRefreshPeriod),
      m_titleFont(tile::TitleFont()),
      m_lineFont(tile::LineFont(true)),
      m_smallLineFont(tile::LineFont(false))
{
}

CComStsView::~CComStsView() = default;

std::vector<CComStsView::Cell> CComStsView::BuildCells(const CCorvantaDoc& doc, int language)
{
    std::vector<Cell> cells;
    for (const ComChannel& ch : doc.comChannels)
        if (ch.enabled)
            cells.push_back(ComCell(ch, language));
    const int links = std::clamp(LoadShared(doc.tcpLinkCount), 0, kMaxTcpLinks);
    for (int k = 0; k < links; ++k)
        cells.push_back(DluCell(doc, doc.tcpLinks[k], language));
    return cells;
}

void CComStsView::Collect(CCorvantaDoc* doc, int language)
{
    m_cells = doc ? BuildCells(*doc, language) : std::vector<Cell>();
}

void CComStsView::DrawTiles(CDC& dc, const QSize& size)
{
    const std::vector<Cell>& cells = m_cells;
    const int width = size.width(), height = size.height();
    const int cellWidth = (width - 2) / tile::kColumns, cellHeight = height / tile::kRows;
    tile::DrawViewEdges(dc, 0, 0, width, height);
    const bool wide = width > tile::kWideClient;
    for (size_t k = 0; k < cells.size(); ++k) {
        const int x0 = int(k % tile::kColumns) * cellWidth, y0 = int(k / tile::kColumns) * cellHeight;
        // Cells past the fourth row lie below the client area.
        if (y0 >= height)
            break;
        DrawCell(dc, cells[k], x0, y0, x0 + cellWidth, y0 + cellHeight, wide);
    }
}

void CComStsView::DrawCell(CDC& dc, const Cell& cell, int x0, int y0, int x1, int y1, bool wide)
{
    tile::DrawBorder(dc, x0, y0, x1, y1);
    tile::FillBody(dc, x0, y0, x1, y1, cell.color);
    tile::DrawTitleRule(dc, x0, y0, x1);

    // A narrow window cuts long texts at the cell's shadow instead of
    // letting them run over the border into the next cell.
    QPainter& painter = dc.Painter();
    painter.save();
    painter.setClipRect(QRect(QPoint(x0 + 2, y0), QPoint(x1 - 5, y1 - 5)));
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkColor(cell.color);
    dc.SetBkMode(OPAQUE);
    dc.SetFont(m_titleFont);
    dc.TextOut(x0 + 8, y0 + 5, QString::fromStdString(cell.title));
    dc.SetFont(wide ? m_lineFont : m_smallLineFont);
    // The lines stand 15 to 17 px apart, less than the font's height: one
    // goes lower where it would cover the descenders of the one above.
    const int lineHeight = dc.GetTextExtent(" ").height();
    for (int n = 0, y = y0 + kLineY[0]; n < 3; ++n) {
        y = std::max(y0 + kLineY[n], n ? y + lineHeight : y);
        tile::DrawLine(dc, x0 + 6, y, QString::fromStdString(cell.labels[n]), x0 + cell.valueX, x1 - 5,
                       QString::fromStdString(cell.values[n]), nullptr, 0, n == 2 ? lineHeight : 0);
    }
    painter.restore();
}

void CComStsView::OnRButtonDown(const QPoint& point)
{
    TrackPopup(point, CViewPopup::kComm);
}

void CComStsView::OnCommConfigure()
{
    CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return;
    CComSet::Run(*doc, window());
    update();
}

const CommandMap* CComStsView::GetCommandMap() const
{
    static const CommandMap map(CTileView::GetCommandMap(), {
        ON_COMMAND(ID_COMM_VIEW_CONFIGURE, &CComStsView::OnCommConfigure),
    });
    return &map;
}
