#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct CRuntimeClass;
class CDocument;
class CFrameWnd;
class CMDIChildWnd;

// Pairs a child frame factory with a view class for one kind of window, and
// owns the documents it opened.
class CMultiDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<CMDIChildWnd*()>;

    CMultiDocTemplate(unsigned resourceId, DocumentFactory newDocument, FrameFactory newFrame,
                      const CRuntimeClass* viewClass);
    ~CMultiDocTemplate();
    CMultiDocTemplate(const CMultiDocTemplate&) = delete;
    CMultiDocTemplate& operator=(const CMultiDocTemplate&) = delete;

    // A new document (empty path) or one opened from a file, in a new frame
    // that gets its initial update; null when any step fails.
    CDocument* OpenDocumentFile(const QString& path, bool visible = true);
    // A new frame in the main window for doc, with this template's view;
    // other is the frame it was asked from. Null when it cannot be made.
    CMDIChildWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, bool visible = true);

    void CloseAllDocuments();
    unsigned GetResourceId() const { return m_resourceId; }
    std::vector<CDocument*> GetDocuments() const;

private:
    unsigned m_resourceId;
    DocumentFactory m_newDocument;
    FrameFactory m_newFrame;
    const CRuntimeClass* m_viewClass;
    std::vector<std::unique_ptr<CDocument>> m_documents;
};
