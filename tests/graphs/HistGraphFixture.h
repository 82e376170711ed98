#pragma once
// History files written by hand for the graph tests: a data file of records
// and its index, below the test's own folder (the document's root).
#include <QImage>
#include <filesystem>
#include <memory>
#include <vector>

#include "plant/CorvantaDoc.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryIndex.h"
#include "platform/Text.h"
#include "views/PlantDocument.h"
#include "tests/support/TempDir.h"
#include "uikit/CreateContext.h"
#include "uikit/DC.h"
#include "uikit/MDIChildWnd.h"

namespace histgraph_test {

inline COLORREF At(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

// Columns from x0 to x1 (exclusive) with colour somewhere between y0 and y1.
inline std::vector<int> ColumnsWith(const QImage& image, int x0, int x1, int y0, int y1, COLORREF colour)
{
    std::vector<int> columns;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
            if (At(image, x, y) == colour) {
                columns.push_back(x);
                break;
            }
    return columns;
}

// Records at the given times, Pac = 100 + k, in a data file of the period.
inline void WriteRecords(const std::filesystem::path& root, const std::filesystem::path& data,
                         const std::vector<CTime>& times, bool threePhase = false)
{
    std::filesystem::create_directories(data.parent_path());
    for (size_t k = 0; k < times.size(); ++k) {
        HistRecord r{};
        r.time = times[k];
        r.Pac = uint16_t(100 + k);
        r.Vpv1 = 3000;
        r.PacL[1] = 77;
        ASSERT_TRUE(CHistoryFile::Append(root, data, threePhase, r));
    }
}

// The index of a data file, built from its records.
inline std::vector<HistIndexEntry> IndexOf(int period, const std::vector<CTime>& times)
{
    std::vector<HistIndexEntry> entries;
    for (size_t k = 0; k < times.size(); ++k) {
        if (!entries.empty() && IsSamePeriod(period, CTime(entries.back().start), times[k])) {
            ++entries.back().count;
            continue;
        }
        entries.push_back({CHistoryIndex::Midnight(times[k]).GetTime(), int32_t(k), 1});
    }
    return entries;
}

// Every step seconds from start, n times.
inline std::vector<CTime> Every(CTime start, int64_t step, int n)
{
    std::vector<CTime> times;
    for (int k = 0; k < n; ++k)
        times.push_back(start + k * step);
    return times;
}

// A view of type V in a frame on a document of its own.
template <class V>
struct ViewHost {
    ViewHost(QSize client = QSize(900, 420))
    {
        document = std::make_unique<CPlantDocument>();
        doc = &document->Plant();
        frame = std::make_unique<CMDIChildWnd>();
        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        view = new V;
        view->Create(frame.get(), QRect(QPoint(0, 0), client), AFX_IDW_PANE_FIRST, &context);
        view->resize(client);
    }
    std::unique_ptr<CPlantDocument> document;
    CCorvantaDoc* doc = nullptr;
    std::unique_ptr<CMDIChildWnd> frame;
    V* view = nullptr;
};

} // namespace histgraph_test
