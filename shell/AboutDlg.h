#pragma once
#include "uikit/Dialog.h"

// Help > About: the program's name and version.
class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    static DialogTemplate Template();

protected:
    bool OnInitDialog() override;
    const CommandMap* GetCommandMap() const override;

private:
    void OnButtonOk() { CDialog::OnOK(); }
};
