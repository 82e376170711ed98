#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <vector>

#include "uikit/CmdTarget.h"

class QKeyEvent;
class CSplitterWnd;
class TVisualObject;

// Builds a frame's windows from a tree of TVisualObject nodes and finds them
// again through the nodes: nodes are added first, then Create builds every
// window in tree order. The framework owns the nodes; the windows belong to
// the frame, so the framework keeps only the nodes once they are gone.
class TVisualFramework : public CCmdTarget {
public:
    TVisualFramework();
    ~TVisualFramework() override;
    TVisualFramework(const TVisualFramework&) = delete;
    TVisualFramework& operator=(const TVisualFramework&) = delete;

    // Both take the node over; false (and the node stays the caller's) when
    // a node with its id is already there.
    bool Add(TVisualObject* root);
    bool AddChild(TVisualObject* parent, TVisualObject* child);

    // Builds every root in the frame, then makes the lowest-id view active.
    virtual bool Create(QWidget* frame);
    // Destroys the splitters and tab windows it made and deletes every node.
    virtual void Destroy();
    virtual CSplitterWnd* CreateSplitter(unsigned id);

    TVisualObject* FindObject(unsigned id) const;
    // Brings the node's tab to the front of its tab window.
    bool SetActiveTab(TVisualObject* node);
    bool SetTabLabel(TVisualObject* node, const QString& text);
    // Makes the node's view the frame's active view, bringing its tabs to the front.
    bool ActivateObject(TVisualObject* node);
    QWidget* GetWnd() const { return m_owner; }

    // Ctrl+Tab and Ctrl+Shift+Tab step through the tabs around the view that
    // has the key; Alt with a node's hot key activates that node.
    virtual bool ProcessMessage(QWidget* target, const QKeyEvent& key);

private:
    bool BuildObject(QWidget* parent, TVisualObject* node);
    void ApplyStyle(TVisualObject* node);
    void DestroyObject(TVisualObject* node);
    bool Register(TVisualObject* node);

    QPointer<QWidget> m_owner;
    std::vector<TVisualObject*> m_roots;
    std::map<unsigned, TVisualObject*> m_objects;
    bool m_tabKeys = true;
};
