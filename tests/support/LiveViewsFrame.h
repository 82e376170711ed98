#pragma once
// The device tree and the overview in one child frame on one document, as
// the program shows them, for tests of the commands they share.
#include <QRect>
#include <memory>

#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "views/PlantDocument.h"
#include "uikit/CreateContext.h"
#include "uikit/MDIChildWnd.h"
#include "views/InvOverView.h"
#include "views/InvTreeView.h"

namespace testing_support {

struct LiveViewsFrame {
    LiveViewsFrame()
    {
        document = std::make_unique<CPlantDocument>();
        doc = &document->Plant();
        frame = std::make_unique<CMDIChildWnd>();
        CCreateContext context;
        context.m_pCurrentDoc = document.get();
        tree = new CInvTreeView;
        tree->Create(frame.get(), QRect(0, 0, 200, 400), AFX_IDW_PANE_FIRST, &context);
        overview = new CInvOverView;
        overview->Create(frame.get(), QRect(0, 0, 1000, 700), AFX_IDW_PANE_FIRST + 1, &context);
    }

    // An inverter of model PV-5000 on COM port 1.
    InvRecord* AddInverter(const char* serial, uint8_t link)
    {
        InvRecord& r = doc->inverters[doc->inverterCount++];
        CCorvantaDoc::PrepareNewDevice(r);
        platform::CopyField(r.model, "PV-5000");
        platform::CopyField(r.serial, serial);
        r.linkState = link;
        doc->portInverters[0][doc->portInverterCount[0]++] = &r;
        doc->treeNodeCount = doc->portInverterCount[0];
        return &r;
    }

    std::unique_ptr<CPlantDocument> document;
    CCorvantaDoc* doc = nullptr;
    std::unique_ptr<CMDIChildWnd> frame;
    CInvTreeView* tree = nullptr;
    CInvOverView* overview = nullptr;
};

} // namespace testing_support
