// The call field shows a call as long as it takes whole, in both main windows, at the form sizes
// an operator picks, in the machine's fonts: typed key by key, after the keyboard has moved on,
// and back in the window's own size once the call is short again.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "core/Globals.h"
#include "tests/mainwindow/MainFrameFixture.h"
#include "tests/support/TextFit.h"

namespace {

class LongCallTest : public MainFrameTest, public ::testing::WithParamInterface<std::tuple<bool, int>> {
protected:
    void TearDown() override
    {
        w.reset();
        MainFrameTest::TearDown();
    }
    std::unique_ptr<MainFrame> w;
};

TEST_P(LongCallTest, TheLongestCallTheFieldTakesReadsWhole)
{
    const bool inState = std::get<0>(GetParam());
    G.FormSizePercent = std::get<1>(GetParam());
    w = shownMain(inState);
    QLineEdit* call = w->txtCall;
    ASSERT_EQ(call->maxLength(), 12);
    const QFont windowFont = call->font();
    // Portable calls as long as the field takes (12 characters), of the widest letters.
    for (const char* typed : {"ve3/w9abc/p", "vp2m/w9abc/p", "kh6/ww9wmw/m", "vk9w/wb9mmw/", "w9www/mm/qrp"}) {
        SCOPED_TRACE(typed);
        call->setFocus();
        key(Qt::Key_Escape);   // the entry cleared
        ASSERT_EQ(focused(), call);
        keys(QString::fromLatin1(typed));
        ASSERT_EQ(call->text(), QString::fromLatin1(typed).toUpper());
        for (const TextFit::Finding& f : TextFit::check(call))
            ADD_FAILURE() << f.describe().toStdString();
        key(Qt::Key_Tab);   // on to the report
        ASSERT_NE(focused(), call);
        for (const TextFit::Finding& f : TextFit::check(call))
            ADD_FAILURE() << "after Tab: " << f.describe().toStdString();
        EXPECT_LT(call->font().pointSizeF(), windowFont.pointSizeF() + 0.01);
        EXPECT_EQ(call->font().family(), windowFont.family());
    }
    // A short call is in the window's own size again.
    call->setFocus();
    key(Qt::Key_Escape);
    keys(QStringLiteral("k9xyz"));
    EXPECT_EQ(call->font(), windowFont);
}

INSTANTIATE_TEST_SUITE_P(BothWindowsAtThreeSizes, LongCallTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(80, 100, 120)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                             return std::string(std::get<0>(info.param) ? "Infrm_" : "Outfrm_") +
                                    std::to_string(std::get<1>(info.param));
                         });

}   // namespace
