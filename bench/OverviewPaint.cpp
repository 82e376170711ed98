// One paint of a full overview page for a plant at its cap: 512 inverters
// with full sample rings, seven DLUs of 64 with full sensor rings and one
// COM port of 64, five channels a tile. Qt draws offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/BenchFolder.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "views/PlantDocument.h"
#include "uikit/CreateContext.h"
#include "views/InvOverView.h"
#include "bench/support/UiBenchMain.h"

namespace {

constexpr int kDlus = 7;
constexpr int kPerList = 64;
constexpr int kInverters = 512;

void FillSamples(InvRecord& inv, int n)
{
    for (int k = 0; k < kSampleRing; ++k) {
        InvSample& s = inv.samples[k];
        s.time = CTime(1700000000 + k * 30);
        s.temperature = int16_t(k % 2 ? -25 - n % 50 : 350 + n % 50);
        s.Vpv1 = s.Vpv2 = uint16_t(3000 + k);
        s.Ipv1 = s.Ipv2 = uint16_t(40 + n % 30);
        s.Iac = uint16_t(100 + n % 90);
        s.Vac = 2301;
        s.Fac = 5001;
        s.Pac = uint16_t(1000 + n * 7 % 5000);
        s.ETotal = 123456u + unsigned(n);
        s.EToday = 1234;
        s.hTotal = 7890;
        s.mode = uint16_t(n % 4);
        s.errorBits = n % 4 >= 2 ? 1u << (n % 32) : 0;
        InvSample3P& b = inv.samples3P[k];
        b.Iac[0] = b.Iac[1] = b.Iac[2] = 101;
        b.Vac[0] = b.Vac[1] = b.Vac[2] = 2302;
    }
    inv.sampleCount = kSampleRing;
    inv.writeIndex = n % kSampleRing;
}

class Plant {
public:
    Plant()
    {
        // The document makes its history folders in the current directory.
        m_dir = NewBenchFolder();
        std::filesystem::current_path(m_dir);
        document = std::make_unique<CPlantDocument>();
        CCorvantaDoc& doc = document->Plant();
        // Every channel of the table appears on some page.
        for (int n = 0; n < kInverters; ++n) {
            InvRecord& inv = doc.inverters[n];
            CCorvantaDoc::PrepareNewDevice(inv);
            platform::CopyField(inv.model, "PV-5000");
            platform::CopyField(inv.serial, "SN" + std::to_string(100000 + n));
            if (n % 3 == 0)
                platform::CopyField(inv.alias, "Roof " + std::to_string(n));
            inv.linkState = n % 9 == 0 ? kLinkOffline : kLinkOnline;
            inv.answered = 1;
            inv.threePhase = n % 8 == 0;
            inv.openFault.code = uint16_t(n % 5);
            inv.overviewChannelCount = 5;
            for (int c = 0; c < 5; ++c)
                inv.overviewChannels[c] = uint8_t((n + c * 6) % 30);
            FillSamples(inv, n);
            const int list = n / kPerList;
            if (list < kDlus) {
                DluRecord& dlu = doc.dlus[list];
                dlu.inverters[dlu.inverterCount++] = &inv;
            } else {
                doc.portInverters[0][doc.portInverterCount[0]++] = &inv;
            }
        }
        doc.inverterCount = kInverters;
        doc.dluCount = kDlus;
        for (int d = 0; d < kDlus; ++d) {
            DluRecord& dlu = doc.dlus[d];
            platform::CopyField(dlu.serial, "DL" + std::to_string(d));
            for (int k = 0; k < kSampleRing; ++k)
                dlu.sensors[k] = {CTime(1700000000 + k * 30), int16_t(800 + k % 100), -9999, int16_t(215 - k % 300), -9999};
            dlu.sensorCount = kSampleRing;
            dlu.sensorWriteIndex = d * 50;
        }
        doc.treeNodeCount = kInverters;
        doc.inverters[37].selected = 1;

        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        view = std::make_unique<CInvOverView>();
        // A maximised main window on a 1280 x 800 screen leaves the tab about this much.
        view->Create(nullptr, QRect(0, 0, 1050, 700), 5, &context);
        view->OnInitialUpdate();
        view->DrawOverview();
    }
    ~Plant()
    {
        view.reset();
        document.reset();
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(m_dir);
    }

    void ShowPage(int page) { view->OnVScroll(CInvOverView::SB_THUMBTRACK, page * CInvOverView::kRows); }

    std::unique_ptr<CPlantDocument> document;
    std::unique_ptr<CInvOverView> view;

private:
    std::filesystem::path m_dir;
};

// Built at the first benchmark and gone before the application object.
std::unique_ptr<Plant> g_plant;

Plant& ThePlant()
{
    if (!g_plant)
        g_plant = std::make_unique<Plant>();
    return *g_plant;
}

// Off-screen picture of one page: device list, colours, texts, drawing.
void BM_DrawOverviewPage(benchmark::State& state)
{
    Plant& plant = ThePlant();
    plant.view->resize(1050, 700);
    int page = 0;
    for (auto _ : state) {
        // Every page in turn, so that each channel format is drawn.
        plant.ShowPage(page);
        page = (page + 1) % (kInverters / CInvOverView::kTilesPerPage);
        benchmark::DoNotOptimize(plant.view->DrawOverview().constBits());
    }
}
BENCHMARK(BM_DrawOverviewPage)->Unit(benchmark::kMillisecond);

// The same over a background picture stretched to the client.
void BM_DrawOverviewPageOverPicture(benchmark::State& state)
{
    Plant& plant = ThePlant();
    const std::string picture = (std::filesystem::current_path() / "background.png").string();
    QImage image(1600, 1000, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x80, 0xC0));
    image.save(QString::fromStdString(picture));
    plant.document->Plant().overviewBackground = picture;
    int page = 0;
    for (auto _ : state) {
        plant.ShowPage(page);
        page = (page + 1) % (kInverters / CInvOverView::kTilesPerPage);
        benchmark::DoNotOptimize(plant.view->DrawOverview().constBits());
    }
    plant.document->Plant().overviewBackground.clear();
}
BENCHMARK(BM_DrawOverviewPageOverPicture)->Unit(benchmark::kMillisecond);

// A whole paint of the window, through its paint event: the picture and its copy.
void BM_PaintOverviewWindow(benchmark::State& state)
{
    Plant& plant = ThePlant();
    for (auto _ : state)
        benchmark::DoNotOptimize(plant.view->grab().cacheKey());
}
BENCHMARK(BM_PaintOverviewWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunUiBenchmarks(argc, argv, [] { g_plant.reset(); });
}
