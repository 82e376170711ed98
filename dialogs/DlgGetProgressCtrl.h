#pragma once
#include "uikit/Dialog.h"

class CCorvantaDoc;
struct DluRecord;

// The "Running..." window with its progress bar while a DLU sets its clock.
class CCDlgGetProgressCtrl : public CDialog {
public:
    explicit CCDlgGetProgressCtrl(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // The DLU time command on the document's current DLU: raises its
    // set-time request and shows this window while it waits up to 301 steps
    // of 100 ms. True when the DLU confirmed; on time-out the request is
    // withdrawn and the time-over message shown. Without a current DLU it
    // asks for one and gives false. target receives the DLU the request was
    // for (null without one), so the result can be told of that DLU later.
    static bool SetDluTime(CCorvantaDoc& doc, QWidget* parent, DluRecord** target = nullptr);

    // The time-over message by language.
    static std::string TimeOverText(int language);
    static constexpr int kMaxWaits = 301;
    static constexpr int kStepMs = 100;

    // One step of the bar: from 100 it starts again at 0, then adds 2.
    void StepBar();
};
