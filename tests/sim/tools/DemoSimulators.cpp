// The simulators as a program, to try the program without devices: an
// RS-485 bus of three inverters on a pseudo-terminal and a DLU with three
// inverters on a loopback TCP port. It points the settings file at them
// (COM1 and the TCP links, other settings kept), prints the bus's
// device path and the first DLU's port and runs until it is told to stop or its parent ends; then it
// disables both again, so that a later start without it opens no port.
//
// With --plant D M B it simulates a plant of D DLUs with M inverters each
// and a bus of B inverters instead, and prints "polled" once the program has
// read every inverter, so that a load run knows registration is over.
// --fifo N hands the bus's bytes over N at a time, as a UART's receive FIFO
// does (default 1: each byte as it arrives).
#include <signal.h>
#include <sys/prctl.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Text.h"

#include "platform/IniFile.h"
#include "tests/sim/DemoPlant.h"

namespace {

// Marks a settings file whose COM1 and first TCP link belong to the simulators.
const char* const kMarkSection = "Demo";
const char* const kMarkKey = "Simulators";

// Serial or TCP settings that someone else wrote.
bool HasOwnLinks(const platform::IniFile& ini)
{
    if (ini.GetInt(kMarkSection, kMarkKey, 0) != 0)
        return false;
    for (int n = 1; n <= 16; ++n)
        if (ini.GetInt(platform::Format("Com%d", n), "port no", 0) != 0)
            return true;
    return !ini.GetString("TCPIP1", "Address").empty();
}

// Every fifth inverter three-phase, so that both sample layouts travel.
sim::Plant SizedPlant(int dlus, int perDlu, int onBus)
{
    sim::Plant plant;
    std::vector<sim::InverterSpec> bus;
    for (int i = 0; i < onBus; ++i)
        bus.push_back({platform::Format("SN-B%04d", i + 1), i % 5 == 4 ? "SIM10K" : "SIM3K6", i % 5 == 4});
    plant.bus = std::make_unique<sim::InverterBus>(std::move(bus));
    for (int d = 0; d < dlus; ++d) {
        sim::DluIdentity id;
        id.serial = platform::Format("DL2024%04d", d + 1);
        auto& dlu = *plant.dlus.emplace_back(std::make_unique<sim::DluSimulator>(id));
        for (int i = 0; i < perDlu; ++i)
            dlu.AddInverter(i % 5 == 4 ? "PV-12K3" : "PV-5000", platform::Format("D%02d-INV-%03d", d + 1, i + 1),
                            i % 5 == 4);
        plant.dluInverters.push_back(perDlu);
    }
    return plant;
}

// Whether the program has read every simulated inverter at least once.
bool AllPolled(const sim::Plant& plant, int busInverters)
{
    for (int i = 0; i < busInverters; ++i)
        if (plant.bus->CyclicReads(i) == 0)
            return false;
    for (size_t d = 0; d < plant.dlus.size(); ++d) {
        std::set<std::vector<uint8_t>> read;
        for (const sim::SimRequest& r : plant.dlus[d]->Requests())
            if (r.command == 0x13)
                read.insert(r.data);
        if (static_cast<int>(read.size()) < plant.dluInverters[d])
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool sized = (argc == 7 || argc == 9) && std::strcmp(argv[3], "--plant") == 0;
    const bool fifo = argc == 9 && std::strcmp(argv[7], "--fifo") == 0;
    if ((argc != 3 && !sized) || (argc == 9 && !fifo) || std::strcmp(argv[1], "--ini") != 0) {
        std::fprintf(stderr,
                     "usage: %s --ini <Melrix.ini> [--plant <DLUs> <inverters a DLU> <bus inverters> "
                     "[--fifo <bytes>]]\n",
                     argv[0]);
        return 2;
    }
    const int fifoBytes = fifo ? std::atoi(argv[8]) : 1;
    if (fifoBytes < 1 || fifoBytes > 64) {
        std::fprintf(stderr, "a receive FIFO holds 1 to 64 bytes\n");
        return 2;
    }
    const int dluCount = sized ? std::atoi(argv[4]) : 1;
    const int busCount = sized ? std::atoi(argv[6]) : 3;
    if (sized && (dluCount < 1 || dluCount > 16 || std::atoi(argv[5]) < 0 || std::atoi(argv[5]) > 64 ||
                  busCount < 0 || busCount > 250)) {
        std::fprintf(stderr, "a plant has 1 to 16 DLUs of up to 64 inverters and a bus of up to 250\n");
        return 2;
    }
    // Blocked before any simulator thread starts, so that only sigwait takes them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);

    try {
        sim::Plant plant = sized ? SizedPlant(dluCount, std::atoi(argv[5]), busCount) : sim::DemoPlant();
        plant.bus->SetReceiveFifo(fifoBytes);

        platform::IniFile ini{std::filesystem::path(argv[2])};
        if (HasOwnLinks(ini)) {
            std::fprintf(stderr,
                         "%s holds COM or TCP settings of its own; the simulators would take them over. "
                         "Move it away first.\n",
                         argv[2]);
            return 3;
        }
        bool written = ini.WriteInt(kMarkSection, kMarkKey, 1) && ini.WriteInt("Com1", "port no", 1) &&
                       ini.WriteInt("Com1", "Enable", 1);
        for (size_t d = 0; d < plant.dlus.size(); ++d) {
            const std::string section = platform::Format("TCPIP%d", static_cast<int>(d) + 1);
            written = written && ini.WriteString(section, "Address", "127.0.0.1") &&
                      ini.WriteInt(section, "Port", plant.dlus[d]->Port());
        }
        if (!written) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
        std::printf("%s %u\n", plant.bus->DevicePath().c_str(), unsigned(plant.dlus[0]->Port()));
        std::fflush(stdout);

        bool polled = !sized;
        const timespec second{1, 0};
        while (sigtimedwait(&stop, nullptr, &second) < 0) {
            if (!polled && AllPolled(plant, busCount)) {
                polled = true;
                std::printf("polled\n");
                std::fflush(stdout);
            }
        }
        // Left as the program leaves links taken out of use: COM1 disabled,
        // each TCP entry without address and port, so that none is used.
        std::vector<platform::IniFile::Entry> leftover{{"Com1", "Enable", "0"}};
        for (size_t d = 0; d < plant.dlus.size(); ++d) {
            const std::string section = platform::Format("TCPIP%d", static_cast<int>(d) + 1);
            leftover.push_back({section, "Address", ""});
            leftover.push_back({section, "Port", "0"});
        }
        ini.WriteEntries(leftover);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "simulators: %s\n", e.what());
        return 1;
    }
    return 0;
}
