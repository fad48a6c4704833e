// The log, export and tool menus of both main windows, through their menu items: the path to a
// written Cabrillo file, restore and New with the window's refresh, and the tool commands.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include "core/Globals.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/LogMenusPanel.h"
#include "mainwindow/Outfrm.h"
#include "platform/SettingsStore.h"
#include "reports/DECabrilloIn.h"
#include "tests/mainwindow/MainFrameFixture.h"
#include "tests/support/FileBytes.h"

namespace {

// Builds expected file bytes and drives both main windows' File and tool menus against fixture
// logs, checking the written Cabrillo file, the log file, the window's labels and lists, and which
// tool windows opened. RecordingTools is installed through LogMenus::setTools in SetUp and removed
// in TearDown. triggerWithModal queues a callback before triggering an item, so a modal form the
// item opens can be filled in and closed from inside its own event loop. Each test writes a log
// through the fixture, opens a window, and answers the prompts it expects before triggering an
// item.
QByteArray crlf(const QStringList& lines)
{
    // Every line, the last one included, ends in CRLF, so {"A","B"} becomes "A\r\nB\r\n"; toLatin1
    // gives the same bytes as a file written in Latin-1.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// Records which tool windows the menus opened, and applies what a tool would change.
struct RecordingTools : LogMenus::Tools {
    // Tool names in the order the menus called them; the last test compares the whole list, so
    // repeated calls show up as repeated entries.
    QStringList shown;
    void showRateGraph() override { shown << QStringLiteral("graph"); }
    void showCountyMap() override { shown << QStringLiteral("map"); }
    void showCountyList() override { shown << QStringLiteral("list"); }
    void showCountyChange() override
    {
        shown << QStringLiteral("county");
        // Changes the own county so the test can check that the window shows the new county after
        // the tool returns.
        G.RoverLine.setOwnCounty(QStringLiteral("Posey"));
    }
    void showColors() override
    {
        shown << QStringLiteral("colors");
        // 0x00FF00 is the same RGB as Qt::green, which the colours check compares against.
        G.WorkedColor = 0x00FF00;
    }
    void showHelp() override { shown << QStringLiteral("help"); }
};

// Three out-of-state contacts: two bands, CW and phone, counties Marion and Allen; the first test
// expects one QSO line for each record, in this order.
const QByteArray kOutLog = "\"W9AAA\",\"599\",\"599\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"\",\"\",\"2024/05/"
                           "04\",\"14:02:11\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n"
                           "\"K9BBB\",\"59\",\"59\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"\",\"\",\"2024/05/"
                           "04\",\"14:05:00\",\"PH\",\"20\",0,\"\",\"\",\"\"\r\n"
                           "\"N9CCC\",\"599\",\"599\",\"\",\"Allen\",\"\",\"\",\"\",\"\",\"\",\"\",\"2024/05/"
                           "04\",\"14:15:00\",\"CW\",\"40\",0,\"\",\"\",\"\"\r\n";
// Two in-state contacts whose worked station sits in OH or in Allen county.
const QByteArray kInLog = "\"W8OH\",\"599\",\"599\",\"OH\",\"\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"2024/05/"
                          "04\",\"14:20:00\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n"
                          "\"K9IN\",\"59\",\"59\",\"IN\",\"Allen\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"2024/05/"
                          "04\",\"14:21:00\",\"PH\",\"20\",0,\"\",\"\",\"\"\r\n";

}   // namespace

class LogMenusTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // Settings go to a file in the test directory, so a name saved by one case can be read
        // back by the next case in the same test.
        Platform::setSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
        G.SharedFolder = dir.filePath(QStringLiteral("Shared"));
        ASSERT_TRUE(QDir().mkpath(G.SharedFolder));
        // Installed after the base SetUp, and removed before the base TearDown, so every menu
        // command in these tests reaches the recording tools.
        LogMenus::setTools(&tools);
    }
    void TearDown() override
    {
        LogMenus::setTools(nullptr);
        Platform::setSettingsFile(QString());
        MainFrameTest::TearDown();
    }
    // Runs `inDialog` on the modal window the next menu command opens, then triggers the item.
    static void triggerWithModal(MainFrame& w, const QString& item, std::function<void(QWidget*)> inDialog)
    {
        // trigger() does not return while a modal form is open, so the zero-delay timer fires
        // inside that form's event loop; a failed ASSERT here only leaves the lambda.
        QTimer::singleShot(0, [inDialog] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            inDialog(modal);
        });
        w.action(item)->trigger();
    }

    RecordingTools tools;
};

TEST_F(LogMenusTest, WriteSubmissionFileFromBothWindows)
{
    struct Case {
        const char* window;
        QByteArray log;
        const char *call, *section, *state;
        QStringList qsoLines;
        const char* score;
    };
    const Case cases[] = {
        {"Outfrm",
         kOutLog,
         "W8TEST",
         "OH",
         "OH",
         {"QSO: 14000 CW 2024-05-04 1402 W8TEST    599 OH       W9AAA     599 Marion",
          "QSO: 14000 PH 2024-05-04 1405 W8TEST    59  OH       K9BBB     59  Marion",
          "QSO:  7000 CW 2024-05-04 1415 W8TEST    599 OH       N9CCC     599 Allen"},
         // 2 + 1 + 2 points, Marion on CW and phone, Allen on CW.
         "CLAIMED-SCORE:  15 "},
        {"Infrm",
         kInLog,
         "K9TEST",
         "IN",
         "IN",
         {"QSO: 14000 CW 2024-05-04 1420 K9TEST    599 Marion   W8OH      599 OH",
          "QSO: 14000 PH 2024-05-04 1421 K9TEST    59  Marion   K9IN      59  Allen"},
         // 2 + 1 points, OH on CW and Allen on phone.
         "CLAIMED-SCORE:  6 "},
    };
    // Cases run in order: Outfrm types the name first, and Infrm expects it already filled in from
    // settings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // Clears prompts from the previous case, so callsOf("save")[0] refers to this case's save
        // dialog.
        prompts.clear();
        writeLog(c.log);
        G.OwnCall = QLatin1String(c.call);
        G.OwnSection = QLatin1String(c.section);
        G.OwnStateProvince = QLatin1String(c.state);
        const bool out = QLatin1String(c.window) == QLatin1String("Outfrm");
        // Out-of-state operation is the value 1 for the Outfrm case and 0 for the Infrm case.
        G.OutOfStateFlag = out ? 1 : 0;
        std::unique_ptr<MainFrame> w;
        if (out)
            w = shown<Outfrm>();
        else
            w = shown<Infrm>();
        // An arbitrary label text; the expected claimed score differs from it, so the score
        // written to the file does not come from this label.
        w->lblTotScore->setText(QStringLiteral("1.234.567,00"));   // whatever the label says
        QAction* item = w->action(QStringLiteral("mnuWriteSumm"));
        ASSERT_TRUE(w->menu(QStringLiteral("mnuFile"))->actions().contains(item));
        ASSERT_TRUE(item->isVisible() && item->isEnabled());

        // The file dialog is answered with this path; the dialog's own default must be just the
        // call plus ".log".
        const QString target = G.DataFolder + QStringLiteral("/") + c.call + QStringLiteral(".log");
        prompts.answerFile(target);
        bool sawForm = false;
        triggerWithModal(*w, QStringLiteral("mnuWriteSumm"), [&](QWidget* modal) {
            auto* form = qobject_cast<DECabrilloIn*>(modal);
            ASSERT_NE(form, nullptr);
            sawForm = true;
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Summary Sheet Information"));
            // The name typed in the first window's form is offered again in the second.
            if (out)
                QTest::keyClicks(form->Text5, QStringLiteral("Pat Doe"));
            else
                EXPECT_EQ(form->Text5->text(), QStringLiteral("Pat Doe"));
            // The test expects Command4 to leave focus on Command3, which then closes the form and
            // writes the file.
            QTest::mouseClick(form->Command4, Qt::LeftButton);
            EXPECT_EQ(form->focusWidget(), form->Command3);
            QTest::mouseClick(form->Command3, Qt::LeftButton);
        });
        EXPECT_TRUE(sawForm);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(prompts.callsOf(QStringLiteral("save"))[0].defaultText,
                  QLatin1String(c.call) + QStringLiteral(".log"));

        QStringList expected = {"START-OF-LOG: 2.0",
                                "CREATED-BY: Quolt's Lorvane Program 2.1",
                                QStringLiteral("CALLSIGN: ") + c.call,
                                QStringLiteral("ARRL-SECTION: ") + c.section,
                                "CONTEST: State QSO Party - IN",
                                "CATEGORY: SINGLE-OP LOW",
                                c.score,
                                QStringLiteral("OPERATORS: ") + c.call,
                                "NAME: Pat Doe",
                                "ADDRESS: ",
                                "ADDRESS: ",
                                "ADDRESS: (e-mail) ",
                                "SOAPBOX: "};
        expected << c.qsoLines << "END-OF-LOG:";
        // Compared as std::string so a failure prints both byte sequences in full.
        EXPECT_EQ(fileBytes(target).toStdString(), crlf(expected).toStdString());
        EXPECT_EQ(Platform::getSetting(QStringLiteral("Settings"), QStringLiteral("UserAddressName")),
                  QStringLiteral("Pat Doe"));
    }
}

TEST_F(LogMenusTest, RestoreAndNewRefreshTheWindow)
{
    writeLog(kOutLog);
    auto w = loaded<Outfrm>();
    // Three contacts are loaded from kOutLog before the restore.
    ASSERT_EQ(G.QSOCount, 3);
    const QString archive = G.DataFolder + QStringLiteral("/BACKUP/one.log");
    {
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOutStateLine);
    }
    // Yes confirms the restore and the file prompt picks the archive; its contents must then
    // replace the log, with the count, score and list refreshed to one contact.
    prompts.answer(Platform::Answer::Yes);
    prompts.answerFile(archive);
    w->action(QStringLiteral("mnuRestore"))->trigger();
    EXPECT_EQ(readLog(), kOutStateLine);
    EXPECT_EQ(G.QSOCount, 1);
    EXPECT_EQ(w->lblTotScore->text(), QStringLiteral("2"));
    EXPECT_EQ(w->ListView1->model()->rowCount(), 1);

    // New answered with anything but YES keeps the log, yet reloads and saves the options.
    QFile::remove(dir.filePath(QStringLiteral("QSOpref.txt")));
    // 3725 seconds is 1 h 2 min 5 s, so the elapsed-time label must read 01:02:05.
    G.OpSecondsSaved = 3725;
    prompts.answerInput(QStringLiteral("yes please"));
    w->action(QStringLiteral("mnuNew"))->trigger();
    EXPECT_EQ(readLog(), kOutStateLine);
    EXPECT_EQ(G.QSOCount, 1);
    EXPECT_EQ(w->lblttrack->text(), QStringLiteral("01:02:05"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("QSOpref.txt"))));

    // YES empties it.
    prompts.answerInput(QStringLiteral("yes"));
    w->action(QStringLiteral("mnuNew"))->trigger();
    EXPECT_TRUE(readLog().isEmpty());
    EXPECT_EQ(w->ListView1->model()->rowCount(), 0);
    EXPECT_EQ(w->lblttrack->text(), QStringLiteral("00:00:00"));
}

TEST_F(LogMenusTest, ToolCommandsOpenTheirToolsAndApplyWhatChanged)
{
    writeLog(kInLog);
    // Rover mode with own county Marion, so the county change tool has a county to replace.
    G.RoverFlag = 1;
    G.RoverLine.setOwnCounty(QStringLiteral("Marion"));
    auto w = loaded<Infrm>();

    // The map shows every mode's counties: a "Crnt Mode" filter is switched first.
    w->Command1->click();
    ASSERT_EQ(w->Command1->text(), QStringLiteral("Crnt Mode"));
    w->action(QStringLiteral("mnuMap"))->trigger();
    EXPECT_EQ(w->Command1->text(), QStringLiteral("All Modes"));
    w->action(QStringLiteral("mnuMap"))->trigger();
    EXPECT_EQ(w->Command1->text(), QStringLiteral("All Modes"));

    for (const char* item : {"mnuGraph", "mnuCountyList", "mnuHelp"})
        w->action(QLatin1String(item))->trigger();

    // Removed so the check below shows the county change saved the options file again.
    QFile::remove(dir.filePath(QStringLiteral("QSOpref.txt")));
    w->action(QStringLiteral("mnuChangeCounty"))->trigger();
    EXPECT_EQ(w->Label25->text(), QStringLiteral("Posey"));
    // The window's county label keeps the case Posey, while WildCounty holds the county in upper
    // case.
    EXPECT_EQ(G.WildCounty, QStringLiteral("POSEY"));
    EXPECT_TRUE(fileBytes(dir.filePath(QStringLiteral("QSOpref.txt"))).contains("\"Posey\""));

    w->action(QStringLiteral("mnuColors"))->trigger();
    // Index 38 is the label checked for the OH entry, which the test expects in the worked colour
    // set by the tool.
    EXPECT_EQ(w->Label10[38]->palette().color(QPalette::WindowText), QColor(Qt::green));   // OH, recoloured

    // Map appears twice because it was triggered twice.
    EXPECT_EQ(tools.shown, QStringList({"map", "map", "graph", "list", "help", "county", "colors"}));
}

TEST_F(LogMenusTest, FailedDovrelExportSaysUnableToWriteFile)
{
    writeLog(kOutLog);
    auto w = loaded<Outfrm>();
    prompts.clear();
    // A directory named LogExp.txt takes that file's place, so writing the export fails.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("LogExp.txt/in-the-way"))));
    w->action(QStringLiteral("mnuDovrelImport"))->trigger();
    // Exactly one message, with a non-empty text and a single beep, is the expected result of the
    // failed write.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.callsOf(QStringLiteral("message"))[0].title, QStringLiteral("Unable to write file."));
    EXPECT_FALSE(prompts.messages()[0].isEmpty());
    EXPECT_EQ(prompts.beeps(), 1);
}
