// The contact edit dialog's decisions: loading, the duplicate scan, Done's checks and what it
// stores, and the boxes' keys.
#include <gtest/gtest.h>

#include <functional>

#include "reports/ContactEdit.h"
#include "tests/reports/ContactEditFixture.h"

namespace {

using ContactEdit::Box;
using ContactEdit::Editor;
using ContactEdit::Variant;

// ---- Loading -----------------------------------------------------------------------------------

TEST_F(ContactEditTest, LoadsTheRecordIntoEachVariantsBoxes)
{
    // The first record carries another call, so reading back W9ABC and the default contact's
    // fields proves the editor loaded record 2 and not the first.
    add(contact(QStringLiteral("K1AA")));
    add(contact());
    Editor in = editing(2);
    EXPECT_EQ(in.record(), 2);
    EXPECT_EQ(in[Box::Call], "W9ABC");
    EXPECT_EQ(in[Box::SPC], "IN");
    EXPECT_EQ(in[Box::County], "Marion");
    EXPECT_EQ(in[Box::SentCounty], "Vigo");
    EXPECT_EQ(in[Box::Date], "2024/05/04");
    EXPECT_EQ(in[Box::Time], "14:02:11");
    EXPECT_EQ(in[Box::Mode], "CW");
    EXPECT_EQ(in[Box::Band], "20");

    // The out-of-state dialog has neither an SPC nor a sent-county box: has() reports that, and
    // indexing a missing box yields an empty string instead of the record's value.
    Editor out = editing(2, Variant::Out);
    EXPECT_FALSE(out.has(Box::SPC));
    EXPECT_FALSE(out.has(Box::SentCounty));
    EXPECT_TRUE(out[Box::SPC].isEmpty());
    EXPECT_EQ(out[Box::County], "Marion");
    // The same County box sits in a different form control per dialog: txtEditPre out of state,
    // txtEditSec in state. Any code that looks up a control must go through row() with the
    // variant.
    EXPECT_EQ(ContactEdit::row(Variant::Out, Box::County)->control, QStringLiteral("txtEditPre"));
    EXPECT_EQ(ContactEdit::row(Variant::In, Box::County)->control, QStringLiteral("txtEditSec"));
}

TEST_F(ContactEditTest, AnIndexOutsideTheLogLoadsNothingAndStoresNothing)
{
    add(contact());
    // Records are numbered from 1, so in a one-record log both 0 and 2 fall outside it, as does
    // any negative index. Each such editor reports record 0 and loads no text.
    for (int index : {0, 2, -3}) {
        SCOPED_TRACE(index);
        Editor e = editing(index);
        EXPECT_EQ(e.record(), 0);
        EXPECT_TRUE(e[Box::Call].isEmpty());
        // Every box is filled, so the refused Done cannot come from an empty box. The refusal
        // rests on the index alone.
        e[Box::Call] = QStringLiteral("K9ZZZ");
        e[Box::County] = QStringLiteral("Adams");
        e[Box::SentCounty] = QStringLiteral("Vigo");
        e[Box::Date] = QStringLiteral("2024/05/04");
        e[Box::Time] = QStringLiteral("14:00");
        e[Box::Mode] = QStringLiteral("CW");
        e[Box::Band] = QStringLiteral("20");
        EXPECT_FALSE(e.cmdDone_Click());
    }
    // Neither slot 0 nor the slot past the end receives the typed call, and record 1 keeps its
    // own.
    EXPECT_TRUE(G.ContactArrays.ContactCall[0].isEmpty());
    EXPECT_TRUE(G.ContactArrays.ContactCall[2].isEmpty());
    EXPECT_EQ(G.ContactArrays.ContactCall[1], "W9ABC");
}

// ---- Duplicate scan ----------------------------------------------------------------------------

TEST_F(ContactEditTest, DuplicateScanComparesCallBandModeCountyAndSentCounty)
{
    // other changes a copy of the default contact. dupeIn and dupeOut give the expected verdict
    // for the in-state and the out-of-state dialog.
    struct Case {
        const char* name;
        std::function<void(TestLog::Contact&)> other;   // how the other record differs
        bool dupeIn, dupeOut;
    };
    // From these rows: call, mode and county match regardless of case. Blanks around call and sent
    // county are ignored. Reports, SPC, date and time never count. The sent county counts only in
    // the in-state dialog, so "other county sent" is still a duplicate out of state.
    const Case cases[] = {
        {"identical", [](TestLog::Contact&) {}, true, true},
        {"call in lower case", [](TestLog::Contact& c) { c.call = "w9abc"; }, true, true},
        {"call stored with a trailing blank", [](TestLog::Contact& c) { c.call = "W9ABC "; }, true, true},
        {"county sent stored with a leading blank", [](TestLog::Contact& c) { c.sentCounty = " Vigo"; }, true, true},
        {"other call", [](TestLog::Contact& c) { c.call = "W9ABD"; }, false, false},
        {"other band", [](TestLog::Contact& c) { c.band = "40"; }, false, false},
        {"other mode", [](TestLog::Contact& c) { c.mode = "PH"; }, false, false},
        {"mode in lower case", [](TestLog::Contact& c) { c.mode = "cw"; }, true, true},
        {"other county", [](TestLog::Contact& c) { c.county = "Allen"; }, false, false},
        {"county in capitals", [](TestLog::Contact& c) { c.county = "MARION"; }, true, true},
        {"other county sent", [](TestLog::Contact& c) { c.sentCounty = "Adams"; }, false, true},
        {"other reports, SPC, date, time",
         [](TestLog::Contact& c) {
             // None of these fields take part in the scan, so changing them all together still
             // leaves a duplicate.
             c.rstSent = "339";
             c.rstRcvd = "449";
             c.spc = "OH";
             c.date = "2024/05/05";
             c.time = "01:00:00";
         },
         true, true},
    };
    for (const Case& c : cases) {
        for (Variant v : {Variant::In, Variant::Out}) {
            SCOPED_TRACE(testing::Message() << c.name << (v == Variant::In ? " (in-state)" : " (out-of-state)"));
            // restart gives each case an empty log and fresh prompts, so the record numbers below
            // hold every time.
            restart();
            TestLog::Contact other = contact();
            c.other(other);
            // The altered copy becomes record 1 and the edited default becomes record 2, so a
            // match is reported as the list {1}.
            add(other);
            add(contact());
            Editor e = editing(2, v);
            EXPECT_EQ(e.duplicates(), (v == Variant::In ? c.dupeIn : c.dupeOut) ? QVector<int>{1} : QVector<int>{});
        }
    }
}

// duplicates() returns record numbers in log order and leaves out only the record being edited.
// The K1AA record matches neither of the others.
TEST_F(ContactEditTest, DuplicateScanSkipsTheEditedRecordOnly)
{
    add(contact());
    EXPECT_TRUE(editing(1).duplicates().isEmpty());   // a log of one record has no duplicate
    add(contact(QStringLiteral("K1AA")));
    add(contact());
    // Records 1 and 3 are identical, so each finds the other while record 2 finds nothing.
    EXPECT_EQ(editing(1).duplicates(), QVector<int>{3});
    EXPECT_EQ(editing(3).duplicates(), QVector<int>{1});
    EXPECT_EQ(editing(2).duplicates(), QVector<int>{});
}

TEST_F(ContactEditTest, DoneRefusesADuplicateUntilItDiffers)
{
    // Records 1, 2 and 4 are identical defaults; the edited record 4 therefore has two matches.
    add(contact());
    add(contact());
    add(contact(QStringLiteral("K1AA")));
    add(contact());
    Editor e = editing(4);
    // The stored sent report is kept here to show that a refused Done writes nothing back.
    const QString before = G.ContactArrays.ContactRSTSent[4];
    e[Box::RstS] = QStringLiteral("559");
    EXPECT_FALSE(e.cmdDone_Click());
    EXPECT_EQ(prompts.beeps(), 2);   // one per duplicate found: records 1 and 2
    // The duplicate warning appears on the Call box, and the deleteDupeShown flag is set alongside
    // it.
    EXPECT_TRUE(e.warningShown(Box::Call));
    EXPECT_TRUE(e.deleteDupeShown);
    EXPECT_EQ(G.ContactArrays.ContactRSTSent[4], before);

    e[Box::SentCounty] = QStringLiteral("Adams");   // the operator's own county changed
    // The in-state scan compares the sent county, so changing it ends both matches. Done then
    // stores both edits and clears the call warning.
    EXPECT_TRUE(e.cmdDone_Click());
    EXPECT_FALSE(e.warningShown(Box::Call));
    EXPECT_TRUE(e.deleteDupeShown);   // stays until the dialog closes
    EXPECT_EQ(G.ContactArrays.ContactRSTSent[4], "559");
    EXPECT_EQ(G.ContactArrays.ContactSentCounty[4], "Adams");
}

// ---- Done: what it stores ----------------------------------------------------------------------

TEST_F(ContactEditTest, DoneWithNothingChangedStoresTheRecordUnchanged)
{
    // Run once per dialog. restart between runs keeps the out-of-state run from seeing the first
    // run's record or prompts.
    for (Variant v : {Variant::In, Variant::Out}) {
        restart();
        add(contact());
        // LogRecordLine serializes the whole record, so comparing it also catches a change to any
        // field that has no box.
        const QByteArray before = Module2::LogRecordLine(1);
        Editor e = editing(1, v);
        EXPECT_TRUE(e.cmdDone_Click());
        EXPECT_EQ(Module2::LogRecordLine(1), before);
        // No beep means no check complained, not even a duplicate scan, which finds nothing in a
        // one-record log.
        EXPECT_EQ(prompts.beeps(), 0);
    }
}

TEST_F(ContactEditTest, DoneCopiesTheBoxesBackAndLeavesTheOtherFields)
{
    add(contact());
    Editor e = editing(1);
    // The trailing blank is dropped on storing; the expectation for the call below shows it.
    e[Box::Call] = QStringLiteral("K9NEW ");
    e[Box::RstR] = QStringLiteral("5N9");
    e[Box::RstS] = QStringLiteral("57");
    // A country name is accepted and stored as typed, not capitalized like a state code.
    e[Box::SPC] = QStringLiteral("Germany");
    e[Box::County] = QString();   // a DX station has no county
    // A lower-case sent county passes its check and is stored with the county table's spelling.
    e[Box::SentCounty] = QStringLiteral("st. joseph");
    e[Box::Mode] = QStringLiteral("PH");
    e[Box::Band] = QStringLiteral("40");
    ASSERT_TRUE(e.cmdDone_Click());
    const ContactArraysT& a = G.ContactArrays;
    EXPECT_EQ(a.ContactCall[1], "K9NEW");   // stored without the blank
    EXPECT_EQ(a.ContactRSTRcvd[1], "5N9");
    EXPECT_EQ(a.ContactRSTSent[1], "57");
    EXPECT_EQ(a.ContactSPC[1], "Germany");
    EXPECT_EQ(a.ContactCounty[1], "");
    EXPECT_EQ(a.ContactSentCounty[1], "St. Joseph");   // as the county table spells it
    EXPECT_EQ(a.ContactMode[1], "PH");
    EXPECT_EQ(a.ContactBand[1], "40");
    EXPECT_EQ(a.ContactFrequency[1], "");   // 14.025 lies outside 40 m
    // Field9 has no box, so Done leaves its "spare" value as loaded.
    EXPECT_EQ(a.ContactField9[1], "spare");
}

// The frequency stays with the contact while it lies in the contact's band; a band corrected to
// one it does not lie in leaves the contact without it. Both dialogs.
TEST_F(ContactEditTest, AFrequencyStaysOnlyInTheContactsBand)
{
    struct Case {
        const char* band;
        const char* frequency;
        const char* kept;
    };
    // Each case starts from band 20 and names the band typed and the frequency the record holds.
    // kept is what Done must leave in the frequency field.
    const Case cases[] = {
        {"20", "14.025", "14.025"},     // the band as it was
        {" 20 ", "14.025", "14.025"},   // the same band typed with blanks
        {"40", "14.025", ""},           // moved off its frequency
        {"40", "7.012", "7.012"},       // corrected to the frequency's band
        {"80", "", ""},                 // nothing to keep
    };
    for (Variant v : {Variant::In, Variant::Out})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.band) + " " + c.frequency);
            restart();
            TestLog::Contact k = contact();
            // The band is set explicitly so each case starts from 20, whatever the default contact
            // holds.
            k.band = QStringLiteral("20");
            k.frequency = QLatin1String(c.frequency);
            add(k);
            Editor e = editing(1, v);
            e[Box::Band] = QLatin1String(c.band);
            ASSERT_TRUE(e.cmdDone_Click());
            EXPECT_EQ(G.ContactArrays.ContactFrequency[1], QLatin1String(c.kept));
            // The frequency is the last comma-separated value of the record line and is stored
            // quoted. trimmed strips the line's CRLF ending, so an empty frequency reads as two
            // double quotes. The split works only because no value here contains a comma.
            const QList<QByteArray> values = Module2::LogRecordLine(1).split(',');
            EXPECT_EQ(values.last().trimmed(), "\"" + QByteArray(c.kept) + "\"");
        }
}

// No box is stored with blanks around it, in either dialog; the checks read the boxes without
// them, so " 40 " is a band and " allen" a county.
TEST_F(ContactEditTest, DoneTakesTheBlanksOffEveryBoxInBothDialogs)
{
    for (Variant v : {Variant::In, Variant::Out}) {
        // formName names the dialog in the failure trace.
        SCOPED_TRACE(ContactEdit::formName(v).toStdString());
        restart();
        add(contact());
        Editor e = editing(1, v);
        e[Box::Call] = QStringLiteral("K9NEW ");
        e[Box::RstR] = QStringLiteral(" 57");
        e[Box::RstS] = QStringLiteral(" 58 ");
        e[Box::County] = QStringLiteral(" Allen ");
        e[Box::Date] = QStringLiteral(" 2024/05/03 ");
        e[Box::Time] = QStringLiteral("01:02:03 ");
        e[Box::Mode] = QStringLiteral(" PH");
        e[Box::Band] = QStringLiteral("40 ");   // 14.025 MHz does not go along to 40 m
        // Only the in-state dialog has SPC and SentCounty boxes, so only it can be given padded
        // text for them.
        if (v == Variant::In) {
            // Stored as "IN": trimmed and capitalized like any state code.
            e[Box::SPC] = QStringLiteral(" in ");
            e[Box::SentCounty] = QStringLiteral(" Adams ");
            EXPECT_TRUE(e.leaveCheck(Box::SentCounty));
        }
        // Leave checks read the boxes without their blanks, so every padded value passes.
        // indexOf(b) is printed on a failure to name the box.
        for (Box b : {Box::County, Box::Date, Box::Time, Box::Mode, Box::Band})
            EXPECT_TRUE(e.leaveCheck(b)) << ContactEdit::indexOf(b);
        ASSERT_TRUE(e.cmdDone_Click());
        // The second field holds the sent report and the third the received one, so " 58 " lands
        // before " 57". The out-of-state line keeps the record's own sent county Vigo, since that
        // dialog has no box for it. The frequency comes out empty because of the move to 40 m.
        EXPECT_EQ(Module2::LogRecordLine(1),
                  v == Variant::In
                      ? QByteArray("\"K9NEW\",\"58\",\"57\",\"IN\",\"Allen\",\"\",\"Adams\",\"\",\"spare\",\"\",\"\","
                                   "\"2024/05/03\",\"01:02:03\",\"PH\",\"40\",0,\"\",\"\",\"\"\r\n")
                      : QByteArray("\"K9NEW\",\"58\",\"57\",\"IN\",\"Allen\",\"\",\"Vigo\",\"\",\"spare\",\"\",\"\","
                                   "\"2024/05/03\",\"01:02:03\",\"PH\",\"40\",0,\"\",\"\",\"\"\r\n"));
        EXPECT_EQ(prompts.beeps(), 0);
    }
}

TEST_F(ContactEditTest, OutOfStateDoneTrimsFourBoxesAndKeepsStateAndSentCounty)
{
    add(contact());
    // The out-of-state dialog lacks SPC and SentCounty boxes, so this test types into the boxes it
    // does have and checks that the other two survive.
    Editor e = editing(1, Variant::Out);
    e[Box::Call] = QStringLiteral(" K9NEW ");
    e[Box::RstR] = QStringLiteral(" 57 ");
    e[Box::RstS] = QStringLiteral("58 ");
    e[Box::County] = QStringLiteral("Allen");   // a trimmed county would fail the check
    ASSERT_TRUE(e.cmdDone_Click());
    const ContactArraysT& a = G.ContactArrays;
    EXPECT_EQ(a.ContactCall[1], "K9NEW");
    EXPECT_EQ(a.ContactRSTRcvd[1], "57");
    EXPECT_EQ(a.ContactRSTSent[1], "58");
    EXPECT_EQ(a.ContactCounty[1], "Allen");
    // SPC and sent county come from the record unchanged, because this dialog cannot edit them.
    EXPECT_EQ(a.ContactSPC[1], "IN");
    EXPECT_EQ(a.ContactSentCounty[1], "Vigo");
}

TEST_F(ContactEditTest, DoneStoresDatesAndTimesInTheLogsForms)
{
    struct Case {
        const char* date;
        const char* time;
        const char* storedDate;
        const char* storedTime;
    };
    // Dates may be typed year-first, with the year last, with a two-digit year (12/31/23 becomes
    // 2023/12/31), or as month and day alone. 05/03 is not after today (05/04), so it takes this
    // year, 2024. Hours are padded to two digits, and seconds are stored only if typed.
    for (const Case& c :
         {Case{"2024/5/4", "14:02:11", "2024/05/04", "14:02:11"}, Case{"5/4/2024", "9:05", "2024/05/04", "09:05"},
          Case{"12/31/23", "9:05:07", "2023/12/31", "09:05:07"}, Case{"05/03", "23:59", "2024/05/03", "23:59"},
          Case{"2024/05/04", "0:00:00", "2024/05/04", "00:00:00"}}) {
        SCOPED_TRACE(testing::Message() << c.date << " " << c.time);
        restart();
        add(contact());
        Editor e = editing(1);
        e[Box::Date] = QString::fromLatin1(c.date);
        e[Box::Time] = QString::fromLatin1(c.time);
        ASSERT_TRUE(e.cmdDone_Click());
        EXPECT_EQ(G.ContactArrays.ContactDate[1], c.storedDate);
        EXPECT_EQ(G.ContactArrays.ContactTime[1], c.storedTime);
    }
}

TEST_F(ContactEditTest, DoneRefusesADateOrTimeThatDoesNotRead)
{
    add(contact());
    Editor e = editing(1);
    // Month 13 and hour 25 both fail to read, so both checks would refuse.
    e[Box::Date] = QStringLiteral("2024/13/01");
    e[Box::Time] = QStringLiteral("25:00");
    EXPECT_FALSE(e.cmdDone_Click());
    // The time is checked first, and Done ends there.
    ASSERT_EQ(prompts.messages(),
              QStringList({"You have entered an invalid time format!  Type the time as hh:mm or hh:mm:ss."}));
    // The title of the last prompt call names the failed check.
    EXPECT_EQ(prompts.calls().last().title, "Invalid Time Format!");
    EXPECT_EQ(e.focusRequest, Box::Time);

    // Clearing the prompts and the focus request makes the second Done judged on its own.
    prompts.clear();
    e.focusRequest.reset();
    e[Box::Time] = QStringLiteral("14:00");
    EXPECT_FALSE(e.cmdDone_Click());
    ASSERT_EQ(prompts.messages(),
              QStringList({"You have entered an invalid date format!  Type the date as mm/dd/yyyy."}));
    EXPECT_EQ(prompts.calls().last().title, "Invalid Date Format!");
    EXPECT_EQ(prompts.calls().last().buttons, Platform::Buttons::Ok);
    // After the clear, only the date refusal is counted: one OK-only message and one beep.
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_EQ(e.focusRequest, Box::Date);
    // Neither refusal stored anything: the record keeps its loaded date and time.
    EXPECT_EQ(G.ContactArrays.ContactDate[1], "2024/05/04");
    EXPECT_EQ(G.ContactArrays.ContactTime[1], "14:02:11");
}

// The date and time checks judge the moment the operator typed, never one the log holds: a
// contact stored ahead of this PC's UTC now (logged on a PC whose clock ran fast, or restored
// from one) passes with its date and time left as they were, however else it is edited; a date
// or time changed is judged, the time on the date the dialog then holds; a date retyped in
// another form that reads as the stored one is no change. Each case by Done alone, and with every
// box left in tab order first, as the operator's Tab through the dialog leaves them, in both
// dialogs. It is 14:02:11 UTC on 05/04/2024.
TEST_F(ContactEditTest, TheDateAndTimeChecksJudgeOnlyAMomentTheOperatorChanged)
{
    // Refusal names which check stops Done; None means the edit is stored.
    enum Refusal { None, DateAhead, TimeAhead };
    struct Case {
        const char* name;
        const char* storedDate;
        const char* storedTime;
        const char* date;   // typed into the Date box; nullptr: left as loaded
        const char* time;   // typed into the Time box; nullptr: left as loaded
        Refusal refusal;
        const char* wantDate;   // stored, or the date shown by a refusal
        const char* wantTime;   // stored, or the time shown by a refusal
    };
    // Worked case: the contact is stored yesterday at 20:00:00 and its date is moved to
    // 05/04/2024. The time box is untouched but is judged on the new date, and 20:00:00 is after
    // 14:02:11, so the time check refuses. Likewise 05/05 typed alone, when the stored date is not
    // ahead, is after today's 05/04 and so reads as 2023/05/05.
    const Case cases[] = {
        // Stored 10 minutes ahead of now, today.
        {"ahead: nothing changed but the call", "2024/05/04", "14:12:00", nullptr, nullptr, None, "2024/05/04",
         "14:12:00"},
        {"ahead: the time retyped without its seconds", "2024/05/04", "14:12:00", nullptr, "14:12", None, "2024/05/04",
         "14:12"},
        {"ahead: the date retyped as month and day", "2024/05/04", "14:12:00", "05/04", nullptr, None, "2024/05/04",
         "14:12:00"},
        {"ahead: the date retyped with its year last", "2024/05/04", "14:12:00", "5/4/2024", nullptr, None,
         "2024/05/04", "14:12:00"},
        {"ahead: the time corrected to before now", "2024/05/04", "14:12:00", nullptr, "14:00", None, "2024/05/04",
         "14:00"},
        {"ahead: the time changed, still after now", "2024/05/04", "14:12:00", nullptr, "14:05", TimeAhead,
         "05/04/2024", "14:05"},
        {"ahead: the date corrected to yesterday", "2024/05/04", "14:12:00", "05/03/2024", nullptr, None, "2024/05/03",
         "14:12:00"},
        {"ahead: the date changed to tomorrow", "2024/05/04", "14:12:00", "05/05/2024", nullptr, DateAhead,
         "05/05/2024", nullptr},
        {"ahead: the date to tomorrow and the time to before now", "2024/05/04", "14:12:00", "05/05/2024", "13:00",
         DateAhead, "05/05/2024", nullptr},
        // Stored on tomorrow's date.
        {"tomorrow: nothing changed but the call", "2024/05/05", "00:05:00", nullptr, nullptr, None, "2024/05/05",
         "00:05:00"},
        {"tomorrow: the date retyped as month and day", "2024/05/05", "00:05:00", "05/05", nullptr, None, "2024/05/05",
         "00:05:00"},
        {"tomorrow: the time changed, on that date", "2024/05/05", "00:05:00", nullptr, "00:04", TimeAhead,
         "05/05/2024", "00:04"},
        {"tomorrow: the date corrected to today", "2024/05/05", "00:05:00", "05/04/2024", nullptr, None, "2024/05/04",
         "00:05:00"},
        {"tomorrow: the date changed to another day ahead", "2024/05/05", "00:05:00", "05/06/2024", nullptr, DateAhead,
         "05/06/2024", nullptr},
        // Stored yesterday: moved to today, its time lies after now.
        {"yesterday: the date changed to today", "2024/05/03", "20:00:00", "05/04/2024", nullptr, TimeAhead,
         "05/04/2024", "20:00:00"},
        {"yesterday: the date to today and the time to before now", "2024/05/03", "20:00:00", "05/04", "12:00", None,
         "2024/05/04", "12:00"},
        // Stored before now.
        {"before now: the time changed to after now", "2024/05/04", "13:00:00", nullptr, "14:03", TimeAhead,
         "05/04/2024", "14:03"},
        {"before now: the time changed to now", "2024/05/04", "13:00:00", nullptr, "14:02:11", None, "2024/05/04",
         "14:02:11"},
        {"before now: a month and day after today's are last year's", "2024/05/04", "13:00:00", "05/05", nullptr, None,
         "2023/05/05", "13:00:00"},
        {"before now: the date changed to tomorrow", "2024/05/04", "13:00:00", "05/05/2024", nullptr, DateAhead,
         "05/05/2024", nullptr},
    };
    // Twenty cases times two dialogs times two ways of finishing make eighty runs, each from a
    // fresh log.
    for (const Case& c : cases)
        for (Variant v : {Variant::In, Variant::Out})
            for (bool leaveEveryBox : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << ContactEdit::formName(v).toStdString()
                                                << (leaveEveryBox ? ", every box left" : ", Done alone"));
                restart();
                TestLog::Contact k = contact();
                k.date = QLatin1String(c.storedDate);
                k.time = QLatin1String(c.storedTime);
                add(k);
                // The record line is kept whole so a refusal can be shown to have written nothing
                // at all.
                const QByteArray before = Module2::LogRecordLine(1);
                Editor e = editing(1, v);
                // The call changes in every case. A stored record is then visibly the edited one,
                // and a change to another box must not make an untouched date or time be judged.
                e[Box::Call] = QStringLiteral("K9NEW");
                if (c.date)
                    e[Box::Date] = QLatin1String(c.date);
                if (c.time)
                    e[Box::Time] = QLatin1String(c.time);
                bool passed = true;
                // With leaveEveryBox, each row's leave check runs in rows(v) order and stops at
                // the first refusal. Done runs only if every check passed, so each path yields a
                // single refusal.
                if (leaveEveryBox)
                    for (const ContactEdit::Row& r : ContactEdit::rows(v))
                        if (passed && !e.leaveCheck(r.box))
                            passed = false;
                if (passed)
                    passed = e.cmdDone_Click();
                EXPECT_EQ(passed, c.refusal == None);
                if (c.refusal == None) {
                    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
                    EXPECT_EQ(G.ContactArrays.ContactCall[1], "K9NEW");
                    EXPECT_EQ(G.ContactArrays.ContactDate[1], QLatin1String(c.wantDate));
                    EXPECT_EQ(G.ContactArrays.ContactTime[1], QLatin1String(c.wantTime));
                    // A stored edit needs none of the refusal checks that follow.
                    continue;
                }
                EXPECT_EQ(Module2::LogRecordLine(1), before);
                // A refusal beeps once and shows exactly one message, whether it came from a leave
                // check or from Done.
                EXPECT_EQ(prompts.beeps(), 1);
                ASSERT_EQ(prompts.messages().size(), 1);
                // Each names the program's UTC time and what it is made of.
                const QString clock = QStringLiteral(
                    "\r\n\r\nThis program's UTC time is this PC's clock, 10:02:11 on 05/04/2024, with 4 hours added "
                    "for UTC (the station setup's \"Hours added for UTC\"). If the contact's time is right, the PC's "
                    "clock or that offset is wrong: correct it, then edit the contact again.");
                // A date refusal shows the typed date in mm/dd/yyyy, which is why wantDate in
                // refusal rows uses that form, and it puts the keyboard in the Date box.
                if (c.refusal == DateAhead) {
                    EXPECT_EQ(
                        prompts.messages()[0],
                        QStringLiteral("The date in the Date box, %1 (mm/dd/yyyy), is after today, 05/04/2024 UTC.")
                                .arg(QLatin1String(c.wantDate)) +
                            clock);
                    EXPECT_EQ(prompts.calls().last().title, "Date After Today!");
                    EXPECT_EQ(e.focusRequest, Box::Date);
                } else {
                    // A time refusal shows the time as typed and the date the dialog then holds,
                    // in mm/dd/yyyy. It puts the keyboard in the Time box.
                    EXPECT_EQ(prompts.messages()[0],
                              QStringLiteral("The time in the Time box, %1 on %2, is after now, 14:02:11 UTC on "
                                             "05/04/2024.")
                                      .arg(QLatin1String(c.wantTime), QLatin1String(c.wantDate)) +
                                  clock);
                    EXPECT_EQ(prompts.calls().last().title, "Time After Now!");
                    EXPECT_EQ(e.focusRequest, Box::Time);
                }
                // A refused Done leaves the boxes as typed.
                EXPECT_EQ(e[Box::Call], "K9NEW");
                // An untouched box still shows the value loaded from the record.
                EXPECT_EQ(e[Box::Date], QLatin1String(c.date ? c.date : c.storedDate));
                EXPECT_EQ(e[Box::Time], QLatin1String(c.time ? c.time : c.storedTime));
            }
}

TEST_F(ContactEditTest, StateOrProvinceCheck)
{
    struct Case {
        const char* typed;
        bool stored;
        const char* want;
    };
    // Two-letter codes are capitalized (oh becomes OH, On becomes ON), and the unknown XX is
    // refused. A longer name is stored as typed. Empty passes, and a single letter is capitalized.
    for (const Case& c : {Case{"oh", true, "OH"}, Case{"On", true, "ON"}, Case{"XX", false, ""},
                          Case{"Germany", true, "Germany"}, Case{"", true, ""}, Case{"x", true, "X"}}) {
        SCOPED_TRACE(c.typed);
        restart();
        add(contact());
        Editor e = editing(1);
        e[Box::SPC] = QString::fromLatin1(c.typed);
        EXPECT_EQ(e.cmdDone_Click(), c.stored);
        EXPECT_EQ(e.warningShown(Box::SPC), !c.stored);
        EXPECT_EQ(prompts.beeps(), c.stored ? 0 : 1);
        // A refused SPC leaves the record's loaded IN in place.
        EXPECT_EQ(G.ContactArrays.ContactSPC[1], c.stored ? c.want : "IN");
    }
}

// Done runs every leave check again: Enter in a box stores nothing its leave check refuses.
TEST_F(ContactEditTest, DoneRefusesWhatTheLeaveChecksRefuse)
{
    struct Case {
        Variant variant;
        Box box;
        const char* typed;
        bool stored;
    };
    // Band 12 is refused while 2 and 6 pass, and "20 " passes trimmed. Mode dg passes, while XX,
    // and RTTY out of state, are refused. A county must be a full name from the table. An empty
    // county is refused because the default contact's SPC is IN, and an empty sent county is
    // refused too.
    const Case cases[] = {
        {Variant::In, Box::Band, "12", false},
        {Variant::In, Box::Band, "2", true},
        {Variant::In, Box::Band, "6", true},
        {Variant::In, Box::Band, "20 ", true},   // stored as "20"
        {Variant::In, Box::Mode, "XX", false},
        {Variant::In, Box::Mode, "dg", true},
        {Variant::In, Box::County, "Nowhere", false},
        {Variant::In, Box::County, "MRN", false},   // abbreviations are not names
        {Variant::In, Box::County, "", false},      // a station of the contest state needs one
        {Variant::In, Box::SentCounty, "", false},
        {Variant::In, Box::SentCounty, "vigo", true},
        {Variant::Out, Box::County, "", false},
        {Variant::Out, Box::County, "Nowhere", false},
        {Variant::Out, Box::Band, "2", true},
        {Variant::Out, Box::Mode, "RTTY", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.variant == Variant::In ? "in " : "out ") << int(c.box) << " '" << c.typed
                                        << "'");
        restart();
        add(contact());
        const QByteArray before = Module2::LogRecordLine(1);
        Editor e = editing(1, c.variant);
        e[c.box] = QString::fromLatin1(c.typed);
        EXPECT_EQ(e.cmdDone_Click(), c.stored);
        EXPECT_EQ(e.warningShown(c.box), !c.stored);
        // Each refusal shows the box's warning, puts the keyboard in that box, beeps once and
        // leaves the record line as it was.
        if (!c.stored) {
            EXPECT_EQ(e.focusRequest, c.box);
            EXPECT_EQ(Module2::LogRecordLine(1), before);
            EXPECT_EQ(prompts.beeps(), 1);
        }
    }
}

// Only a station of the contest state carries a county, as logging keeps it: Done refuses one
// without (the county box's warning, a beep, the keyboard there) and stores no county for a
// station elsewhere, so a contact corrected from IN to OH stops counting its old county.
TEST_F(ContactEditTest, ACountyGoesWithTheContestStateOnly)
{
    struct Case {
        const char* spc;
        const char* county;
        bool stored;
        const char* storedCounty;
    };
    // IN in any case with no county is refused. For a station elsewhere the county is stored empty
    // whatever was typed, and even Nowhere passes, since it is not checked there.
    const Case cases[] = {
        {"IN", "", false, ""},       {"in", "", false, ""},          {"IN", "Allen", true, "Allen"},
        {"OH", "Allen", true, ""},   {"Germany", "Allen", true, ""}, {"Germany", "", true, ""},
        {"OH", "Nowhere", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spc << " '" << c.county << "'");
        restart();
        add(contact());
        const QByteArray before = Module2::LogRecordLine(1);
        Editor e = editing(1);
        e[Box::SPC] = QString::fromLatin1(c.spc);
        e[Box::County] = QString::fromLatin1(c.county);
        EXPECT_EQ(e.cmdDone_Click(), c.stored);
        EXPECT_EQ(e.warningShown(Box::County), !c.stored);
        if (c.stored) {
            // Only the contest-state row keeps its county. The other stored rows expect an empty
            // county.
            EXPECT_EQ(G.ContactArrays.ContactCounty[1], QString::fromLatin1(c.storedCounty));
            EXPECT_EQ(prompts.beeps(), 0);
        } else {
            EXPECT_EQ(e.focusRequest, Box::County);
            EXPECT_EQ(Module2::LogRecordLine(1), before);
            EXPECT_EQ(prompts.beeps(), 1);
        }
    }
}

TEST_F(ContactEditTest, LeaveChecksShowAndHideTheirWarnings)
{
    add(contact());
    Editor e = editing(1);
    // Band 2 passes, 11 is refused with a warning and the keyboard sent back, and 160 passes and
    // hides the warning again.
    e[Box::Band] = QStringLiteral("2");
    EXPECT_TRUE(e.leaveCheck(Box::Band));
    e[Box::Band] = QStringLiteral("11");
    EXPECT_FALSE(e.leaveCheck(Box::Band));
    EXPECT_TRUE(e.warningShown(Box::Band));
    EXPECT_EQ(e.focusRequest, Box::Band);
    e[Box::Band] = QStringLiteral("160");
    EXPECT_TRUE(e.leaveCheck(Box::Band));
    EXPECT_FALSE(e.warningShown(Box::Band));

    // The county check sets G.BadCountyFlag to 1 on a refusal and back to 0 on a pass. The
    // lower-case allen passes.
    e[Box::County] = QStringLiteral("Nowhere");
    EXPECT_FALSE(e.leaveCheck(Box::County));
    EXPECT_EQ(G.BadCountyFlag, 1);
    e[Box::County] = QStringLiteral("allen");
    EXPECT_TRUE(e.leaveCheck(Box::County));
    EXPECT_FALSE(e.warningShown(Box::County));
    EXPECT_EQ(G.BadCountyFlag, 0);

    // "12" has no colon and is refused with the invalid time format message.
    e[Box::Time] = QStringLiteral("12");
    EXPECT_FALSE(e.leaveCheck(Box::Time));
    EXPECT_EQ(prompts.messages().last(),
              "You have entered an invalid time format!  Type the time as hh:mm or hh:mm:ss.");
    // Three beeps, one for each refusal so far: band 11, county Nowhere and time 12.
    EXPECT_EQ(prompts.beeps(), 3);

    // Boxes without a check pass whatever they hold.
    e[Box::Call] = QString();
    EXPECT_TRUE(e.leaveCheck(Box::Call));
}

// ---- Keys ----------------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    Variant variant;
    Box box;
    const char* text;
    int caret;
    int key;
    // The key the box then receives; 0 means the key is swallowed.
    int wantKey;
    const char* wantText;   // nullptr: the box's text is not touched before the key
    // The replacement text's selection: start and length.
    int wantSelStart, wantSelLength;
    // Whether the key runs Done.
    bool runDone;
};

TEST_F(ContactEditTest, KeysOfEachBox)
{
    const Variant In = Variant::In, Out = Variant::Out;
    // Worked case: in an empty county box, 'm' swallows the key and fills in Martin with M kept
    // and "artin" (start 1, length 5) selected. A later letter replaces that selection. "Martin"
    // with the caret at 3 and 'i' completes from "Mari" to Marion, leaving "on" selected.
    const KeyCase cases[] = {
        {"call letter to capital", In, Box::Call, "w9", 2, 'a', 'A', nullptr, 0, 0, false},
        {"call drops a double quote", In, Box::Call, "", 0, '"', 0, nullptr, 0, 0, false},
        {"Enter runs Done", In, Box::Band, "20", 2, 13, 0, nullptr, 0, 0, true},
        {"report takes letters", In, Box::RstR, "5", 1, 'n', 'N', nullptr, 0, 0, false},
        {"report drops a double quote", Out, Box::RstS, "5", 1, '"', 0, nullptr, 0, 0, false},
        {"date takes a slash", In, Box::Date, "2024", 4, '/', '/', nullptr, 0, 0, false},
        {"date refuses a colon", In, Box::Date, "2024", 4, ':', 0, nullptr, 0, 0, false},
        {"date refuses a letter", In, Box::Date, "", 0, 'a', 0, nullptr, 0, 0, false},
        {"date takes Backspace", In, Box::Date, "2024", 4, 8, 8, nullptr, 0, 0, false},
        {"time takes a colon", In, Box::Time, "14", 2, ':', ':', nullptr, 0, 0, false},
        {"time refuses a slash", In, Box::Time, "14", 2, '/', 0, nullptr, 0, 0, false},
        {"county: capital and the last county of that letter", In, Box::County, "", 0, 'm', 0, "Martin", 1, 5, false},
        {"county: typing at the start replaces the entry", In, Box::County, "Marion", 0, 'v', 0, "Vigo", 1, 3, false},
        {"county: a Space shows the county the box names whole", In, Box::County, "Marion", 0, ' ', 0, "Marion", 6, 0,
         false},
        {"county: a Space after an abbreviation shows its county", In, Box::County, "Adams", 4, ' ', 0, "Adams", 5, 0,
         false},
        {"county: a Space after the first word of a name is the break", In, Box::SentCounty, "St. Joseph", 2, ' ', 0,
         "St. Joseph", 4, 6, false},
        {"county: a Space after no county is typed", In, Box::County, "Saint", 5, ' ', ' ', nullptr, 0, 0, false},
        {"county: completes from the prefix before the caret", In, Box::County, "Martin", 3, 'i', 0, "Marion", 4, 2,
         false},
        {"county: capital after a blank inside the text", In, Box::SentCounty, "St. Joseph", 4, 'x', 'X', nullptr, 0, 0,
         false},
        {"county: no capital after a blank at the end, the completion as the table spells it", In, Box::SentCounty,
         "St. ", 4, 'j', 0, "St. Joseph", 5, 5, false},
        {"county: a prefix in capitals completes as the table spells it", In, Box::County, "MAR", 3, 'I', 0, "Marion",
         4, 2, false},
        {"county: no match types the key", In, Box::County, "Ma", 2, 'q', 'q', nullptr, 0, 0, false},
        {"county: Backspace at the start empties the box", In, Box::County, "Marion", 0, 8, 8, "", 0, 0, false},
        {"county: a control key empties nothing", In, Box::County, "Marion", 0, 3, 3, nullptr, 0, 0, false},
        {"out-of-state county box", Out, Box::County, "", 0, 'a', 0, "Allen", 1, 4, false},
        {"country: a first letter is a capital and completes nothing", In, Box::SPC, "", 0, 'g', 'G', "", 0, 0, false},
        {"country: two letters stay an abbreviation", In, Box::SPC, "G", 1, 'e', 'e', nullptr, 0, 0, false},
        {"country: a letter after the first of two completes nothing", In, Box::SPC, "GA", 1, 'E', 'E', nullptr, 0, 0,
         false},
        {"country: the third letter completes, the case typed elsewhere stays", In, Box::SPC, "ge", 2, 'r', 0,
         "germany", 3, 4, false},
        {"country: a state typed at the start replaces the entry", In, Box::SPC, "Finland", 0, 'o', 'O', "", 0, 0,
         false},
        {"country: no match types the key as it is", In, Box::SPC, "O", 1, 'h', 'h', nullptr, 0, 0, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // keyPress is a free function of variant, box, text, caret and key, so each case needs no
        // editor or log.
        const ContactEdit::KeyResult r =
            ContactEdit::keyPress(c.variant, c.box, QString::fromLatin1(c.text), c.caret, c.key);
        EXPECT_EQ(r.key, c.wantKey);
        EXPECT_EQ(r.runDone, c.runDone);
        // An edit is returned exactly when the case names a replacement text.
        ASSERT_EQ(r.edit.has_value(), c.wantText != nullptr);
        if (r.edit) {
            EXPECT_EQ(r.edit->text, c.wantText);
            EXPECT_EQ(r.edit->selStart, c.wantSelStart);
            EXPECT_EQ(r.edit->selLength, c.wantSelLength);
        }
    }
}

TEST_F(ContactEditTest, PastedTextKeepsWhatTheBoxTakes)
{
    // Pasted text keeps only what the box's keys would take. Quotes and the line break leave the
    // call. The blank, dash and letter leave the date. The blank and UTC leave the time. A county
    // name keeps its period and blank.
    EXPECT_EQ(ContactEdit::cleanPaste(Box::Call, "K9\"AB\"\r\n"), "K9AB");
    EXPECT_EQ(ContactEdit::cleanPaste(Box::Date, " 2024-05/04x"), "202405/04");
    EXPECT_EQ(ContactEdit::cleanPaste(Box::Time, "14:02 UTC"), "14:02");
    EXPECT_EQ(ContactEdit::cleanPaste(Box::County, "St. Joseph"), "St. Joseph");
}

}   // namespace
