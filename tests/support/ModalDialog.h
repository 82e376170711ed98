#pragma once
// Drives a modal dialog that the code under test runs with DoModal.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "uikit/Wnd.h"

namespace testing_support {

// The control of class T with the dialog id, or null.
template <class T>
T* Control(QWidget* window, unsigned id)
{
    for (T* w : window->findChildren<T*>())
        if (CWnd::GetDlgCtrlID(w) == id)
            return w;
    return nullptr;
}

inline void ClickButton(QWidget* window, unsigned id)
{
    for (auto* button : window->findChildren<QPushButton*>())
        if (unsigned(CWnd::GetDlgCtrlID(button)) == id)
            button->click();
}

// Runs steps on the modal dialog as soon as it is on screen.
inline void WhenModal(std::function<void(QWidget*)> steps, int tries = 200)
{
    QTimer::singleShot(10, [steps, tries] {
        if (QWidget* modal = QApplication::activeModalWidget())
            steps(modal);
        else if (tries > 0)
            WhenModal(steps, tries - 1);
    });
}

} // namespace testing_support
