// The device tree at the plant's cap, on the window thread: 512 inverters,
// 448 under 7 DLUs and 64 on a COM port. A full build, a steady tick of both
// timers, and a tick in which a few links change, each with the layout and
// painting it leaves for the event loop.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/BenchFolder.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "views/PlantDocument.h"
#include "uikit/CreateContext.h"
#include "uikit/MDIChildWnd.h"
#include "views/InvTreeView.h"
#include "bench/support/UiBenchMain.h"

namespace {

constexpr int kDlus = 7;
constexpr int kOnPort = kMaxInverters - kDlus * kMaxDluInverters;

void Settle()
{
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// A document filled by hand in a folder of its own, and the tree in a
// frame of the pane's size.
struct Plant {
    std::filesystem::path folder;
    std::unique_ptr<CPlantDocument> document;
    CCorvantaDoc* doc = nullptr;
    std::unique_ptr<CMDIChildWnd> frame;
    CInvTreeView* view = nullptr;

    Plant()
    {
        folder = NewBenchFolder();
        std::filesystem::current_path(folder);
        document = std::make_unique<CPlantDocument>();
        doc = &document->Plant();
        for (int d = 0; d < kDlus; ++d) {
            DluRecord& dlu = doc->dlus[doc->dluCount++];
            platform::CopyField(dlu.model, "DLU-4000");
            platform::CopyField(dlu.serial, platform::Format("DL2024%04d", d + 1));
            for (int i = 0; i < kMaxDluInverters; ++i)
                dlu.inverters[dlu.inverterCount++] = Add(platform::Format("D%02d-INV-%03d", d + 1, i + 1), i);
            doc->tcpLinks[doc->tcpLinkCount++] = {0x0100007F, static_cast<uint16_t>(8080 + d), kDluLoggedIn, 1, &dlu};
        }
        for (int i = 0; i < kOnPort; ++i)
            doc->portInverters[0][doc->portInverterCount[0]++] = Add(platform::Format("SN-B%04d", i + 1), i);
        doc->inverters[100].selected = 1;
        doc->currentInverter = &doc->inverters[100];

        frame = std::make_unique<CMDIChildWnd>();
        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        view = new CInvTreeView;
        view->Create(frame.get(), QRect(0, 0, 200, 700), AFX_IDW_PANE_FIRST, &context);
        frame->SetPane(view);
        frame->resize(200, 700);
        frame->show();
        view->CheckLanguage();
        Settle();
    }
    ~Plant()
    {
        frame.reset();
        document.reset();
        std::filesystem::current_path(folder.parent_path());
        std::filesystem::remove_all(folder);
    }

    InvRecord* Add(const std::string& serial, int i)
    {
        InvRecord& inv = doc->inverters[doc->inverterCount++];
        platform::CopyField(inv.model, i % 5 == 4 ? "PV-12K3" : "PV-5000");
        platform::CopyField(inv.serial, serial);
        inv.linkState = kLinkOnline;
        return &inv;
    }

    void Tick()
    {
        view->RefreshTree();
        view->SyncSelection();
        view->CheckLanguage();
        Settle();
    }
};

void FullBuild(benchmark::State& state)
{
    Plant plant;
    for (auto _ : state) {
        plant.view->RebuildTree();
        Settle();
    }
}
BENCHMARK(FullBuild)->Unit(benchmark::kMillisecond);

void SteadyTick(benchmark::State& state)
{
    Plant plant;
    plant.Tick();
    for (auto _ : state)
        plant.Tick();
}
BENCHMARK(SteadyTick)->Unit(benchmark::kMicrosecond);

// Eight inverters go offline or come back, and a DLU link drops or returns.
void TickWithChanges(benchmark::State& state)
{
    Plant plant;
    plant.Tick();
    int n = 0;
    for (auto _ : state) {
        const uint8_t link = n++ % 2 ? kLinkOnline : kLinkOffline;
        for (int i = 0; i < 8; ++i)
            plant.doc->inverters[i * 61].linkState = link;
        plant.doc->tcpLinks[3].state = link == kLinkOnline ? kDluLoggedIn : kDluStopped;
        plant.Tick();
    }
}
BENCHMARK(TickWithChanges)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunUiBenchmarks(argc, argv);
}
