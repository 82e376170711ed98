#include "dialogs/DLMemSts.h"

#include <algorithm>

#include "dialogs/DluWait.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "uikit/Waiter.h"

namespace {

constexpr uint64_t kMiB = 1048576;

} // namespace

CDLMemSts::CDLMemSts(QWidget* parent) : CDialog(Template(), parent) {}

DialogTemplate CDLMemSts::Template()
{
    DialogTemplate t;
    t.idd = IDD_DL_MEM_STS;
    t.caption = QStringLiteral("DLU Memory Report");
    t.cx = 326;
    t.cy = 133;
    t.controls = {
        {IDC_MS_LIST, ControlKind::ListView, "", 7, 7, 312, 94},
        {IDC_MS_OK, ControlKind::DefPushButton, "OK", 269, 110, 50, 14},
        {IDC_MS_CANCEL, ControlKind::PushButton, "Cancel", 212, 110, 50, 14, WS_HIDDEN},
    };
    return t;
}

std::string CDLMemSts::MegabyteText(uint64_t bytes)
{
    return platform::Format("%llu.%02llu MB", static_cast<unsigned long long>(bytes / kMiB),
                            static_cast<unsigned long long>(bytes % kMiB * 100 / kMiB));
}

std::array<std::string, 5> CDLMemSts::Row(const Dlu& dlu)
{
    // Totals in 64 bits: two full 32-bit counters add up past 4 GiB.
    const uint64_t total = uint64_t(dlu.memoryFree) + dlu.memoryUsed;
    std::string share = "-----";
    if (total >= 65536) {
        const uint64_t p = (dlu.memoryFree / 65536) * 10000 / (total / 65536);
        share = platform::Format("%llu.%02llu%%", static_cast<unsigned long long>(p / 100),
                                 static_cast<unsigned long long>(p % 100));
    }
    return {dlu.serial, MegabyteText(total), MegabyteText(dlu.memoryUsed), MegabyteText(dlu.memoryFree), share};
}

std::array<std::string, 5> CDLMemSts::Headings(int language)
{
    language = EffectiveLanguage(language);
    std::array<std::string, 5> headings;
    for (size_t c = 0; c < headings.size(); ++c)
        headings[c] = GetDluMemoryHeading(int(c), language);
    return headings;
}

int CDLMemSts::Run(CCorvantaDoc& doc, QWidget* parent)
{
    int count = 0;
    {
        auto lock = doc.Lock();
        count = std::clamp(doc.dluCount, 0, kMaxDlus);
        for (int d = 0; d < count; ++d)
            platform::StoreShared(doc.dlus[d].memoryStatusRequest, kRequestPending);
    }
    doc.WakeDluWorkers();
    // One wait for all: each DLU's worker answers its own request.
    const bool done = Waiter::WaitUntil(
        [&] {
            for (int d = 0; d < count; ++d)
                if (doc.GetShared(doc.dlus[d].memoryStatusRequest) != kRequestDone)
                    return false;
            return true;
        },
        100, kMaxWaits);
    std::vector<Dlu> dlus;
    CDLMemSts dialog(parent);
    {
        auto lock = doc.Lock();
        for (int d = 0; d < count; ++d) {
            DluRecord& dlu = doc.dlus[d];
            if (!done)
                platform::StoreShared(dlu.memoryStatusRequest, kRequestDone);
            dlus.push_back({std::string(platform::FieldText(dlu.serial)), dlu.memoryFree, dlu.memoryUsed});
        }
        dialog.SetLanguage(EffectiveLanguage(doc));
    }
    dialog.SetDlus(std::move(dlus));
    return dialog.DoModal();
}

bool CDLMemSts::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int width = GetListClientWidth(IDC_MS_LIST);
    static const int percent[5] = {40, 15, 15, 15, 15};
    const std::array<std::string, 5> headings = Headings(m_nLanguage);
    for (int c = 0; c < 5; ++c)
        InsertColumn(IDC_MS_LIST, c, QString::fromStdString(headings[size_t(c)]), width * percent[c] / 100);
    std::vector<QStringList> rows;
    for (const Dlu& dlu : m_dlus) {
        QStringList cells;
        for (const std::string& cell : Row(dlu))
            cells << QString::fromStdString(cell);
        rows.push_back(std::move(cells));
    }
    SetItems(IDC_MS_LIST, std::move(rows));
    if (const std::string title = GetLangStr_DluMemoryReport(EffectiveLanguage(m_nLanguage)); !title.empty())
        SetWindowText(QString::fromStdString(title));
    TranslateDialog(this, IDD_DL_MEM_STS);
    return true;
}

const CommandMap* CDLMemSts::GetCommandMap() const
{
    static const CommandMap map(CDialog::GetCommandMap(), {
        ON_COMMAND(IDC_MS_OK, &CDLMemSts::OnButtonOk),
    });
    return &map;
}
