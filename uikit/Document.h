#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <vector>

class CView;
class CFrameWnd;
class CMultiDocTemplate;

// The document of the document/view framework: what its views show. Views
// are held by identity, so a destroyed view simply drops out.
class CDocument {
public:
    CDocument();
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    virtual bool OnNewDocument() { return true; }
    virtual bool OnOpenDocument(const QString& path) { return true; }
    // Closes every frame that shows the document; the template then deletes it.
    virtual void OnCloseDocument();
    // Asked before one of the document's frames closes; false keeps it open.
    virtual bool CanCloseFrame(CFrameWnd* frame) { return true; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    QList<CView*> GetViews() const;
    // OnUpdate of every view but the sender's.
    void UpdateAllViews(CView* sender, unsigned hint = 0);

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    CMultiDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

private:
    friend class CMultiDocTemplate;
    std::vector<QPointer<CView>> m_views;
    QString m_title;
    CMultiDocTemplate* m_pDocTemplate = nullptr;
};
