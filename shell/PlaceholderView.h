#pragma once
#include "uikit/View.h"

// An empty view that holds the place of a view still to come: it shows the
// plain view background and handles no command.
class CPlaceholderView : public CView {
    Q_OBJECT
public:
    CPlaceholderView();
};
