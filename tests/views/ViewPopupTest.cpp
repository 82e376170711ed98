// The popups of the live views: their items and texts per language as the
// language files give them, and which device items are greyed in which state.
#include "views/ViewPopup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <string>

#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "tests/support/LiveViewsFrame.h"

namespace {

// "text#id" for a command, "-" for a separator, "text{...}" for a submenu.
std::string Describe(const CMenu& menu)
{
    std::string out;
    for (int pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
        if (pos)
            out += ';';
        const CMenu sub = menu.GetSubMenu(pos);
        const unsigned id = menu.GetMenuItemID(pos);
        if (!sub.IsNull())
            out += menu.GetMenuString(pos, MF_BYPOSITION).toStdString() + "{" + Describe(sub) + "}";
        else if (id == 0)
            out += "-";
        else
            out += menu.GetMenuString(id, MF_BYCOMMAND).toStdString() + "#" + std::to_string(id);
    }
    return out;
}

class LanguageFile {
public:
    explicit LanguageFile(const char* name) : m_previous(g_strLangFile)
    {
        g_strLangFile = std::string(TARX_SOURCE_DIR) + "/res/Language/" + name;
    }
    ~LanguageFile() { g_strLangFile = m_previous; }

private:
    std::string m_previous;
};

// The item texts of the popup that a right click into target opens, joined by '|'.
std::string PopupOnRightClick(QWidget* target)
{
    QStringList texts;
    QTimer::singleShot(50, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : popup->actions())
                texts << a->text();
            popup->close();
        }
    });
    QTest::mousePress(target, Qt::RightButton, {}, QPoint(50, 50));
    QTest::mouseRelease(target, Qt::RightButton, {}, QPoint(50, 50));
    return texts.join('|').toStdString();
}

std::string Localized(int language, const char* file, int submenu)
{
    LanguageFile lang(file);
    CViewPopup popup(language, submenu);
    popup.Localize();
    return Describe(popup.Menu());
}

TEST(ViewPopup, ResourcePerLanguage)
{
    EXPECT_EQ(CViewPopup::ResourceId(kLangFrench), 184u);
    EXPECT_EQ(CViewPopup::ResourceId(kLangSpanish), 183u);
    for (int language : {kLangEnglish, kLangGerman, kLangItalian, kLangChinese})
        EXPECT_EQ(CViewPopup::ResourceId(language), 133u);
}

TEST(ViewPopup, DevicePopupTextsPerLanguage)
{
    EXPECT_EQ(Localized(kLangEnglish, "lang_eng.ini", CViewPopup::kDevice),
              "Record{Set Record Time#32790;Start Record#32791;Stop Record#32792};-;"
              "Inverter{Select Channels#32785;Set Parameters#32786;-;Disconnect#32803;Reconnect#32804;"
              "Re-register#32805;-;Reset E-Total/h-Total#32793;Set PowerFactor#32877;Power Limit#32878};"
              "History Data Graph#32787;-;Alias Name#32820;Serial No.#32822");
    EXPECT_EQ(Localized(kLangChinese, "lang_chn.ini", CViewPopup::kDevice),
              "记录{设置记录时间#32790;开始记录#32791;停止记录#32792};-;"
              "逆变器{选择通道#32785;设置参数#32786;-;断开#32803;重新连接#32804;重新注册#32805;-;"
              "重置 E-Total/h-Total#32793;设置功率因数#32877;功率限制#32878};"
              "历史数据图#32787;-;别名#32820;序列号#32822");
    // The short popups keep their commands: no power items, and the submenus
    // are named after what they hold.
    EXPECT_EQ(Localized(kLangSpanish, "lang_spa.ini", CViewPopup::kDevice),
              "Seleccionar canales#32785;Ajustar parámetros#32786;Gráfico de datos históricos#32787;"
              "Inversor{Desconectar#32803;Reconectar#32804;Volver a registrar#32805};"
              "Registro{Ajustar tiempo de registro#32790;Iniciar registro#32791;Detener registro#32792;"
              "Restablecer E-Total/h-Total#32793};Alias#32820;N.º de serie#32822");
    EXPECT_EQ(Localized(kLangFrench, "lang_fre.ini", CViewPopup::kDevice),
              "Choisir les canaux#32785;Régler les paramètres#32786;Graphique de l'historique#32787;"
              "Onduleur{Déconnecter#32803;Reconnecter#32804;Réenregistrer#32805};"
              "Enregistrement{Régler la période d'enregistrement#32790;Démarrer l'enregistrement#32791;"
              "Arrêter l'enregistrement#32792;Remettre à zéro E-Total/h-Total#32793};Alias#32820;N° de série#32822");
}

TEST(ViewPopup, GroupAndCommunicationPopupsInEveryLanguage)
{
    EXPECT_EQ(Localized(kLangEnglish, "lang_eng.ini", CViewPopup::kGroups),
              "Divide Groups#32831;Show Groups Data Graph#32832");
    EXPECT_EQ(Localized(kLangChinese, "lang_chn.ini", CViewPopup::kComm), "通信配置#32859");
    // The short resources carry the communication popup too.
    EXPECT_EQ(Localized(kLangFrench, "lang_fre.ini", CViewPopup::kComm), "Configurer la communication#32859");
    EXPECT_EQ(Localized(kLangSpanish, "lang_spa.ini", CViewPopup::kGroups),
              "Dividir grupos#32831;Mostrar gráfico de datos de grupos#32832");
}

class PopupState : public ::testing::Test, public testing_support::LiveViewsFrame {
protected:
    // Greyed ids of the device popup as the active view's route leaves them.
    std::string Greyed(CView* active)
    {
        frame->SetActiveView(active, false);
        CViewPopup popup(kLangEnglish, CViewPopup::kDevice);
        popup.Menu().UpdateItems(frame.get());
        std::string out;
        for (unsigned id : {32785u, 32786u, 32787u, 32790u, 32791u, 32792u, 32793u, 32803u, 32804u, 32805u, 32820u,
                            32822u, 32877u, 32878u})
            if (popup.Menu().GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED)
                out += (out.empty() ? "" : ",") + std::to_string(id);
        return out;
    }
};

// Items that need a current inverter are greyed without one; the record
// and disconnect items follow the recording flag and the link state.
TEST_F(PopupState, GreyedByState)
{
    for (CView* view : {static_cast<CView*>(tree), static_cast<CView*>(overview)}) {
        doc->currentInverter = nullptr;
        doc->recordingOn = 0;
        EXPECT_EQ(Greyed(view), "32785,32786,32787,32790,32791,32792,32793,32803,32877,32878");
    }

    InvRecord* inv = AddInverter("S1", kLinkOnline);
    doc->currentInverter = inv;
    // The overview follows the document's current inverter; the tree its own
    // pick, which its next selection sync makes.
    EXPECT_EQ(Greyed(overview), "32792");
    EXPECT_EQ(Greyed(tree), "32792,32803");
    inv->selected = 1;
    tree->SyncSelection();
    EXPECT_EQ(Greyed(tree), "32792");

    doc->recordingOn = 1;
    inv->linkState = kLinkOffline;
    EXPECT_EQ(Greyed(tree), "32791,32803");
    EXPECT_EQ(Greyed(overview), "32791,32803");
}

TEST_F(PopupState, RightClickInTheTreeOpensTheDevicePopup)
{
    frame->SetPane(tree);
    frame->resize(300, 400);
    frame->show();
    LanguageFile lang("lang_eng.ini");
    EXPECT_EQ(PopupOnRightClick(tree->GetTreeCtrl().viewport()), "Record||Inverter|History Data Graph||Alias Name|Serial No.");
    EXPECT_EQ(frame->GetActiveView(), tree);
}

TEST_F(PopupState, RightClickInTheOverviewOpensTheDevicePopup)
{
    frame->SetPane(overview);
    frame->resize(600, 400);
    frame->show();
    LanguageFile lang("lang_chn.ini");
    doc->language = kLangChinese;
    EXPECT_EQ(PopupOnRightClick(overview), "记录||逆变器|历史数据图||别名|序列号");
    EXPECT_EQ(frame->GetActiveView(), overview);
}

} // namespace
