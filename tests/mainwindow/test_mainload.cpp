// What the main window's load decides without widgets: first-run options, restored ticks and
// labels, the step runner, and the table of differences between the two windows.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "mainwindow/MainLoad.h"
#include "mainwindow/MainVariants.h"
#include "platform/Prompts.h"
#include "tests/support/ScriptedPrompts.h"

using MainWindows::Which;

namespace {

// Fixture shared by every test here: each test starts from freshly reset globals, with a scripted
// prompts object standing in for real dialogs so that messages are recorded rather than shown.
class MainLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Globals are reset first so that values written by an earlier test, such as
        // G.FormSizePercent or G.OwnStateProvince, cannot decide this test's result.
        resetGlobals();
        Platform::setPrompts(&prompts);
    }
    // Clears the prompts pointer while the member is still alive, so nothing can reach it after
    // the fixture is destroyed.
    void TearDown() override { Platform::setPrompts(nullptr); }
    // Records the messages the code under test asks to show; the step-runner test reads them back.
    Platform::ScriptedPrompts prompts;
};

TEST_F(MainLoadTest, FirstRunOptionsBecomeUsable)
{
    struct Case {
        int percent;
        QString rig;
        int wantPercent;
        QString wantRig;
    };
    // The table expects a size below 30 (0 or 29) to become 100, while 30 and larger are kept. An
    // empty rig becomes "None", and any other rig text is kept.
    const Case cases[] = {
        {0, QString(), 100, QStringLiteral("None")},   // no QSOpref.txt at all
        {29, QStringLiteral("Yaesu FT-1000"), 100, QStringLiteral("Yaesu FT-1000")},
        {30, QStringLiteral("none"), 30, QStringLiteral("none")},
        {80, QStringLiteral("None"), 80, QStringLiteral("None")},
        {150, QStringLiteral("Kenwood"), 150, QStringLiteral("Kenwood")},   // above 100 is left alone
    };
    // Each case writes both fields before normalising, so the result of the previous case never
    // carries into the next. The streamed percent names the failing case.
    for (const Case& c : cases) {
        G.FormSizePercent = uint8_t(c.percent);
        G.RigType = c.rig;
        MainLoad::normaliseOptions();
        EXPECT_EQ(G.FormSizePercent, c.wantPercent) << c.percent;
        EXPECT_EQ(G.RigType, c.wantRig) << c.percent;
        // The expected value comes from the wanted rig: a start is wanted unless the rig equals
        // "none" ignoring case, so "None" and "none" both expect no start.
        EXPECT_EQ(MainLoad::rigStartWanted(G.RigType),
                  c.wantRig.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0);
    }
}

TEST_F(MainLoadTest, SavedModeAndBandPickTheirItems)
{
    // Lower-case "ph" still picks the PH item, while an empty or unknown mode such as "AM" falls
    // back to CW. The report length is 2 only for phone, so empty gets 3.
    EXPECT_EQ(MainLoad::modeItem(QStringLiteral("ph")), MainLoad::ModeItem::PH);
    EXPECT_EQ(MainLoad::modeItem(QStringLiteral("DG")), MainLoad::ModeItem::DG);
    EXPECT_EQ(MainLoad::modeItem(QString()), MainLoad::ModeItem::CW);
    EXPECT_EQ(MainLoad::modeItem(QStringLiteral("AM")), MainLoad::ModeItem::CW);
    EXPECT_EQ(MainLoad::reportMaxLength(QStringLiteral("ph")), 2);
    EXPECT_EQ(MainLoad::reportMaxLength(QStringLiteral("DG")), 3);
    EXPECT_EQ(MainLoad::reportMaxLength(QString()), 3);

    // "2" is item 7 of the band menu; an unknown or empty band yields index -1 and the label
    // "160".
    EXPECT_EQ(MainLoad::bandIndex(QStringLiteral("2")), 7);
    EXPECT_EQ(MainLoad::bandLabel(QStringLiteral("40")), QStringLiteral("40"));
    // A band the menu does not have ticks nothing and leaves the label's design text.
    EXPECT_EQ(MainLoad::bandIndex(QStringLiteral("1.25")), -1);
    EXPECT_EQ(MainLoad::bandLabel(QStringLiteral("1.25")), QStringLiteral("160"));
    EXPECT_EQ(MainLoad::bandLabel(QString()), QStringLiteral("160"));
}

TEST_F(MainLoadTest, OwnStationLabelsFollowTheWindow)
{
    const auto& out = MainVariants::variant(Which::Out);
    const auto& in = MainVariants::variant(Which::In);
    G.RoverLine.setOwnCounty(QStringLiteral("Marion"));
    G.OwnStateProvince = QStringLiteral("OH");
    G.OwnCountry = QStringLiteral("USA");
    // The in-state window shows the own county. The out-of-state window shows the state or
    // province, and once that is cleared it falls back to the country.
    EXPECT_EQ(MainLoad::label25Text(in), QStringLiteral("Marion"));
    EXPECT_EQ(MainLoad::label25Text(out), QStringLiteral("OH"));
    G.OwnStateProvince.clear();
    EXPECT_EQ(MainLoad::label25Text(out), QStringLiteral("USA"));

    // With no own call given, only the out-of-state window hides it, matching ownCallOnlyWhenSet
    // in the variant table.
    EXPECT_FALSE(MainLoad::ownCallShown(out, QString()));
    EXPECT_TRUE(MainLoad::ownCallShown(in, QString()));
    EXPECT_TRUE(MainLoad::ownCallShown(out, QStringLiteral("W9ABC")));

    EXPECT_EQ(MainLoad::countyCaption(QStringLiteral("IN")), QStringLiteral("IN County"));
    EXPECT_EQ(MainLoad::countyToolTip(QStringLiteral("IN")),
              QStringLiteral("Enter IN in the St / Prv / Country field to enable the County field"));
}

TEST_F(MainLoadTest, AFailedStepIsReportedAndTheLaterStepsStillRun)
{
    QStringList ran;
    // Builds a Step from a name, an action and a failure-text function. The action captures `ran`
    // by reference and name and ok by value, so running it appends its own name and returns ok.
    auto step = [&](const QString& name, bool ok, const QString& failure) {
        return MainLoad::Step{name,
                              [&ran, name, ok] {
                                  ran << name;
                                  return ok;
                              },
                              [failure] { return failure; }};
    };
    const QStringList failed = MainLoad::runSteps({
        step(QStringLiteral("a"), true, QString()),
        step(QStringLiteral("county list"), false, QStringLiteral("county2.txt is missing")),
        step(QStringLiteral("silent"), false, QString()),
        step(QStringLiteral("reload"), true, QString()),
    });
    // Every step ran, in list order, even after the failing second step.
    EXPECT_EQ(ran, (QStringList{QStringLiteral("a"), QStringLiteral("county list"), QStringLiteral("silent"),
                                QStringLiteral("reload")}));
    // Failed names keep their order, and "silent" counts as failed even though its failure text is
    // empty.
    EXPECT_EQ(failed, (QStringList{QStringLiteral("county list"), QStringLiteral("silent")}));
    // Only the step with a text shows a message.
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("county2.txt is missing")});
}

TEST_F(MainLoadTest, VariantTableHoldsTheDifferences)
{
    const auto& out = MainVariants::variant(Which::Out);
    const auto& in = MainVariants::variant(Which::In);
    EXPECT_EQ(out.className, QStringLiteral("Outfrm"));
    EXPECT_EQ(in.className, QStringLiteral("Infrm"));

    // Joins the headers with '|' and sums the twips widths, so one comparison checks names, order
    // and total width. Out totals 5780 and in, which adds SPC, totals 5940.
    auto headers = [](const QVector<MainVariants::Column>& cols) {
        QStringList h;
        double total = 0;
        for (const auto& c : cols) {
            h << c.header;
            total += c.twips;
        }
        return std::make_pair(h.join(QLatin1Char('|')), total);
    };
    EXPECT_EQ(headers(out.contactColumns),
              std::make_pair(QStringLiteral("Rec#|Call|Rec|County|Snt|Date/Time|Mo|Bnd"), 5780.0));
    EXPECT_EQ(headers(in.contactColumns),
              std::make_pair(QStringLiteral("Rec#|Call|Rec|SPC|County|Snt|Date/Time|Mo|Bnd"), 5940.0));
    EXPECT_FALSE(out.roverColumn);
    EXPECT_TRUE(in.roverColumn);
    EXPECT_EQ(in.roverCountyColumn.header, QStringLiteral("County Sent"));
    // Spot columns are shared, taking no window; column 1 (Frequency) is right-aligned.
    EXPECT_EQ(headers(MainVariants::spotColumns()),
              std::make_pair(QStringLiteral("Call|Frequency|QTH|Status|Comments|Prefix|Time|From"), 8960.0));
    EXPECT_EQ(MainVariants::spotColumns()[1].align, MainVariants::Column::Align::Right);

    EXPECT_EQ(out.startHint, QStringLiteral("Select a band and mode. Click Log \"Time On\" below!"));
    EXPECT_EQ(in.startHint, QStringLiteral("Select a band, mode and Click Log \"Time On\"!"));
    EXPECT_TRUE(in.dialogToolTip.isEmpty());
    EXPECT_FALSE(out.dialogToolTip.isEmpty());
    EXPECT_EQ(out.keyboardCWMessage, QStringLiteral("Keyboard CW mode is ON!  Press F12 to exit."));
    EXPECT_EQ(in.dupeWarning, QStringLiteral("Dupe if not rover!  "));
    EXPECT_TRUE(out.coAuthorGreeting.endsWith(QStringLiteral("helped write this software!  Please say hi!")));
    EXPECT_TRUE(in.coAuthorGreeting.endsWith(QStringLiteral("helped write this software!")));

    // Where each window differs in layout and behaviour.
    EXPECT_EQ(std::make_tuple(out.stateFieldShown, out.stateGrid, out.changeCountyMenu, out.colorsMenuVisible,
                              out.setupMenu, out.reportLengthsAtLoad, out.ownCallOnlyWhenSet),
              std::make_tuple(false, false, false, false, true, true, true));
    EXPECT_EQ(std::make_tuple(in.stateFieldShown, in.stateGrid, in.changeCountyMenu, in.colorsMenuVisible, in.setupMenu,
                              in.reportLengthsAtLoad, in.ownCallOnlyWhenSet),
              std::make_tuple(true, true, true, true, false, false, false));
    // The header indexes point into lblStation: out keeps its to-go counties in List1 with two
    // side lists, in keeps them in List3 with three.
    EXPECT_EQ(std::make_tuple(out.toGoList, out.workedHeaderIndex, out.toGoHeaderIndex, out.sideListCount),
              std::make_tuple(QStringLiteral("List1"), 5, 7, 2));
    EXPECT_EQ(std::make_tuple(in.toGoList, in.workedHeaderIndex, in.toGoHeaderIndex, in.sideListCount),
              std::make_tuple(QStringLiteral("List3"), 8, 7, 3));
    EXPECT_EQ(out.workedHeaderPrefix, QStringLiteral("Counties Worked - "));
    EXPECT_EQ(in.toGoHeaderPrefix, QStringLiteral("Cnty Rem - "));
    EXPECT_EQ(out.digitalModeCaption, QStringLiteral("&Digital"));
    EXPECT_EQ(in.digitalModeCaption, QStringLiteral("&DG"));
    // All three rover-related behaviours belong to the in-state window only.
    EXPECT_TRUE(in.modeCommandsRerunStateField && in.roverRepeatLogging && in.releasesRoverWindow);
    EXPECT_FALSE(out.modeCommandsRerunStateField || out.roverRepeatLogging || out.releasesRoverWindow);
}

}   // namespace
