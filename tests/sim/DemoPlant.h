#pragma once
// The plant that scripts/run --demo shows: a bus of three inverters and a
// DLU with three more, with live values.
#include <memory>
#include <vector>

#include "tests/sim/DluSim.h"
#include "tests/sim/InverterBus.h"
#include "tests/sim/LiveValues.h"

namespace sim {

struct Plant {
    std::unique_ptr<InverterBus> bus;
    std::vector<std::unique_ptr<DluSimulator>> dlus;
    std::vector<int> dluInverters;
};

// Single-phase TX3000 and three-phase TX5000T inverters: bus SN-A1001,
// SN-A1002, SN-T2001; DLU DL-INV-01, DL-INV-02, DL-INV-03. Their values
// follow clock (else the system clock).
Plant DemoPlant(const LiveClock& clock = {});

} // namespace sim
