// A dialog on screen keeps its contents painted while one of its real
// message boxes is open (no test handler answers these boxes).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <memory>

#include "dialogs/InvPLSet.h"
#include "dialogs/InvParaSet.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"

namespace {

// Share of the picture's pixels that are black.
double BlackShare(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 black = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            black += (rgb.pixel(x, y) & 0xFFFFFF) == 0;
    return rgb.isNull() ? 1.0 : double(black) / (double(rgb.width()) * rgb.height());
}

struct UnderBox {
    QImage before;  // the dialog before its box opened
    QImage under;   // the dialog while its box is open
    QString text;   // the box's text
};

// Runs the dialog modally: act opens a message box, which is closed once
// the dialog has been grabbed under it; then the dialog is ended.
UnderBox GrabUnderBox(CDialog& dlg, const std::function<void()>& act)
{
    UnderBox shot;
    auto* poll = new QTimer;
    int tries = 0;
    QObject::connect(poll, &QTimer::timeout, [&] {
        QWidget* window = dlg.GetWindow();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (++tries > 3000 || !window) {
            poll->stop();
            dlg.EndDialog(IDCANCEL);
            return;
        }
        if (window && !box && shot.before.isNull() && window->isVisible()) {
            shot.before = window->grab().toImage();
            QTimer::singleShot(0, act);
        } else if (box && box->isVisible() && shot.under.isNull()) {
            shot.text = box->text();
            shot.under = window->grab().toImage();
            box->done(QMessageBox::Ok);
        } else if (!box && !shot.under.isNull()) {
            poll->stop();
            dlg.EndDialog(IDCANCEL);
        }
    });
    poll->start(20);
    dlg.DoModal();
    delete poll;
    return shot;
}

class PaintUnderMessage : public ::testing::Test {
protected:
    PaintUnderMessage()
    {
        doc = std::make_unique<CCorvantaDoc>();
        inv = &doc->inverters[0];
        doc->inverterCount = 1;
    }

    static void ExpectPainted(const UnderBox& shot)
    {
        ASSERT_FALSE(shot.before.isNull());
        ASSERT_FALSE(shot.under.isNull()) << "no message box opened";
        EXPECT_LT(BlackShare(shot.before), 0.2);
        EXPECT_LT(BlackShare(shot.under), 0.2) << shot.text.toStdString();
    }

    std::unique_ptr<CCorvantaDoc> doc;
    InvRecord* inv = nullptr;
};

TEST_F(PaintUnderMessage, ParameterDialogUnderItsRangeMessage)
{
    CInvParaSet dlg;
    ModelPara para = {};
    platform::CopyField(para.model, "TX3000");
    const uint16_t min[6] = {1500, 20, 1800, 2450, 4700, 5020};
    const uint16_t max[6] = {4500, 300, 2100, 2800, 4980, 5200};
    std::memcpy(para.min, min, sizeof min);
    std::memcpy(para.max, max, sizeof max);
    const uint16_t words[10] = {2500, 60, 0, 0, 1960, 2640, 4750, 5150, 0, 0};
    std::memcpy(inv->paramWords, words, sizeof words);
    dlg.SetParamWords(words);
    dlg.SetModelPara(para);
    dlg.SetDevice(doc.get(), inv);
    const UnderBox shot = GrabUnderBox(dlg, [&] {
        dlg.TypeText(CInvParaSet::kRows[0].edit, QStringLiteral("500"));
        dlg.Click(IDC_PS_SETTING);
    });
    EXPECT_TRUE(shot.text.contains(QStringLiteral("must between"))) << shot.text.toStdString();
    ExpectPainted(shot);
}

// No worker answers: the real wait runs out, with the windows painting and
// the input refused meanwhile, then the failure is told.
TEST_F(PaintUnderMessage, PowerLimitDialogUnderItsFailure)
{
    CInvPLSet dlg;
    dlg.SetInverter(doc.get(), inv);
    const UnderBox shot = GrabUnderBox(dlg, [&] {
        dlg.TypeText(IDC_PL_PERCENT, QStringLiteral("50"));
        dlg.Click(IDC_PL_OK);
    });
    EXPECT_TRUE(shot.text.contains(QStringLiteral("failed"))) << shot.text.toStdString();
    ExpectPainted(shot);
}

} // namespace
