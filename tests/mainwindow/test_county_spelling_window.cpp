// A county entered in capitals, as the help's abbreviations are written ("HAMI"), is shown and
// stored as the county table spells it: typed, pasted or carried from the report received, in
// both main windows and in the edit dialog; one filled in from an earlier contact is logged so. log.txt, the worked list, the Cabrillo QSO line and
// the ADIF export then name "Hamilton", a county the contest's tables hold. The keys arrive as
// presses and releases and the focus moves by Qt's own handling.
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/Globals.h"
#include "core/Module2Export.h"
#include "keying/BlindFrm.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/Outfrm.h"
#include "reports/Cabrillo.h"
#include "reports/DEEdit.h"
#include "tests/mainwindow/MainFrameFixture.h"

namespace {

using ContactEdit::Box;

enum class Window { In, Out };
// How the county gets into the county field.
enum class Way {
    Typed,      // H, A, M, I typed in capitals
    Pasted,     // "HAMILTON" pasted with Shift+Insert
    Carried,    // H typed into the report received goes on to the county (out-of-state window), then A, M, I
    FilledIn,   // leaving the call field fills the county of the station's earlier contact, "HAMIlton"
};

struct Case {
    const char* name;
    Window window;
    Way way;
};

const Case kCases[] = {
    {"Infrm_Typed", Window::In, Way::Typed},         {"Infrm_Pasted", Window::In, Way::Pasted},
    {"Outfrm_Typed", Window::Out, Way::Typed},       {"Outfrm_Pasted", Window::Out, Way::Pasted},
    {"Outfrm_Carried", Window::Out, Way::Carried},   {"Infrm_FilledIn", Window::In, Way::FilledIn},
    {"Outfrm_FilledIn", Window::Out, Way::FilledIn},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Station K9TST in Marion on 20 m CW.
class CountySpellingWindowTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        G.RoverLine.setOwnCounty(QStringLiteral("Marion"));
        G.OwnCall = QStringLiteral("K9TST");
        G.OwnStateProvince = QStringLiteral("OH");
        loadCountryTables();
    }
    void TearDown() override
    {
        in.reset();
        out.reset();
        BlindFrm::unload();
        MainFrameTest::TearDown();
    }
    void open(Window which)
    {
        G.OutOfStateFlag = which == Window::Out ? 1 : 0;
        if (which == Window::In) {
            in = shown<Infrm>();
            window = in.get();
        } else {
            out = shown<Outfrm>();
            window = out.get();
        }
    }
    void stroke(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyPress(window->windowHandle(), key, mods);
        QTest::keyRelease(window->windowHandle(), key, mods);
    }
    void type(const QString& text)
    {
        for (QChar c : text) {
            QTest::keyPress(window->windowHandle(), c.toLatin1());
            QTest::keyRelease(window->windowHandle(), c.toLatin1());
        }
    }
    static QStringList items(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // What the written files say of record `i`: its Cabrillo QSO line and its ADIF record.
    static QString cabrilloLine(int i) { return Cabrillo::QSOLine(i, G.OwnCall, G.OutOfStateFlag == 1); }
    static QString adif()
    {
        return QString::fromLatin1(
            Module2::AdifExportText(QString(), QString(), {}, QDateTime(QDate(2024, 5, 4), QTime(15, 0))));
    }

    std::unique_ptr<Infrm> in;
    std::unique_ptr<Outfrm> out;
    MainFrame* window = nullptr;
};

class CountyEntryWindowTest : public CountySpellingWindowTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CountyEntryWindowTest, TheCountyIsShownAndStoredAsTheTableSpellsIt)
{
    const Case& c = GetParam();
    if (c.way == Way::FilledIn)   // the station's earlier contact, on 40 m, as an earlier version stored it
        writeLog(QByteArray("\"K9ABC\",\"599\",\"599\",\"") + (c.window == Window::In ? "IN" : "") +
                 "\",\"HAMIlton\",\"\",\"\",\"\",\"\",\"\",\"\",\"2024/05/"
                 "04\",\"14:00:00\",\"CW\",\"40\",0,\"\",\"\",\"\"\r\n");
    open(c.window);
    const int record = G.QSOCount + 1;
    QTest::mouseClick(window->cmdLogOn, Qt::LeftButton);
    QTest::mouseClick(window->txtCall, Qt::LeftButton);
    type(QStringLiteral("k9abc"));
    stroke(Qt::Key_Tab);   // the report received, 599 filled in and selected
    ASSERT_EQ(QApplication::focusWidget(), window->txtRSTR);
    if (c.way == Way::Carried) {
        type(QStringLiteral("599H"));
        ASSERT_EQ(QApplication::focusWidget(), window->txtSec);
        type(QStringLiteral("AMI"));
    } else if (c.way != Way::FilledIn) {
        if (c.window == Window::In) {
            stroke(Qt::Key_Tab);
            type(QStringLiteral("IN"));
        }
        stroke(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), window->txtSec);
        if (c.way == Way::Typed) {
            type(QStringLiteral("HAMI"));
        } else {
            QApplication::clipboard()->setText(QStringLiteral("HAMILTON"));
            stroke(Qt::Key_Insert, Qt::ShiftModifier);
        }
    }
    // A filled-in county shows as the earlier contact has it until it is logged.
    EXPECT_EQ(window->txtSec->text(), c.way == Way::FilledIn ? QStringLiteral("HAMIlton") : QStringLiteral("Hamilton"));

    stroke(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, record) << window->lblDialog->text().toStdString();
    EXPECT_EQ(G.ContactArrays.ContactCounty[record], QStringLiteral("Hamilton"));
    const QByteArray line = readLog().split('\n').at(record - 1);
    EXPECT_TRUE(line.contains(",\"Hamilton\",")) << line.toStdString();
    // (The worked list names a county once, as the log's first contact with it spells it.)
    if (c.way != Way::FilledIn) {
        EXPECT_TRUE(items(window->List2).contains(QStringLiteral("Hamilton")))
            << items(window->List2).join(',').toStdString();
    }

    // The files written from the log as it is read back.
    window->ReloadLog();
    EXPECT_TRUE(cabrilloLine(record).endsWith(QStringLiteral(" K9ABC     599 Hamilton")))
        << cabrilloLine(record).toStdString();
    EXPECT_TRUE(adif().contains(QStringLiteral(">IN,Hamilton"))) << adif().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothWindows, CountyEntryWindowTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The edit dialog of each window: a county typed in capitals completes in the table's spelling,
// a pasted one takes it when the box is left, and Done stores it so.
class CountyEditWindowTest : public CountySpellingWindowTest, public ::testing::WithParamInterface<Window> {};

TEST_P(CountyEditWindowTest, TheEditedCountyIsStoredAsTheTableSpellsIt)
{
    const Window which = GetParam();
    const QByteArray spc = which == Window::In ? "IN" : "";
    const QByteArray sent = which == Window::In ? "Marion" : "";
    writeLog("\"K9ABC\",\"599\",\"599\",\"" + spc + "\",\"Marion\",\"\",\"" + sent +
             "\",\"\",\"\",\"\",\"\",\"2024/05/04\",\"14:00:00\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n");
    open(which);
    QTreeView* list = window->ListView1;

    for (Way way : {Way::Typed, Way::Pasted}) {
        SCOPED_TRACE(way == Way::Typed ? "typed" : "pasted");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 1)).center());
        ASSERT_TRUE(window->cmdEdit->isVisible());
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<DEEdit*>(QApplication::activeModalWidget());
            if (!d)
                return;
            seen = true;
            // The dialog opens with the keyboard in the call box.
            EXPECT_TRUE(QTest::qWaitFor([d] { return QApplication::focusWidget() == d->box(Box::Call); }));
            // The rows Callsign, Rst(R), County.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QLineEdit* county = d->box(Box::County);
            EXPECT_EQ(QApplication::focusWidget(), county);
            if (way == Way::Typed) {
                QTest::keyClicks(county, QStringLiteral("HAMI"));
                EXPECT_EQ(county->text(), QStringLiteral("Hamilton"));
            } else {
                QApplication::clipboard()->setText(QStringLiteral("hamilton"));
                QTest::keyClick(county, Qt::Key_Insert, Qt::ShiftModifier);
                QTest::keyClick(county, Qt::Key_Tab);
                EXPECT_EQ(county->text(), QStringLiteral("Hamilton"));
            }
            QTest::mouseClick(d->cmdDone, Qt::LeftButton);
            if (d->isVisible())
                d->reject();
        });
        QTest::mouseClick(window->cmdEdit, Qt::LeftButton);
        ASSERT_TRUE(seen);
        EXPECT_EQ(G.ContactArrays.ContactCounty[1], QStringLiteral("Hamilton"));
        EXPECT_TRUE(readLog().contains(",\"Hamilton\",")) << readLog().toStdString();

        // Back to Marion for the next way.
        writeLog(readLog().replace("\"Hamilton\"", "\"Marion\""));
        window->ReloadLog();
    }
}

INSTANTIATE_TEST_SUITE_P(BothWindows, CountyEditWindowTest, ::testing::Values(Window::In, Window::Out),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return info.param == Window::In ? "DEEditInfrm" : "DEEditOut";
                         });

}   // namespace
