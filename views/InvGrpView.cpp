#include "views/InvGrpView.h"

#include <QPainter>
#include <algorithm>

#include "dialogs/InvGroupSet.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "plant/DocLanguage.h"
#include "uikit/CmdUI.h"
#include "uikit/MessageBox.h"
#include "uikit/TileDrawing.h"
#include "views/MainWindowRequests.h"
#include "views/PlantDocument.h"
#include "views/ViewPopup.h"

using platform::FieldText;
using platform::Format;
using platform::LoadShared;

namespace {

constexpr COLORREF kGrey = 0xBCBCBC, kOffline = 0xD2D2D2, kGreen = 0x00F000, kYellow = 0x00F0F0,
                   kRed = 0x0000FF, kUndecided = 0xF0F0F0;
constexpr COLORREF kSelectedTitle = 0xBCBCBC;
// Channel indexes that a group line may name; others (a hand-edited file) are dropped.
constexpr int kLastChannelIndex = 29;
constexpr int kLineX = 10, kValueX = 100;

bool IsFaultMode(uint16_t mode)
{
    return mode == kModeFault || mode == kModePermanentFault;
}

// The records of a group's members, in member order; members without a record are left out.
std::vector<const InvRecord*> Members(CCorvantaDoc& doc, const InvGroup& group)
{
    std::vector<const InvRecord*> found;
    const int count = std::clamp(group.memberCount, 0, 12);
    for (int m = 0; m < count; ++m)
        if (const InvRecord* inv = doc.FindDevice(std::string(FieldText(group.members[m])).c_str()))
            found.push_back(inv);
    return found;
}

// The newest sample of a record that has one.
const InvSample* Newest(const InvRecord& inv)
{
    if (LoadShared(inv.sampleCount) <= 0)
        return nullptr;
    return &inv.samples[CCorvantaDoc::NewestRingIndex(LoadShared(inv.writeIndex))];
}

} // namespace

CInvGrpView::CInvGrpView()
    : CTileView(kRefreshPeriod)
{
}

CInvGrpView::~CInvGrpView() = default;

COLORREF CInvGrpView::GetGroupColor(CCorvantaDoc& doc, const InvGroup& group)
{
    for (const InvRecord* inv : Members(doc, group)) {
        if (LoadShared(inv->sampleCount) <= 0)
            return kGrey;
        if (LoadShared(inv->linkState) != kLinkOnline)
            return kOffline;
        switch (inv->openFault.code) {
        case kModeWait: return kGrey;
        case kModeNormal: return IsFaultMode(LoadShared(inv->lastFaultMode)) ? kYellow : kGreen;
        case kModeFault:
        case kModePermanentFault: return kRed;
        default: break;  // the next member decides
        }
    }
    return kUndecided;
}

std::string CInvGrpView::GetTileText(CCorvantaDoc& doc, const InvGroup& group, int index, int language)
{
    const std::vector<const InvRecord*> members = Members(doc, group);
    long long pac = 0, eTotal = 0, eToday = 0, hours = 0;
    for (const InvRecord* inv : members) {
        if (const InvSample* s = Newest(*inv)) {
            pac += s->Pac;
            eTotal += s->ETotal;
            eToday += s->EToday;
            hours += s->hTotal;
        }
    }
    switch (index) {
    case 0: {
        long long plant = 0;
        const int count = std::clamp(LoadShared(doc.inverterCount), 0, kMaxInverters);
        for (int i = 0; i < count; ++i)
            if (const InvSample* s = Newest(doc.inverters[i]))
                plant += s->Pac;
        if (plant == 0)
            return "NA W/NA%";
        return Format("%lld W/%lld%%", pac, pac * 100 / plant);
    }
    case 1: return Format("%lld.%1lld kWh", eTotal / 10, eTotal % 10);
    case 2: return Format("%lld.%1lld%1lld kWh", eToday / 100, eToday / 10 % 10, eToday % 10);
    case 3: return Format("%lld h", hours);
    case 4: {
        if (members.empty())
            return {};
        const std::string_view first = FieldText(members.front()->model);
        for (const InvRecord* inv : members)
            if (FieldText(inv->model) != first)
                return GetLangStr_Mixed(language);
        return std::string(first);
    }
    case 5:
        return std::to_string(std::count_if(members.begin(), members.end(), [](const InvRecord* inv) {
            return IsFaultMode(LoadShared(inv->lastFaultMode));
        }));
    case 6:
        return std::to_string(std::count_if(members.begin(), members.end(), [](const InvRecord* inv) {
            return LoadShared(inv->linkState) == kLinkOnline;
        }));
    case 7: {
        int registered = 0;
        const int count = std::clamp(group.memberCount, 0, 12);
        for (int m = 0; m < count; ++m)
            registered += doc.FindDeviceBySerial(std::string(FieldText(group.members[m])).c_str()) != nullptr;
        return std::to_string(registered);
    }
    default: return {};
    }
}

std::vector<CInvGrpView::Tile> CInvGrpView::BuildTiles(CCorvantaDoc& doc, int language)
{
    std::vector<Tile> tiles;
    const int count = std::clamp(doc.groupCount, 0, kMaxGroups);
    for (int g = 0; g < count; ++g) {
        const InvGroup& group = doc.groups[g];
        Tile tile;
        tile.color = GetGroupColor(doc, group);
        tile.name = std::string(FieldText(group.name));
        const int channels = std::clamp(group.channelCount, 0, 5);
        for (int n = 0; n < channels; ++n) {
            const int index = group.channels[n];
            if (index < 0 || index > kLastChannelIndex)
                continue;
            tile.lines.emplace_back(GetGroupChannelText(index, language), GetTileText(doc, group, index, language));
        }
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

void CInvGrpView::Collect(CCorvantaDoc* doc, int language)
{
    m_tiles = doc ? BuildTiles(*doc, language) : std::vector<Tile>();
}

void CInvGrpView::DrawTiles(CDC& dc, const QSize& size)
{
    const std::vector<Tile>& tiles = m_tiles;
    const int width = size.width(), height = size.height();
    m_nTileWidth = (width - kRightStrip) / kColumns;
    m_nTileHeight = height / tile::kRows;
    tile::DrawViewEdges(dc, 0, 0, width - kRightStrip, height);
    if (m_nSelGroup >= int(tiles.size()))
        m_nSelGroup = -1;
    for (size_t g = 0; g < tiles.size(); ++g) {
        const int x0 = int(g % kColumns) * m_nTileWidth, x1 = x0 + m_nTileWidth;
        const int y0 = int(g / kColumns) * m_nTileHeight, y1 = y0 + m_nTileHeight;
        tile::DrawBorder(dc, x0, y0, x1, y1);
        tile::FillBody(dc, x0, y0, x1, y1, tiles[g].color);
        if (int(g) == m_nSelGroup) {
            dc.SetBrush(RGB(0, 0, 0));
            dc.Rectangle(x0 + 2, y0 + 2, x1 - 2, y0 + 24);
        }
        tile::DrawTitleRule(dc, x0, y0, x1);
    }
    const bool wide = width > tile::kWideClient;
    for (size_t g = 0; g < tiles.size(); ++g) {
        const int x0 = int(g % kColumns) * m_nTileWidth, y0 = int(g / kColumns) * m_nTileHeight;
        DrawGroupTexts(dc, tiles[g], int(g) == m_nSelGroup, x0, y0, x0 + m_nTileWidth, y0 + m_nTileHeight, wide);
    }
}

void CInvGrpView::DrawGroupTexts(CDC& dc, const Tile& tile, bool selected, int x0, int y0, int x1, int y1,
                                 bool wide)
{
    QPainter& painter = dc.Painter();
    // Long texts stop at the tile's shadow instead of running into the next tile.
    painter.save();
    painter.setClipRect(QRect(QPoint(x0 + 2, y0), QPoint(x1 - 5, y1 - 5)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetFont(tile::TitleFont());
    dc.SetTextColor(selected ? kSelectedTitle : RGB(0, 0, 0));
    dc.TextOut(x0 + kLineX, y0 + 5, QString::fromStdString(std::string(platform::CutLegacy(tile.name, 12))));
    dc.SetFont(tile::LineFont(wide));
    dc.SetTextColor(RGB(0, 0, 0));
    for (size_t n = 0; n < tile.lines.size(); ++n) {
        const int y = y0 + 32 + tile::kLineStep * int(n);
        tile::DrawLine(dc, x0 + kLineX, y, QString::fromStdString(tile.lines[n].first), x0 + kValueX, x1 - 5,
                       QString::fromStdString(tile.lines[n].second), nullptr, 0,
                       n + 1 == tile.lines.size() ? tile::kLineStep : 0);
    }
    painter.restore();
}

int CInvGrpView::GroupAt(const QPoint& point) const
{
    if (m_nTileWidth <= 0 || m_nTileHeight <= 0 || point.x() < 0 || point.y() < 0)
        return -1;
    // The strip right of the fourth column belongs to no tile.
    const int column = point.x() / m_nTileWidth;
    if (column >= kColumns)
        return -1;
    return column + point.y() / m_nTileHeight * kColumns;
}

void CInvGrpView::OnLButtonDown(const QPoint& point)
{
    CCorvantaDoc* doc = GetDocument();
    const int index = GroupAt(point);
    if (!doc || index < 0)
        return;
    {
        auto lock = doc->Lock();
        if (index >= std::clamp(doc->groupCount, 0, kMaxGroups))
            return;
        doc->currentGroup = &doc->groups[index];
    }
    m_nSelGroup = index;
    update();
}

void CInvGrpView::OnRButtonDown(const QPoint& point)
{
    TrackPopup(point, CViewPopup::kGroups);
}

void CInvGrpView::OnUpdateGroupGraph(CCmdUI* ui)
{
    // The main-menu command stays live so that it can ask for a group; the
    // popup's item needs one.
    ui->Enable(ui->m_nID != ID_GROUP_GRAPH || m_nSelGroup >= 0);
}

void CInvGrpView::OnGroupGraph()
{
    if (m_nSelGroup < 0) {
        const CCorvantaDoc* doc = GetDocument();
        const int language = doc ? EffectiveLanguage(*doc) : kLangEnglish;
        MessageBox(QString::fromStdString(GetLangStr_SelectGroupFirst(language)), QString(), MB_OK);
        return;
    }
    // The graph reads the document's current group, set with the selection.
    if (CMainWindowRequests* mainWindow = CPlantDocument::MainWindowOf(this))
        mainWindow->OpenGrpGraphFrame();
}

void CInvGrpView::OnGroupSetting()
{
    CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return;
    std::string name;
    {
        auto lock = doc->Lock();
        if (m_nSelGroup >= 0 && m_nSelGroup < std::clamp(doc->groupCount, 0, kMaxGroups))
            name = std::string(FieldText(doc->groups[m_nSelGroup].name));
    }
    CInvGroupSet::Run(*doc, m_nSelGroup >= 0 ? name.c_str() : nullptr, window());
    update();
}

const CommandMap* CInvGrpView::GetCommandMap() const
{
    static const CommandMap map(CTileView::GetCommandMap(), {
        ON_COMMAND(ID_GROUPS_VIEW, &CInvGrpView::OnGroupGraph),
        ON_COMMAND(ID_GROUP_GRAPH, &CInvGrpView::OnGroupGraph),
        ON_UPDATE_COMMAND_UI(ID_GROUPS_VIEW, &CInvGrpView::OnUpdateGroupGraph),
        ON_UPDATE_COMMAND_UI(ID_GROUP_GRAPH, &CInvGrpView::OnUpdateGroupGraph),
        ON_COMMAND(ID_GROUP_SETTING, &CInvGrpView::OnGroupSetting),
    });
    return &map;
}
