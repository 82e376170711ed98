#include "tests/sim/DemoPlant.h"

namespace sim {

Plant DemoPlant(const LiveClock& clock)
{
    Plant plant;
    plant.bus = std::make_unique<InverterBus>(
        std::vector<InverterSpec>{{"SN-A1001", "TX3000"}, {"SN-A1002", "TX3000"}, {"SN-T2001", "TX5000T", true}});
    plant.bus->SetLive(clock);
    auto& dlu = *plant.dlus.emplace_back(std::make_unique<DluSimulator>());
    dlu.SetLive(clock);
    dlu.AddInverter("TX3000", "DL-INV-01", false);
    dlu.AddInverter("TX3000", "DL-INV-02", false);
    dlu.AddInverter("TX5000T", "DL-INV-03", true);
    plant.dluInverters.push_back(3);
    return plant;
}

} // namespace sim
