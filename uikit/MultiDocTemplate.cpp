#include "uikit/MultiDocTemplate.h"

#include "uikit/CreateContext.h"
#include "uikit/Document.h"
#include "uikit/MDIChildWnd.h"
#include "uikit/WinApp.h"

CMultiDocTemplate::CMultiDocTemplate(unsigned resourceId, DocumentFactory newDocument,
                                     FrameFactory newFrame, const CRuntimeClass* viewClass)
    : m_resourceId(resourceId),
      m_newDocument(std::move(newDocument)),
      m_newFrame(std::move(newFrame)),
      m_viewClass(viewClass)
{
}

CMultiDocTemplate::~CMultiDocTemplate() = default;

CDocument* CMultiDocTemplate::OpenDocumentFile(const QString& path, bool visible)
{
    if (!m_newDocument)
        return nullptr;
    std::unique_ptr<CDocument> doc = m_newDocument();
    if (!doc)
        return nullptr;
    doc->m_pDocTemplate = this;
    CMDIChildWnd* frame = CreateNewFrame(doc.get(), nullptr);
    if (!frame)
        return nullptr;
    const bool loaded = path.isEmpty() ? doc->OnNewDocument() : doc->OnOpenDocument(path);
    if (!loaded) {
        delete frame;
        return nullptr;
    }
    CDocument* raw = doc.get();
    m_documents.push_back(std::move(doc));
    InitialUpdateFrame(frame, raw, visible);
    return raw;
}

CMDIChildWnd* CMultiDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    CWinApp* app = AfxGetApp();
    if (!m_newFrame || !app || !app->GetMainFrame())
        return nullptr;
    CCreateContext context;
    context.m_pNewViewClass = m_viewClass;
    context.m_pCurrentDoc = doc;
    context.m_pNewDocTemplate = this;
    context.m_pCurrentFrame = other;
    CMDIChildWnd* frame = m_newFrame();
    if (!frame)
        return nullptr;
    if (!frame->LoadFrame(app->GetMainFrame(), &context)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

void CMultiDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, bool visible)
{
    frame->InitialUpdateFrame(doc, visible);
}

void CMultiDocTemplate::CloseAllDocuments()
{
    // Taken out first, so that a document closing cannot reach itself again.
    std::vector<std::unique_ptr<CDocument>> closing = std::move(m_documents);
    m_documents.clear();
    for (auto& doc : closing)
        doc->OnCloseDocument();
}

std::vector<CDocument*> CMultiDocTemplate::GetDocuments() const
{
    std::vector<CDocument*> docs;
    for (const auto& d : m_documents)
        docs.push_back(d.get());
    return docs;
}
