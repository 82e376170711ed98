#pragma once
#include <cstdint>
#include <functional>

class CCorvantaDoc;

// The bounded waits of the DLU dialogs and commands for a request word that
// the DLU's worker clears once the DLU has answered: every stepMs up to
// maxWaits sleeps. A wait that runs out withdraws the request, so the worker
// does not carry it out later. onStep runs before each sleep.
bool WaitForDluRequest(CCorvantaDoc& doc, uint32_t& request, int stepMs, int maxWaits,
                       const std::function<void()>& onStep = {});

struct DluRecord;

// The document's current DLU; null after "Please select DLU first!" (or
// "Please assign DLU first!" when assign) with an empty caption. Every DLU
// command and dialog that needs the current DLU asks this way.
DluRecord* RequireCurrentDlu(CCorvantaDoc& doc, bool assign = false);

// The last step of the DLU setting dialogs: the accepted block is in the
// DLU's record; raise its request, wait up to maxWaits steps of 100 ms for
// the worker to send it, and tell the user how it went ("%s OK,Please
// restart your DLU to take effect these data " or "%s %s" with "fail").
// True when the DLU took it.
bool SendDluSetting(CCorvantaDoc& doc, DluRecord& dlu, uint32_t DluRecord::*request, int maxWaits);
