// Pictures of the settings dialogs as the user sees them, in English and
// Chinese, for a look by eye. Runs only when TARX_DIALOG_SHOTS names a
// folder (under a real display: xvfb-run with QT_QPA_PLATFORM=xcb).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <memory>

#include "dialogs/BmpDialog.h"
#include "dialogs/ChnSel.h"
#include "dialogs/ComSet.h"
#include "dialogs/DataSet.h"
#include "dialogs/InvGroupSet.h"
#include "dialogs/InvPFSet.h"
#include "dialogs/InvPLSet.h"
#include "dialogs/InvParaSet.h"
#include "dialogs/PassWord.h"
#include "dialogs/DLMemSts.h"
#include "dialogs/DLUDataSet.h"
#include "dialogs/DLUNetSet.h"
#include "dialogs/DlgAboutDLU.h"
#include "dialogs/DlgGetProgressCtrl.h"
#include "dialogs/PVOutputSet.h"
#include "dialogs/ReportSet.h"
#include "dialogs/SFTestRslt.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"

namespace {

void Shoot(CDialog& dlg, const QString& folder, const QString& name)
{
    dlg.Create();
    QWidget* w = dlg.GetWindow();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(w->grab().toImage().save(QDir(folder).filePath(name + ".png")));
    dlg.DestroyWindow();
}

TEST(DialogShots, EnglishGermanAndChinese)
{
    const char* folder = std::getenv("TARX_DIALOG_SHOTS");
    if (!folder)
        GTEST_SKIP() << "set TARX_DIALOG_SHOTS to a folder";
    QDir().mkpath(folder);
    auto doc = std::make_unique<CCorvantaDoc>();
    doc->comChannels[0].portNo = 1;
    doc->comChannels[0].enabled = 1;
    doc->comChannels[0].direct = 1;
    doc->comChannelCount = 16;
    doc->tcpLinks[0].ip = 0x3201A8C0;
    doc->tcpLinks[0].port = 8080;
    doc->tcpLinkCount = 1;
    platform::CopyField(doc->pvOutput.key, "0123456789abcdef0123456789abcdef01234567");
    platform::CopyField(doc->pvOutput.sid, "12345");
    doc->pvOutput.statusInterval = 10;
    DluSampling sampling{30, 300, 60, 24, 168, 8080};
    DluNetSettings net{0x3201A8C0, 0x00FFFFFF, 0x0101A8C0, 0x08080808, 8080, {}};
    std::memcpy(net.mac, "0011223344AB", 12);
    const QString wide = QDir(folder).filePath("sample.bmp");
    {
        QImage picture(320, 200, QImage::Format_RGB888);
        picture.fill(QColor(40, 120, 200));
        picture.save(wide, "BMP");
    }
    for (const auto& [language, file] : {std::pair{kLangEnglish, "lang_eng.ini"}, {kLangGerman, "lang_ger.ini"},
                                         {kLangChinese, "lang_chn.ini"}}) {
        g_strLangFile = std::string(TARX_SOURCE_DIR) + "/res/Language/" + file;
        doc->language = language;
        const QString suffix = QStringLiteral("_") + QString::fromLatin1(file).mid(5, 3);

        CComSet com;
        com.SetDocument(doc.get());
        Shoot(com, folder, "ComSet" + suffix);
        CCDlgGetProgressCtrl progress;
        Shoot(progress, folder, "DlgGetProgressCtrl" + suffix);
        CDlgAboutDLU about;
        about.SetDlu("DL20240001", "DLU-4000", 1234);
        Shoot(about, folder, "DlgAboutDLU" + suffix);
        CDLMemSts mem;
        mem.SetLanguage(language);
        mem.SetDlus({{"DL20240001", 3145728, 1048576}, {"DL20240002", 30000, 1000}});
        Shoot(mem, folder, "DLMemSts" + suffix);
        CDLUDataSet data;
        data.SetSampling(sampling);
        data.SetLanguage(language);
        Shoot(data, folder, "DLUDataSet" + suffix);
        CDLUNetSet netSet;
        netSet.SetNetwork(net);
        Shoot(netSet, folder, "DLUNetSet" + suffix);
        CPVOutputSet pv;
        pv.SetDocument(doc.get());
        Shoot(pv, folder, "PVOutputSet" + suffix);
        ReportConfig report{};
        platform::CopyField(report.email[0], "plant@example.org");
        report.smsComPort = 1;
        report.routine = 1;
        report.mailSendTime = CTime(2005, 5, 25, 19, 0, 0);
        CReportSet rep;
        rep.SetConfig(report, &report);
        Shoot(rep, folder, "ReportSet" + suffix);
        int8_t status = 0;
        CSFTestRslt sms;
        sms.SetLanguage(language);
        sms.SetStatus(&status, "");
        Shoot(sms, folder, "SFTestRslt" + suffix);
        RecordSettings record = doc->recordSettings;
        CDataSet dataSet;
        dataSet.SetSettings(record, &record, language);
        Shoot(dataSet, folder, "DataSet" + suffix);
        char password[16] = {};
        CPassWord pass;
        pass.SetBuffer(password);
        pass.SetLanguage(language);
        Shoot(pass, folder, "PassWord" + suffix);
        CChnSel channels;
        channels.SetDocument(doc.get());
        channels.SetInverter(&doc->inverters[0]);
        channels.SetInverters(doc->inverters, 1);
        channels.SetLanguage(language);
        Shoot(channels, folder, "ChnSel" + suffix);

        InvRecord* inv = &doc->inverters[0];
        doc->inverterCount = 1;
        doc->currentInverter = inv;
        CInvParaSet para;
        para.SetParamWords(inv->paramWords);
        para.SetDevice(doc.get(), inv);
        para.SetTitle("Parameter Setting : [TX3000-S1]");
        para.SetLanguage(language);
        Shoot(para, folder, "InvParaSet" + suffix);
        CInvPFSet pf;
        pf.SetInverter(doc.get(), inv);
        pf.SetLanguage(language);
        Shoot(pf, folder, "InvPFSet" + suffix);
        CInvPLSet pl;
        pl.SetInverter(doc.get(), inv);
        pl.SetLanguage(language);
        Shoot(pl, folder, "InvPLSet" + suffix);
        InvGroup groups[kMaxGroups] = {};
        int groupCount = 0;
        CInvGroupSet groupSet;
        groupSet.SetGroups(groups, &groupCount);
        groupSet.SetInverters({{"SN-A1001", "", "TX3000"}, {"SN-A1002", "Dach", "TX3000"}});
        groupSet.SetModels({"TX3000"});
        groupSet.SetLanguage(language);
        Shoot(groupSet, folder, "InvGroupSet" + suffix);

        // The picture chooser: the file dialog with its panel, a bitmap selected.
        CBmpDialog bmp(true, "jpg", "*.jpg", CBmpDialog::OFN_FILEMUSTEXIST, {{"BMP Files (*.bmp)", "*.bmp"}});
        QTimer::singleShot(300, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                bmp.OnSelChange(wide);
                QCoreApplication::processEvents();
                modal->grab().toImage().save(QDir(folder).filePath("BmpDialog" + suffix + ".png"));
                modal->close();
            }
        });
        bmp.DoModal();
    }
}

} // namespace
