#include "shell/layout/VisualObject.h"

#include "shell/layout/TabWnd.h"
#include "uikit/RuntimeClass.h"
#include "uikit/View.h"

TVisualObject::TVisualObject(unsigned id, const QString& title, int rows, int cols, CCreateContext* context,
                             unsigned flags)
    : m_kind(kSplitter), m_id(id), m_title(title), m_rows(rows), m_cols(cols), m_context(context), m_flags(flags)
{
}

TVisualObject::TVisualObject(unsigned id, int row, int col, CCreateContext* context,
                             const CRuntimeClass* viewClass, int cx, int cy, unsigned flags)
    : m_kind(kPane),
      m_id(id),
      m_row(row),
      m_col(col),
      m_context(context),
      m_viewClass(viewClass),
      m_cx(cx),
      m_cy(cy),
      m_flags(flags)
{
}

TVisualObject::TVisualObject(unsigned id, int row, int col, int rows, int cols, CCreateContext* context,
                             unsigned flags)
    : m_kind(kNestedSplitter),
      m_id(id),
      m_rows(rows),
      m_cols(cols),
      m_row(row),
      m_col(col),
      m_context(context),
      m_flags(flags)
{
}

TVisualObject::TVisualObject(unsigned id, const QString& title, CCreateContext* context,
                             const CRuntimeClass* viewClass, unsigned flags)
    : m_id(id), m_title(title), m_context(context), m_viewClass(viewClass), m_flags(flags)
{
    if (viewClass && viewClass->IsDerivedFrom(&TTabWnd::staticMetaObject))
        m_kind = kTabWindow;
    else if (viewClass && viewClass->IsDerivedFrom(&CView::staticMetaObject))
        m_kind = kTabView;
}

TVisualObject::TVisualObject(unsigned id, CCreateContext* context, const CRuntimeClass* viewClass)
    : m_kind(kSingleView), m_id(id), m_context(context), m_viewClass(viewClass)
{
}

TVisualObject::~TVisualObject() = default;
