#pragma once
#include "uikit/View.h"

// The view class that the main document template names. The main child frame
// builds its own layout instead, so no window of this class is ever made.
class CCorvantaView : public CView {
    Q_OBJECT
public:
    CCorvantaView() = default;
};
