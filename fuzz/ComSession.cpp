// A whole COM worker session against a line that answers from the fuzz
// input: registration, descriptions, cyclic reads and the commands of the
// user interface, with the scheduler's clocks steered by the input as well.
// It must never give two records of the bus one address, nor make
// Melrix.ini grow when the inverters it found are loaded and saved again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "fuzz/support/ComDocFolder.h"
#include "fuzz/support/ComScriptPort.h"
#include "plant/CorvantaDoc.h"
#include "plant/WorkerRuntime.h"
#include "plant/comm/ComWorker.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

std::uintmax_t IniSize(const CComDocFolder& folder)
{
    std::error_code ec;
    auto n = std::filesystem::file_size(folder.Path() / "Melrix.ini", ec);
    return ec ? 0 : n;
}

void CheckAddresses(CCorvantaDoc& doc, const ComChannel& channel)
{
    auto lock = doc.Lock();
    Check(channel.deviceCount >= 0 && channel.deviceCount <= kMaxBusAddress);
    std::set<int> taken;
    for (int i = 0; i < channel.deviceCount; ++i) {
        const InvRecord* inv = channel.devices[i];
        Check(inv != nullptr);
        Check(inv->busAddress >= 1 && inv->busAddress <= kMaxBusAddress);
        Check(taken.insert(inv->busAddress).second);
        Check(inv->sampleCount >= 0 && inv->sampleCount <= kSampleRing);
    }
}

// Before the scheduler runs: which of its clocks are due, and what the user
// interface asks of an inverter meanwhile.
void Steer(CCorvantaDoc& doc, CComScriptPort& line)
{
    CCommProto& proto = doc.Runtime().comProtos[0];
    const ComChannel& channel = doc.comChannels[0];
    const auto now = CCommProto::Clock::now();
    const uint8_t c = line.Take();
    proto.lastBroadcast = c & 1 ? CCommProto::Clock::time_point{} : now;
    proto.lastCyclicRead = c & 2 ? CCommProto::Clock::time_point{} : now;
    proto.lastAddressCheck = c & 4 ? CCommProto::Clock::time_point{} : now;
    const int command = c >> 3 & 7;
    if (command < 2 || channel.deviceCount == 0)
        return;
    InvRecord* inv = channel.devices[line.Take() % channel.deviceCount];
    switch (command) {
    case 2: {
        const uint16_t code = line.Take();
        const uint16_t high = line.Take();
        doc.QueueParamWrite(inv, code, static_cast<uint16_t>(high << 8 | line.Take()));
        break;
    }
    case 3: doc.SetShared(inv->resetRequest, kRequestPending); break;
    case 4: doc.SetShared(inv->linkState, kLinkRemoveRequested); break;
    case 5: {
        auto lock = doc.Lock();
        inv->powerFactor.mode = line.Take() % 10;
        for (double& v : inv->powerFactor.values)
            v = static_cast<int8_t>(line.Take()) / 100.0;
        inv->powerFactor.status = 0;
        platform::StoreShared(inv->powerFactor.request, kRequestPending);
        break;
    }
    case 6: {
        auto lock = doc.Lock();
        inv->powerLimit.percent = line.Take();
        platform::StoreShared(inv->powerLimit.request, kRequestPending);
        break;
    }
    default: break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CComDocFolder folder;
    // Melrix.ini as the first start leaves it, so that loading writes nothing.
    static const std::string settled = [] {
        folder.NewDocument("[Com1]\nport no=1\nEnable=1\n");
        return folder.Settings();
    }();
    CCorvantaDoc* doc = &folder.NewDocument(settled);
    doc->timing.workerSleep = 0;
    doc->timing.comStopWait = 0;
    // Registrations write Melrix.ini at once, so that the size check below
    // sees every section the session wrote.
    doc->timing.settingsBurst = 0;
    CComScriptPort line(data, size);
    doc->Runtime().comProtos[0].UsePort(&line);
    {
        CComWorker worker(doc->Runtime().ComSite(0), 0);
        Check(worker.Start());
        const ComChannel& channel = doc->comChannels[0];
        // Once the script is spent, a few more passes show what silence does.
        int quiet = 0;
        for (int pass = 0; pass < 20000 && quiet < 20; ++pass) {
            if (worker.State() == kComSchedule)
                Steer(*doc, line);
            if (!worker.Pass())
                break;
            CheckAddresses(*doc, channel);
            quiet = line.Exhausted() ? quiet + 1 : 0;
        }
    }

    // Found inverters that register again, and a save of their settings,
    // find the sections they wrote: the file keeps its size.
    const auto before = IniSize(folder);
    for (int i = 0; i < doc->inverterCount; ++i)
        doc->LoadDeviceSettings(&doc->inverters[i]);
    Check(IniSize(folder) == before);
    doc->SaveAllDeviceSettings();
    const auto saved = IniSize(folder);
    doc->SaveAllDeviceSettings();
    Check(IniSize(folder) == saved);
    doc->Runtime().comProtos[0].UsePort(nullptr);
    // Ended here, while the process-wide events it uses still exist.
    folder.EndDocument();
    return 0;
}
