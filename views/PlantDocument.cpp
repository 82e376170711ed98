#include "views/PlantDocument.h"

#include "plant/CorvantaDoc.h"
#include "uikit/View.h"

CPlantDocument::CPlantDocument() : m_plant(std::make_unique<CCorvantaDoc>()) {}

CPlantDocument::~CPlantDocument() = default;

void CPlantDocument::OnCloseDocument()
{
    m_plant->OnCloseDocument();
    CDocument::OnCloseDocument();
}

bool CPlantDocument::CanCloseFrame(CFrameWnd* frame)
{
    // By identity: two frames may carry the same title.
    for (ChildFrameRecord& record : m_plant->extraFrames)
        if (record.frame == frame)
            record = {};
    return true;
}

CCorvantaDoc* CPlantDocument::PlantOf(CDocument* doc)
{
    auto* plantDoc = dynamic_cast<CPlantDocument*>(doc);
    return plantDoc ? &plantDoc->Plant() : nullptr;
}

CCorvantaDoc* CPlantDocument::PlantOf(const CView* view)
{
    return view ? PlantOf(view->GetDocument()) : nullptr;
}

CMainWindowRequests* CPlantDocument::MainWindowOf(const CView* view)
{
    auto* plantDoc = dynamic_cast<CPlantDocument*>(view ? view->GetDocument() : nullptr);
    return plantDoc ? plantDoc->MainWindow() : nullptr;
}
