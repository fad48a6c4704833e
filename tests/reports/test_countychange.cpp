// Changing the own county: the county box's type-ahead, the county check, the rover's list, and
// the two windows' Done with what they do to the rover's county line.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "core/Globals.h"
#include "reports/CountyChange.h"
#include "reports/frmCountyChange.h"
#include "reports/frmCountyChangeRover.h"
#include "tests/core/test_store_fixture.h"

namespace {

class CountyChangeTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        G.CountyNames = {"Adams", "De Kalb", "Henry", "Lake", "La Porte", "Lawrence", "Marion", "Wayne"};
        G.CountyAbbreviations = {"ADAM", "DEKA", "HENR", "LAKE", "LAPO", "LAWR", "MARI", "WAYN"};
        G.RoverLine.setOwnCounty(QStringLiteral("Adams"));
    }
    void TearDown() override
    {
        frmCountyChangeRover::unload();
        StoreTest::TearDown();
    }

    // Types `keys` into a box holding `text` with the caret at `caret` and `selLength` selected.
    static Entry::TextBox typed(const QString& text, int caret, int selLength, const QString& keys)
    {
        Entry::TextBox b;
        b.text = text;
        b.selStart = caret;
        b.selLength = selLength;
        b.maxLength = 20;
        for (QChar c : keys)
            CountyChange::keyPress(b, c.unicode());
        return b;
    }
    static QString shown(const Entry::TextBox& b)
    {
        // The text with the selection in brackets.
        QString s = b.text;
        if (b.selLength > 0)
            s.insert(b.selStart + b.selLength, QLatin1Char(']')).insert(b.selStart, QLatin1Char('['));
        return s;
    }
};

TEST_F(CountyChangeTest, TypeAheadFromTheLastCountyUp)
{
    struct Case {
        const char* name;
        QString text;
        int caret, sel;
        QString keys, want;
    };
    const Case cases[] = {
        {"the whole county selected: a letter starts anew, capitalised", "Adams", 0, 5, "l", "L[awrence]"},
        {"La keeps Lawrence", "", 0, 0, "la", "La[wrence]"},
        {"Lak switches to Lake", "", 0, 0, "lak", "Lak[e]"},
        {"the completion as the table spells it, whatever the case typed", "", 0, 0, "lA", "La[wrence]"},
        {"a capital after a blank inside the text", "De Kalb", 3, 0, "k", "De K[alb]"},
        {"a blank at the end makes no capital, the table's spelling does", "De ", 3, 0, "k", "De K[alb]"},
        {"Backspace at the start empties the box", "Marion", 0, 0, "\b", ""},
        {"no county begins so: the key is typed", "", 0, 0, "q", "Q"},
        {"a double quote never gets in", "", 0, 0, "\"m", "M[arion]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(typed(c.text, c.caret, c.sel, c.keys)), c.want);
    }
    Entry::TextBox b;
    EXPECT_EQ(CountyChange::keyPress(b, Entry::KeyEnter), CountyChange::Key::Enter);
}

// A county of the table by its name or its abbreviation, in any case, as the table spells it.
TEST_F(CountyChangeTest, OnlyACountyOfTheTablePasses)
{
    EXPECT_EQ(CountyChange::countyOf(QStringLiteral("marion")), QStringLiteral("Marion"));
    EXPECT_EQ(CountyChange::countyOf(QStringLiteral("LA PORTE")), QStringLiteral("La Porte"));
    EXPECT_EQ(CountyChange::countyOf(QStringLiteral("Mari")), QStringLiteral("Marion"));
    // Blanks around a pasted name are no part of it; blanks inside a word are.
    EXPECT_EQ(CountyChange::countyOf(QStringLiteral(" Marion ")), QStringLiteral("Marion"));
    EXPECT_EQ(CountyChange::countyOf(QStringLiteral("Mar ion")), QString());
    EXPECT_EQ(CountyChange::countyOf(QString()), QString());
    EXPECT_EQ(CountyChange::countyOf(QStringLiteral("Mario")), QString());
}

// Done accepts only a county of the table; the county becomes the own one, as the table spells
// it, and is saved.
TEST_F(CountyChangeTest, DoneRefusesATextThatIsNoCounty)
{
    frmCountyChange w;
    EXPECT_EQ(w.Text1->text(), QStringLiteral("Adams"));
    EXPECT_TRUE(w.Label2->isHidden());
    w.Text1->setText(QStringLiteral("Wayne Co"));
    w.Command1_Click();
    EXPECT_FALSE(w.Label2->isHidden());
    EXPECT_EQ(w.Label2->text(), QStringLiteral("   Invalid!"));
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_EQ(G.RoverLine.ownCounty(), QStringLiteral("Adams"));
    EXPECT_NE(w.result(), QDialog::Accepted);

    w.Text1->setText(QStringLiteral("wayne"));
    w.Command1_Click();
    EXPECT_TRUE(w.Label2->isHidden());
    EXPECT_EQ(w.Text1->text(), QStringLiteral("Wayne"));
    EXPECT_EQ(G.RoverLine.ownCounty(), QStringLiteral("Wayne"));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("QSOpref.txt"))));
}

// Leaving the box by Tab checks it: an abbreviation passes and shows its county as the table
// spells it; a text that names no county is refused and keeps the focus.
TEST_F(CountyChangeTest, LeavingTheBoxTakesAnAbbreviationAsItsCounty)
{
    frmCountyChange w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Text1->setFocus(Qt::TabFocusReason);
    QApplication::clipboard()->setText(QStringLiteral("wayn"));
    QTest::keyClick(w.Text1, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(w.Text1->text(), QStringLiteral("wayn"));
    QTest::keyClick(w.Text1, Qt::Key_Tab);
    EXPECT_TRUE(w.Label2->isHidden());
    EXPECT_EQ(w.Text1->text(), QStringLiteral("Wayne"));
    EXPECT_EQ(QApplication::focusWidget(), w.Command1);
    EXPECT_EQ(G.RoverLine.ownCounty(), QStringLiteral("Adams"));   // nothing stored before Done

    w.Text1->setFocus(Qt::TabFocusReason);
    QApplication::clipboard()->setText(QStringLiteral("Wayn "));
    QTest::keyClick(w.Text1, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(w.Text1, Qt::Key_Tab);
    EXPECT_FALSE(w.Label2->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), w.Text1);
}

TEST_F(CountyChangeTest, RoverWindowListsCountiesAndHandsOverTheFirst)
{
    QLineEdit countyBox;
    countyBox.setText(QStringLiteral("Adams"));
    frmCountyChangeRover& r = frmCountyChangeRover::instance();
    EXPECT_EQ(r.Text1->text(), QStringLiteral("Adams"));

    auto enter = [&](const QString& county) {
        r.Text1->setText(county);
        r.Text1_Enter();
    };
    QTimer::singleShot(0, [&] {
        enter(QString());   // an empty box is refused
        EXPECT_FALSE(r.Label2->isHidden());
        EXPECT_EQ(r.counties(), QStringList());
        enter(QStringLiteral("Wayne"));
        EXPECT_TRUE(r.Label2->isHidden());
        EXPECT_EQ(r.Text1->text(), QString());
        enter(QStringLiteral("Henry"));
        // A county listed already is not added again; the box is emptied as after an add.
        enter(QStringLiteral("HENR"));
        EXPECT_TRUE(r.Label2->isHidden());
        EXPECT_EQ(r.Text1->text(), QString());
        EXPECT_EQ(r.counties(), (QStringList{"Henry", "Wayne"}));
        enter(QStringLiteral("adams"));
        EXPECT_EQ(r.counties(), (QStringList{"Adams", "Henry", "Wayne"}));
        EXPECT_EQ(r.List1->count(), 3);

        r.List1_Click(0);
        EXPECT_EQ(r.counties(), (QStringList{"Henry", "Wayne"}));
        EXPECT_EQ(G.RoverLine.counties(), QStringList());   // nothing in force before Done
        QTest::mouseClick(r.Command1, Qt::LeftButton);
    });
    EXPECT_TRUE(r.showFor(&countyBox));
    EXPECT_EQ(countyBox.text(), QStringLiteral("Henry"));
    EXPECT_EQ(G.RoverLine.ownCounty(), QStringLiteral("Henry"));

    // The list is the run's county line: it outlives the window.
    frmCountyChangeRover::unload();
    EXPECT_EQ(frmCountyChangeRover::instance().counties(), (QStringList{"Henry", "Wayne"}));
    EXPECT_EQ(frmCountyChangeRover::instance().List1->count(), 2);
    EXPECT_EQ(G.RoverLine.counties(), (QStringList{"Henry", "Wayne"}));
}

TEST_F(CountyChangeTest, RoverDoneWithAnEmptyListLeavesTheBox)
{
    QLineEdit countyBox;
    countyBox.setText(QStringLiteral("Marion"));
    frmCountyChangeRover& r = frmCountyChangeRover::instance();
    QTimer::singleShot(0, [&] { r.Command1_Click(); });
    r.showFor(&countyBox);
    EXPECT_EQ(countyBox.text(), QStringLiteral("Marion"));
}

}   // namespace

namespace {

class CountyLineWindowsTest : public CountyChangeTest {
protected:
    // The county change window's box typed over (the caret at its start) and Done clicked.
    void changeTo(frmCountyChange& w, const QString& typed)
    {
        w.show();
        w.Text1->setFocus(Qt::OtherFocusReason);
        w.Text1->setCursorPosition(0);
        QTest::keyClicks(w.Text1, typed);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
    }
    // The line of `counties` in force, as the rover window's Done leaves it, `own` the own county
    // before it.
    static void inForce(const QString& own, const QStringList& counties)
    {
        G.RoverLine.setOwnCounty(own);
        CountyLine line;
        for (const QString& c : counties)
            line.add(c);
        G.RoverLine.takeLine(line);
    }
};

// Done names the one county the station is in: it ends the line, whichever county it names, the
// own county as it was included. The rover window then shows no county.
TEST_F(CountyLineWindowsTest, APlainDoneEndsTheLineWhicheverCountyItNames)
{
    struct Case {
        const char* typed;   // nothing: the box as it opens, the own county
        const char* own;
    };
    const Case cases[] = {{"", "Henry"}, {"HENR", "Henry"}, {"wayn", "Wayne"}, {"Adams", "Adams"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        inForce(QStringLiteral("Henry"), {"Henry", "Marion", "Wayne"});
        frmCountyChange w;
        changeTo(w, QString::fromLatin1(c.typed));
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(G.RoverLine.ownCounty(), QLatin1String(c.own));
        EXPECT_EQ(G.RoverLine.counties(), QStringList());
        EXPECT_EQ(G.RoverLine.furtherCounties(), QStringList());
    }

    frmCountyChangeRover& r = frmCountyChangeRover::instance();
    QLineEdit countyBox;
    int listed = -1;
    QTimer::singleShot(0, [&] {
        listed = r.List1->count();
        QTest::mouseClick(r.Command1, Qt::LeftButton);
    });
    r.showFor(&countyBox);
    EXPECT_EQ(listed, 0);
}

// Closing the rover window without Done (Esc, the close box) changes nothing: what was added and
// removed there is gone, the line in force and the county change's box stay as they were, and the
// window shows the line in force when it opens again.
TEST_F(CountyLineWindowsTest, ClosingTheRoverWindowWithoutDoneChangesNothing)
{
    inForce(QStringLiteral("Henry"), {"Henry", "Wayne"});
    QLineEdit countyBox;
    countyBox.setText(QStringLiteral("Adams"));
    frmCountyChangeRover& r = frmCountyChangeRover::instance();
    for (bool byEsc : {true, false}) {
        SCOPED_TRACE(byEsc ? "Esc" : "close box");
        QStringList shown, edited;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
            for (int i = 0; i < r.List1->count(); ++i)
                shown << r.List1->item(i)->text();
            QTest::keyClicks(r.Text1, QStringLiteral("marion"));
            QTest::keyClick(r.Text1, Qt::Key_Return);
            QTest::mouseClick(r.List1->viewport(), Qt::LeftButton, {},
                              r.List1->visualItemRect(r.List1->item(0)).center());
            edited = r.counties();
            if (byEsc)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                r.windowHandle()->close();
        });
        EXPECT_FALSE(r.showFor(&countyBox));
        EXPECT_FALSE(r.isVisible());
        EXPECT_EQ(shown, (QStringList{"Henry", "Wayne"}));
        EXPECT_EQ(edited, (QStringList{"Marion", "Wayne"}));
        EXPECT_EQ(countyBox.text(), QStringLiteral("Adams"));
        EXPECT_EQ(G.RoverLine.ownCounty(), QStringLiteral("Henry"));
        EXPECT_EQ(G.RoverLine.counties(), (QStringList{"Henry", "Wayne"}));
    }
}

}   // namespace
