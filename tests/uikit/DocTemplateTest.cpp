#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>

#include "uikit/Document.h"
#include "uikit/MDIChildWnd.h"
#include "uikit/MDIFrameWnd.h"
#include "uikit/MultiDocTemplate.h"
#include "uikit/RuntimeClass.h"
#include "uikit/View.h"
#include "uikit/WinApp.h"

namespace {

class CountingView : public CView {
    Q_OBJECT
public:
    void OnInitialUpdate() override { ++initialUpdates; }
    int initialUpdates = 0;
};

class PlantDoc : public CDocument {
public:
    bool CanCloseFrame(CFrameWnd* frame) override
    {
        asked.push_back(frame);
        return allowClose;
    }
    std::vector<CFrameWnd*> asked;
    bool allowClose = true;
};

class Documents : public ::testing::Test {
protected:
    Documents()
    {
        app.SetMainFrame(&main);
        app.AddDocTemplate(mainTemplate);
    }
    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CWinApp app;
    CMDIFrameWnd main;
    CMultiDocTemplate* mainTemplate = new CMultiDocTemplate(
        129, [] { return std::make_unique<PlantDoc>(); }, [] { return new CMDIChildWnd; },
        RuntimeClassOf<CountingView>());
    CMultiDocTemplate graphTemplate{129, nullptr, [] { return new CMDIChildWnd; }, RuntimeClassOf<CountingView>()};
};

TEST_F(Documents, FileNewOpensTheDocumentInAFrameWithItsViewUpdated)
{
    app.OnCmdMsg(ID_FILE_NEW);
    ASSERT_EQ(mainTemplate->GetDocuments().size(), 1u);
    CDocument* doc = mainTemplate->GetDocuments().front();
    ASSERT_EQ(doc->GetViews().size(), 1);
    auto* view = qobject_cast<CountingView*>(doc->GetViews().front());
    EXPECT_EQ(view->initialUpdates, 1);

    CMDIChildWnd* child = main.MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetActiveView(), view);
    EXPECT_EQ(child->GetActiveDocument(), doc);
    EXPECT_EQ(view->GetParentFrame(), child);
}

TEST_F(Documents, AnExtraFrameOnTheDocumentIsForgottenOnceClosed)
{
    app.OnFileNew();
    auto* doc = static_cast<PlantDoc*>(mainTemplate->GetDocuments().front());
    CMDIChildWnd* mainChild = main.MDIGetActive();

    QPointer<CMDIChildWnd> graph = graphTemplate.CreateNewFrame(doc, mainChild);
    ASSERT_TRUE(graph);
    graphTemplate.InitialUpdateFrame(graph, doc);
    EXPECT_EQ(doc->GetViews().size(), 2);
    EXPECT_EQ(main.MDIGetActive(), graph.data());

    doc->allowClose = false;
    EXPECT_FALSE(graph->close());
    FlushDeletes();
    ASSERT_TRUE(graph);

    doc->allowClose = true;
    EXPECT_TRUE(graph->close());
    FlushDeletes();
    EXPECT_FALSE(graph);  // the record of the frame is cleared with it
    EXPECT_EQ(doc->asked.size(), 2u);
    EXPECT_EQ(doc->GetViews().size(), 1);
}

TEST_F(Documents, ClosingTheMainWindowClosesTheDocuments)
{
    app.OnFileNew();
    QPointer<CMDIChildWnd> child = main.MDIGetActive();
    main.close();
    FlushDeletes();
    EXPECT_TRUE(mainTemplate->GetDocuments().empty());
    EXPECT_FALSE(child);
}

} // namespace

#include "DocTemplateTest.moc"
