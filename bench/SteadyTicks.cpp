// What each timer tick costs once every inverter of a plant at its cap is
// polled: 7 DLUs of 64 inverters and a bus of 50. The ticks come 0.2 to 3 s
// apart, long enough for the rest of the machine to push the records out of
// the caches, so each iteration first runs over a buffer larger than the
// last-level cache ("cold"); the "warm" variants leave the caches as they are.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchFolder.h"
#include "plant/CorvantaDoc.h"
#include "plant/Timing.h"
#include "plant/comm/DSProto.h"
#include "plant/comm/DluTransport.h"
#include "platform/Event.h"
#include "platform/Text.h"
#include "views/PlantDocument.h"
#include "uikit/CreateContext.h"
#include "uikit/MDIChildWnd.h"
#include "views/InvOverView.h"
#include "views/InvTreeView.h"
#include "bench/support/CacheEvict.h"
#include "bench/support/UiBenchMain.h"

namespace {

constexpr int kDlus = 7;
constexpr int kBus = 50;
// Each cold run first spends some milliseconds evicting: a fixed count keeps the whole under a minute.
constexpr int kColdRuns = 400;

void Settle()
{
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// The timers' handlers, reachable from here.
class Overview : public CInvOverView {
public:
    using CInvOverView::OnTimer;
};

class Tree : public CInvTreeView {
public:
    using CInvTreeView::OnTimer;
};

// A connection that is always up and never answers; the scheduler needs no more.
class Link : public CDluTransport {
public:
    int Connect(uint32_t, uint16_t) override { return 1; }
    int Send(const void*, int length) override { return length; }
    int Recv(void*, int, int) override { return kNoData; }
    void Discard() override {}
    void Close() override {}
};

struct Plant {
    std::filesystem::path folder;
    std::unique_ptr<CPlantDocument> document;
    CCorvantaDoc* doc = nullptr;
    std::unique_ptr<CMDIChildWnd> frame;
    Tree* tree = nullptr;
    std::unique_ptr<Overview> overview;

    Plant()
    {
        folder = NewBenchFolder();
        std::filesystem::current_path(folder);
        document = std::make_unique<CPlantDocument>();
        doc = &document->Plant();
        for (int d = 0; d < kDlus; ++d) {
            DluRecord& dlu = doc->dlus[doc->dluCount++];
            platform::CopyField(dlu.serial, platform::Format("DL2024%04d", d + 1));
            for (int i = 0; i < kMaxDluInverters; ++i)
                dlu.inverters[dlu.inverterCount++] = Add(platform::Format("D%02d-INV-%03d", d + 1, i + 1));
            doc->tcpLinks[doc->tcpLinkCount++] = {0x0100007F, static_cast<uint16_t>(8080 + d), kDluLoggedIn, 1, &dlu};
        }
        for (int i = 0; i < kBus; ++i)
            doc->portInverters[0][doc->portInverterCount[0]++] = Add(platform::Format("SN-B%04d", i + 1));

        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        frame = std::make_unique<CMDIChildWnd>();
        tree = new Tree;
        tree->Create(frame.get(), QRect(0, 0, 200, 700), AFX_IDW_PANE_FIRST, &context);
        frame->SetPane(tree);
        frame->resize(200, 700);
        frame->show();
        tree->CheckLanguage();
        overview = std::make_unique<Overview>();
        overview->Create(nullptr, QRect(0, 0, 1050, 700), 5, &context);
        overview->show();
        overview->OnInitialUpdate();
        Settle();
    }
    ~Plant()
    {
        overview.reset();
        frame.reset();
        document.reset();
        std::filesystem::current_path(folder.parent_path());
        std::filesystem::remove_all(folder);
    }

    InvRecord* Add(const std::string& serial)
    {
        InvRecord& inv = doc->inverters[doc->inverterCount++];
        CCorvantaDoc::PrepareNewDevice(inv);
        platform::CopyField(inv.model, "PV-5000");
        platform::CopyField(inv.serial, serial);
        inv.linkState = kLinkOnline;
        inv.answered = 1;
        inv.sampleCount = 1;
        inv.writeIndex = 1;
        inv.openFault.code = kModeNormal;
        inv.overviewChannelCount = 5;
        for (int c = 0; c < 5; ++c)
            inv.overviewChannels[c] = static_cast<uint8_t>(4 + c);
        inv.samples[0].Pac = 1000;
        return &inv;
    }

    // A new sample for the first few inverters of the first page.
    void NewSamples(int count, int n)
    {
        auto lock = doc->Lock();
        for (int k = 0; k < count; ++k)
            doc->dlus[0].inverters[k * 3]->samples[0].Pac = static_cast<uint16_t>(1000 + n);
    }
};

// Built at the first benchmark and gone before the application object.
std::unique_ptr<Plant> g_plant;

Plant& ThePlant()
{
    if (!g_plant)
        g_plant = std::make_unique<Plant>();
    return *g_plant;
}

// Tree, every 0.3 s: follow the marked inverter, carry out rename requests, language.
void BM_TreeSelectionTick(benchmark::State& state)
{
    Plant& plant = ThePlant();
    Ticks(state, [&] {
        plant.tree->OnTimer(CInvTreeView::kSelectionTimer);
        Settle();
    });
}
BENCHMARK(BM_TreeSelectionTick)->Arg(1)->Iterations(kColdRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreeSelectionTick)->Arg(0)->Unit(benchmark::kMicrosecond);

// Tree, every 2.5 s: link-state icons and the DLU icons, nothing changed.
void BM_TreeRefreshTick(benchmark::State& state)
{
    Plant& plant = ThePlant();
    Ticks(state, [&] {
        plant.tree->OnTimer(CInvTreeView::kRefreshTimer);
        Settle();
    });
}
BENCHMARK(BM_TreeRefreshTick)->Arg(1)->Iterations(kColdRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreeRefreshTick)->Arg(0)->Unit(benchmark::kMicrosecond);

// Overview, every 0.2 s, while no inverter is marked.
void BM_OverviewFollowTick(benchmark::State& state)
{
    Plant& plant = ThePlant();
    Ticks(state, [&] {
        plant.overview->OnTimer(CInvOverView::kFollowTimer);
        Settle();
    });
}
BENCHMARK(BM_OverviewFollowTick)->Arg(1)->Iterations(kColdRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverviewFollowTick)->Arg(0)->Unit(benchmark::kMicrosecond);

// Overview, every 3 s: the page and its copy to the window, with none, three
// or all twenty of its tiles showing a new value.
void BM_OverviewPaintTick(benchmark::State& state)
{
    Plant& plant = ThePlant();
    const int changed = static_cast<int>(state.range(0));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plant.NewSamples(changed == 20 ? 7 : changed, ++n);
        if (changed == 20)
            plant.doc->language = n % 2 ? kLangEnglish : kLangGerman;
        EvictCaches();
        state.ResumeTiming();
        plant.overview->OnTimer(CInvOverView::kPaintTimer);
        Settle();
    }
    plant.doc->language = kLangEnglish;
    state.SetLabel(std::to_string(changed) + " tiles changed, cold");
}
BENCHMARK(BM_OverviewPaintTick)->Arg(0)->Arg(3)->Arg(20)->Iterations(kColdRuns)->Unit(benchmark::kMicrosecond);

// A DLU worker asks its scheduler what to do, five times a second between cycles.
void BM_DluSchedule(benchmark::State& state)
{
    Plant& plant = ThePlant();
    platform::Event stop;
    Timing timing;
    timing.tcpConnectSettle = 0;
    Link link;
    CDSProto proto(stop, timing, &link);
    proto.Connect(0x0100007F, 8080);
    DluRecord* dlu = &plant.doc->dlus[0];
    int answered = 0;
    Ticks(state, [&] {
        auto lock = plant.doc->Lock();
        answered += proto.NextAction(30, dlu) != CDSProto::kSchedule;
    });
    benchmark::DoNotOptimize(answered);
}
BENCHMARK(BM_DluSchedule)->Arg(1)->Iterations(kColdRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DluSchedule)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunUiBenchmarks(argc, argv, [] { g_plant.reset(); });
}
