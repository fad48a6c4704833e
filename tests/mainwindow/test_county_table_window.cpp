// Every county of the installed table, however the operator writes it, ends in that county: its
// abbreviation in capitals and in small letters, its name in small letters and in capitals, and a
// two-word name as people write it ("st joseph", "dekalb", "la porte"), each followed by Enter, Tab
// or Space, in every county box: the entry row of both main windows, the edit dialogs' county
// boxes, Change County, the rover window and the station setup. No row stores another county, a
// county typed whole is never completed to a longer name, a Space or Tab after a county moves on
// with it, and no word of a county reaches the state field. The table is read from data/county2.txt
// here, not from the program. One window serves every row of its box; keys are pressed and
// released on whichever control has the focus, and the focus moves by Qt's own handling.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

#include "core/Module2County.h"
#include "core/Module2Log.h"
#include "core/frmStationID.h"
#include "core/modGlobalPreferences.h"
#include "keying/BlindFrm.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/MainWindows.h"
#include "mainwindow/Outfrm.h"
#include "mainwindow/StateProvinces.h"
#include "reports/DEEdit.h"
#include "reports/frmCountyChange.h"
#include "reports/frmCountyChangeRover.h"
#include "tests/mainwindow/MainFrameFixture.h"
#include "tests/mainwindow/TestMainWindowOpener.h"

namespace {

using ContactEdit::Box;

struct County {
    QString name;
    QString abbreviation;
};

// The contest state's rows of the installed county2.txt.
QVector<County> installedCounties()
{
    QVector<County> out;
    QFile f(QStringLiteral(VQPLOG_SOURCE_DIR "/data/county2.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    static const QRegularExpression row(QStringLiteral("^\"IN([^\"]+)\",\"([^\"]+)\""));
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QRegularExpressionMatch m = row.match(QString::fromLatin1(line));
        if (m.hasMatch())
            out.append({m.captured(1), m.captured(2)});
    }
    return out;
}

// How operators write a county: its abbreviation in capitals and in small letters, its name in
// small letters and in capitals, and a name of two words also with a blank for the table's stop and
// blank, and with none ("st joseph", "stjoseph"; "dekalb", "laporte").
QStringList writtenForms(const County& c)
{
    QStringList forms{c.abbreviation.toUpper(), c.abbreviation.toLower(), c.name.toLower(), c.name.toUpper()};
    static const QRegularExpression marks(QStringLiteral("[^A-Za-z]+"));
    if (c.name.contains(marks)) {
        forms << c.name.toLower().replace(marks, QStringLiteral(" "));
        forms << c.name.toLower().remove(marks);
    }
    forms.removeDuplicates();
    return forms;
}

// What ends the county: a key, or in the entry row the report sent typed straight after it (its
// first digit is carried there).
enum class Finish { Enter, Tab, Space, Report };
const char* nameOf(Finish f)
{
    return f == Finish::Enter ? "Enter" : f == Finish::Tab ? "Tab" : f == Finish::Space ? "Space" : "579";
}

struct Row {
    County county;
    QString form;
    Finish finish;
    QString what() const
    {
        return QStringLiteral("\"%1\" %2 (%3)").arg(form, QLatin1String(nameOf(finish)), county.name);
    }
};

// A call for row n that no other row has, of a station in the USA: K, a digit, two letters.
QString callFor(int n)
{
    return QStringLiteral("K%1%2%3").arg(n % 10).arg(QChar('A' + (n / 10) % 26)).arg(QChar('A' + (n / 260) % 26));
}

// An in-state fixed station in Vigo, UTC offset 4.
const QByteArray kProfile =
    "\"K9TST\"\r\n\"IN\"\r\n\"USA\"\r\n\"IN\"\r\n\"Pat\"\r\n\"SOLP\"\r\n\"Vigo\"\r\n\"Speedway\"\r\n"
    "\"CW\"\r\n\"20\"\r\n4\r\n86.15\r\n39.77\r\n\"NA\"\r\n100\r\n255\r\n0\r\n0\r\n\"IN\"\r\n0\r\n0\r\n0\r\n"
    "\"None\"\r\n0\r\n0\r\n";

class CountyTableWindowTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        installDataFiles({"wave2.txt", "CW.txt"});
        writeFile(dir.filePath(QStringLiteral("QSOpref.txt")), kProfile);
        G.RoverLine.setOwnCounty(QStringLiteral("Vigo"));
        G.OwnCall = QStringLiteral("K9TST");
        G.OwnStateProvince = QStringLiteral("IN");
        loadCountryTables();
        // The windows opened without a main window find the table as the main window loads it.
        ASSERT_TRUE(Module2::LoadCountyList());
        const QVector<County> counties = installedCounties();
        ASSERT_EQ(counties.size(), 92);
        for (const County& c : counties)
            for (const QString& form : writtenForms(c))
                for (Finish f : {Finish::Enter, Finish::Tab, Finish::Space})
                    rows.append({c, form, f});
    }
    void TearDown() override
    {
        frmCountyChangeRover::unload();
        BlindFrm::unload();
        restoreMainWindowOpener();
        MainFrameTest::TearDown();
    }

    static void finish(Finish f)
    {
        if (f == Finish::Enter)
            key(Qt::Key_Return);
        else if (f == Finish::Tab)
            key(Qt::Key_Tab);
        else if (f == Finish::Space)
            keys(QStringLiteral(" "));
        else
            keys(QStringLiteral("579"));
    }
    static void activate(QWidget* w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // The rows that went wrong, each once, and the time the box took.
    static void report(const char* box, qsizetype rows, const QStringList& wrong, const QElapsedTimer& t)
    {
        std::cout << "[ county table ] " << box << ": " << rows << " rows in " << t.elapsed() << " ms\n";
        EXPECT_TRUE(wrong.isEmpty()) << box << ": " << wrong.size() << " of " << rows << " rows wrong:\n"
                                     << wrong.mid(0, 40).join(QLatin1Char('\n')).toStdString();
    }

    // The key that ends row r's county in `box` of the dialog `window`, then Enter wherever the
    // keyboard is while the window is open (its Done). What went wrong goes into `wrong`: a Done
    // that refused (the window is then closed) or `stored` (what the row ended in) not its county.
    void finishAndDone(const Row& r, QWidget* window, QLineEdit* box, const std::function<QString()>& stored,
                       QStringList& wrong)
    {
        prompts.clear();
        finish(r.finish);
        if (window->isVisible())
            key(Qt::Key_Return);
        QStringList seen;
        if (window->isVisible()) {
            seen << QStringLiteral("Done refused \"%1\" %2").arg(box->text(), prompts.messages().value(0));
            window->close();
        }
        if (const QString s = stored(); s != r.county.name)
            seen << QStringLiteral("ended in \"%1\"").arg(s);
        if (!seen.isEmpty())
            wrong << r.what() + QStringLiteral(": ") + seen.join(QStringLiteral(", "));
    }

    // The in-state or the out-of-state window, shown, its operating clock started (Time On).
    std::unique_ptr<MainFrame> loggingWindow(bool inState)
    {
        G.OutOfStateFlag = inState ? 0 : 1;
        std::unique_ptr<MainFrame> w;
        if (inState)
            w = shown<Infrm>();
        else
            w = shown<Outfrm>();
        QTest::mouseClick(w->cmdLogOn, Qt::LeftButton);
        return w;
    }
    // The entry row of the in-state or the out-of-state window.
    void entryRow(bool inState);

    static QString ownCounty() { return G.RoverLine.ownCounty(); }

    QVector<Row> rows;
};

// The entry row of each main window: the call, Tab to the county (the in-state window's state field
// keeps the contest state it offers), the county and its key, or the report sent typed straight
// after it. A Tab, a Space or the report's first digit moves on to the report sent with the county
// shown as the table spells it, and the report sent typed there is the contact's; Enter logs at
// once. Each contact is stored with that county and its state field as the window keeps it.
void CountyTableWindowTest::entryRow(bool inState)
{
    QVector<Row> rows = this->rows;
    for (const Row& r : this->rows)
        if (r.finish == Finish::Enter)
            rows.append({r.county, r.form, Finish::Report});
    std::unique_ptr<MainFrame> w = loggingWindow(inState);
    QElapsedTimer t;
    t.start();
    QStringList wrong;
    for (int n = 0; n < rows.size(); ++n) {
        const Row& r = rows[n];
        const int before = G.QSOCount;
        QStringList seen;
        if (focused() != w->txtCall)
            QTest::mouseClick(w->txtCall, Qt::LeftButton);
        keys(callFor(n));
        key(Qt::Key_Tab);
        if (inState)
            key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        if (focused() != w->txtSec) {
            wrong << r.what() + QStringLiteral(": the county field never had the keyboard");
            key(Qt::Key_Escape);
            continue;
        }
        keys(r.form);
        finish(r.finish);
        if (r.finish != Finish::Enter) {
            if (focused() != w->txtRSTS)
                seen << QStringLiteral("kept the keyboard in %1").arg(focused() ? focused()->objectName() : "none");
            if (w->txtSec->text() != r.county.name)
                seen << QStringLiteral("showed \"%1\"").arg(w->txtSec->text());
            if (r.finish != Finish::Report)
                keys(QStringLiteral("579"));
            key(Qt::Key_Return);
        }
        if (G.QSOCount != before + 1) {
            seen << QStringLiteral("stored nothing: %1").arg(w->lblDialog->text());
            key(Qt::Key_Escape);
        } else {
            const int i = G.QSOCount;
            if (G.ContactArrays.ContactCounty[i] != r.county.name)
                seen << QStringLiteral("stored county \"%1\"").arg(G.ContactArrays.ContactCounty[i]);
            if (G.ContactArrays.ContactSPC[i] != (inState ? QStringLiteral("IN") : QString()))
                seen << QStringLiteral("stored state \"%1\"").arg(G.ContactArrays.ContactSPC[i]);
            if (r.finish != Finish::Enter && G.ContactArrays.ContactRSTSent[i] != QStringLiteral("579"))
                seen << QStringLiteral("stored report sent \"%1\"").arg(G.ContactArrays.ContactRSTSent[i]);
        }
        if (!seen.isEmpty())
            wrong << r.what() + QStringLiteral(": ") + seen.join(QStringLiteral(", "));
    }
    report(inState ? "Infrm entry row" : "Outfrm entry row", rows.size(), wrong, t);
}

TEST_F(CountyTableWindowTest, EntryRowOfTheInStateWindow) { entryRow(true); }
TEST_F(CountyTableWindowTest, EntryRowOfTheOutOfStateWindow) { entryRow(false); }

// The county boxes of both edit dialogs, on a contact of the contest state: the box clicked into,
// the caret put at its start (typing there replaces the county), the county and its key, then Enter
// wherever the keyboard is (Done). The record holds that county.
TEST_F(CountyTableWindowTest, EditDialogCountyBoxes)
{
    writeLog("\"K9ABC\",\"599\",\"599\",\"IN\",\"Vigo\",\"\",\"Vigo\",\"\",\"\",\"\",\"\",\"2024/05/04\",\"14:00:00\","
             "\"CW\",\"20\",0,\"\",\"\",\"\"\r\n");
    ASSERT_TRUE(Module2::LoadLog());
    StateProvinces::FillStateProvinceTable();   // as the in-state window's load fills it
    const struct {
        const char* name;
        ContactEdit::Variant variant;
        Box box;
    } boxes[] = {
        {"DEEditInfrm County", ContactEdit::Variant::In, Box::County},
        {"DEEditInfrm County Sent", ContactEdit::Variant::In, Box::SentCounty},
        {"DEEditOut County", ContactEdit::Variant::Out, Box::County},
    };
    for (const auto& b : boxes) {
        G.OutOfStateFlag = b.variant == ContactEdit::Variant::Out ? 1 : 0;
        G.EditIndex = 1;
        DEEdit d(b.variant);
        QLineEdit* box = d.box(b.box);
        const auto stored = [&b] {
            return b.box == Box::SentCounty ? G.ContactArrays.ContactSentCounty[1] : G.ContactArrays.ContactCounty[1];
        };
        QElapsedTimer t;
        t.start();
        QStringList wrong;
        for (const Row& r : rows) {
            G.ContactArrays.ContactCounty[1] = G.ContactArrays.ContactSentCounty[1] = QStringLiteral("Vigo");
            d.Form_Load();
            activate(&d);
            QTest::mouseClick(box, Qt::LeftButton);
            key(Qt::Key_Home);
            keys(r.form);
            finishAndDone(r, &d, box, stored, wrong);
        }
        report(b.name, rows.size(), wrong, t);
    }
}

// Change County as its opener makes it (afresh, the own county in the box, wholly selected): the
// county and its key, then Enter wherever the keyboard is (the box, or Done after Tab). The own
// county is that county.
TEST_F(CountyTableWindowTest, ChangeCountyBox)
{
    QElapsedTimer t;
    t.start();
    QStringList wrong;
    for (const Row& r : rows) {
        G.RoverLine.setOwnCounty(QStringLiteral("Vigo"));
        frmCountyChange d;
        activate(&d);
        if (focused() != d.Text1) {
            wrong << r.what() + QStringLiteral(": the box never had the keyboard");
            continue;
        }
        keys(r.form);
        finishAndDone(r, &d, d.Text1, ownCounty, wrong);
    }
    report("Change County", rows.size(), wrong, t);
}

// The rover window: the county and its key, then Enter in the box (after a Tab, Shift+Tab takes the
// keyboard back to it). The line lists that county, and only it.
TEST_F(CountyTableWindowTest, RoverWindowBox)
{
    frmCountyChangeRover& d = frmCountyChangeRover::instance();
    d.Text1->clear();
    activate(&d);
    QElapsedTimer t;
    t.start();
    QStringList wrong;
    for (const Row& r : rows) {
        // The window edits its own copy of the line until Done: each row starts from an empty list.
        while (!d.counties().isEmpty())
            d.List1_Click(0);
        if (focused() != d.Text1)
            QTest::mouseClick(d.Text1, Qt::LeftButton);
        keys(r.form);
        finish(r.finish);
        if (r.finish == Finish::Tab)
            key(Qt::Key_Backtab);
        if (r.finish != Finish::Enter)
            key(Qt::Key_Return);
        QStringList seen;
        if (d.Label2->isVisible())
            seen << QStringLiteral("refused \"%1\"").arg(d.Text1->text());
        if (d.counties() != QStringList{r.county.name})
            seen << QStringLiteral("listed \"%1\"").arg(d.counties().join(QLatin1Char('|')));
        if (!seen.isEmpty()) {
            wrong << r.what() + QStringLiteral(": ") + seen.join(QStringLiteral(", "));
            d.Text1->clear();
        }
    }
    report("rover window", rows.size(), wrong, t);
}

// The station setup's "Your County:" box of an in-state station, its text replaced: the county and
// its key, then Enter wherever the keyboard is (Done). The own county is that county.
TEST_F(CountyTableWindowTest, StationSetupCountyBox)
{
    MainWindows::setOpener([] {});
    // Done writes the own station's tags into the shared preferences file too.
    G.SharedFolder = dir.filePath(QStringLiteral("Shared"));
    ASSERT_TRUE(QDir().mkpath(G.SharedFolder));
    G.GlobalPrefsPath = modGlobalPreferences::PrefsPath();
    frmStationID d;
    QElapsedTimer t;
    t.start();
    QStringList wrong;
    for (const Row& r : rows) {
        G.RoverLine.setOwnCounty(QStringLiteral("Vigo"));
        activate(&d);
        QTest::mouseClick(d.Text8, Qt::LeftButton);
        key(Qt::Key_Home);
        key(Qt::Key_End, Qt::ShiftModifier);
        keys(r.form);
        finishAndDone(r, &d, d.Text8, ownCounty, wrong);
    }
    report("station setup", rows.size(), wrong, t);
}

}   // namespace

namespace {

// A county pasted (Shift+Insert) as operators write it, then Enter: the entry rows, Change County and
// the edit dialog end in that county, as when it is typed.
TEST_F(CountyTableWindowTest, PastedCountiesEndInTheirCounty)
{
    struct Case {
        const char* pasted;
        const char* county;
    };
    const Case cases[] = {
        {"WARR", "Warren"},          {"whit", "White"},     {"WRRK", "Warrick"},      {"st joseph", "St. Joseph"},
        {"St.Joseph", "St. Joseph"}, {"dekalb", "De Kalb"}, {"la porte", "La Porte"},
        // Copied with the blanks around it, as a word copied from a text often is.
        {" Adams ", "Adams"},        {"vigo\n", "Vigo"},
    };
    // In the entry row a Space that moves on ends the paste, and the report sent stays the operator's.
    QVector<Case> entryCases(std::begin(cases), std::end(cases));
    entryCases.append(Case{"adam 579", "Adams"});
    auto paste = [](QLineEdit* box, const char* text) {
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    };

    for (bool inState : {true, false}) {
        SCOPED_TRACE(inState ? "Infrm" : "Outfrm");
        writeLog(QByteArray());
        std::unique_ptr<MainFrame> w = loggingWindow(inState);
        for (int n = 0; n < entryCases.size(); ++n) {
            const Case& c = entryCases[n];
            SCOPED_TRACE(c.pasted);
            keys(callFor(n) + (inState ? QStringLiteral(" 579  ") : QStringLiteral(" 579 ")));
            ASSERT_EQ(focused(), w->txtSec);
            paste(w->txtSec, c.pasted);
            EXPECT_EQ(w->txtSec->text(), QLatin1String(c.county));
            EXPECT_EQ(w->txtRSTS->text(), QStringLiteral("599"));
            key(Qt::Key_Return);
            ASSERT_EQ(G.QSOCount, n + 1) << w->lblDialog->text().toStdString();
            EXPECT_EQ(G.ContactArrays.ContactCounty[n + 1], QLatin1String(c.county));
        }
    }

    {
        SCOPED_TRACE("Change County");
        for (const auto& c : cases) {
            G.RoverLine.setOwnCounty(QStringLiteral("Vigo"));
            frmCountyChange d;
            activate(&d);
            paste(d.Text1, c.pasted);
            QTest::keyClick(d.Text1, Qt::Key_Return);
            EXPECT_FALSE(d.isVisible()) << c.pasted;
            EXPECT_EQ(G.RoverLine.ownCounty(), QLatin1String(c.county)) << c.pasted;
        }
    }

    {
        SCOPED_TRACE("DEEditOut County");
        writeLog("\"K9ABC\",\"599\",\"599\",\"\",\"Vigo\",\"\",\"\",\"\",\"\",\"\",\"\",\"2024/05/04\",\"14:00:00\","
                 "\"CW\",\"20\",0,\"\",\"\",\"\"\r\n");
        ASSERT_TRUE(Module2::LoadLog());
        G.OutOfStateFlag = 1;
        G.EditIndex = 1;
        DEEdit d(ContactEdit::Variant::Out);
        for (const auto& c : cases) {
            d.Form_Load();
            activate(&d);
            QLineEdit* box = d.box(Box::County);
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            paste(box, c.pasted);
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_FALSE(d.isVisible()) << c.pasted << ": " << box->text().toStdString();
            if (d.isVisible())
                d.reject();
            EXPECT_EQ(G.ContactArrays.ContactCounty[1], QLatin1String(c.county)) << c.pasted;
        }
    }
}

}   // namespace
