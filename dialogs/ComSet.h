#pragma once
#include "plant/CommSettings.h"
#include "plant/Records.h"
#include "uikit/Dialog.h"

class CCorvantaDoc;

// The communication settings: which COM channels are polled and how, and
// the list of DLU addresses. Works on copies; what OK confirms goes to the
// plant as one edit (CCorvantaDoc::ApplyCommSettings).
class CComSet : public CDialog {
public:
    explicit CComSet(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // Copies the channels, links, counts and language of the document under
    // its lock.
    void SetDocument(CCorvantaDoc* doc);
    void SetLanguage(int language) { m_nLanguage = language; }

    // What both Configure commands run: the dialog on the document; on OK
    // the document applies the edit (workers, records, Melrix.ini).
    static int Run(CCorvantaDoc& doc, QWidget* parent);

    // The channels and links as edited so far.
    CCommSettings Edit() const;

    int GetCurrentChannel() const { return m_nCurPort; }
    const ComChannel& GetChannel(int index) const { return m_ComChannels[index]; }
    int GetLinkCount() const { return m_nTcpCount; }
    const TcpLink& GetLink(int index) const { return m_TcpLinks[index]; }

    // The texts the dialog holds itself, by language.
    static std::string StatusText(bool online, int language);
    static std::string OctetMessage(int language);
    static std::string SelectionMessage(int language);
    // The port number an entry without one takes when it is enabled: n for
    // the entry shown as COM n, or the lowest that no entry has when another
    // entry has n.
    static int FreePortNumber(const ComChannel (&channels)[kMaxComChannels], int index);
    // "a.b.c.d:port" of a link, first octet first.
    static std::string LinkText(const TcpLink& link);

protected:
    bool OnInitDialog() override;
    const CommandMap* GetCommandMap() const override;

private:
    void ShowPort();
    void FillAddressList();
    void ShowSelectedLink();
    void EnableMedia(bool enable);

    void OnPortSelChange();
    void OnEnable();
    void OnDirect();
    void OnDialChange();
    void OnAddressSelChange();
    void OnAdd();
    void OnRemove();
    void OnButtonOk() { OnOK(); }
    void OnButtonCancel() { OnCancel(); }

    int m_nCurPort = 0;
    ComChannel m_ComChannels[kMaxComChannels];
    int m_nComCountAtOpen = 0;
    int m_nComCount = 0;
    TcpLink m_TcpLinks[kMaxTcpLinks];
    int m_nTcpCountAtOpen = 0;
    int m_nTcpCount = 0;
    int m_nLanguage = kLangEnglish;
    bool m_bNumbered[kMaxComChannels] = {};  // port number given by this dialog
    bool m_bShowing = false;  // the program, not the user, is filling the controls
};
