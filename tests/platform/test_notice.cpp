// The program's own box that comes up unasked (a refused tuning or mode) beside a window the
// operator types in: real widgets on the offscreen platform, which activates every window it shows
// (as some window managers do), and keys pressed and released on whatever control Qt gives the
// focus. The box takes no key typed for the entry, in any moment of its coming; a title has one
// box, which takes the newest text; and once the operator takes it (a click on it, Alt+Tab),
// Enter, Esc and Space close it and the keyboard goes back to the entry.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Monotonic.h"
#include "platform/Prompts.h"
#include "tests/support/FakeMonotonic.h"

namespace {

const QString Frequency = QStringLiteral("Error Changing Frequency");
const QString Mode = QStringLiteral("Error Changing Mode");

QString refusal(int n) { return QStringLiteral("The radio did not tune to 7.0%1 MHz: it stays on 14.025 MHz.").arg(n); }

class NoticeTest : public ::testing::Test {
protected:
    Platform::FakeMonotonic clock;
    std::unique_ptr<QWidget> station;
    QLineEdit* call = nullptr;
    QLineEdit* report = nullptr;
    int entered = 0;

    void SetUp() override
    {
        Platform::setMonotonic(&clock);
        Platform::setPrompts(nullptr);
        station = std::make_unique<QWidget>();
        station->setWindowTitle(QStringLiteral("entry"));
        auto* layout = new QVBoxLayout(station.get());
        call = new QLineEdit;
        report = new QLineEdit;
        layout->addWidget(call);
        layout->addWidget(report);
        QObject::connect(report, &QLineEdit::returnPressed, [this] { ++entered; });
        station->show();
        station->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(station.get()));
        call->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), call);
    }
    void TearDown() override
    {
        for (QMessageBox* box : notices())
            delete box;
        station.reset();
        Platform::setMonotonic(nullptr);
    }

    static QList<QMessageBox*> notices()
    {
        QList<QMessageBox*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                out << box;
        return out;
    }
    static QMessageBox* notice(const QString& title)
    {
        for (QMessageBox* box : notices())
            if (box->windowTitle() == title)
                return box;
        return nullptr;
    }
    // One key pressed and released on the control that has the focus, per Qt's own handling.
    static void press(int key, const QString& text = QString())
    {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        if (text.isEmpty())
            QTest::keyClick(to, Qt::Key(key));
        else
            QTest::keyClick(to, text.at(0).toLatin1());
    }
    // The box is the active window (a transient box counts as active for Qt's own wait whenever
    // the window under it is).
    static bool hasTheKeyboard(QWidget* box)
    {
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == box; });
    }
    // Settled: the event loop has run, the box is up and the keyboard is where the operator types.
    bool settled(QMessageBox* box)
    {
        QApplication::processEvents();
        return box && QTest::qWaitFor([&] { return box->isVisible() && QApplication::activeWindow() == station.get(); });
    }
};

// The moments a key can be typed after the radio refused: at once, before the event loop ran;
// at the very moment the platform has put the keyboard into the box (its activation on show);
// once the box is up and the entry has the keyboard again.
enum class Moment { AtOnce, AsTheBoxTakesTheKeyboard, Settled };

// Keys typed: W9XYZ, Tab, 59, Esc, Enter.
constexpr int EscKey = 8, EnterKey = 9, EveryKey = -1;

struct TypingRow {
    const char* name;
    Moment moment;
    int refusalAt;   // the key a refusal comes before, or EveryKey (spot after spot on a locked dial)
};

class NoticeWhileTypingTest : public NoticeTest, public ::testing::WithParamInterface<TypingRow> {};

// The operator types a call, Tab, the report and Enter while the radio refuses: every key lands in
// the entry (Enter included, which the box never takes as its OK), one box shows, with the newest
// refusal, and the entry keeps the keyboard.
TEST_P(NoticeWhileTypingTest, EveryKeyLandsInTheEntryAndOneBoxShowsTheNewestRefusal)
{
    const TypingRow row = GetParam();
    struct Key {
        int key;
        QString text;
    };
    QList<Key> keys;
    for (QChar c : QStringLiteral("W9XYZ"))
        keys.push_back({0, QString(c)});
    keys.push_back({Qt::Key_Tab, {}});
    keys.push_back({0, QStringLiteral("5")});
    keys.push_back({0, QStringLiteral("9")});
    keys.push_back({Qt::Key_Escape, {}});
    keys.push_back({Qt::Key_Return, {}});
    ASSERT_LT(row.refusalAt, keys.size());

    int refusals = 0;
    int typedInTheBox = 0;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const Key k = keys[i];
        const auto type = [&] { press(k.key, k.text); };
        if (row.refusalAt != EveryKey && i != row.refusalAt) {
            type();
            continue;
        }
        ++refusals;
        switch (row.moment) {
        case Moment::AtOnce:
            Platform::prompts().notice(refusal(refusals), Frequency);
            type();
            ASSERT_TRUE(settled(notice(Frequency)));
            break;
        case Moment::AsTheBoxTakesTheKeyboard: {
            bool typed = false;
            const auto hook = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
                if (!typed && now && qobject_cast<QMessageBox*>(now->window())) {
                    typed = true;
                    ++typedInTheBox;
                    type();
                }
            });
            const bool boxUp = notice(Frequency) != nullptr;
            Platform::prompts().notice(refusal(refusals), Frequency);
            // The platform activates the box as it shows; a box already up takes the new text
            // without being activated, and the key is typed at once.
            if (boxUp)
                type();
            else
                EXPECT_TRUE(QTest::qWaitFor([&] { return typed; }));
            QObject::disconnect(hook);
            ASSERT_TRUE(settled(notice(Frequency)));
            break;
        }
        case Moment::Settled:
            Platform::prompts().notice(refusal(refusals), Frequency);
            ASSERT_TRUE(settled(notice(Frequency)));
            type();
            break;
        }
    }
    if (row.moment == Moment::AsTheBoxTakesTheKeyboard) {
        EXPECT_EQ(typedInTheBox, 1);
    }
    EXPECT_EQ(call->text(), QStringLiteral("W9XYZ"));
    EXPECT_EQ(report->text(), QStringLiteral("59"));
    EXPECT_EQ(entered, 1);
    const QList<QMessageBox*> up = notices();
    ASSERT_EQ(up.size(), 1);
    EXPECT_EQ(up[0]->windowTitle(), Frequency);
    EXPECT_EQ(up[0]->text(), refusal(refusals));
    EXPECT_EQ(QApplication::activeWindow(), station.get());
    EXPECT_EQ(QApplication::focusWidget(), report);
}

// The refusal before the first key, before Esc or Enter (the keys that would answer a box), or
// before every key; at each moment.
std::vector<TypingRow> typingRows()
{
    static const std::pair<const char*, Moment> moments[] = {
        {"AtOnce", Moment::AtOnce},
        {"AsTheBoxTakesTheKeyboard", Moment::AsTheBoxTakesTheKeyboard},
        {"Settled", Moment::Settled}};
    static const std::pair<const char*, int> befores[] = {
        {"BeforeTheFirstKey", 0}, {"BeforeEsc", EscKey}, {"BeforeEnter", EnterKey}, {"BeforeEveryKey", EveryKey}};
    static std::vector<std::string> names;
    std::vector<TypingRow> rows;
    names.reserve(std::size(moments) * std::size(befores));
    for (const auto& [when, moment] : moments)
        for (const auto& [before, at] : befores) {
            names.push_back(std::string(before) + "_" + when);
            rows.push_back({names.back().c_str(), moment, at});
        }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, NoticeWhileTypingTest, ::testing::ValuesIn(typingRows()),
                         [](const ::testing::TestParamInfo<TypingRow>& info) { return std::string(info.param.name); });

// Refusals of a tuning and of a mode: a box for each title, each with its own newest text.
TEST_F(NoticeTest, EachTitleHasOneBox)
{
    for (int i = 1; i <= 3; ++i) {
        Platform::prompts().notice(refusal(i), Frequency);
        Platform::prompts().notice(QStringLiteral("mode refused %1 USB").arg(i), Mode);
    }
    ASSERT_TRUE(settled(notice(Mode)));
    ASSERT_EQ(notices().size(), 2);
    EXPECT_EQ(notice(Frequency)->text(), refusal(3));
    EXPECT_EQ(notice(Mode)->text(), QStringLiteral("mode refused 3 USB"));
    EXPECT_EQ(QApplication::focusWidget(), call);
}

enum class Taken { ClickOnItsText, ClickOnItsOk, AltTab };

struct ClosingRow {
    const char* name;
    Taken taken;
    Qt::Key key;
};

class NoticeTakenTest : public NoticeTest, public ::testing::WithParamInterface<ClosingRow> {};

// The operator takes the box (a click on its text, a press on its OK that is then dragged off
// it, or Alt+Tab to it after it has been up a while): the box has the keyboard, the key closes it
// as any box, and the entry has the keyboard again, the next key landing in it. A refusal that
// comes after shows a box again, without taking the keyboard.
TEST_P(NoticeTakenTest, EnterEscOrSpaceClosesItAndTheEntryHasTheKeyboardAgain)
{
    const ClosingRow row = GetParam();
    press(0, QStringLiteral("K"));
    Platform::prompts().notice(refusal(1), Frequency);
    QPointer<QMessageBox> box = notice(Frequency);
    ASSERT_TRUE(settled(box));
    switch (row.taken) {
    case Taken::ClickOnItsText:
        QTest::mouseClick(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), Qt::LeftButton);
        break;
    case Taken::ClickOnItsOk:
        // Pressed, and released off the button: a press takes the box without clicking OK.
        QTest::mousePress(box->button(QMessageBox::Ok), Qt::LeftButton);
        QTest::mouseRelease(box->button(QMessageBox::Ok), Qt::LeftButton, {}, QPoint(-5, -5));
        break;
    case Taken::AltTab:
        clock.advanceNs(5'000'000'000);
        box->activateWindow();   // what the window manager does on the operator's Alt+Tab
        break;
    }
    ASSERT_TRUE(hasTheKeyboard(box));
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr, box.data());
    press(row.key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == station.get(); }));
    EXPECT_EQ(QApplication::focusWidget(), call);
    press(0, QStringLiteral("1"));
    EXPECT_EQ(call->text(), QStringLiteral("K1"));

    Platform::prompts().notice(refusal(2), Frequency);
    ASSERT_TRUE(settled(notice(Frequency)));
    EXPECT_EQ(notice(Frequency)->text(), refusal(2));
    press(0, QStringLiteral("A"));
    EXPECT_EQ(call->text(), QStringLiteral("K1A"));
}

INSTANTIATE_TEST_SUITE_P(Rows, NoticeTakenTest,
                         ::testing::Values(ClosingRow{"ClickOnItsTextThenEsc", Taken::ClickOnItsText, Qt::Key_Escape},
                                           ClosingRow{"ClickOnItsTextThenEnter", Taken::ClickOnItsText, Qt::Key_Return},
                                           ClosingRow{"ClickOnItsTextThenSpace", Taken::ClickOnItsText, Qt::Key_Space},
                                           ClosingRow{"PressOnItsOkThenEsc", Taken::ClickOnItsOk, Qt::Key_Escape},
                                           ClosingRow{"AltTabThenEsc", Taken::AltTab, Qt::Key_Escape},
                                           ClosingRow{"AltTabThenEnter", Taken::AltTab, Qt::Key_Enter},
                                           ClosingRow{"AltTabThenSpace", Taken::AltTab, Qt::Key_Space}),
                         [](const ::testing::TestParamInfo<ClosingRow>& info) { return std::string(info.param.name); });

// A refusal that comes while the operator has the box: its text is the newest and the box keeps
// the keyboard the operator gave it; Esc then closes it.
TEST_F(NoticeTest, ARefusalWhileTheOperatorHasTheBoxKeepsItTheirs)
{
    Platform::prompts().notice(refusal(1), Frequency);
    QPointer<QMessageBox> box = notice(Frequency);
    ASSERT_TRUE(settled(box));
    QTest::mouseClick(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), Qt::LeftButton);
    ASSERT_TRUE(hasTheKeyboard(box));
    Platform::prompts().notice(refusal(2), Frequency);
    QApplication::processEvents();
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(box->text(), refusal(2));
    EXPECT_EQ(QApplication::activeWindow(), box.data());
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == station.get(); }));
    EXPECT_EQ(QApplication::focusWidget(), call);
}

}   // namespace
