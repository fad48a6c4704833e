// Every way a county becomes the station's own county, or the county of a stored record, ends in
// a county of the table as the table spells it: the station setup's "Your County:" box typed in
// capitals, as an abbreviation, pasted (Shift+Insert, the context menu); QSOpref.txt read at the
// start; the Change County box typed and pasted; the rover window typed and pasted; the edit
// dialog's County Sent and County boxes typed and pasted. The own county then stands so in the
// in-state window's label, in QSOpref.txt and in the county sent of the next contact logged.
// Driven as the operator meets it: keys pressed and released, clicks, pastes by Shift+Insert or
// the context menu, the real start through the setup window.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/frmStationID.h"
#include "keying/BlindFrm.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/Outfrm.h"
#include "reports/DEEdit.h"
#include "reports/frmCountyChange.h"
#include "reports/frmCountyChangeRover.h"
#include "tests/mainwindow/MainFrameFixture.h"
#include "tests/mainwindow/TestMainWindowOpener.h"
#include "tests/support/ContextMenu.h"

namespace {

using ContactEdit::Box;

// An in-state fixed station, UTC offset 4, with `county` as item 7 and `outOfState` as item 20.
QByteArray profile(const QByteArray& county, int outOfState = 0)
{
    return "\"K9TST\"\r\n\"IN\"\r\n\"USA\"\r\n\"IN\"\r\n\"Pat\"\r\n\"SOLP\"\r\n\"" + county +
           "\"\r\n\"Speedway\"\r\n\"CW\"\r\n\"20\"\r\n4\r\n86.15\r\n39.77\r\n\"NA\"\r\n100\r\n255\r\n0\r\n0\r\n"
           "\"IN\"\r\n" +
           QByteArray::number(outOfState) + "\r\n0\r\n0\r\n\"None\"\r\n0\r\n0\r\n";
}

// How a county reaches the box: keys typed, or a paste of the text by Shift+Insert or by the
// context menu. A paste replaces what the box holds (selected first with the keyboard).
enum class Way { Typed, ShiftInsert, ContextMenu };

void enter(QLineEdit* box, Way how, const QString& text)
{
    if (how == Way::Typed) {
        QTest::keyClicks(box, text);
        return;
    }
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QApplication::clipboard()->setText(text);
    if (how == Way::ShiftInsert)
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    else
        pasteByContextMenu(box);
}

class OwnCountyTest;

struct Case {
    const char* name;
    // Where it starts: the setup window on a QSOpref.txt with this item 7 (`fromSetup`), else the
    // in-state window of a station in Vigo with one contact logged.
    bool fromSetup;
    QByteArray profileCounty;
    std::function<void(OwnCountyTest&)> act;
    const char* county;   // what the own county, or the record's county, ends as
    // What ends as `county`: the own county, or the edited record's county sent or county.
    enum class Target { Own, OwnOutOfState, RecordSent, RecordCounty } target = Target::Own;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OwnCountyTest : public MainFrameTest {
public:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        installDataFiles({"arrlpre2.txt", "states.txt", "wave2.txt", "CW.txt"});
        G.RoverFlag = 1;
        G.RoverLine.setOwnCounty(QStringLiteral("Vigo"));
        G.OwnCall = QStringLiteral("K9TST");
        G.OwnStateProvince = QStringLiteral("IN");
        // The setup's Done opens a main window of this test's own.
        openMainWindowInto(main);
    }
    void TearDown() override
    {
        main.reset();
        setup.reset();
        frmCountyChangeRover::unload();
        BlindFrm::unload();
        restoreMainWindowOpener();
        MainFrameTest::TearDown();
    }

    // ---- The station setup at the start ----

    void startSetup(const QByteArray& county)
    {
        writeFile(dir.filePath(QStringLiteral("QSOpref.txt")), profile(county));
        G.RoverLine.setOwnCounty(QString());
        setup = std::make_unique<frmStationID>();
        setup->show();
        setup->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(setup.get()));
    }
    // The county box clicked into and the county entered.
    void setupCounty(Way how, const QString& text)
    {
        QTest::mouseClick(setup->Text8, Qt::LeftButton);
        enter(setup->Text8, how, text);
    }
    // Done clicked ("Open existing log?" answered Yes): the main window it opened, made active.
    void setupDone()
    {
        prompts.answer(Platform::Answer::Yes);
        QTest::mouseClick(setup->Command1, Qt::LeftButton);
        ASSERT_NE(main, nullptr) << prompts.messages().join(QLatin1Char('|')).toStdString();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    // ---- The county change windows ----

    // Change County: the county entered over the one the box shows, Done by Enter or a click.
    void changeCounty(Way how, const QString& text, bool byEnter)
    {
        onNextModal<frmCountyChange>([how, text, byEnter](frmCountyChange* d) {
            ASSERT_EQ(QApplication::focusWidget(), d->Text1);
            enter(d->Text1, how, text);
            if (byEnter)
                QTest::keyClick(d->Text1, Qt::Key_Return);
            else
                QTest::mouseClick(d->Command1, Qt::LeftButton);
            closeIfRefused(d);
        });
        clickMenuItem(*main, QStringLiteral("mnuChangeCounty"));
    }
    // A county change that refused its box stays open: the test goes on without it.
    static void closeIfRefused(frmCountyChange* d)
    {
        if (!d->isVisible())
            return;
        ADD_FAILURE() << "Done refused the county: " << d->Text1->text().toStdString();
        d->reject();
    }
    // The rover button; in the rover window the county entered and Enter, then Done clicked.
    void roverWindow(Way how, const QString& text)
    {
        onNextModal<frmCountyChange>([how, text](frmCountyChange* d) {
            onNextModal<frmCountyChangeRover>([how, text](frmCountyChangeRover* r) {
                ASSERT_EQ(QApplication::focusWidget(), r->Text1);
                enter(r->Text1, how, text);
                QTest::keyClick(r->Text1, Qt::Key_Return);
                EXPECT_TRUE(r->Label2->isHidden()) << "refused: " << r->Text1->text().toStdString();
                QTest::mouseClick(r->Command1, Qt::LeftButton);
            });
            QTest::mouseClick(d->cmdMultipleCounties, Qt::LeftButton);
            closeIfRefused(d);
        });
        clickMenuItem(*main, QStringLiteral("mnuChangeCounty"));
    }

    // ---- The edit dialog ----

    // Record 1 edited: the box clicked into, the county entered, Done clicked.
    void editRecord(Box which, Way how, const QString& text)
    {
        QTreeView* list = main->ListView1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 1)).center());
        ASSERT_TRUE(main->cmdEdit->isVisible());
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<DEEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            seen = true;
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            QLineEdit* box = d->box(which);
            QTest::mouseClick(box, Qt::LeftButton);
            if (how == Way::Typed)
                QTest::keyClick(box, Qt::Key_Home);   // typing at the start replaces the county
            enter(box, how, text);
            QTest::mouseClick(d->cmdDone, Qt::LeftButton);
            if (d->isVisible())
                d->reject();
        });
        QTest::mouseClick(main->cmdEdit, Qt::LeftButton);
        ASSERT_TRUE(seen);
    }

    // A contact with a station outside the state, typed and logged by Enter.
    void logContact(const QString& call)
    {
        QTest::mouseClick(main->txtCall, Qt::LeftButton);
        keys(call + QStringLiteral(" 579 oh "));
        key(Qt::Key_Return);
    }
    QByteArray readFileBytes(const QString& name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // QSOpref.txt's item 7 as written.
    QByteArray savedCounty() const
    {
        return readFileBytes(QStringLiteral("QSOpref.txt")).split('\n').value(6).trimmed();
    }

    std::unique_ptr<frmStationID> setup;
    std::unique_ptr<MainFrame> main;
};

class OwnCountyWindowTest : public OwnCountyTest, public ::testing::WithParamInterface<Case> {};

using Target = Case::Target;

const Case kCases[] = {
    // The station setup's county box.
    {"SetupTypedInCapitals", true, "", [](OwnCountyTest& t) { t.setupCounty(Way::Typed, "HAMILTON"); }, "Hamilton"},
    {"SetupTypedAbbreviation", true, "", [](OwnCountyTest& t) { t.setupCounty(Way::Typed, "HAMI"); }, "Hamilton"},
    {"SetupTypedAbbreviationNoNameBegins", true, "", [](OwnCountyTest& t) { t.setupCounty(Way::Typed, "wrrk"); },
     "Warrick"},
    {"SetupPastedShiftInsert", true, "Vigo", [](OwnCountyTest& t) { t.setupCounty(Way::ShiftInsert, "HAMILTON"); },
     "Hamilton"},
    {"SetupPastedContextMenu", true, "Vigo", [](OwnCountyTest& t) { t.setupCounty(Way::ContextMenu, "hami"); },
     "Hamilton"},
    {"SetupOutOfStateInCapitals", true, "",
     [](OwnCountyTest& t) {
         t.setupCounty(Way::Typed, "HAMILTON");
         QTest::mouseClick(t.setup->Option2, Qt::LeftButton);
     },
     "Hamilton", Target::OwnOutOfState},
    // QSOpref.txt as read at the start, the setup's Done clicked as it comes.
    {"ProfileInCapitals", true, "HAMILTON", [](OwnCountyTest&) {}, "Hamilton"},
    {"ProfileAbbreviation", true, "HAMI", [](OwnCountyTest&) {}, "Hamilton"},
    // Change County.
    {"ChangeCountyTypedInCapitalsEnter", false, "",
     [](OwnCountyTest& t) { t.changeCounty(Way::Typed, "HAMILTON", true); }, "Hamilton"},
    {"ChangeCountyTypedAbbreviationEnter", false, "",
     [](OwnCountyTest& t) { t.changeCounty(Way::Typed, "WRRK", true); }, "Warrick"},
    {"ChangeCountyPastedShiftInsertClick", false, "",
     [](OwnCountyTest& t) { t.changeCounty(Way::ShiftInsert, "HAMILTON", false); }, "Hamilton"},
    {"ChangeCountyPastedContextMenuClick", false, "",
     [](OwnCountyTest& t) { t.changeCounty(Way::ContextMenu, "hami", false); }, "Hamilton"},
    // The rover window.
    {"RoverWindowTyped", false, "", [](OwnCountyTest& t) { t.roverWindow(Way::Typed, "marion"); }, "Marion"},
    {"RoverWindowPastedShiftInsert", false, "", [](OwnCountyTest& t) { t.roverWindow(Way::ShiftInsert, "marion"); },
     "Marion"},
    {"RoverWindowPastedContextMenu", false, "", [](OwnCountyTest& t) { t.roverWindow(Way::ContextMenu, "MARI"); },
     "Marion"},
    // The edit dialog.
    {"EditCountySentTyped", false, "", [](OwnCountyTest& t) { t.editRecord(Box::SentCounty, Way::Typed, "HAMILTON"); },
     "Hamilton", Target::RecordSent},
    {"EditCountySentPastedShiftInsert", false, "",
     [](OwnCountyTest& t) { t.editRecord(Box::SentCounty, Way::ShiftInsert, "HAMILTON"); }, "Hamilton",
     Target::RecordSent},
    {"EditCountySentPastedContextMenu", false, "",
     [](OwnCountyTest& t) { t.editRecord(Box::SentCounty, Way::ContextMenu, "hamilton"); }, "Hamilton",
     Target::RecordSent},
    {"EditCountyPastedContextMenu", false, "",
     [](OwnCountyTest& t) { t.editRecord(Box::County, Way::ContextMenu, "HAMILTON"); }, "Hamilton",
     Target::RecordCounty},
};

TEST_P(OwnCountyWindowTest, TheCountyEndsInTheTablesSpelling)
{
    const Case& c = GetParam();
    const QString county = QLatin1String(c.county);
    if (c.fromSetup) {
        startSetup(c.profileCounty);
        c.act(*this);
        setupDone();
    } else {
        writeLog("\"K9ABC\",\"599\",\"599\",\"IN\",\"Adams\",\"\",\"Vigo\",\"\",\"\",\"\",\"\",\"2024/05/04\","
                 "\"14:00:00\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n");
        main = shown<Infrm>();
        c.act(*this);
    }

    switch (c.target) {
    case Target::Own:
        EXPECT_EQ(G.RoverLine.ownCounty(), county);
        EXPECT_EQ(savedCounty(), '"' + county.toLatin1() + '"');
        EXPECT_EQ(main->Label25->text(), county);
        logContact(QStringLiteral("k9zz"));
        ASSERT_GE(G.QSOCount, 1) << main->lblDialog->text().toStdString();
        EXPECT_EQ(G.ContactArrays.ContactCall[G.QSOCount], QStringLiteral("K9ZZ"));
        EXPECT_EQ(G.ContactArrays.ContactSentCounty[G.QSOCount], county);
        EXPECT_TRUE(readLog().split('\n').value(G.QSOCount - 1).contains(",\"" + county.toLatin1() + "\","))
            << readLog().toStdString();
        break;
    case Target::OwnOutOfState:
        ASSERT_NE(dynamic_cast<Outfrm*>(main.get()), nullptr);
        EXPECT_EQ(G.RoverLine.ownCounty(), county);
        EXPECT_EQ(savedCounty(), '"' + county.toLatin1() + '"');
        break;
    case Target::RecordSent:
    case Target::RecordCounty: {
        const QString& stored =
            c.target == Target::RecordSent ? G.ContactArrays.ContactSentCounty[1] : G.ContactArrays.ContactCounty[1];
        EXPECT_EQ(stored, county);
        EXPECT_TRUE(readLog().contains(",\"" + county.toLatin1() + "\",")) << readLog().toStdString();
        EXPECT_EQ(G.RoverLine.ownCounty(), QStringLiteral("Vigo"));
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, OwnCountyWindowTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}   // namespace

namespace {

// The setup's Done for an in-state station refuses a county box that names no county of the state,
// with a message naming the box, and stores nothing; the box is then typed again. Blanks around a
// county are no part of it.
TEST_F(OwnCountyTest, TheSetupRefusesAnInStateCountyThatIsNone)
{
    startSetup("Vigo");
    setupCounty(Way::ShiftInsert, QStringLiteral("Hamiltn"));
    const QByteArray before = readFileBytes(QStringLiteral("QSOpref.txt"));
    QTest::mouseClick(setup->Command1, Qt::LeftButton);
    EXPECT_EQ(main, nullptr);
    const auto boxes = prompts.callsOf(QStringLiteral("message"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title.toStdString(), "Your County");
    EXPECT_EQ(boxes[0].text.toStdString(),
              "\"Hamiltn\" in \"Your County:\" is no county of Vazazev. It takes the county's name or its "
              "abbreviation, for instance Marion or MARI. Nothing was stored.");
    EXPECT_EQ(readFileBytes(QStringLiteral("QSOpref.txt")), before);
    EXPECT_EQ(G.RoverLine.ownCounty(), QStringLiteral("Vigo"));   // as read at the start
    EXPECT_EQ(QApplication::focusWidget(), setup->Text8);
    EXPECT_EQ(setup->Text8->selectedText(), QStringLiteral("Hamiltn"));

    QTest::keyClicks(setup->Text8, QStringLiteral("marion "));
    setupDone();
    EXPECT_EQ(G.RoverLine.ownCounty(), QStringLiteral("Marion"));
    EXPECT_EQ(savedCounty(), QByteArray("\"Marion\""));
}

// An out-of-state station's county is kept as typed unless it names a county by its name: "Park"
// (a county of another state) is no abbreviation of Parke here.
TEST_F(OwnCountyTest, AnOutOfStateCountyIsKeptAsTyped)
{
    startSetup("");
    setupCounty(Way::Typed, QStringLiteral("park"));
    QTest::mouseClick(setup->Option2, Qt::LeftButton);
    setupDone();
    ASSERT_NE(dynamic_cast<Outfrm*>(main.get()), nullptr);
    EXPECT_EQ(G.RoverLine.ownCounty(), QStringLiteral("Park"));
    EXPECT_EQ(savedCounty(), QByteArray("\"Park\""));
}

}   // namespace
