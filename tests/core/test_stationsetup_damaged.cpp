// A damaged QSOpref.txt met through the real start: the station setup window's loading, its box,
// Done clicked, the main window it opens, and a contact logged there.
#include "tests/core/test_stationsetup_support.h"
#include "tests/core/test_prefs_support.h"
#include "tests/core/test_store_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

#include "core/Colors.h"
#include "core/MainWindowChoice.h"
#include "core/frmStationID.h"
#include "keying/BlindFrm.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/MainWindows.h"
#include "mainwindow/Outfrm.h"
#include "platform/Screen.h"
#include "tests/mainwindow/TestMainWindowOpener.h"
#include "tests/support/PtyPair.h"

namespace {

// The fixture's profile with its own colours (green worked, grey not worked) and one hour of
// operating time, none of them the installed values.
QList<QByteArray> profileLines(const QByteArray& profile = SetupFixture::InStateProfile)
{
    QList<QByteArray> lines = profile.split('\n');
    lines[15] = "65280\r";   // item 16, WorkedColor
    return lines;
}

class DamagedProfile : public SetupFixture::Folder {
protected:
    void SetUp() override
    {
        Folder::SetUp();
        writeAll();
        QFile::copy(QStringLiteral(VQPLOG_SOURCE_DIR "/data/county2.txt"), dir.filePath(QStringLiteral("county2.txt")));
        QDir().mkpath(G.DataFolder + QStringLiteral("/BACKUP"));
        Platform::setScreenOverride(Platform::Screen::ofSize(9600, 7200));
        // A profile with a rig opens its port when the main window loads: a pty of this test's
        // own, never the PC's serial port, which another test may hold meanwhile.
        ASSERT_TRUE(rigPort.ok());
        qputenv("VQPLOG_COM1", rigPort.slavePath().toLatin1());
        // Done opens a main window of this test's own, so that no window outlives it.
        openMainWindowInto(main);
    }
    void TearDown() override
    {
        main.reset();
        qunsetenv("VQPLOG_COM1");
        BlindFrm::unload();
        restoreMainWindowOpener();
        Platform::setScreenOverride(std::nullopt);
        Folder::TearDown();
    }

    void writeProfile(const QList<QByteArray>& lines) { write(QStringLiteral("QSOpref.txt"), lines.join('\n')); }
    QList<QByteArray> profileOnDisk() const { return read(dir.filePath(QStringLiteral("QSOpref.txt"))).split('\n'); }

    // A whole profile written anew, no saved preferences, no prompt yet: the QSOpref.txt bytes.
    QByteArray freshProfile()
    {
        writeProfile(profileLines());
        QFile::remove(modGlobalPreferences::PrefsPath());
        prompts.clear();
        return read(dir.filePath(QStringLiteral("QSOpref.txt")));
    }
    // The setup window shown, as the start-up leaves it.
    std::unique_ptr<frmStationID> setupWindow()
    {
        auto w = std::make_unique<frmStationID>();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Done by a click; "Open existing log?" answered Yes. The main window it opened, made active.
    void clickDone(frmStationID& w)
    {
        prompts.answer(Platform::Answer::Yes);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        ASSERT_NE(main, nullptr);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    static long long textColor(const QLabel* l) { return Colors::toNumber(l->palette().color(QPalette::WindowText)); }
    // The copies of QSOpref.txt kept in the program folder.
    QStringList keptCopies() const { return QDir(dir.path()).entryList({QStringLiteral("QSOpref-kept-*")}); }
    // After Done: the file as the start read it (`asRead`) is kept beside it where items were
    // named, and nothing is kept where none was.
    void expectKeptWhenNamed(bool named, const QByteArray& asRead) const
    {
        const QStringList kept = keptCopies();
        if (!named) {
            EXPECT_TRUE(kept.isEmpty());
            return;
        }
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(read(dir.filePath(kept[0])), asRead);
    }
    // The start again in the same program folder, no prompt yet and no copy kept.
    void restartWithoutCopies()
    {
        resetGlobals();
        G.ProgramFolder = dir.path();
        G.DataFolder = dir.filePath(QStringLiteral("Data"));
        G.SharedFolder = dir.filePath(QStringLiteral("Shared"));
        prompts.clear();
        for (const QString& kept : keptCopies())
            QFile::remove(dir.filePath(kept));
    }
    // The lines of the error box that name an item ("Item 12 (Longitude): ...").
    static QStringList itemLines(const QString& box)
    {
        return box.split(QStringLiteral("\r\n")).filter(QRegularExpression(QStringLiteral("^Item ")));
    }

    std::unique_ptr<MainFrame> main;
    PtyPair rigPort;
};

// "abc" in place of the longitude: that item alone takes its installed value. The box names the
// file, the item and its name; every later item is read, so the setup shows the latitude, the
// continent and the in-state answer, the main window the operating time and the colours, and
// Done writes them all back.
TEST_F(DamagedProfile, TextForTheLongitudeCostsThatItemOnly)
{
    QList<QByteArray> lines = profileLines();
    lines[11] = "abc\r";
    writeProfile(lines);
    // A Georgia contact, for the worked-states colours.
    write(QStringLiteral("log.txt"), "\"K4XYZ\",\"599\",\"599\",\"GA\",\"\",\"\",\"Marion\",\"\",\"\",\"\",\"\","
                                     "\"2024/03/02\",\"14:30:00\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n");

    auto w = setupWindow();
    ASSERT_EQ(prompts.messages().size(), 1);
    const auto box = prompts.callsOf(QStringLiteral("message"))[0];
    EXPECT_EQ(box.title, StationSetup::LoadErrorTitle);
    const QStringList boxLines = box.text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(boxLines[0], StationSetup::LoadErrorText);
    EXPECT_TRUE(box.text.contains(dir.filePath(QStringLiteral("QSOpref.txt")))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("Item 12 (Longitude): \"abc\""))) << box.text.toStdString();
    EXPECT_FALSE(box.text.contains(QStringLiteral("Item 13"))) << box.text.toStdString();

    EXPECT_EQ(w->Text3->text(), QStringLiteral("0"));   // the installed longitude
    EXPECT_EQ(w->Text4->text(), QStringLiteral("39.77"));
    EXPECT_EQ(w->Text7->text(), QStringLiteral("NA"));
    EXPECT_EQ(w->Text6->text(), QStringLiteral("5"));
    EXPECT_TRUE(w->Option1->isChecked());   // in the state: Enter opens the in-state window
    EXPECT_TRUE(w->Option3->isChecked());

    clickDone(*w);
    auto* in = dynamic_cast<Infrm*>(main.get());
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->lblttrack->text(), QStringLiteral("01:00:00"));
    QLabel* georgia = in->Label10[13];
    ASSERT_EQ(georgia->text(), QStringLiteral("GA"));
    EXPECT_EQ(textColor(georgia), 65280);
    EXPECT_EQ(textColor(in->Label10[1]), 8421504);

    // Written back: every item as it was read, and the longitude as the window showed it, the
    // installed 0 (the file as it was is kept beside it).
    QList<QByteArray> expected = lines;
    expected[11] = "0\r";
    EXPECT_EQ(profileOnDisk(), expected);
}

// A UTC offset of a million hours is refused like text: it takes the PC's own offset, so there
// is nothing for the offset question to correct, and a contact is stored at UTC, neither 114
// years ahead nor at the local time.
TEST_F(DamagedProfile, UtcOffsetBeyondTheZonesIsRefused)
{
    QList<QByteArray> lines = profileLines(SetupFixture::profileWithFlags(1, 0));
    lines[10] = "1000000\r";
    writeProfile(lines);
    // The PC at UTC-5: 09:17:33 local on 2026/12/11.
    clock.set(QDateTime(QDate(2026, 12, 11), QTime(14, 17, 33), Qt::UTC), -5 * 3600);
    prompts.answerInput(QString());   // Cancel, should the offset question come

    auto w = setupWindow();
    const QString shown = prompts.messages().join(QStringLiteral("\n---\n"));
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(shown.startsWith(StationSetup::LoadErrorText + QStringLiteral("\r\n")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Item 11 (Hours added for UTC): 1000000 lies outside -14 to 12; the PC's "
                                              "own UTC offset 5 is used.")))
        << shown.toStdString();
    EXPECT_TRUE(prompts.callsOf(QStringLiteral("input")).isEmpty());
    EXPECT_EQ(w->Text6->text(), QStringLiteral("5"));
    EXPECT_EQ(w->Text3->text(), QStringLiteral("86.15"));
    EXPECT_TRUE(w->Option2->isChecked());

    clickDone(*w);
    ASSERT_NE(dynamic_cast<Outfrm*>(main.get()), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), main->txtCall);
    for (QChar c : QStringLiteral("k9abc 599 marion 599"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 1);
    EXPECT_EQ(G.ContactArrays.ContactDate[1], QStringLiteral("2026/12/11"));
    EXPECT_EQ(G.ContactArrays.ContactTime[1], QStringLiteral("14:17:33"));
    EXPECT_TRUE(read(dir.filePath(QStringLiteral("log.txt"))).contains("\"2026/12/11\",\"14:17:33\""));
    EXPECT_EQ(profileOnDisk()[10], "5\r");   // what the window showed and Done stored
}

// Line 9 without its closing quote: item 9 alone takes its installed value. The box names it and
// nothing else, the latitude and the rig type are the file's, and Done writes a file of 25
// lines: line 9 the mode the main window shows, every other line as it was.
TEST_F(DamagedProfile, ALineWithoutItsClosingQuoteCostsThatItemOnly)
{
    QList<QByteArray> lines = profileLines();
    lines[8] = "\"CW\r";
    lines[22] = "\"Yaesu 990\"\r";
    writeProfile(lines);

    auto w = setupWindow();
    ASSERT_EQ(prompts.messages().size(), 1);
    const QString box = prompts.messages()[0];
    const QStringList items = itemLines(box);
    EXPECT_EQ(items, QStringList{QStringLiteral("Item 9 (Mode): \"CW is not one value; the installed value CW "
                                                "is used.")})
        << box.toStdString();
    EXPECT_EQ(w->Text4->text(), QStringLiteral("39.77"));
    EXPECT_EQ(w->Text6->text(), QStringLiteral("5"));
    EXPECT_EQ(G.RigType, QStringLiteral("Yaesu 990"));
    EXPECT_EQ(G.CurrentBand, QStringLiteral("20"));
    EXPECT_EQ(G.CurrentMode, QStringLiteral("CW"));
    EXPECT_TRUE(w->Option1->isChecked());

    clickDone(*w);
    ASSERT_NE(dynamic_cast<Infrm*>(main.get()), nullptr);
    const QList<QByteArray> written = profileOnDisk();
    ASSERT_EQ(written.size(), 26);   // 25 lines and nothing after the last line end
    QList<QByteArray> expected = lines;
    expected[8] = "\"CW\"\r";   // the mode the window showed
    EXPECT_EQ(written, expected);
}

// The operator clears a damaged offset by storing one: "abc" on a PC kept at UTC takes the PC's
// 0, the operator types 0 into "Hours added for UTC:" and presses Enter, and the next start
// reads the file whole.
TEST_F(DamagedProfile, TheOperatorsStoredOffsetClearsADamagedOne)
{
    QList<QByteArray> lines = profileLines();
    lines[10] = "abc\r";
    writeProfile(lines);
    clock.set(QDateTime(QDate(2026, 12, 11), QTime(14, 17, 33), Qt::UTC), 0);

    auto w = setupWindow();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains(QStringLiteral("Item 11 (Hours added for UTC)")));
    EXPECT_EQ(w->Text6->text(), QStringLiteral("0"));

    // Tab from the call box through the state and county boxes selects the offset; 0 replaces it.
    ASSERT_EQ(QApplication::focusWidget(), w->Text1);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->Text6);
    EXPECT_EQ(w->Text6->selectedText(), QStringLiteral("0"));
    prompts.answer(Platform::Answer::Yes);   // "Open existing log?"
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(profileOnDisk()[10], "0\r");

    // The next start.
    main.reset();
    w.reset();
    resetGlobals();
    G.ProgramFolder = dir.path();
    G.DataFolder = dir.filePath(QStringLiteral("Data"));
    G.SharedFolder = dir.filePath(QStringLiteral("Shared"));
    prompts.clear();
    w = setupWindow();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompts.callsOf(QStringLiteral("input")).isEmpty());
    EXPECT_TRUE(w->loadResult().profileRead);
}

// An offset typed outside the time zones is refused where it was typed: leaving the box beeps
// and keeps the focus there, Enter says why in a message, nothing is stored and no main window
// opens; the operator then types a right one and Enter goes on.
TEST_F(DamagedProfile, AnOffsetTypedOutsideTheZonesIsRefusedInTheSetup)
{
    struct Case {
        const char* keys;    // typed over the selected offset
        const char* shown;   // the box then holds
    };
    const Case cases[] = {{"50", "50"}, {"1E+30", "130"}, {"-14.5", "-14.5"}, {"12.25", "12.25"}, {"-100", "-100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const QByteArray before = freshProfile();
        auto w = setupWindow();
        ASSERT_TRUE(prompts.calls().isEmpty());

        ASSERT_EQ(QApplication::focusWidget(), w->Text1);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->Text6);
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(c.keys));
        EXPECT_EQ(w->Text6->text(), QLatin1String(c.shown));

        // Tab away: a beep, and the focus comes back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(prompts.beeps(), 1);
        ASSERT_EQ(QApplication::focusWidget(), w->Text6);

        // Enter: the message, nothing stored, no window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const auto messages = prompts.callsOf(QStringLiteral("message"));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].title, QStringLiteral("Hours added for UTC"));
        EXPECT_EQ(messages[0].text,
                  QLatin1String(c.shown) +
                      QStringLiteral(" cannot be the hours added to the PC clock to get UTC: the time zones need -14 "
                                     "to 12 (a PC at UTC+13 needs -13, one at UTC-5 needs 5). Nothing was stored."));
        EXPECT_EQ(main, nullptr);
        EXPECT_EQ(G.UtcOffsetHours, 5.0f);
        EXPECT_EQ(read(dir.filePath(QStringLiteral("QSOpref.txt"))), before);
        EXPECT_FALSE(QFile::exists(modGlobalPreferences::PrefsPath()));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w->Text6);
        EXPECT_EQ(w->Text6->selectedText(), QLatin1String(c.shown));

        // A right offset typed over it is stored.
        prompts.answer(Platform::Answer::Yes);   // "Open existing log?"
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-13"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(G.UtcOffsetHours, -13.0f);
        EXPECT_EQ(profileOnDisk()[10], "-13\r");
        main.reset();
    }
}

// An emptied UTC box, or one holding "-" or "5-", is no offset: Done, by a click or by Enter,
// refuses it with the message of an offset outside the zones, stores nothing and opens no window;
// the focus is back in the box, and an offset typed there then goes on.
TEST_F(DamagedProfile, AUtcBoxThatIsNoNumberIsRefusedOnDone)
{
    struct Case {
        const char* keys;    // typed over the selected offset; empty: the box emptied
        const char* shown;   // as the message names it
    };
    const Case cases[] = {{"", "An empty box"}, {"-", "-"}, {"5-", "5-"}};
    for (const Case& c : cases) {
        for (bool byClick : {true, false}) {
            SCOPED_TRACE(testing::Message() << '"' << c.keys << '"' << (byClick ? " clicked" : " Enter"));
            const QByteArray before = freshProfile();
            auto w = setupWindow();
            ASSERT_TRUE(prompts.calls().isEmpty());

            ASSERT_EQ(QApplication::focusWidget(), w->Text1);
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), w->Text6);
            ASSERT_EQ(w->Text6->selectedText(), QStringLiteral("5"));
            if (*c.keys)
                QTest::keyClicks(QApplication::focusWidget(), QLatin1String(c.keys));
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            ASSERT_EQ(w->Text6->text(), QLatin1String(c.keys));

            if (byClick)
                QTest::mouseClick(w->Command1, Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            const auto messages = prompts.callsOf(QStringLiteral("message"));
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages[0].title, QStringLiteral("Hours added for UTC"));
            EXPECT_EQ(messages[0].text,
                      QLatin1String(c.shown) +
                          QStringLiteral(" cannot be the hours added to the PC clock to get UTC: the time zones need "
                                         "-14 to 12 (a PC at UTC+13 needs -13, one at UTC-5 needs 5). Nothing was "
                                         "stored."));
            EXPECT_EQ(main, nullptr);
            EXPECT_EQ(G.UtcOffsetHours, 5.0f);
            EXPECT_EQ(read(dir.filePath(QStringLiteral("QSOpref.txt"))), before);
            EXPECT_FALSE(QFile::exists(modGlobalPreferences::PrefsPath()));
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), w->Text6);

            // An offset typed there is stored.
            prompts.answer(Platform::Answer::Yes);   // "Open existing log?"
            w->Text6->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_NE(main, nullptr);
            EXPECT_EQ(G.UtcOffsetHours, 6.0f);
            EXPECT_EQ(profileOnDisk()[10], "6\r");
            main.reset();
        }
    }
}

// The country look-up fills the position; a longitude or latitude typed before the filled value
// ("91.87" clicked in front of "98.58") is not one number, and neither is an emptied box. Done
// refuses it with a message naming the box, stores nothing, and puts the focus back into it with
// its text selected; the right value typed over it is stored.
TEST_F(DamagedProfile, APositionThatIsNotOneNumberIsRefusedOnDone)
{
    struct Case {
        int box;             // 3 longitude, 4 latitude
        const char* keys;    // typed at the start of the filled value; empty: the box emptied
        const char* text;    // the box then holds
        const char* title;   // the message's title, the box's caption
        const char* right;   // typed over it afterwards
        float stored;
    };
    const Case cases[] = {
        {3, "91.87", "91.8798.58", "Your Longitude", "91.87", 91.87f},
        {4, "39.7", "39.739.83", "Your Latitude", "39.7", 39.7f},
        {3, "", "", "Your Longitude", "86.16", 86.16f},
        {4, "", "", "Your Latitude", "-33", -33.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Text" << c.box << " \"" << c.text << '"');
        const QByteArray before = freshProfile();
        auto w = setupWindow();
        ASSERT_TRUE(prompts.calls().isEmpty());

        // The country typed: "US" completes to USA and fills its position.
        QTest::mouseClick(w->Text2, Qt::LeftButton);
        w->Text2->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("US"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QLineEdit* box = w->Text[c.box];
        ASSERT_EQ(w->Text3->text(), QStringLiteral("98.58"));
        ASSERT_EQ(w->Text4->text(), QStringLiteral("39.83"));
        // A click at the box's left edge puts the caret before the filled value.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), box);
        if (*c.keys) {
            ASSERT_EQ(box->cursorPosition(), 0);
            QTest::keyClicks(box, QLatin1String(c.keys));
        } else {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
        }
        ASSERT_EQ(box->text(), QLatin1String(c.text));

        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QApplication::processEvents();
        const auto messages = prompts.callsOf(QStringLiteral("message"));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].title, QLatin1String(c.title));
        EXPECT_TRUE(messages[0].text.contains(QLatin1String(c.title) + QLatin1Char(':')))
            << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral("Nothing was stored."))) << messages[0].text.toStdString();
        if (*c.text) {
            EXPECT_TRUE(messages[0].text.startsWith(QLatin1Char('"') + QLatin1String(c.text) + QLatin1Char('"')))
                << messages[0].text.toStdString();
        }
        EXPECT_EQ(main, nullptr);
        EXPECT_EQ(G.OwnLongitude, 86.15f);
        EXPECT_EQ(G.OwnLatitude, 39.77f);
        EXPECT_EQ(G.OwnCountry, QStringLiteral("USA"));
        EXPECT_EQ(read(dir.filePath(QStringLiteral("QSOpref.txt"))), before);
        EXPECT_FALSE(QFile::exists(modGlobalPreferences::PrefsPath()));
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), box->text());

        prompts.answer(Platform::Answer::Yes);   // "Open existing log?"
        QTest::keyClicks(box, QLatin1String(c.right));
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(c.box == 3 ? G.OwnLongitude : G.OwnLatitude, c.stored);
        EXPECT_EQ(profileOnDisk()[c.box == 3 ? 11 : 12], QByteArray(c.right) + '\r');
        main.reset();
    }
}

// A profile carried between systems and edited by hand: LF CR line ends, two blank lines after
// the longitude and the name over two lines. The setup shows every item in its place: the
// latitude, the continent, the out-of-state answer; Done opens the out-of-state window and writes
// every item back as it was read.
TEST_F(DamagedProfile, AHandEditedProfileShowsEveryItemInItsPlace)
{
    QList<QByteArray> bare;
    for (const QByteArray& l : profileLines(SetupFixture::profileWithFlags(1, 0)))
        bare << (l.endsWith('\r') ? l.chopped(1) : l);
    bare.removeLast();   // the empty rest after the last line end
    ASSERT_EQ(bare.size(), 25);
    bare[4] = "\"Pat\n\rDoe\"";
    bare.insert(12, QByteArray());
    bare.insert(12, QByteArray());
    writeProfile({bare.join("\n\r") + "\n\r"});

    auto w = setupWindow();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(w->loadResult().profileRead);
    EXPECT_EQ(w->Text3->text(), QStringLiteral("86.15"));
    EXPECT_EQ(w->Text4->text(), QStringLiteral("39.77"));
    EXPECT_EQ(w->Text7->text(), QStringLiteral("NA"));
    EXPECT_EQ(w->Text10->text(), QStringLiteral("Pat\n\rDoe"));
    EXPECT_TRUE(w->Option2->isChecked());
    EXPECT_TRUE(w->Option3->isChecked());
    EXPECT_FALSE(w->Option4->isEnabled());

    clickDone(*w);
    ASSERT_NE(dynamic_cast<Outfrm*>(main.get()), nullptr);
    EXPECT_EQ(G.FormSizePercent, 80);
    EXPECT_EQ(G.RigType, QStringLiteral("None"));
    EXPECT_EQ(G.OwnName, QStringLiteral("Pat\n\rDoe"));
    QList<QByteArray> expected = profileLines(SetupFixture::profileWithFlags(1, 0));
    expected[4] = "\"Pat\n\rDoe\"\r";
    EXPECT_EQ(read(dir.filePath(QStringLiteral("QSOpref.txt"))), expected.join('\n'));
}

// A whole profile followed by 80 KiB of blank lines is larger than a profile can be, but its 25
// items are all there: it is read, and Done writes them back, not an empty profile over them.
TEST_F(DamagedProfile, AProfileFollowedByBlankLinesBeyondTheLimitIsRead)
{
    const QList<QByteArray> lines = profileLines();
    write(QStringLiteral("QSOpref.txt"), lines.join('\n') + QByteArray("\r\n").repeated(40 * 1024));

    auto w = setupWindow();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w->Text1->text(), QStringLiteral("W9ABC"));
    EXPECT_EQ(w->Text6->text(), QStringLiteral("5"));
    EXPECT_TRUE(w->Option1->isChecked());

    clickDone(*w);
    EXPECT_EQ(read(dir.filePath(QStringLiteral("QSOpref.txt"))), lines.join('\n'));
}

// Each answer is selected from its own item as read; where the item was not read (or its line was
// emptied, or the file leaves open which line is its own) the answer is left open as on a first
// run, but Done is refused until the operator has answered it.
TEST_F(DamagedProfile, AnswersComeOnlyFromItemsThatWereRead)
{
    const QList<QByteArray> outOfState = profileLines(SetupFixture::profileWithFlags(1, 0));
    const QList<QByteArray> rover = profileLines(SetupFixture::profileWithFlags(0, 1));
    QList<QByteArray> damagedFlag = outOfState;
    damagedFlag[19] = "\"1\r";
    QList<QByteArray> damagedRover = rover;
    damagedRover[20] = "2x\r";
    QList<QByteArray> emptiedFlag = outOfState;
    emptiedFlag[19] = "\r";
    struct Case {
        const char* name;
        QByteArray file;
        bool yes, no, roverYes, roverNo;
    };
    const Case cases[] = {
        {"empty", QByteArray(), false, false, false, false},
        {"cut before item 20", outOfState.mid(0, 19).join('\n'), false, false, false, false},
        // The file could as well have lost the lines of items 20 to 24, its last line being item
        // 25 (a flag, as item 20 is): the answer is not taken from it.
        {"cut before item 21", outOfState.mid(0, 20).join('\n'), false, false, false, false},
        {"cut before item 21, in the state", rover.mid(0, 20).join('\n'), false, false, false, false},
        // Cut before item 23: lines 20 to 22 are items 20 to 22 in every reading (no text after
        // them for item 23).
        {"cut before item 23", outOfState.mid(0, 22).join('\n'), false, true, false, true},
        {"cut before item 23, in the state", rover.mid(0, 22).join('\n'), true, false, true, false},
        {"item 20 not one value", damagedFlag.join('\n'), false, false, false, true},
        {"item 21 not a number", damagedRover.join('\n'), true, false, false, false},
        // The blank line could as well be one added where item 21's line was deleted: neither
        // answer is taken from the file.
        {"item 20 emptied", emptiedFlag.join('\n'), false, false, false, false},
        {"whole, outside", outOfState.join('\n'), false, true, false, true},
        {"whole, a rover", rover.join('\n'), true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(QStringLiteral("QSOpref.txt"), c.file);
        resetGlobals();
        G.ProgramFolder = dir.path();
        G.DataFolder = dir.filePath(QStringLiteral("Data"));
        G.SharedFolder = dir.filePath(QStringLiteral("Shared"));
        auto w = setupWindow();
        EXPECT_EQ(w->Option1->isChecked(), c.yes);
        EXPECT_EQ(w->Option2->isChecked(), c.no);
        EXPECT_EQ(w->Option4->isChecked(), c.roverYes);
        EXPECT_EQ(w->Option3->isChecked(), c.roverNo);
    }

    // An empty file is no first run: Enter in the call box is refused until the in-state question
    // is answered; answered No, the station is outside.
    write(QStringLiteral("QSOpref.txt"), QByteArray());
    resetGlobals();
    G.ProgramFolder = dir.path();
    G.DataFolder = dir.filePath(QStringLiteral("Data"));
    G.SharedFolder = dir.filePath(QStringLiteral("Shared"));
    auto w = setupWindow();
    ASSERT_EQ(QApplication::focusWidget(), w->Text1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("k9out"));
    prompts.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(main, nullptr);
    ASSERT_EQ(prompts.calls().size(), 1);
    EXPECT_EQ(prompts.calls()[0].title, QStringLiteral("Are you in Vazazev?"));
    EXPECT_EQ(QApplication::focusWidget(), w->Option1);
    QTest::mouseClick(w->Option2, Qt::LeftButton);
    QTest::mouseClick(w->Text1, Qt::LeftButton);
    prompts.answer(Platform::Answer::Yes);   // "Open existing log?"
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_NE(dynamic_cast<Outfrm*>(main.get()), nullptr);
    EXPECT_EQ(G.OutOfStateFlag, 1);
}

// The start again, in the same program folder: what a restart of the program reads.
void restartGlobals(const QTemporaryDir& dir)
{
    resetGlobals();
    G.ProgramFolder = dir.path();
    G.DataFolder = dir.filePath(QStringLiteral("Data"));
    G.SharedFolder = dir.filePath(QStringLiteral("Shared"));
}

// An out-of-state station's profile whose operator deleted a value and left its line empty: the
// continent, the UTC offset, the name, the county or the last item; also with blank lines to spare
// between items and after the last. The continent may be empty: the start shows no error box and
// keeps no copy. A number cannot: the emptied offset is named in the box, which says the PC's own
// offset (here UTC+2) is used, and asks no offset question. The setup shows every other item in its
// place (the county, the hidden name, category and city, the position, the out-of-state answer);
// Done by a click opens the out-of-state window with the file's colours, form size and flags, and
// writes back what was shown: the emptied text as "", the offset the window showed, every other
// item as it was. A file of 25 lines, each fitting its item, is read as it stands: the emptied name
// or county moves no text after it, and the box stays shut. With blank lines to spare as well, an
// emptied line among the texts reads as well as a blank line added where another text's line was
// deleted (the call and the mode, of their own shapes, are still taken), and the last line emptied
// as the file cut before it with a blank line added, which would give the taskbar option the list
// option's line: those items are named in the box, take their installed values (the boxes of the
// texts empty), and Done writes those, after keeping the file as it was beside it, where the box
// says.
TEST_F(DamagedProfile, AnEmptiedItemLineIsThatItemsEmptyValue)
{
    struct Case {
        const char* name;
        int item;
        bool spare;            // two blank lines between items 12 and 13 and two after the last
        QVector<int> named;    // the items the box names
        const char* nameBox;   // Text10
        const char* county;    // Text8
        const char* utc;       // Text6
    };
    const Case cases[] = {
        {"the continent", 14, false, {}, "Pat", "Marion", "5"},
        {"the continent, blank lines to spare", 14, true, {}, "Pat", "Marion", "5"},
        {"the UTC offset", 11, false, {11}, "Pat", "Marion", "-2"},
        {"the UTC offset, blank lines to spare", 11, true, {11}, "Pat", "Marion", "-2"},
        // A line for each item, each fitting its own: read as it stands, the texts after the
        // emptied one in their places.
        {"the name", 5, false, {}, "", "Marion", "5"},
        {"the name, blank lines to spare", 5, true, PrefsFixture::items(2, 8), "", "", "5"},
        {"the county", 7, false, {}, "Pat", "", "5"},
        {"the county, blank lines to spare", 7, true, PrefsFixture::items(2, 8), "", "", "5"},
        {"the last item", 25, false, {24, 25}, "Pat", "Marion", "5"},
        // The blank lines to spare could as well stand where the flags' lines were.
        {"the last item, blank lines to spare", 25, true, {20, 21, 22, 24, 25}, "Pat", "Marion", "5"},
    };
    // What the named items are written with: items 1 to 8 the empty text, the mode CW, the UTC
    // offset the PC's own, the in-state answer No and the rover answer No as the operator gives
    // them, every other number 0.
    const auto writtenNamed = [](int item) -> QByteArray {
        if (item <= 8)
            return "\"\"\r";
        return item == 9 ? "\"CW\"\r" : item == 11 ? "-2\r" : item == 20 ? "1\r" : "0\r";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartWithoutCopies();
        // The PC's zone: UTC-5 as the profile says, or UTC+2 where the offset was emptied.
        clock.set(QDateTime(QDate(2024, 3, 2), QTime(15, 0), Qt::UTC), (c.item == 11 ? 2 : -5) * 3600);
        QList<QByteArray> lines = profileLines(SetupFixture::profileWithFlags(1, 0));
        lines[24] = "1\r";   // the previous contacts listed, not the installed 0
        const QList<QByteArray> whole = lines;
        lines[c.item - 1] = "\r";
        if (c.spare) {
            lines.insert(12, "\r");
            lines.insert(12, " \r");
            lines.last() = "\r\n\r\n";   // two blank lines after the last line end
        }
        writeProfile(lines);
        const QByteArray asWritten = read(dir.filePath(QStringLiteral("QSOpref.txt")));

        auto w = setupWindow();
        if (!c.named.isEmpty()) {
            EXPECT_EQ(prompts.messages().size(), 1);
            if (prompts.messages().size() != 1)
                continue;
            QVector<int> named;
            for (const QString& l : itemLines(prompts.messages()[0]))
                named << l.section(QLatin1Char(' '), 1, 1).toInt();
            EXPECT_EQ(named, c.named) << prompts.messages()[0].toStdString();
            prompts.clear();
        } else {
            EXPECT_TRUE(prompts.calls().isEmpty()) << prompts.messages().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(w->loadResult().profileRead);
        }
        const bool texts = c.named.contains(2);
        EXPECT_EQ(w->Text1->text(), QStringLiteral("W9ABC"));
        EXPECT_EQ(w->Text10->text(), QLatin1String(c.nameBox));
        EXPECT_EQ(w->Text11->text(), texts ? QString() : QStringLiteral("SOLP"));
        EXPECT_EQ(w->Text8->text(), QLatin1String(c.county));
        EXPECT_EQ(w->Text12->text(), texts ? QString() : QStringLiteral("Speedway"));
        EXPECT_EQ(w->Text6->text(), QLatin1String(c.utc));
        EXPECT_EQ(w->Text3->text(), QStringLiteral("86.15"));
        EXPECT_EQ(w->Text4->text(), QStringLiteral("39.77"));
        EXPECT_EQ(w->Text7->text(), c.item == 14 ? QString() : QStringLiteral("NA"));
        if (c.named.contains(20)) {
            // The in-state question is left to the operator, who answers it as the station is.
            EXPECT_FALSE(w->Option1->isChecked() || w->Option2->isChecked());
            QTest::mouseClick(w->Option2, Qt::LeftButton);
        }
        EXPECT_TRUE(w->Option2->isChecked());
        EXPECT_TRUE(w->Option3->isChecked());

        clickDone(*w);
        ASSERT_NE(dynamic_cast<Outfrm*>(main.get()), nullptr);
        EXPECT_EQ(G.FormSizePercent, 80);
        EXPECT_EQ(G.WorkedColor, 65280);
        EXPECT_EQ(G.UnworkedColor, 8421504);
        EXPECT_EQ(G.OpSecondsSaved, 3600.0f);
        EXPECT_EQ(G.RigType, QStringLiteral("None"));
        EXPECT_EQ(G.TaskbarOption, c.item == 25 ? 0 : 1);
        EXPECT_EQ(G.ListPreviousFlag, c.item == 25 ? 0 : 1);
        QList<QByteArray> expected = whole;
        expected[c.item - 1] = c.item == 5 || c.item == 7 || c.item == 14 ? "\"\"\r" : "\r";
        for (int i : c.named)
            expected[i - 1] = writtenNamed(i);
        EXPECT_EQ(profileOnDisk(), expected);
        expectKeptWhenNamed(!c.named.isEmpty(), asWritten);
        main.reset();
    }
}

// An out-of-state profile whose first line (the call) was deleted by hand: 24 lines. The state's
// line "IN" holds no digit, so it is no call sign: the call's line is the one missing, and every
// other item is in its place. The box says a line seems to be missing and names the call alone;
// its box is empty (the installed value), every other box shows its own item, never a
// neighbour's value. The operator types the call, Done by a click opens the out-of-state window,
// and the file written is the file as it was with the call typed; the file as it was is kept
// beside it, where the box said.
TEST_F(DamagedProfile, ALineDeletedByHandIsNamedAndNoItemTakesItsNeighboursValue)
{
    QList<QByteArray> lines = profileLines(SetupFixture::profileWithFlags(1, 0));
    lines[22] = "\"Yaesu 990\"\r";
    const QList<QByteArray> whole = lines;
    lines.removeAt(0);
    writeProfile(lines);

    auto w = setupWindow();
    ASSERT_EQ(prompts.messages().size(), 1);
    const QString box = prompts.messages()[0];
    EXPECT_TRUE(box.contains(QStringLiteral("\r\nA line of the file seems to be missing, so some items cannot be told "
                                            "from their neighbours.\r\n")))
        << box.toStdString();
    EXPECT_EQ(itemLines(box),
              QStringList{QStringLiteral("Item 1 (Call Sign): its line is missing; the installed value \"\" is used.")})
        << box.toStdString();
    // Kept before the box says so.
    const QStringList kept = keptCopies();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(box.contains(QStringLiteral("is kept as ") + QDir::toNativeSeparators(dir.filePath(kept[0]))))
        << box.toStdString();
    EXPECT_EQ(w->Text1->text(), QString());
    const std::pair<QLineEdit*, const char*> shown[] = {
        {w->Text5, "IN"},    {w->Text2, "USA"},    {w->Text9, "IN"},       {w->Text10, "Pat"},
        {w->Text11, "SOLP"}, {w->Text8, "Marion"}, {w->Text12, "Speedway"}};
    for (const auto& [t, text] : shown)
        EXPECT_EQ(t->text(), QLatin1String(text)) << t->objectName().toStdString();
    EXPECT_EQ(w->Text6->text(), QStringLiteral("5"));
    EXPECT_EQ(w->Text3->text(), QStringLiteral("86.15"));
    EXPECT_EQ(w->Text4->text(), QStringLiteral("39.77"));
    EXPECT_EQ(w->Text7->text(), QStringLiteral("NA"));
    EXPECT_TRUE(w->Option2->isChecked());
    EXPECT_TRUE(w->Option3->isChecked());
    EXPECT_EQ(G.RigType, QStringLiteral("Yaesu 990"));

    ASSERT_EQ(QApplication::focusWidget(), w->Text1);
    QTest::keyClicks(w->Text1, QStringLiteral("w9abc"));
    clickDone(*w);
    ASSERT_NE(dynamic_cast<Outfrm*>(main.get()), nullptr);
    EXPECT_EQ(G.OwnCall, QStringLiteral("W9ABC"));
    EXPECT_EQ(G.WorkedColor, 65280);
    EXPECT_EQ(G.RigType, QStringLiteral("Yaesu 990"));
    // Written back: the file as it was, with the call typed.
    EXPECT_EQ(profileOnDisk(), whole);
    const QStringList keptNow = keptCopies();
    ASSERT_EQ(keptNow.size(), 1);
    EXPECT_TRUE(box.contains(QDir::toNativeSeparators(dir.filePath(keptNow[0])))) << box.toStdString();
    EXPECT_EQ(read(dir.filePath(keptNow[0])), lines.join('\n'));
}

// The same profile on a disk with room for nothing more: the copy that would keep it cannot be made.
// The box says so and that QSOpref.txt is left as it is, never that it is kept; no copy is there,
// and Done, with the call typed, opens the main window and leaves the file as it was.
TEST_F(DamagedProfile, AProfileThatCannotBeKeptIsSaidToBeLeftAsItIs)
{
    QList<QByteArray> lines = profileLines(SetupFixture::profileWithFlags(1, 0));
    lines.removeAt(0);
    writeProfile(lines);
    const QByteArray asWritten = read(dir.filePath(QStringLiteral("QSOpref.txt")));

    std::unique_ptr<frmStationID> w;
    {
        FileSizeLimit full(16);
        w = setupWindow();
    }
    ASSERT_EQ(prompts.messages().size(), 1);
    const QString box = prompts.messages()[0];
    EXPECT_TRUE(keptCopies().isEmpty());
    EXPECT_FALSE(box.contains(QStringLiteral("is kept as"))) << box.toStdString();
    EXPECT_TRUE(
        box.contains(QStringLiteral("The file could not be kept as ")) &&
        box.contains(QStringLiteral("so QSOpref.txt is left as it is and nothing is written to it in this run")))
        << box.toStdString();
    EXPECT_EQ(itemLines(box), QStringList{QStringLiteral(
                                  "Item 1 (Call Sign): its line is missing; the installed value \"\" is used.")});

    QTest::keyClicks(w->Text1, QStringLiteral("w9abc"));
    clickDone(*w);
    ASSERT_NE(dynamic_cast<Outfrm*>(main.get()), nullptr);
    EXPECT_EQ(G.OwnCall, QStringLiteral("W9ABC"));
    EXPECT_EQ(read(dir.filePath(QStringLiteral("QSOpref.txt"))), asWritten);
    EXPECT_TRUE(keptCopies().isEmpty());
}

// The common hand edits met through the real start. An out-of-state W1AW whose name was emptied to a
// blank line (25 lines, each fitting its item), blank lines after the last line, LF line ends, a
// byte-order mark, blanks after a value: no box; the setup shows every item in its place and Done
// opens the out-of-state window with the list of previous contacts still on, and writes the file as
// it stood (the name as "", the mark kept). An in-state rover whose category line was deleted: the
// box names only the texts whose line is in doubt; the call, the county and the mode are the file's
// own (the only call sign, county and mode in it), and Done opens the in-state window on PH.
TEST_F(DamagedProfile, CommonHandEditsReadAsTheOperatorMeantThem)
{
    const QList<QByteArray> w1aw = {
        "\"W1AW\"", "\"CT\"", "\"USA\"", "\"CT\"", "\"Pat Doe\"", "\"\"",   "\"Hartford\"", "\"Newington\"",
        "\"PH\"",   "\"20\"", "5",       "72.7",   "41.71",       "\"NA\"", "80",           "65280",
        "8421504",  "3600",   "\"IN\"",  "1",      "0",           "1",      "\"None\"",     "1",
        "1"};
    QList<QByteArray> rover = profileLines();
    rover.removeLast();
    for (QByteArray& l : rover)
        l.chop(1);
    rover[8] = "\"PH\"";
    const auto crlf = [](const QList<QByteArray>& l) { return l.join("\r\n") + "\r\n"; };
    const auto with = [](QList<QByteArray> l, int line, const QByteArray& to) {
        l[line - 1] = to;
        return l;
    };
    QList<QByteArray> noCategory = rover;
    noCategory.removeAt(5);
    struct Case {
        const char* name;
        QByteArray file;
        QVector<int> named;
        QByteArray written;   // QSOpref.txt after Done
    };
    const Case cases[] = {
        {"the name emptied to a blank line", crlf(with(w1aw, 5, "")), {}, crlf(with(w1aw, 5, "\"\""))},
        {"one empty line at the end", crlf(w1aw) + "\r\n", {}, crlf(w1aw)},
        {"two empty lines at the end", crlf(w1aw) + "\r\n\r\n", {}, crlf(w1aw)},
        {"three empty lines at the end", crlf(w1aw) + "\r\n\r\n\r\n", {}, crlf(w1aw)},
        {"LF line ends and an empty line", w1aw.join("\n") + "\n\n", {}, crlf(w1aw)},
        {"a byte-order mark", "\xEF\xBB\xBF" + crlf(w1aw), {}, "\xEF\xBB\xBF" + crlf(w1aw)},
        {"a space after the call, a tab after the flag",
         crlf(with(with(w1aw, 1, "\"W1AW\" "), 20, "1\t")),
         {},
         crlf(w1aw)},
        {"a rover's category line deleted",
         crlf(noCategory),
         {2, 3, 4, 5, 6, 8},
         crlf(with(with(with(with(with(with(rover, 2, "\"\""), 3, "\"\""), 4, "\"\""), 5, "\"\""), 6, "\"\""), 8,
                   "\"\""))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartWithoutCopies();
        write(QStringLiteral("QSOpref.txt"), c.file);
        const bool inState = c.file.contains("\"SOLP\"") || c.file.contains("\"Speedway\"");

        auto w = setupWindow();
        QVector<int> named;
        const QString box = prompts.messages().join(QStringLiteral("\r\n"));
        for (const QString& l : itemLines(box))
            named << l.section(QLatin1Char(' '), 1, 1).toInt();
        EXPECT_EQ(named, c.named) << box.toStdString();
        EXPECT_EQ(prompts.messages().isEmpty(), c.named.isEmpty()) << box.toStdString();
        EXPECT_EQ(w->Text1->text(), inState ? QStringLiteral("W9ABC") : QStringLiteral("W1AW"));
        EXPECT_EQ(w->Text8->text(), inState ? QStringLiteral("Marion") : QStringLiteral("Hartford"));
        if (!inState) {
            EXPECT_EQ(w->Text5->text(), QStringLiteral("CT"));
            EXPECT_EQ(w->Text2->text(), QStringLiteral("USA"));
            EXPECT_EQ(w->Text9->text(), QStringLiteral("CT"));
            EXPECT_EQ(w->Text12->text(), QStringLiteral("Newington"));
        }
        EXPECT_EQ(w->Text3->text(), inState ? QStringLiteral("86.15") : QStringLiteral("72.7"));
        prompts.clear();

        clickDone(*w);
        if (inState)
            EXPECT_NE(dynamic_cast<Infrm*>(main.get()), nullptr);
        else
            EXPECT_NE(dynamic_cast<Outfrm*>(main.get()), nullptr);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->Label30->text(), QStringLiteral("PH"));
        EXPECT_EQ(G.CurrentMode, QStringLiteral("PH"));
        EXPECT_EQ(G.ListPreviousFlag, inState ? 0 : 1);
        EXPECT_EQ(read(dir.filePath(QStringLiteral("QSOpref.txt"))), c.written);
        expectKeptWhenNamed(!c.named.isEmpty(), c.file);
        main.reset();
    }
}

// Hand edits that move lines, met through the real start: the setup window, its box, Done clicked,
// the main window it opens and the file written back. No box shows another item's value and no
// item takes one unnamed: a blank first line with line 5 deleted names the texts (the state box
// never shows the call); a blank line at the end with line 24 or 25 deleted names both last flags
// (never a list flag silently reset); an in-state rover with line 19 deleted and line 21 written
// twice leaves the in-state question to the operator (never the out-of-state window with no word);
// line 23 deleted and line 22 written twice names the rig type (never "2"); two neighbouring lines
// swapped are read where each fits (the continent never a form size, the rig type never a voice
// level). Where items were named, Done keeps the file as it was beside it, where the box said, and
// writes the named items' installed values or the answers the operator gave.
TEST_F(DamagedProfile, HandEditsThatMoveLinesNeverGiveAnItemAnothersValue)
{
    struct Case {
        const char* name;
        bool inState;                                   // an in-state rover, else an out-of-state station
        std::function<void(QList<QByteArray>&)> edit;   // on the bare lines
        QVector<int> named;
    };
    const auto deletedWithABlankLineAtTheEnd = [](int line) {
        return [line](QList<QByteArray>& l) {
            l.removeAt(line - 1);
            l.append(QByteArray());
        };
    };
    const Case cases[] = {
        {"a blank first line, line 5 deleted", false,
         [](QList<QByteArray>& l) {
             l.removeAt(4);
             l.prepend(QByteArray());
         },
         PrefsFixture::items(2, 8)},
        {"a blank line at the end, line 24 deleted", false, deletedWithABlankLineAtTheEnd(24), {24, 25}},
        {"a blank line at the end, line 25 deleted", false, deletedWithABlankLineAtTheEnd(25), {24, 25}},
        {"an in-state rover, line 19 deleted and line 21 written twice",
         true,
         [](QList<QByteArray>& l) {
             l.insert(20, l[20]);
             l.removeAt(18);
         },
         {19, 20}},
        {"line 23 deleted and line 22 written twice",
         true,
         [](QList<QByteArray>& l) {
             l.removeAt(22);
             l.insert(21, l[21]);
         },
         {23}},
        {"lines 14 and 15 swapped", false, [](QList<QByteArray>& l) { l.swapItemsAt(13, 14); }, {}},
        {"lines 22 and 23 swapped", true, [](QList<QByteArray>& l) { l.swapItemsAt(21, 22); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartWithoutCopies();
        QList<QByteArray> bare;
        for (const QByteArray& l : profileLines(SetupFixture::profileWithFlags(c.inState ? 0 : 1, c.inState ? 1 : 0)))
            bare << (l.endsWith('\r') ? l.chopped(1) : l);
        bare.removeLast();   // the empty rest after the last line end
        // No rig ("None"): a rig type would open the PC's serial port when the main window loads.
        bare[21] = "2";   // voice navigation: all fields
        bare[23] = "0";   // the taskbar option
        bare[24] = "1";   // the previous contacts listed
        QList<QByteArray> lines = bare;
        c.edit(lines);
        const QByteArray file = lines.join("\r\n") + "\r\n";
        write(QStringLiteral("QSOpref.txt"), file);

        auto w = setupWindow();
        QVector<int> named;
        QString box;
        if (!c.named.isEmpty()) {
            ASSERT_EQ(prompts.messages().size(), 1);
            box = prompts.messages()[0];
            for (const QString& l : itemLines(box))
                named << l.section(QLatin1Char(' '), 1, 1).toInt();
        } else {
            EXPECT_TRUE(prompts.calls().isEmpty()) << prompts.messages().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(named, c.named) << box.toStdString();
        // Each box shows its item's own value or, named, the installed one.
        const std::pair<QLineEdit*, int> boxes[] = {{w->Text1, 1}, {w->Text5, 2},  {w->Text2, 3},
                                                    {w->Text9, 4}, {w->Text10, 5}, {w->Text11, 6},
                                                    {w->Text8, 7}, {w->Text12, 8}, {w->Text7, 14}};
        for (const auto& [edit, item] : boxes) {
            const QByteArray own = bare[item - 1].mid(1).chopped(1);
            EXPECT_EQ(edit->text(), named.contains(item) ? QString() : QString::fromLatin1(own))
                << edit->objectName().toStdString();
        }
        EXPECT_EQ(G.RigType, QStringLiteral("None"));   // never a voice level
        EXPECT_EQ(G.VoiceNavLevel, named.contains(22) ? 0 : 2);
        EXPECT_EQ(G.TaskbarOption, 0);
        EXPECT_EQ(G.ListPreviousFlag, named.contains(25) ? 0 : 1);
        EXPECT_EQ(G.FormSizePercent, 80);
        // A flag whose line is in doubt leaves its question open; the operator answers as the
        // station is, and types the county an in-state station needs.
        const bool inStateOpen = !w->Option1->isChecked() && !w->Option2->isChecked();
        EXPECT_EQ(inStateOpen, named.contains(20));
        if (inStateOpen) {
            QTest::mouseClick(c.inState ? w->Option1 : w->Option2, Qt::LeftButton);
        } else {
            EXPECT_EQ(w->Option1->isChecked(), c.inState);
        }
        if (c.inState && !w->Option3->isChecked() && !w->Option4->isChecked())
            QTest::mouseClick(w->Option4, Qt::LeftButton);
        if (w->Text8->text().isEmpty())
            QTest::keyClicks(w->Text8, QStringLiteral("Marion"));

        clickDone(*w);
        EXPECT_EQ(dynamic_cast<Infrm*>(main.get()) != nullptr, c.inState);
        // Written back: every item not named as the profile held it; the named ones their
        // installed values, or what the operator answered and typed.
        QList<QByteArray> expected = bare;
        for (int i : named) {
            const QByteArray installed[] = {
                "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"",   "\"\"", "\"\"", "\"CW\"", "\"40\"",   "5", "0", "0",
                "\"\"", "100",  "255",  "0",    "0",    "\"IN\"", "0",    "0",    "0",      "\"None\"", "0", "0"};
            expected[i - 1] = installed[i - 1];
        }
        if (named.contains(7))
            expected[6] = "\"Marion\"";
        expected[19] = c.inState ? "0" : "1";
        expected[20] = c.inState ? "1" : "0";
        EXPECT_EQ(read(dir.filePath(QStringLiteral("QSOpref.txt"))).toStdString(),
                  (expected.join("\r\n") + "\r\n").toStdString());
        // The file as it was is kept beside it where items were named, and the box said where.
        const QStringList kept = keptCopies();
        if (named.isEmpty()) {
            EXPECT_TRUE(kept.isEmpty());
        } else {
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(read(dir.filePath(kept[0])), file);
            EXPECT_TRUE(box.contains(QDir::toNativeSeparators(dir.filePath(kept[0])))) << box.toStdString();
        }
        main.reset();
    }
}

// A profile an editor saved as UTF-8 ("Jörg Müller" of "Münster"): the setup shows the name and the
// city as they are written, with no box; Done opens the main window and writes the file back in
// UTF-8, the encoding it was read in, and the next start shows them the same.
TEST_F(DamagedProfile, AProfileSavedAsUtf8ShowsWhatItSays)
{
    QList<QByteArray> lines = profileLines(SetupFixture::profileWithFlags(1, 0));
    lines[4] = "\"J\xC3\xB6rg M\xC3\xBCller\"\r";
    lines[7] = "\"M\xC3\xBCnster\"\r";
    writeProfile(lines);
    const QString name = QString::fromUtf8("J\xC3\xB6rg M\xC3\xBCller");
    const QString city = QString::fromUtf8("M\xC3\xBCnster");

    auto w = setupWindow();
    EXPECT_TRUE(prompts.calls().isEmpty()) << prompts.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w->Text10->text(), name);
    EXPECT_EQ(w->Text12->text(), city);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("W9ABC"));
    EXPECT_TRUE(w->Option2->isChecked());

    clickDone(*w);
    ASSERT_NE(dynamic_cast<Outfrm*>(main.get()), nullptr);
    EXPECT_EQ(G.OwnName, name);
    // Written back in UTF-8, as the editor saved it, so that it shows it as it was next time.
    EXPECT_EQ(profileOnDisk(), lines);
    EXPECT_TRUE(keptCopies().isEmpty());

    main.reset();
    w.reset();
    restartGlobals(dir);
    prompts.clear();
    w = setupWindow();
    EXPECT_TRUE(prompts.calls().isEmpty());
    EXPECT_EQ(w->Text10->text(), name);
    EXPECT_EQ(w->Text12->text(), city);
}

// An out-of-state profile with a blank line between items (or blank lines before and between
// them), its rover flag written as "0" or as no. The blank lines are never read as emptied items
// to leave the last values unread: the station starts outside the state and no rover, its
// in-state answer "No"; "0" reads as the flag 0, no is named in the box. Done opens the
// out-of-state window and writes both flags 0 and 1 as they were.
TEST_F(DamagedProfile, SpareBlankLinesAndARoverFlagNotAsWrittenKeepTheStationOutside)
{
    QList<QByteArray> bare;
    for (const QByteArray& l : profileLines(SetupFixture::profileWithFlags(1, 0)))
        bare << (l.endsWith('\r') ? l.chopped(1) : l);
    bare.removeLast();   // the empty rest after the last line end
    ASSERT_EQ(bare.size(), 25);
    struct Case {
        const char* name;
        QByteArray rover;    // item 21 as the file holds it
        bool before;         // blank lines before the first item and one after each
        const char* named;   // the box's line for item 21, or none
    };
    const Case cases[] = {
        {"\"0\", a blank line between items", "\"0\"", false, nullptr},
        {"no, a blank line between items", "no", false,
         "Item 21 (Rover): \"no\" does not read; the installed value 0 is used."},
        {"\"0\", blank lines before and between items", "\"0\"", true, nullptr},
        {"no, blank lines before and between items", "no", true,
         "Item 21 (Rover): \"no\" does not read; the installed value 0 is used."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartGlobals(dir);
        prompts.clear();
        QList<QByteArray> items = bare;
        items[20] = c.rover;
        write(QStringLiteral("QSOpref.txt"), c.before ? "  \r\n\t\r\n" + items.join("\r\n \t \r\n") + "\r\n \t \r\n"
                                                      : items.join("\r\n\r\n") + "\r\n");

        auto w = setupWindow();
        if (c.named) {
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_EQ(itemLines(prompts.messages()[0]), QStringList{QLatin1String(c.named)});
        } else {
            EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(w->Text1->text(), QStringLiteral("W9ABC"));
        EXPECT_EQ(w->Text4->text(), QStringLiteral("39.77"));
        EXPECT_EQ(w->Text7->text(), QStringLiteral("NA"));
        EXPECT_TRUE(w->Option2->isChecked());
        EXPECT_FALSE(w->Option1->isChecked());
        EXPECT_TRUE(w->Option3->isChecked());
        EXPECT_FALSE(w->Option4->isChecked());

        clickDone(*w);
        ASSERT_NE(dynamic_cast<Outfrm*>(main.get()), nullptr);
        EXPECT_EQ(G.OutOfStateFlag, 1);
        EXPECT_EQ(G.RoverFlag, 0);
        EXPECT_EQ(G.VoiceNavLevel, 1);
        EXPECT_EQ(G.ListPreviousFlag, 0);
        QList<QByteArray> expected = profileLines(SetupFixture::profileWithFlags(1, 0));
        EXPECT_EQ(profileOnDisk(), expected);
        main.reset();
    }
}

// The name over two lines with text after its closing quote ("Pat" CR LF "Doe" jr): the box names
// item 5 alone; the setup shows every later item from its own line (the county, not the name's
// second line; the out-of-state answer); Done writes back 25 lines, the name as the installed "".
TEST_F(DamagedProfile, AQuotedTextOverLinesFollowedByTextCostsThatItemOnly)
{
    QList<QByteArray> lines = profileLines(SetupFixture::profileWithFlags(1, 0));
    const QList<QByteArray> whole = lines;
    lines[4] = "\"Pat\r\nDoe\" jr\r";
    writeProfile(lines);

    auto w = setupWindow();
    ASSERT_EQ(prompts.messages().size(), 1);
    const QString box = prompts.messages()[0];
    const QStringList items = itemLines(box);
    EXPECT_EQ(items, QStringList{QStringLiteral("Item 5 (Name): \"Pat??Doe\" jr is not one value; the installed "
                                                "value \"\" is used.")})
        << box.toStdString();
    EXPECT_EQ(w->Text10->text(), QString());
    EXPECT_EQ(w->Text11->text(), QStringLiteral("SOLP"));
    EXPECT_EQ(w->Text8->text(), QStringLiteral("Marion"));
    EXPECT_EQ(w->Text12->text(), QStringLiteral("Speedway"));
    EXPECT_EQ(w->Text4->text(), QStringLiteral("39.77"));
    EXPECT_TRUE(w->Option2->isChecked());

    clickDone(*w);
    ASSERT_NE(dynamic_cast<Outfrm*>(main.get()), nullptr);
    QList<QByteArray> expected = whole;
    expected[4] = "\"\"\r";
    EXPECT_EQ(profileOnDisk(), expected);
}

// A longitude outside -180 to 180 or a latitude outside -90 to 90 lies off the globe. Done, by a
// click or by Enter, refuses it whether it was typed or pasted (Shift+Insert), with the message
// that names the box: nothing is stored, no window opens, and the focus is back in the box with
// its text selected; the right value typed over it goes on. The edges lie on the globe.
TEST_F(DamagedProfile, APositionOffTheGlobeIsRefusedOnDone)
{
    struct Case {
        int box;   // 3 longitude, 4 latitude
        const char* value;
        bool refused;
    };
    const Case cases[] = {{3, "186.15", true},  {4, "97.5", true}, {3, "-180.01", true},
                          {4, "90.0001", true}, {3, "180", false}, {4, "-90", false}};
    for (const Case& c : cases) {
        for (bool pasted : {false, true}) {
            for (bool byClick : {true, false}) {
                SCOPED_TRACE(testing::Message() << "Text" << c.box << ' ' << c.value << (pasted ? " pasted" : " typed")
                                                << (byClick ? ", Done clicked" : ", Enter"));
                const QByteArray before = freshProfile();
                auto w = setupWindow();
                ASSERT_TRUE(prompts.calls().isEmpty());
                QLineEdit* box = w->Text[c.box];
                // Tab from the call box to the position: the box's text is selected.
                ASSERT_EQ(QApplication::focusWidget(), w->Text1);
                for (int i = 0; i < (c.box == 3 ? 5 : 6); ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), box);
                ASSERT_EQ(box->selectedText(), box->text());
                if (pasted) {
                    QApplication::clipboard()->setText(QLatin1String(c.value));
                    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
                } else {
                    QTest::keyClicks(box, QLatin1String(c.value));
                }
                ASSERT_EQ(box->text(), QLatin1String(c.value));

                if (!c.refused)
                    prompts.answer(Platform::Answer::Yes);   // "Open existing log?"
                if (byClick)
                    QTest::mouseClick(w->Command1, Qt::LeftButton);
                else
                    QTest::keyClick(box, Qt::Key_Return);
                QApplication::processEvents();
                if (!c.refused) {
                    ASSERT_NE(main, nullptr);
                    EXPECT_EQ(c.box == 3 ? G.OwnLongitude : G.OwnLatitude, QByteArray(c.value).toFloat());
                    EXPECT_EQ(profileOnDisk()[c.box == 3 ? 11 : 12], QByteArray(c.value) + '\r');
                    main.reset();
                    continue;
                }
                const auto messages = prompts.callsOf(QStringLiteral("message"));
                ASSERT_EQ(messages.size(), 1);
                const QString caption = c.box == 3 ? QStringLiteral("Your Longitude") : QStringLiteral("Your Latitude");
                EXPECT_EQ(messages[0].title, caption);
                EXPECT_EQ(messages[0].text,
                          c.box == 3
                              ? QStringLiteral("\"%1\" in \"Your Longitude:\" lies off the globe. It takes the degrees "
                                               "from -180 to 180, for instance 86.15. Nothing was stored.")
                                    .arg(QLatin1String(c.value))
                              : QStringLiteral("\"%1\" in \"Your Latitude:\" lies off the globe. It takes the degrees "
                                               "from -90 to 90, for instance 39.77. Nothing was stored.")
                                    .arg(QLatin1String(c.value)));
                EXPECT_EQ(main, nullptr);
                EXPECT_EQ(G.OwnLongitude, 86.15f);
                EXPECT_EQ(G.OwnLatitude, 39.77f);
                EXPECT_EQ(read(dir.filePath(QStringLiteral("QSOpref.txt"))), before);
                EXPECT_FALSE(QFile::exists(modGlobalPreferences::PrefsPath()));
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(QApplication::focusWidget(), box);
                EXPECT_EQ(box->selectedText(), QLatin1String(c.value));

                const char* right = c.box == 3 ? "-86.25" : "39.5";
                prompts.answer(Platform::Answer::Yes);   // "Open existing log?"
                QTest::keyClicks(box, QLatin1String(right));
                QTest::keyClick(box, Qt::Key_Return);
                ASSERT_NE(main, nullptr);
                EXPECT_EQ(profileOnDisk()[c.box == 3 ? 11 : 12], QByteArray(right) + '\r');
                main.reset();
            }
        }
    }
}

// A position off the globe already in QSOpref.txt: the start names both items in its one error
// box and their boxes show the installed 0, which Done accepts. Done stores what the boxes show:
// the latitude typed over its 0, and the longitude left at 0; the next start reads the file whole.
// (Neither value is one the other item could hold, so no moved line explains them.)
TEST_F(DamagedProfile, APositionOffTheGlobeInTheProfileIsNamedAndDoneStoresWhatTheBoxesShow)
{
    QList<QByteArray> lines = profileLines();
    lines[11] = "186.15\r";
    lines[12] = "197.5\r";
    writeProfile(lines);

    auto w = setupWindow();
    ASSERT_EQ(prompts.messages().size(), 1);
    QStringList items = itemLines(prompts.messages()[0]);
    EXPECT_EQ(items, (QStringList{QStringLiteral("Item 12 (Longitude): 186.15 lies outside -180 to 180; the "
                                                 "installed value 0 is used."),
                                  QStringLiteral("Item 13 (Latitude): 197.5 lies outside -90 to 90; the installed "
                                                 "value 0 is used.")}));
    EXPECT_EQ(w->Text3->text(), QStringLiteral("0"));
    EXPECT_EQ(w->Text4->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->Option1->isChecked());

    // The latitude typed over its 0; Done clicked.
    prompts.clear();
    ASSERT_EQ(QApplication::focusWidget(), w->Text1);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->Text4);
    QTest::keyClicks(w->Text4, QStringLiteral("39.77"));
    clickDone(*w);
    EXPECT_EQ(prompts.messages().size(), 1);   // "Open existing log?" alone
    EXPECT_EQ(G.OwnLongitude, 0.0f);
    EXPECT_EQ(G.OwnLatitude, 39.77f);
    QList<QByteArray> expected = lines;
    expected[11] = "0\r";
    expected[12] = "39.77\r";
    EXPECT_EQ(profileOnDisk(), expected);

    // The next start reads what was stored, with no box.
    main.reset();
    w.reset();
    restartGlobals(dir);
    prompts.clear();
    w = setupWindow();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w->Text3->text(), QStringLiteral("0"));
    EXPECT_EQ(w->Text4->text(), QStringLiteral("39.77"));
}

// A line emptied that its item cannot be empty, or a value its item cannot take, met through the
// real start: the box names the item with what the file holds there, the setup and the main window
// show the installed value, Done writes that value, and the file as it was is kept beside it. Two
// neighbouring texts swapped where the shape of one tells it from the other (a call sign holds a
// digit, a state is letters only, an in-state county is a county of the table): the one the shape
// places is read in its place; the texts around it that the file leaves open are named and their
// boxes empty, never showing the other's value. No box and no window ever shows a value the file
// does not hold for that item.
TEST_F(DamagedProfile, AnItemThatCannotTakeItsLineIsNamedAndShowsWhatDoneStores)
{
    struct Case {
        const char* name;
        bool inStateRover;   // else out of the state
        int item;            // the line edited
        const char* line;    // what it holds now (nullptr: swapped with the next line)
        QVector<int> named;
        const char* band;   // the main window's band, its mode, as the file is written
        const char* mode;
        int formSize;
        const char* rig;
        const char* written;   // the edited item's line as Done writes it
    };
    const Case cases[] = {
        {"the mode emptied", true, 9, "", {9}, "20", "CW", 80, "None", "\"CW\""},
        {"the band emptied", true, 10, "", {10}, "40", "PH", 80, "None", "\"40\""},
        {"a band of no menu", true, 10, "\"17\"", {10}, "40", "PH", 80, "None", "\"40\""},
        {"a band of the table beyond the menu", false, 10, "\"440\"", {10}, "40", "PH", 80, "None", "\"40\""},
        {"the form size emptied", false, 15, "", {15}, "20", "PH", 100, "None", "100"},
        {"the contest state emptied", true, 19, "", {19}, "20", "PH", 80, "None", "\"IN\""},
        {"the rig type emptied", true, 23, "", {23}, "20", "PH", 80, "None", "\"None\""},
        {"a rig type of no list", false, 23, "\"Foo\"", {23}, "20", "PH", 80, "None", "\"None\""},
        // The call is told from the state; the state's and the country's lines could be either.
        {"the call and the state swapped", false, 1, nullptr, {2, 3}, "20", "PH", 80, "None", "\"W9ABC\""},
        // The county is told from the city, and its line is the only county of the table: it is
        // taken. The category and the city could be either text beside it.
        {"a rover's county and city swapped", true, 7, nullptr, {6, 8}, "20", "PH", 80, "None", "\"Marion\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartWithoutCopies();
        QList<QByteArray> lines = profileLines(SetupFixture::profileWithFlags(c.inStateRover ? 0 : 1, c.inStateRover));
        lines[8] = "\"PH\"\r";   // not the installed CW
        const QList<QByteArray> whole = lines;
        if (c.line)
            lines[c.item - 1] = QByteArray(c.line) + '\r';
        else
            lines.swapItemsAt(c.item - 1, c.item);
        writeProfile(lines);
        const QByteArray asWritten = read(dir.filePath(QStringLiteral("QSOpref.txt")));

        auto w = setupWindow();
        QVector<int> named;
        for (const QString& l : itemLines(prompts.messages().join(QStringLiteral("\r\n"))))
            named << l.section(QLatin1Char(' '), 1, 1).toInt();
        EXPECT_EQ(named, c.named) << prompts.messages().join(QLatin1Char('\n')).toStdString();
        if (!c.named.isEmpty() && c.line && *c.line) {
            // The box says what the file holds there.
            EXPECT_TRUE(prompts.messages().value(0).contains(QLatin1String(c.line)))
                << prompts.messages().value(0).toStdString();
        }
        // Every box shows its own item's value, or where the item is named, nothing.
        const std::pair<QLineEdit*, int> texts[] = {{w->Text1, 1},  {w->Text5, 2},  {w->Text2, 3}, {w->Text9, 4},
                                                    {w->Text10, 5}, {w->Text11, 6}, {w->Text8, 7}, {w->Text12, 8}};
        for (const auto& [edit, item] : texts)
            EXPECT_EQ(edit->text(),
                      named.contains(item) ? QString() : QString::fromLatin1(whole[item - 1].mid(1).chopped(2)))
                << edit->objectName().toStdString();
        EXPECT_EQ(w->Text6->text(), QStringLiteral("5"));
        prompts.clear();
        // An in-state station's county named: the operator types it, as Done asks for it.
        const bool countyTyped = w->Text8->text().isEmpty() && c.inStateRover;
        if (countyTyped) {
            QTest::mouseClick(w->Text8, Qt::LeftButton);
            QTest::keyClicks(w->Text8, QStringLiteral("Marion"));
        }

        clickDone(*w);
        EXPECT_EQ(main->Label24->text(), QLatin1String(c.band));
        EXPECT_EQ(main->Label30->text(), QLatin1String(c.mode));
        EXPECT_EQ(G.CurrentBand, QLatin1String(c.band));
        EXPECT_EQ(G.CurrentMode, QLatin1String(c.mode));
        EXPECT_EQ(G.FormSizePercent, c.formSize);
        EXPECT_EQ(G.PartyState, QStringLiteral("IN"));
        EXPECT_EQ(G.RigType, QLatin1String(c.rig));
        // What was shown is what is stored; every other line as it was.
        QList<QByteArray> expected = whole;
        expected[c.item - 1] = QByteArray(c.written) + '\r';
        for (int item : c.named)
            if (item <= 8 && !(item == 7 && countyTyped))
                expected[item - 1] = "\"\"\r";
        EXPECT_EQ(profileOnDisk(), expected);
        expectKeptWhenNamed(!c.named.isEmpty(), asWritten);
        main.reset();
    }
}

// A call sign box without a digit, a state or province box or a section box that holds more than
// letters: Done refuses it with a message that names the box and says what it takes, stores
// nothing, and puts the caret back in that box; typed right, Enter stores it. (Such a value would
// be a profile whose lines the next start cannot tell from their neighbours'.)
TEST_F(DamagedProfile, ACallStateOrSectionOfAnotherShapeIsRefusedOnDone)
{
    struct Case {
        int box;             // 1 call, 5 state or province, 9 section
        const char* typed;   // over the box's value
        const char* title;
        const char* says;
        const char* right;
        int item;
    };
    const Case cases[] = {
        {1, "TEST", "Your Call Sign", "is no call sign", "K9XYZ", 1},
        {1, "9", "Your Call Sign", "is no call sign", "W9ABC/M", 1},
        {5, "N.S.W.", "Your State / Province", "is not letters only", "NSW", 2},
        {9, "IN 5", "Your ARRL Section", "is not letters only", "IN", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QByteArray before = freshProfile();
        auto w = setupWindow();
        ASSERT_TRUE(prompts.calls().isEmpty());
        QLineEdit* box = w->Text[c.box];
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), box);
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(c.typed));
        ASSERT_EQ(box->text(), QLatin1String(c.typed));

        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QApplication::processEvents();
        const auto messages = prompts.callsOf(QStringLiteral("message"));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].title, QLatin1String(c.title));
        EXPECT_TRUE(messages[0].text.startsWith(QLatin1Char('"') + QLatin1String(c.typed) + QLatin1Char('"')))
            << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains(QLatin1String(c.says))) << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral("Nothing was stored."))) << messages[0].text.toStdString();
        EXPECT_EQ(main, nullptr);
        EXPECT_EQ(read(dir.filePath(QStringLiteral("QSOpref.txt"))), before);
        EXPECT_EQ(QApplication::focusWidget(), box);

        prompts.answer(Platform::Answer::Yes);   // "Open existing log?"
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(c.right));
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(profileOnDisk()[c.item - 1], '"' + QByteArray(c.right) + "\"\r");
        main.reset();
    }
}

}   // namespace

// The two flags decide which main window opens. A profile edited by hand around them (a line
// deleted or written twice, with or without blank lines between items, a flag written as a word,
// an emptied file): each question the setup shows answered holds the file's answer; one whose line
// is in doubt is left open, the box says so, and Done is refused with a message until the operator
// answers it. Answered, Done opens the window the answers say and writes them.
TEST_F(DamagedProfile, AFlagInDoubtLeavesItsQuestionForTheOperator)
{
    struct Station {
        const char* name;
        int outOfState, rover;
    };
    const Station stations[] = {{"in-state rover", 0, 1}, {"out-of-state", 1, 0}};
    struct Edit {
        QString name;
        std::function<QByteArray(QList<QByteArray>)> apply;   // the bare lines, no line ends
        bool inStateOpen = false;                             // the question seen open (not all)
    };
    QVector<Edit> edits;
    for (int item = 18; item <= 25; ++item)
        for (bool blanks : {false, true}) {
            auto join = [blanks](const QList<QByteArray>& l) { return l.join(blanks ? "\r\n\r\n" : "\r\n") + "\r\n"; };
            const QString how = blanks ? QStringLiteral(", blank lines between items") : QString();
            edits.append({QStringLiteral("line %1 deleted").arg(item) + how,
                          [item, join](QList<QByteArray> l) {
                              l.removeAt(item - 1);
                              return join(l);
                          },
                          item == 20});
            edits.append({QStringLiteral("line %1 written twice").arg(item) + how, [item, join](QList<QByteArray> l) {
                              l.insert(item - 1, l[item - 1]);
                              return join(l);
                          }});
        }
    edits.append({QStringLiteral("the rover flag written yes, blank lines between items"), [](QList<QByteArray> l) {
                      l[20] = "yes";
                      return l.join("\r\n\r\n") + "\r\n";
                  }});
    edits.append({QStringLiteral("the file emptied"), [](QList<QByteArray>) { return QByteArray(); }, true});

    const QString inStateOpen = QStringLiteral("\"Are you in Vazazev?\" is left for you to answer");
    const QString roverOpen = QStringLiteral("\"Are you operating as a Rover?\" is left for you to answer");
    for (const Station& st : stations) {
        QList<QByteArray> bare;
        for (const QByteArray& l : profileLines(SetupFixture::profileWithFlags(st.outOfState, st.rover)))
            bare << (l.endsWith('\r') ? l.chopped(1) : l);
        bare.removeLast();
        ASSERT_EQ(bare.size(), 25);
        for (const Edit& e : edits) {
            SCOPED_TRACE(std::string(st.name) + ", " + e.name.toStdString());
            restartGlobals(dir);
            prompts.clear();
            const QByteArray file = e.apply(bare);
            write(QStringLiteral("QSOpref.txt"), file);

            auto w = setupWindow();
            const QString box = prompts.messages().value(0);
            const bool inStateAsked = !w->Option1->isChecked() && !w->Option2->isChecked();
            const bool roverAsked =
                !inStateAsked && w->Option1->isChecked() && !w->Option3->isChecked() && !w->Option4->isChecked();
            if (e.inStateOpen) {
                EXPECT_TRUE(inStateAsked);
            }
            // Shown answered: the file's own answer.
            if (!inStateAsked) {
                EXPECT_EQ(w->Option2->isChecked(), st.outOfState == 1);
            }
            if (!inStateAsked && !roverAsked && w->Option1->isChecked()) {
                EXPECT_EQ(w->Option4->isChecked(), st.rover == 1);
            }
            EXPECT_EQ(box.contains(inStateOpen), inStateAsked) << box.toStdString();
            if (roverAsked) {
                EXPECT_TRUE(box.contains(roverOpen)) << box.toStdString();
            }

            if (inStateAsked || roverAsked) {
                // Done refused: nothing opens and nothing is written.
                prompts.clear();
                QTest::mouseClick(w->Command1, Qt::LeftButton);
                EXPECT_EQ(main, nullptr);
                ASSERT_EQ(prompts.messages().size(), 1);
                const QString question = inStateAsked ? QStringLiteral("Are you in Vazazev?")
                                                      : QStringLiteral("Are you operating as a Rover?");
                EXPECT_EQ(prompts.calls().back().title, question);
                EXPECT_TRUE(prompts.messages()[0].startsWith('"' + question + QStringLiteral("\" is not answered")));
                EXPECT_EQ(read(dir.filePath(QStringLiteral("QSOpref.txt"))), file);
                EXPECT_TRUE(w->isVisible());
            }
            // The operator answers as the station is.
            if (inStateAsked)
                QTest::mouseClick(st.outOfState ? w->Option2 : w->Option1, Qt::LeftButton);
            if (st.outOfState == 0 && !w->Option3->isChecked() && !w->Option4->isChecked())
                QTest::mouseClick(st.rover ? w->Option4 : w->Option3, Qt::LeftButton);
            if (w->Text8->text().isEmpty())
                QTest::keyClicks(w->Text8, QStringLiteral("Marion"));
            for (QLineEdit* t : {w->Text3, w->Text4, w->Text6})
                if (t->text().isEmpty())
                    QTest::keyClicks(t, QStringLiteral("5"));
            clickDone(*w);
            if (!main)
                continue;
            EXPECT_EQ(dynamic_cast<Outfrm*>(main.get()) != nullptr, st.outOfState == 1);
            EXPECT_EQ(G.OutOfStateFlag, st.outOfState);
            EXPECT_EQ(G.RoverFlag, st.rover);
            const QList<QByteArray> written = profileOnDisk();
            EXPECT_EQ(written.value(19), QByteArray::number(st.outOfState) + '\r');
            EXPECT_EQ(written.value(20), QByteArray::number(st.rover) + '\r');
            main.reset();
        }
    }
}

// An out-of-state station as the program writes it, with no category, a county of no table and
// voice navigation off, its flag line 24 or 25 deleted (24 lines left): the box names none of the
// texts, which the edit at the end cannot move, and Done writes back the name, the category, the
// county and the city as the file held them, and the station's answers.
TEST_F(DamagedProfile, AFlagLineDeletedAtTheEndLeavesTheTextsOfAnOutOfStateStation)
{
    QList<QByteArray> bare;
    for (const QByteArray& l : profileLines(SetupFixture::profileWithFlags(1, 0)))
        bare << (l.endsWith('\r') ? l.chopped(1) : l);
    bare.removeLast();
    ASSERT_EQ(bare.size(), 25);
    bare[0] = "\"W1AW\"";
    bare[1] = "\"CT\"";
    bare[3] = "\"CT\"";
    bare[4] = "\"Pat Doe\"";
    bare[5] = "\"\"";
    bare[6] = "\"Hartford\"";
    bare[7] = "\"Newington\"";
    bare[21] = "0";   // voice navigation off, as the rover flag
    bare[23] = "1";
    bare[24] = "1";
    for (int line : {24, 25}) {
        SCOPED_TRACE(line);
        restartGlobals(dir);
        prompts.clear();
        QList<QByteArray> lines = bare;
        lines.removeAt(line - 1);
        write(QStringLiteral("QSOpref.txt"), lines.join("\r\n") + "\r\n");

        auto w = setupWindow();
        const QString box = prompts.messages().value(0);
        for (const QString& l : itemLines(box))
            for (int text = 1; text <= 8; ++text)
                EXPECT_FALSE(l.startsWith(QStringLiteral("Item %1 (").arg(text))) << box.toStdString();
        EXPECT_EQ(w->Text10->text(), QStringLiteral("Pat Doe"));
        EXPECT_EQ(w->Text11->text(), QString());
        EXPECT_EQ(w->Text8->text(), QStringLiteral("Hartford"));
        EXPECT_EQ(w->Text12->text(), QStringLiteral("Newington"));
        // A flag the file leaves in doubt is the operator's to answer, as the station is.
        if (!w->Option1->isChecked() && !w->Option2->isChecked())
            QTest::mouseClick(w->Option2, Qt::LeftButton);
        clickDone(*w);
        ASSERT_NE(dynamic_cast<Outfrm*>(main.get()), nullptr);
        const QList<QByteArray> written = profileOnDisk();
        for (int item : {1, 2, 3, 4, 5, 6, 7, 8, 20})
            EXPECT_EQ(written.value(item - 1), bare[item - 1] + '\r') << item;
        main.reset();
    }
}
