// The simulators as a program, to try the program without devices: an
// RS-485 bus of three inverters on a pseudo-terminal and a DLU with three
// inverters on a loopback TCP port. It points the settings file at them
// (COM1 and the first TCP link, other settings kept), prints the bus's
// device path and the DLU's port and runs until it is told to stop or its parent ends; then it
// disables both again, so that a later start without it opens no port.
#include <signal.h>
#include <sys/prctl.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "platform/Text.h"

#include "platform/IniFile.h"
#include "tests/sim/DluSim.h"
#include "tests/sim/InverterBus.h"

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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--ini") != 0) {
        std::fprintf(stderr, "usage: %s --ini <Melrix.ini>\n", argv[0]);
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
        sim::InverterBus bus({{"SN-A1001", "SIM3K6"}, {"SN-A1002", "SIM3K6"}, {"SN-T2001", "SIM10K", true}});
        sim::DluSimulator dlu;
        dlu.AddInverter("PV-5000", "DL-INV-01", false);
        dlu.AddInverter("PV-5000", "DL-INV-02", false);
        dlu.AddInverter("PV-12K3", "DL-INV-03", true);

        platform::IniFile ini{std::filesystem::path(argv[2])};
        if (HasOwnLinks(ini)) {
            std::fprintf(stderr,
                         "%s holds COM or TCP settings of its own; the simulators would take them over. "
                         "Move it away first.\n",
                         argv[2]);
            return 3;
        }
        bool written = ini.WriteInt(kMarkSection, kMarkKey, 1) && ini.WriteInt("Com1", "port no", 1) &&
                       ini.WriteInt("Com1", "Enable", 1) && ini.WriteString("TCPIP1", "Address", "127.0.0.1") &&
                       ini.WriteInt("TCPIP1", "Port", dlu.Port());
        if (!written) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
        std::printf("%s %u\n", bus.DevicePath().c_str(), unsigned(dlu.Port()));
        std::fflush(stdout);

        int sig = 0;
        sigwait(&stop, &sig);
        ini.WriteInt("Com1", "Enable", 0);
        ini.WriteString("TCPIP1", "Address", "");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "simulators: %s\n", e.what());
        return 1;
    }
    return 0;
}
