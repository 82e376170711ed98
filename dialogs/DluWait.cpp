#include "dialogs/DluWait.h"

#include "dialogs/DialogInput.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "platform/Text.h"
#include "uikit/Waiter.h"

bool WaitForDluRequest(CCorvantaDoc& doc, uint32_t& request, int stepMs, int maxWaits,
                       const std::function<void()>& onStep)
{
    const bool done = Waiter::WaitUntil([&] { return doc.GetShared(request) == kRequestDone; }, stepMs, maxWaits,
                                        onStep);
    if (!done)
        doc.SetShared(request, kRequestDone);
    return done;
}

DluRecord* RequireCurrentDlu(CCorvantaDoc& doc, bool assign)
{
    DluRecord* dlu = nullptr;
    int language = kLangEnglish;
    {
        auto lock = doc.Lock();
        dlu = doc.currentDlu;
        language = EffectiveLanguage(doc);
    }
    if (!dlu)
        ShowMessage(assign ? GetLangStr_AssignDluFirst(language) : GetLangStr_SelectDluFirst(language));
    return dlu;
}

bool SendDluSetting(CCorvantaDoc& doc, DluRecord& dlu, uint32_t DluRecord::*request, int maxWaits)
{
    doc.RaiseRequest(dlu.*request, kRequestPending);
    const bool done = WaitForDluRequest(doc, dlu.*request, 100, maxWaits);
    const int language = EffectiveLanguage(doc);
    const std::string info = GetLangStr_SetDluInfo(language);
    if (done)
        ShowMessage(platform::Format(GetLangStr_DluSettingOk(language).c_str(), info.c_str()));
    else
        ShowMessage(info + " " + GetLangStr_Fail(language));
    return done;
}
