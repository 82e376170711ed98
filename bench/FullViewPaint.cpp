// One refresh of the inverter full view, as its 5 s timer runs it: every
// value read from the record under the document's lock and written to its
// control, then the dialog painted off screen. The plant holds 512
// inverters with full sample rings, three-phase and single-phase.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/BenchFolder.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "views/InvFullView.h"
#include "bench/support/UiBenchMain.h"

namespace {

constexpr int kInverters = 512;

void FillPlant(CCorvantaDoc& doc)
{
    doc.inverterCount = kInverters;
    for (int i = 0; i < kInverters; ++i) {
        InvRecord& inv = doc.inverters[i];
        platform::CopyField(inv.serial, "SN" + std::to_string(100000 + i));
        inv.linkState = kLinkOnline;
        inv.threePhase = i % 2;
        inv.sampleCount = kSampleRing;
        inv.writeIndex = i % kSampleRing;
        for (int s = 0; s < kSampleRing; ++s) {
            InvSample& sample = inv.samples[s];
            sample.temperature = int16_t(s % 700 - 100);
            sample.Vpv1 = uint16_t(3000 + s);
            sample.Vpv2 = uint16_t(2900 + s);
            sample.Vpv3 = uint16_t(s % 3 ? 0 : 2800);
            sample.Ipv1 = sample.Ipv2 = sample.Ipv3 = uint16_t(50 + s % 20);
            sample.Iac = 87;
            sample.Vac = 2301;
            sample.Fac = 5003;
            sample.Pac = uint16_t(1000 + s);
            sample.ETotal = 123456u + unsigned(s);
            sample.EToday = 1207u + unsigned(s);
            sample.hTotal = 4321;
            sample.mode = kModeNormal;
            sample.errorBits = s % 5 ? 0 : 0x4;
            inv.samples3P[s] = {{41, 42, 43}, {2301, 2302, 2303}, {5000, 5000, 5000}, {300, 300, 300}, {1, 2, 3}};
        }
        const uint16_t words[10] = {1450, 30, 0, 0, 1980, 2510, 4981, 5019, 0, 0};
        std::copy(std::begin(words), std::end(words), inv.paramWords);
    }
}

struct Plant {
    std::filesystem::path root;
    std::unique_ptr<CCorvantaDoc> doc;

    Plant()
    {
        // The document makes its folders in the current directory.
        root = NewBenchFolder();
        std::filesystem::current_path(root);
        doc = std::make_unique<CCorvantaDoc>();
        FillPlant(*doc);
    }
    ~Plant()
    {
        doc.reset();
        std::filesystem::current_path(root.parent_path());
        std::filesystem::remove_all(root);
    }
};

void BM_FullViewRefresh(benchmark::State& state)
{
    Plant plant;
    // The inverter in the middle of the plant, three-phase.
    CInvFullView dialog(*plant.doc, &plant.doc->inverters[kInverters / 2 + 1], 0);
    dialog.Create(nullptr);
    QWidget* window = dialog.GetWindow();
    QImage image(window->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        dialog.UpdateFields();
        window->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    dialog.DestroyWindow();
}
BENCHMARK(BM_FullViewRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunUiBenchmarks(argc, argv);
}
