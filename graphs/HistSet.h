#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "graphs/GraphSettings.h"
#include "uikit/Dialog.h"

// "History Graph Setting": the two data items, the period scale and the From
// and To dates of a history graph. Works on a copy and writes the caller's
// record on OK only. In backup mode it also lists the backup folders under
// HistLog/Backup and the history files of the chosen folder and period.
class CHistSet : public CDialog {
public:
    // Backup mode gives the dialog a row for the backup folder and file.
    explicit CHistSet(QWidget* parent = nullptr, bool backupMode = false);

    static DialogTemplate Template(bool backupMode);

    // Copies record into the working copy; OK writes the copy back to it.
    void SetSettings(GraphSettings* record);
    void SetLanguage(int language) { m_nLanguage = language; }
    // The group graph shows one item: its second list is disabled.
    void EnableSecondItem(bool enable) { m_bSecondItem = enable; }
    // Folder below which HistLog/Backup is searched; the current directory by default.
    void SetRootDir(std::filesystem::path root) { m_root = std::move(root); }

    // The chosen backup file relative to the root folder, without extension
    // (HistLog/Backup/<folder>/<period folder>/<file>); empty when none was chosen.
    std::string GetBackupFileName() const { return m_backupFileName; }
    const GraphSettings& Settings() const { return m_Settings; }
    const std::vector<std::string>& BackupFolders() const { return m_BackupFolders; }

    // The 28 data items of both lists: their texts and codes.
    struct ItemChoice {
        const char* text;
        int code;
    };
    static const std::vector<ItemChoice>& ItemChoices();
    // First list index of code; -1 when the list does not hold it.
    static int IndexOfCode(int code);

    // Days that a period's graph spans back from the To date.
    static int PeriodDays(int scale);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    const CommandMap* GetCommandMap() const override;

private:
    void ApplyPeriod(int scale, bool moveFrom);
    void ListBackupFolders();
    void ListBackupFiles(const std::string& folder);
    void ListSelectedFolderFiles();
    std::filesystem::path BackupRoot() const;

    void OnPeriod(int scale);
    void OnDaily() { OnPeriod(0); }
    void OnWeekly() { OnPeriod(1); }
    void OnMonthly() { OnPeriod(2); }
    void OnYearly() { OnPeriod(3); }
    void OnFolderChange() { ListSelectedFolderFiles(); }
    void OnButtonCancel() { CDialog::OnCancel(); }

    GraphSettings m_Settings{};
    GraphSettings* m_pTarget = nullptr;
    int m_nLanguage = 0;
    bool m_bSecondItem = true;
    bool m_bBackupMode = false;
    std::string m_backupFileName;
    std::vector<std::string> m_BackupFolders;
    std::filesystem::path m_root;
};
