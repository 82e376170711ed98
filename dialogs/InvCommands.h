#pragma once
#include <QWidget>
#include <cstdint>
#include <string>

#include "dialogs/InvParaSet.h"
#include "plant/Records.h"

class CCorvantaDoc;

// The commands that change the document's current inverter, as the tree,
// the overview and the main frame all run them: each behind the password
// gate where it changes the inverter, with its confirmation and its bounded
// wait for the worker that serves the inverter.
class CInvCommands {
public:
    // Who runs the command: the main menu's reset asks with captions, tells
    // a missing inverter under the program's name and waits longer than the
    // views' reset.
    enum class Origin { View, MainFrame };

    // Set Parameters: the parameter dialog; its writes go to owner.
    static void SetParameters(CCorvantaDoc& doc, QWidget* parent, CInvParaSet::ParamWriteOwner owner);
    static void SetPowerFactor(CCorvantaDoc& doc, QWidget* parent);
    static void SetPowerLimit(CCorvantaDoc& doc, QWidget* parent);
    // Reset E-Total/h-Total: asks, raises the reset request and waits.
    static void ResetTotals(CCorvantaDoc& doc, QWidget* parent, Origin origin = Origin::View);
    // The parameter-write message: queues (code, value) for the current
    // inverter; always 0, also when the queue is full.
    static long QueueParamWrite(CCorvantaDoc& doc, uintptr_t wParam, intptr_t lParam);

    // The current inverter; null after "Please select inverter first!" under
    // caption. Every command that needs the current inverter asks this way.
    static InvRecord* RequireCurrentInverter(CCorvantaDoc& doc, const char* caption = "");

    // "Parameter Setting : [model-serial]", the title of the three dialogs.
    static std::string DialogTitle(const InvRecord& inv, int language);
    static std::string ResetQuestion(int language, Origin origin = Origin::View);
    static std::string ResetCaption(int language, Origin origin);

    static constexpr int kResetWaitStep = 100;
    static constexpr int kResetWaitSteps = 100;
    static constexpr int kMainFrameResetWaitSteps = 500;

private:
    // Current-inverter check, then the password gate.
    static InvRecord* GatedInverter(CCorvantaDoc& doc, QWidget* parent, int& language, std::string& title,
                                    const char* caption = "");
};
