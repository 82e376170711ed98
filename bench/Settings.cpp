// Saves and loads of Melrix.ini at the plant's full size: a file with 512
// device sections beside the usual ones. Each save changes what it writes,
// so that every round has something to put in the file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/BenchFolder.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"

namespace {

constexpr int kDevices = 512;

std::string Serial(int i)
{
    return "SN" + std::to_string(100000 + i);
}

// A working folder holding a Melrix.ini as a plant of 512 inverters leaves it.
struct Plant {
    std::filesystem::path dir, home;
    std::string ini;

    Plant()
    {
        home = std::filesystem::current_path();
        dir = NewBenchFolder();
        std::filesystem::current_path(dir);
        ini = "[Language]\nLanguage=0\n[Com1]\nport no=1\nBaud Rate=9600\nEnable=1\n";
        ini += "[Inverter Group]\n";
        for (int g = 1; g <= 16; ++g) {
            ini += platform::Format("Group %d name=Group %d\n", g, g);
            for (int m = 1; m <= 12; ++m)
                ini += platform::Format("Group %d inv%d=M-%s\n", g, m, Serial(g * 12 + m).c_str());
            for (int c = 1; c <= 5; ++c)
                ini += platform::Format("Group %d chn%d=%d\n", g, c, c);
        }
        for (int i = 0; i < kDevices; ++i) {
            ini += "[M-" + Serial(i) + "]\nOverView Total=5\n";
            for (int k = 1; k <= 5; ++k)
                ini += platform::Format("Overview Channel %d=%d\n", k, k * 2);
            ini += "Alias Name=Roof " + std::to_string(i) + "\n";
        }
        Reset();
    }
    ~Plant()
    {
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }
    void Reset() const { std::ofstream("Melrix.ini", std::ios::binary | std::ios::trunc) << ini; }
};

std::unique_ptr<CCorvantaDoc> DocWithDevices()
{
    auto doc = std::make_unique<CCorvantaDoc>();
    for (int i = 0; i < kDevices; ++i) {
        InvRecord* inv = doc->FindOrAddDevice(Serial(i).c_str());
        platform::CopyField(inv->model, "M");
        platform::CopyField(inv->serial, Serial(i));
        doc->LoadDeviceSettings(inv);
    }
    return doc;
}

// The group dialog's OK: 16 groups of 12 members and 5 channels, 288 keys.
void SaveSixteenGroups(benchmark::State& state)
{
    Plant plant;
    auto doc = std::make_unique<CCorvantaDoc>();
    int round = 0;
    for (auto _ : state) {
        platform::CopyField(doc->groups[0].name, "Roof " + std::to_string(++round));
        doc->SaveInverterGroups();
    }
}
BENCHMARK(SaveSixteenGroups)->Unit(benchmark::kMillisecond)->Iterations(10);

// The channel choice for "all devices of the same model": every device's
// section, 3,584 keys.
void SaveChannelsOfAllDevices(benchmark::State& state)
{
    Plant plant;
    auto doc = DocWithDevices();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kDevices; ++i)
            doc->inverters[i].overviewChannelCount = 2 + round % 3;
        doc->SaveAllDeviceSettings();
    }
}
BENCHMARK(SaveChannelsOfAllDevices)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every setting read at start: the document's sections and each device's.
void LoadEverySetting(benchmark::State& state)
{
    Plant plant;
    auto doc = DocWithDevices();
    for (auto _ : state) {
        state.PauseTiming();
        plant.Reset(); // read from the file, as at a start
        state.ResumeTiming();
        doc->LoadSettings();
        for (int i = 0; i < kDevices; ++i)
            doc->LoadDeviceSettings(&doc->inverters[i]);
    }
}
BENCHMARK(LoadEverySetting)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
