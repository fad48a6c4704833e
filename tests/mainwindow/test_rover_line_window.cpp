// A rover's day in the in-state window, driven through its widgets: a county line built in the
// county change windows, contacts logged once per county, every way into the line (a plain county
// change by a click on Done, Enter in the box, Enter or Space on the button; the rover window's
// Done with one, two or no counties; either window closed without Done; a restart), a county
// entered twice, a station that is a duplicate in one county of the line and new in another, and
// the radio's frequency on every record of a county-line contact. What must hold: log.txt, the own
// county label, QSOpref.txt and the Cabrillo file agree.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/Colors.h"
#include "core/frmStationID.h"
#include "core/Globals.h"
#include "entry/EntryKeys.h"
#include "keying/BlindFrm.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/LogMenusPanel.h"
#include "mainwindow/ReportTools.h"
#include "platform/SettingsStore.h"
#include "reports/DECabrilloIn.h"
#include "reports/frmCountyChange.h"
#include "reports/frmCountyChangeRover.h"
#include "tests/mainwindow/MainFrameFixture.h"
#include "tests/mainwindow/PolledRadio.h"
#include "tests/mainwindow/TestMainWindowOpener.h"
#include "tests/reports/CabrilloReader.h"

namespace {

// The name of the control with the keyboard focus.
std::string focusName()
{
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() : std::string("<none>");
}

// One log.txt line of a contact logged at the test clock's 14:30:00 UTC on 20 m CW, 599 sent.
QByteArray logLine(const char* call, const char* rstr, const char* state, const char* county, const char* sent,
                   const char* frequency = "")
{
    return QByteArray("\"") + call + "\",\"599\",\"" + rstr + "\",\"" + state + "\",\"" + county + "\",\"\",\"" + sent +
           "\",\"\",\"\",\"\",\"\",\"2024/05/04\",\"14:30:00\",\"CW\",\"20\",0,\"\",\"\",\"" + frequency + "\"\r\n";
}

class RoverLineWindowTest : public MainFrameTest {
public:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        loadPositionTables();
        Platform::setSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
        G.SharedFolder = dir.filePath(QStringLiteral("Shared"));
        ASSERT_TRUE(QDir().mkpath(G.SharedFolder));
        LogMenus::setTools(&ReportTools::instance());
        G.RoverFlag = 1;
        G.RoverLine.setOwnCounty(QStringLiteral("Hendricks"));
        G.OwnCall = QStringLiteral("K9TEST");
        G.OwnSection = QStringLiteral("IN");
        G.OwnStateProvince = QStringLiteral("IN");
    }
    void TearDown() override
    {
        w.reset();
        BlindFrm::unload();
        LogMenus::setTools(&ReportTools::instance());   // as the program's wiring has it
        Platform::setSettingsFile(QString());
        MainFrameTest::TearDown();
    }

    void open()
    {
        w = shown<Infrm>();
        prompts.clear();
    }

    // "Cha&nge County" clicked in the menu bar.
    void clickChangeCounty() { clickMenuItem(*w, QStringLiteral("mnuChangeCounty")); }
    // How the county change window is left: its Done by a click, by Enter in the box, by Enter or
    // Space on the button reached by Tab; or closed without Done by Esc or its close box.
    enum class DoneBy { Click, Enter, EnterOnButton, SpaceOnButton, Esc, CloseBox };
    static void leave(frmCountyChange* d, DoneBy by)
    {
        QWidget* f = QApplication::focusWidget();
        switch (by) {
        case DoneBy::Click: QTest::mouseClick(d->Command1, Qt::LeftButton); break;
        case DoneBy::Enter:
            ASSERT_EQ(f, d->Text1);
            QTest::keyClick(f, Qt::Key_Return);
            break;
        case DoneBy::EnterOnButton:
        case DoneBy::SpaceOnButton:
            QTest::keyClick(f, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), d->Command1);
            QTest::keyClick(d->Command1, by == DoneBy::SpaceOnButton ? Qt::Key_Space : Qt::Key_Return);
            break;
        case DoneBy::Esc: QTest::keyClick(f, Qt::Key_Escape); break;
        case DoneBy::CloseBox: d->windowHandle()->close(); break;
        }
    }
    // A window the test has done with is closed, and a failure said, when it is still open (a
    // refused Done, a failed step), so that the test goes on.
    static auto closeIfLeftOpen(QDialog* d)
    {
        return qScopeGuard([d] {
            if (!d->isVisible())
                return;
            ADD_FAILURE() << d->objectName().toStdString() << " left open";
            d->reject();
        });
    }
    // The county change window: a county typed over the one it shows (none: the box left as it
    // is), then left `by`.
    void plainChange(const QString& typed, DoneBy by = DoneBy::Click)
    {
        onNextModal<frmCountyChange>([typed, by](frmCountyChange* d) {
            const auto closer = closeIfLeftOpen(d);
            ASSERT_EQ(QApplication::focusWidget(), d->Text1);
            QTest::keyClicks(QApplication::focusWidget(), typed);
            leave(d, by);
        });
        clickChangeCounty();
    }
    // How the rover window is left: Done clicked, or closed without it by Esc or its close box;
    // the county change window then stays open and is left `after`.
    enum class RoverEnd { Done, Esc, CloseBox };
    // The county change window's rover button; in the rover window each county typed and Enter,
    // then `inRover`, then the window left `end`.
    void roverWindow(const QStringList& typed, std::function<void(frmCountyChangeRover*)> inRover = {},
                     RoverEnd end = RoverEnd::Done, DoneBy after = DoneBy::CloseBox)
    {
        onNextModal<frmCountyChange>([typed, inRover, end, after](frmCountyChange* d) {
            const auto closer = closeIfLeftOpen(d);
            onNextModal<frmCountyChangeRover>([typed, inRover, end](frmCountyChangeRover* r) {
                const auto closer = closeIfLeftOpen(r);
                for (const QString& county : typed) {
                    QTest::keyClicks(QApplication::focusWidget(), county);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                }
                if (inRover)
                    inRover(r);
                if (end == RoverEnd::Done)
                    QTest::mouseClick(r->Command1, Qt::LeftButton);
                else if (end == RoverEnd::Esc)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                else
                    r->windowHandle()->close();
            });
            QTest::mouseClick(d->cmdMultipleCounties, Qt::LeftButton);
            if (end == RoverEnd::Done)
                return;
            ASSERT_TRUE(d->isVisible());
            d->activateWindow();   // as the window manager gives it back
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            leave(d, after);
        });
        clickChangeCounty();
    }
    // A listed county clicked in the rover window (which removes it).
    static void clickListed(frmCountyChangeRover* r, const QString& county)
    {
        const QList<QListWidgetItem*> items = r->List1->findItems(county, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << county.toStdString();
        QTest::mouseClick(r->List1->viewport(), Qt::LeftButton, {}, r->List1->visualItemRect(items[0]).center());
    }
    // The program closed and started again on the files it wrote: the in-state window closes (and
    // the rover window with it), the station setup reads QSOpref.txt and its Done, "Open existing
    // log?" answered Yes, opens the in-state window again.
    void restart()
    {
        w.reset();
        installDataFiles({"wave2.txt", "CW.txt"});
        std::unique_ptr<MainFrame> main;
        openMainWindowInto(main);
        {
            frmStationID setup;
            setup.show();
            setup.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&setup));
            prompts.answer(Platform::Answer::Yes);
            QTest::mouseClick(setup.Command1, Qt::LeftButton);
        }
        restoreMainWindowOpener();
        ASSERT_NE(dynamic_cast<Infrm*>(main.get()), nullptr) << prompts.messages().join(QLatin1Char('|')).toStdString();
        w.reset(static_cast<Infrm*>(main.release()));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QTest::mouseClick(w->txtCall, Qt::LeftButton);
        prompts.clear();
    }
    // A contact as the operator types it: the call, Space, the report received, Space, the state,
    // Space (the county and Tab for a station of the contest state), Enter in the report sent.
    void typeContact(const QString& call, const QString& state, const QString& county = QString())
    {
        ASSERT_EQ(focused(), w->txtCall) << focusName();
        keys(call + QStringLiteral(" 579 "));
        ASSERT_EQ(focused(), w->txtCntry) << focusName();
        keys(state + QStringLiteral(" "));
        if (!county.isEmpty()) {
            ASSERT_EQ(focused(), w->txtSec) << focusName();
            keys(county);
            key(Qt::Key_Tab);
        }
        ASSERT_EQ(focused(), w->txtRSTS) << focusName();
        key(Qt::Key_Return);
    }
    // The own county as QSOpref.txt holds it (its seventh line).
    QByteArray savedCounty() const
    {
        QFile f(dir.filePath(QStringLiteral("QSOpref.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll().split('\n').value(6).trimmed();
    }
    // The own county sent in each QSO line of the Cabrillo file, after the call.
    QStringList cabrilloSent()
    {
        QString why;
        const auto cabrillo = CabrilloReader::read(writeCabrillo(), &why);
        EXPECT_TRUE(cabrillo) << why.toStdString();
        QStringList sent;
        if (cabrillo)
            for (const CabrilloReader::Qso& q : cabrillo->qsos)
                sent << q.call + QLatin1Char(' ') + q.sentExchange;
        return sent;
    }
    // The Cabrillo file written from the File menu's summary form.
    QByteArray writeCabrillo()
    {
        const QString target = G.DataFolder + QStringLiteral("/K9TEST.log");
        prompts.answerFile(target);
        QTimer::singleShot(0, [] {
            auto* form = qobject_cast<DECabrilloIn*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            QTest::mouseClick(form->Command4, Qt::LeftButton);
            QTest::mouseClick(form->Command3, Qt::LeftButton);
        });
        w->action(QStringLiteral("mnuWriteSumm"))->trigger();
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<Infrm> w;
};

// Hendricks, Marion and Morgan: a contact goes out three times. The rover drives on to Putnam and
// changes county the plain way: the line has ended, every later contact goes out once from
// Putnam, and the label, QSOpref.txt and the Cabrillo file say Putnam.
TEST_F(RoverLineWindowTest, APlainCountyChangeOffTheLineEndsIt)
{
    open();
    roverWindow({QStringLiteral("morgan"), QStringLiteral("hendricks"), QStringLiteral("marion")});
    EXPECT_EQ(w->Label25->text().toStdString(), QStringLiteral("Hendricks").toStdString());
    typeContact(QStringLiteral("k9aaa"), QStringLiteral("oh"));
    QByteArray log = logLine("K9AAA", "579", "OH", "", "Hendricks") + logLine("K9AAA", "579", "OH", "", "Marion") +
                     logLine("K9AAA", "579", "OH", "", "Morgan");
    ASSERT_EQ(readLog().toStdString(), log.toStdString());
    EXPECT_EQ(w->Label25->text().toStdString(), QStringLiteral("Hendricks").toStdString());

    plainChange(QStringLiteral("putnam"));
    EXPECT_EQ(w->Label25->text().toStdString(), QStringLiteral("Putnam").toStdString());
    EXPECT_EQ(savedCounty(), QByteArray("\"Putnam\""));

    typeContact(QStringLiteral("k9bbb"), QStringLiteral("in"), QStringLiteral("vigo"));
    typeContact(QStringLiteral("k9ccc"), QStringLiteral("oh"));
    log += logLine("K9BBB", "579", "IN", "Vigo", "Putnam") + logLine("K9CCC", "579", "OH", "", "Putnam");
    EXPECT_EQ(readLog().toStdString(), log.toStdString());
    EXPECT_EQ(w->Label25->text().toStdString(), QStringLiteral("Putnam").toStdString());
    EXPECT_EQ(G.WildCounty, QStringLiteral("PUTNAM"));
    EXPECT_EQ(savedCounty(), QByteArray("\"Putnam\""));

    // The rover window shows no county any more.
    int listed = -1;
    roverWindow({}, [&](frmCountyChangeRover* r) { listed = r->List1->count(); });
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(w->Label25->text().toStdString(), QStringLiteral("Putnam").toStdString());

    EXPECT_EQ(cabrilloSent(),
              (QStringList{"K9AAA Hendrick", "K9AAA Marion", "K9AAA Morgan", "K9BBB Putnam", "K9CCC Putnam"}));
}

// On the same line the rover drives into Marion, one of the line's counties, and changes county
// the plain way, Done by a click or by Enter: the rover has left Hendricks and Morgan, so the line
// has ended there too. Every later contact goes out once, from Marion; the label, QSOpref.txt
// and the Cabrillo file say Marion.
class RoverPlainChangeTest : public RoverLineWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RoverPlainChangeTest, APlainChangeIntoACountyOfTheLineEndsIt)
{
    const DoneBy by = GetParam() ? DoneBy::Enter : DoneBy::Click;
    open();
    roverWindow({QStringLiteral("hendricks"), QStringLiteral("marion"), QStringLiteral("morgan")});
    typeContact(QStringLiteral("k9aaa"), QStringLiteral("oh"));
    QByteArray log = logLine("K9AAA", "579", "OH", "", "Hendricks") + logLine("K9AAA", "579", "OH", "", "Marion") +
                     logLine("K9AAA", "579", "OH", "", "Morgan");
    ASSERT_EQ(readLog().toStdString(), log.toStdString());

    plainChange(QStringLiteral("marion"), by);
    EXPECT_EQ(w->Label25->text().toStdString(), "Marion");
    EXPECT_EQ(savedCounty(), QByteArray("\"Marion\""));

    typeContact(QStringLiteral("k9bbb"), QStringLiteral("in"), QStringLiteral("vigo"));
    typeContact(QStringLiteral("k9ccc"), QStringLiteral("oh"));
    log += logLine("K9BBB", "579", "IN", "Vigo", "Marion") + logLine("K9CCC", "579", "OH", "", "Marion");
    EXPECT_EQ(readLog().toStdString(), log.toStdString());
    EXPECT_EQ(G.QSOCount, 5);
    EXPECT_EQ(w->Label25->text().toStdString(), "Marion");
    EXPECT_EQ(G.WildCounty, QStringLiteral("MARION"));
    EXPECT_EQ(savedCounty(), QByteArray("\"Marion\""));

    int listed = -1;
    roverWindow({}, [&](frmCountyChangeRover* r) { listed = r->List1->count(); });
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(cabrilloSent(),
              (QStringList{"K9AAA Hendrick", "K9AAA Marion", "K9AAA Morgan", "K9BBB Marion", "K9CCC Marion"}));
}

INSTANTIATE_TEST_SUITE_P(DoneBy, RoverPlainChangeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Enter" : "Click");
                         });

// Every way into the county line, on the line Johnson/Morgan (the own county Johnson, its first):
// the plain county change names the one county the station is in, so its Done ends the line,
// whichever county it names and however it is reached; only the rover window's Done puts a line in
// force; either window closed without Done changes nothing; a restart starts without a line. Then
// two contacts are typed, and each is stored once for each county the station is then in.
struct PathCase {
    const char* name;
    std::function<void(RoverLineWindowTest&)> act;
    const char* own;
    QStringList storedFor;   // the own county first, then the line's further counties
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class LinePathTest : public RoverLineWindowTest, public ::testing::WithParamInterface<PathCase> {};

using T = RoverLineWindowTest;
using DoneBy = T::DoneBy;
using RoverEnd = T::RoverEnd;

const PathCase kPaths[] = {
    // The plain county change into the own county: typed in full or by its abbreviation, in
    // capitals, or the box left as it opens; Done by a click, by Enter in the box, by Enter or
    // Space on the button.
    {"JohnsonTypedDoneClicked", [](T& t) { t.plainChange("Johnson", DoneBy::Click); }, "Johnson", {"Johnson"}},
    {"JohnTypedDoneClicked", [](T& t) { t.plainChange("JOHN", DoneBy::Click); }, "Johnson", {"Johnson"}},
    {"JohnsonTypedEnter", [](T& t) { t.plainChange("Johnson", DoneBy::Enter); }, "Johnson", {"Johnson"}},
    {"JohnTypedEnter", [](T& t) { t.plainChange("JOHN", DoneBy::Enter); }, "Johnson", {"Johnson"}},
    {"JohnsonInCapitalsEnter", [](T& t) { t.plainChange("JOHNSON", DoneBy::Enter); }, "Johnson", {"Johnson"}},
    {"BoxAsItOpensDoneClicked", [](T& t) { t.plainChange("", DoneBy::Click); }, "Johnson", {"Johnson"}},
    {"BoxAsItOpensEnter", [](T& t) { t.plainChange("", DoneBy::Enter); }, "Johnson", {"Johnson"}},
    {"JohnsonEnterOnDone", [](T& t) { t.plainChange("Johnson", DoneBy::EnterOnButton); }, "Johnson", {"Johnson"}},
    {"JohnSpaceOnDone", [](T& t) { t.plainChange("john", DoneBy::SpaceOnButton); }, "Johnson", {"Johnson"}},
    // ... into the line's other county, or off the line.
    {"MorgTypedEnter", [](T& t) { t.plainChange("MORG", DoneBy::Enter); }, "Morgan", {"Morgan"}},
    {"PutnamTypedDoneClicked", [](T& t) { t.plainChange("putnam", DoneBy::Click); }, "Putnam", {"Putnam"}},
    // Closed without Done.
    {"MorganTypedEsc", [](T& t) { t.plainChange("Morgan", DoneBy::Esc); }, "Johnson", {"Johnson", "Morgan"}},
    {"MorganTypedCloseBox", [](T& t) { t.plainChange("Morgan", DoneBy::CloseBox); }, "Johnson", {"Johnson", "Morgan"}},
    // The rover window's Done: two, three, one and no counties.
    {"RoverDoneAsListed", [](T& t) { t.roverWindow({}); }, "Johnson", {"Johnson", "Morgan"}},
    {"RoverPutnamAdded", [](T& t) { t.roverWindow({"putn"}); }, "Johnson", {"Johnson", "Morgan", "Putnam"}},
    {"RoverJohnsonForPutnam",
     [](T& t) { t.roverWindow({"Putnam"}, [](frmCountyChangeRover* r) { T::clickListed(r, "Johnson"); }); },
     "Morgan",
     {"Morgan", "Putnam"}},
    {"RoverOneCountyLeft",
     [](T& t) { t.roverWindow({}, [](frmCountyChangeRover* r) { T::clickListed(r, "Johnson"); }); },
     "Morgan",
     {"Morgan"}},
    {"RoverNoCountyLeft",
     [](T& t) {
         t.roverWindow({}, [](frmCountyChangeRover* r) {
             T::clickListed(r, "Johnson");
             T::clickListed(r, "Morgan");
         });
     },
     "Johnson",
     {"Johnson"}},
    // The rover window closed without Done: the county change window stays, as it was.
    {"RoverEscThenCloseBox",
     [](T& t) {
         t.roverWindow(
             {"putnam"}, [](frmCountyChangeRover* r) { T::clickListed(r, "Johnson"); }, RoverEnd::Esc,
             DoneBy::CloseBox);
     },
     "Johnson",
     {"Johnson", "Morgan"}},
    {"RoverCloseBoxThenEsc",
     [](T& t) { t.roverWindow({"putnam"}, {}, RoverEnd::CloseBox, DoneBy::Esc); },
     "Johnson",
     {"Johnson", "Morgan"}},
    {"RoverEscThenDone",
     [](T& t) { t.roverWindow({"putnam"}, {}, RoverEnd::Esc, DoneBy::Click); },
     "Johnson",
     {"Johnson"}},
    // A restart.
    {"Restart", [](T& t) { t.restart(); }, "Johnson", {"Johnson"}},
};

TEST_P(LinePathTest, EachContactIsStoredOnceForEachCountyTheStationIsIn)
{
    const PathCase& c = GetParam();
    G.RoverLine.setOwnCounty(QStringLiteral("Johnson"));
    open();
    roverWindow({QStringLiteral("morgan"), QStringLiteral("john")});
    ASSERT_EQ(G.RoverLine.counties(), (QStringList{"Johnson", "Morgan"}));
    typeContact(QStringLiteral("k9aaa"), QStringLiteral("oh"));
    QByteArray log = logLine("K9AAA", "579", "OH", "", "Johnson") + logLine("K9AAA", "579", "OH", "", "Morgan");
    ASSERT_EQ(readLog().toStdString(), log.toStdString());

    c.act(*this);
    if (HasFatalFailure())
        return;
    const QString own = QLatin1String(c.own);
    EXPECT_EQ(w->Label25->text(), own);
    EXPECT_EQ(savedCounty(), '"' + own.toLatin1() + '"');
    EXPECT_EQ(G.RoverLine.furtherCounties(), c.storedFor.mid(1));

    typeContact(QStringLiteral("k9bbb"), QStringLiteral("in"), QStringLiteral("vigo"));
    typeContact(QStringLiteral("k9ccc"), QStringLiteral("oh"));
    for (const QString& county : c.storedFor)
        log += logLine("K9BBB", "579", "IN", "Vigo", county.toLatin1().constData());
    for (const QString& county : c.storedFor)
        log += logLine("K9CCC", "579", "OH", "", county.toLatin1().constData());
    EXPECT_EQ(readLog().toStdString(), log.toStdString());
    EXPECT_EQ(w->Label25->text(), own);
    EXPECT_EQ(G.WildCounty, own.toUpper());
}

INSTANTIATE_TEST_SUITE_P(EveryPath, LinePathTest, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// Adams typed twice on the line Adams/Marion: listed once (the box emptied as after an add), and
// each contact is stored once for each county, with no duplicate message, beep or spoken "Dupe".
TEST_F(RoverLineWindowTest, ACountyEnteredTwiceIsListedOnce)
{
    open();
    QStringList listed;
    QString boxAfter = QStringLiteral("<not seen>");
    roverWindow({QStringLiteral("adams"), QStringLiteral("adams"), QStringLiteral("marion")},
                [&](frmCountyChangeRover* r) {
                    for (int i = 0; i < r->List1->count(); ++i)
                        listed << r->List1->item(i)->text();
                    boxAfter = r->Text1->text();
                });
    EXPECT_EQ(listed, (QStringList{"Adams", "Marion"}));
    EXPECT_EQ(boxAfter, QString());
    EXPECT_EQ(w->Label25->text().toStdString(), "Adams");
    QTest::mouseClick(w->cmdLogOn, Qt::LeftButton);   // Time On: the call field then types without a beep
    QTest::mouseClick(w->txtCall, Qt::LeftButton);
    prompts.clear();

    typeContact(QStringLiteral("k9aaa"), QStringLiteral("oh"));
    typeContact(QStringLiteral("k9bbb"), QStringLiteral("in"), QStringLiteral("vigo"));
    EXPECT_EQ(readLog().toStdString(),
              (logLine("K9AAA", "579", "OH", "", "Adams") + logLine("K9AAA", "579", "OH", "", "Marion") +
               logLine("K9BBB", "579", "IN", "Vigo", "Adams") + logLine("K9BBB", "579", "IN", "Vigo", "Marion"))
                  .toStdString());
    EXPECT_FALSE(w->lblDialog->text().startsWith(QStringLiteral("Duplicate"))) << w->lblDialog->text().toStdString();
    EXPECT_NE(Colors::toNumber(w->lblDialog->palette().color(QPalette::Window)), Entry::ColorRed);
    EXPECT_EQ(prompts.beeps(), 0);
    EXPECT_EQ(G.DupeFlag, 0);
    EXPECT_EQ(focused(), w->txtCall);
}

// Worked from Hendricks before the rover stopped on the Hendricks-Morgan line, a station is a
// duplicate from Hendricks but new from Morgan: it is stored for Morgan, and the duplicate message
// names the Hendricks contact. Worked from both, it is a duplicate.
TEST_F(RoverLineWindowTest, ADupeInOneCountyOfTheLineIsStoredForTheOther)
{
    open();
    typeContact(QStringLiteral("k9xyz"), QStringLiteral("in"), QStringLiteral("vigo"));
    typeContact(QStringLiteral("k8oh"), QStringLiteral("oh"));
    roverWindow({QStringLiteral("hendricks"), QStringLiteral("morgan")});

    // Leaving the call field fills the county and state of the earlier contact and warns.
    keys(QStringLiteral("k9xyz "));
    EXPECT_EQ(w->lblDialog->text().toStdString(),
              QStringLiteral("Dupe if not rover!  K9XYZ  05/24  14:30:00   Rec#  1").toStdString());
    EXPECT_EQ(w->txtSec->text().toStdString(), QStringLiteral("Vigo").toStdString());
    keys(QStringLiteral("579"));
    key(Qt::Key_Return);
    EXPECT_EQ(w->lblDialog->text().toStdString(),
              QStringLiteral("Duplicate K9XYZ 05/04 14:30:00  Rec#  1").toStdString());
    EXPECT_EQ(Colors::toNumber(w->lblDialog->palette().color(QPalette::Window)), Entry::ColorRed);
    EXPECT_EQ(w->txtCall->text().toStdString(), QString().toStdString());
    EXPECT_EQ(focused(), w->txtCall);
    clock.advanceMs(3000);   // past the hold that follows a duplicate

    // A station outside the state worked from Hendricks is not refused on leaving the call.
    keys(QStringLiteral("k8oh "));
    ASSERT_EQ(w->txtCall->text().toStdString(), QStringLiteral("K8OH").toStdString());
    ASSERT_EQ(w->txtCntry->text().toStdString(), QStringLiteral("OH").toStdString());
    keys(QStringLiteral("579"));
    key(Qt::Key_Return);
    EXPECT_EQ(w->lblDialog->text().toStdString(),
              QStringLiteral("Duplicate K8OH 05/04 14:30:00  Rec#  2").toStdString());
    clock.advanceMs(3000);

    const QByteArray log = logLine("K9XYZ", "579", "IN", "Vigo", "Hendricks") +
                           logLine("K8OH", "579", "OH", "", "Hendricks") +
                           logLine("K9XYZ", "579", "IN", "Vigo", "Morgan") +
                           logLine("K8OH", "579", "OH", "", "Morgan").replace("14:30:00", "14:30:03");
    EXPECT_EQ(readLog().toStdString(), log.toStdString());

    // Now worked from both counties: a duplicate on the whole line, nothing stored.
    keys(QStringLiteral("k9xyz 579"));
    key(Qt::Key_Return);
    EXPECT_EQ(w->lblDialog->text().toStdString(),
              QStringLiteral("Duplicate K9XYZ 05/04 14:30:00  Rec#  1").toStdString());
    EXPECT_EQ(readLog().toStdString(), log.toStdString());
    EXPECT_EQ(w->Label25->text().toStdString(), QStringLiteral("Hendricks").toStdString());
    EXPECT_EQ(G.QSOCount, 4);
}

// The radio polled over a pty on 14.025 MHz: every record of a county-line contact carries its
// frequency, the second as the first.
class RoverLineRigTest : public RoverLineWindowTest {
protected:
    KenwoodRadio radio;

    void SetUp() override
    {
        RoverLineWindowTest::SetUp();
        pollRadioOnCom1(radio);
        radio.hz = 14025000;
        radio.mode = QStringLiteral("CW");
    }
    void TearDown() override
    {
        w.reset();
        stopPolledRadio();
        RoverLineWindowTest::TearDown();
    }
};

TEST_F(RoverLineRigTest, EveryRecordOfALineContactCarriesTheRadiosFrequency)
{
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return G.CurrentFrequency == QLatin1String("14.025"); }, 3000));
    roverWindow({QStringLiteral("hendricks"), QStringLiteral("marion")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return G.CurrentFrequency == QLatin1String("14.025"); }, 3000));
    typeContact(QStringLiteral("k9aaa"), QStringLiteral("oh"));
    EXPECT_EQ(readLog(), logLine("K9AAA", "579", "OH", "", "Hendricks", "14.025") +
                             logLine("K9AAA", "579", "OH", "", "Marion", "14.025"));
}

}   // namespace
