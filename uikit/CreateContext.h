#pragma once

struct CRuntimeClass;
class CDocument;
class CFrameWnd;
class CMultiDocTemplate;

// Handed down while a frame creates its views: which document they show and,
// for a frame's own view, which class to create.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CMultiDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
