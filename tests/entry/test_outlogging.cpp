// Logging a contact in the out-of-state window: the checks, their messages and focus, the record
// as log.txt holds it, duplicates, post-contest entry, and the log that cannot take a contact.
#include "EntryFixture.h"

#include <QDir>

#include "core/Module2Log.h"
#include "platform/Sound.h"
#include "tests/keying/test_sound_wave.h"
#include "tests/support/LogCapture.h"

using Entry::Field;
using OutLogging::Ending;

namespace {
// Reads the whole file at `path` in one go, so a test can compare log.txt byte for byte, including
// the CRLF that ends each record.
QByteArray fileText(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty array. For example, log.txt does not exist
    // until a contact is logged, so an expected record never equals it and an `endsWith` check on
    // it fails.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
}   // namespace

// Every test in this suite starts from the same frozen moment, the same UTC offset and an entry on
// 20 m CW, which is why the expected records can spell out the date, time, mode and band in full.
class LoggingTest : public EntryTest {
protected:
    // The base setup runs first, so the clock, globals and host it prepares exist before they are
    // adjusted here.
    void SetUp() override
    {
        EntryTest::SetUp();
        // 09:02:11 on the PC, 5 hours to UTC.
        clock.set(QDateTime(QDate(2024, 5, 4), QTime(14, 2, 11), Qt::UTC), -5 * 3600);
        // The PC's local time is 09:02:11 and the offset adds 5 hours, giving 14:02:11. That is
        // the time every record below expects.
        G.UtcOffsetHours = 5;
        host.logs = true;
    }
    // Fills the four boxes of one contact as typed; an empty string leaves its box empty. The
    // focus is put on the report-sent box, which is where `Mains` is reached from when the
    // operator presses Enter.
    void fill(const QString& call, const QString& rstr, const QString& county, const QString& rsts)
    {
        row.setText(Field::Call, call);
        row.setText(Field::RSTR, rstr);
        row.setText(Field::Sec, county);
        row.setText(Field::RSTS, rsts);
        row.focus = Field::RSTS;   // Enter is pressed in the report sent
    }
    // log.txt sits in the fixture's folder, the same folder where DUPE.WAV is written later.
    QString logPath() const { return dir.filePath(QStringLiteral("log.txt")); }
};

TEST_F(LoggingTest, ContactIsOneLineOfLogTxtAndTheEntryEmpties)
{
    fill(QStringLiteral("K9XYZ"), QStringLiteral("599"), QStringLiteral("Marion"), QStringLiteral("599"));
    // `Mains` reports how the Enter ended and, when logged, the record number it took.
    const auto r = OutLogging::Mains(row);

    EXPECT_EQ(r.ending, Ending::Logged);
    // Record numbers start at 1, matching the contact arrays, which the other tests read from
    // index 1.
    EXPECT_EQ(r.record, 1);
    EXPECT_EQ(G.QSOCount, 1);
    // The record's field order is: call, report sent, report received, an empty field, county, six
    // empty fields, date, time, mode, band, an unquoted 0, and three more strings, the last of
    // which holds the frequency.
    EXPECT_EQ(fileText(logPath()), QByteArray("\"K9XYZ\",\"599\",\"599\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"\",\"\","
                                              "\"2024/05/04\",\"14:02:11\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n"));
    for (Field f : {Field::Call, Field::RSTR, Field::Sec, Field::RSTS})
        EXPECT_EQ(row.box(f).text, QString());
    EXPECT_EQ(row.focus, Field::Call);
    EXPECT_EQ(row.labels.lblDialog, QString());
    EXPECT_EQ(row.labels.lblDialogBackColor, Entry::ColorTeal);
    // A CW contact earns 2 points; the phone contact in the frequency test earns 1.
    EXPECT_EQ(G.QSOPoints, 2);
    EXPECT_EQ(G.CWContactCount, 1);
    EXPECT_EQ(G.MultiplierCount, 1);
    // The host must be told in exactly this order, and only these five calls may be made.
    EXPECT_EQ(host.calls,
              (QStringList{"ListRecentContacts", "UpdateCountyLists", "ShowScore", "hideEditButtons", "ShowQSORates"}));
    // A contact that logs makes no beep.
    EXPECT_EQ(prompts.beeps(), 0);
}

// A blank at either end of a value (pasted, or typed before a name that begins "De" or "La") is
// no part of it: the checks and the record see the value as typed without it.
TEST_F(LoggingTest, BlanksAtEitherEndOfEveryValueAreDropped)
{
    // `logged` puts K9ABC in Marion on the log first, so the first fill below has an entry to
    // duplicate.
    logged(QStringLiteral("K9ABC"), QStringLiteral("Marion"));
    fill(QStringLiteral(" K9ABC "), QStringLiteral(" 599"), QStringLiteral(" Marion\u00A0"), QStringLiteral("599 "));
    // The count stays at the single contact logged beforehand: the trimmed values match it and
    // nothing is added.
    EXPECT_EQ(OutLogging::Mains(row).ending, Ending::Duplicate);
    EXPECT_EQ(G.QSOCount, 1);

    // Each value has a blank at one or both ends. The record below holds Dearborn with no blanks,
    // and 579 in the report-received position.
    fill(QStringLiteral(" K9XYZ "), QStringLiteral(" 579"), QStringLiteral(" Dearborn "), QStringLiteral("599 "));
    ASSERT_EQ(OutLogging::Mains(row).ending, Ending::Logged);
    EXPECT_EQ(fileText(logPath()),
              QByteArray("\"K9XYZ\",\"599\",\"579\",\"\",\"Dearborn\",\"\",\"\",\"\",\"\",\"\",\"\","
                         "\"2024/05/04\",\"14:02:11\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n"));
}

TEST_F(LoggingTest, FrequencyIsStoredAndEmptiedAfterEveryEnter)
{
    G.CurrentFrequency = QStringLiteral("14.025");
    G.CurrentMode = QStringLiteral("PH");
    fill(QStringLiteral("K9XYZ"), QStringLiteral("59"), QStringLiteral("Lake"), QStringLiteral("59"));
    OutLogging::Mains(row);
    // The frequency is kept per record, at the same index as the record number.
    EXPECT_EQ(G.ContactArrays.ContactFrequency[1], QStringLiteral("14.025"));
    EXPECT_EQ(G.CurrentFrequency, QString());
    // The record ends in mode, band, 0, two empty strings and the frequency.
    EXPECT_TRUE(fileText(logPath()).endsWith("\"PH\",\"20\",0,\"\",\"\",\"14.025\"\r\n"));
    EXPECT_EQ(G.QSOPoints, 1);   // phone earns 1
    EXPECT_EQ(G.PHContactCount, 1);

    G.CurrentFrequency = QStringLiteral("14.030");
    // With every box empty the contact is refused, and the frequency set just before is still
    // emptied.
    fill(QString(), QString(), QString(), QString());
    OutLogging::Mains(row);
    EXPECT_EQ(G.CurrentFrequency, QString());   // a refused contact empties it too
}

// A contact keeps the frequency the rig reported only when it lies in the contact's band: the
// band changed by hand after the radio was lost (or never followed it) must not leave a 40 m
// frequency on an 80 m contact, where a logbook that trusts the frequency would file it.
TEST_F(LoggingTest, FrequencyIsStoredOnlyWhenItLiesInTheContactsBand)
{
    struct Case {
        const char* band;
        const char* frequency;
        const char* stored;
    };
    // The cases place the band edges. For example, 20 m takes 14.350 but not 14.352, and 10100.000
    // lies in no band, so its record holds an empty last field.
    const Case cases[] = {
        {"80", "7.012", ""},       {"40", "7.012", "7.012"},   {"20", "14.350", "14.350"}, {"20", "14.352", ""},
        {"160", "1.800", "1.800"}, {"160", ".500", ""},        {"10", "28.400", "28.400"}, {"10", "10100.000", ""},
        {"6", "50.125", "50.125"}, {"15", "21.200", "21.200"}, {"15", "14.025", ""},
    };
    // `n` counts the contacts logged so far. Every case must log, so after the increment it equals
    // that case's record number.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.band) + " m at " + c.frequency);
        G.CurrentBand = QString::fromLatin1(c.band);
        G.CurrentFrequency = QString::fromLatin1(c.frequency);
        // The suffix letter advances with `n` (K9AA, K9AB, …). Each call is therefore new, even
        // where two cases share a band, and no case is refused as a duplicate of an earlier one.
        fill(QStringLiteral("K9A") + QChar('A' + n), QStringLiteral("599"), QStringLiteral("Marion"),
             QStringLiteral("599"));
        // A fresh capture for each case, so only the warnings of this case's `Mains` are counted.
        LogCapture log;
        ASSERT_EQ(OutLogging::Mains(row).ending, Ending::Logged);
        ++n;
        EXPECT_EQ(G.ContactArrays.ContactFrequency[n], QString::fromLatin1(c.stored));
        // A frequency left out is not shown to the operator, only logged.
        EXPECT_EQ(log.warnings("vqplog.entry").size(), *c.stored ? 0 : 1);
        EXPECT_TRUE(prompts.calls().isEmpty());
        EXPECT_EQ(G.CurrentFrequency, QString());
        // Splitting on '\n' leaves the '\r' at the end of each line, plus an empty element after
        // the last newline. After n records there are n+1 elements, and element n-1 is this case's
        // record.
        const QList<QByteArray> lines = fileText(logPath()).split('\n');
        ASSERT_GT(lines.size(), n);
        EXPECT_TRUE(
            lines[n - 1].endsWith(",\"" + QByteArray(c.band) + "\",0,\"\",\"\",\"" + QByteArray(c.stored) + "\"\r"))
            << lines[n - 1].toStdString();
    }
}

namespace {
// A clock that moves on a second at every reading, so a date and a time taken from two readings
// around midnight would not belong together.
class TickingClock : public Platform::Clock {
public:
    // The first reading gives `start`; each later reading is one second after the previous one.
    explicit TickingClock(const QDateTime& start) : next_(start) {}
    Platform::TimeReading read() const override
    {
        // Both members of the reading carry the same instant, so the clock's two views never
        // disagree within one reading.
        Platform::TimeReading r{next_, next_};
        // Mutable state lets the const `read` advance the clock for the next caller.
        next_ = next_.addSecs(1);
        return r;
    }
    // The monotonic count stands still; only wall-clock readings move.
    qint64 monotonicMs() const override { return 0; }

private:
    mutable QDateTime next_;
};
}   // namespace

// The first reading gives 2024/05/04 23:59:59 and the second 2024/05/05 00:00:00. A date from one
// reading and a time from the other would give 2024/05/04 00:00:00 or 2024/05/05 23:59:59, and the
// check rejects both.
TEST_F(LoggingTest, DateAndTimeComeFromOneReadingAcrossMidnight)
{
    // With no offset, the reading's date and time reach the record unchanged.
    G.UtcOffsetHours = 0;
    TickingClock ticking(QDateTime(QDate(2024, 5, 4), QTime(23, 59, 59), Qt::UTC));
    Platform::setClock(&ticking);
    fill(QStringLiteral("K9XYZ"), QStringLiteral("599"), QStringLiteral("Marion"), QStringLiteral("599"));
    OutLogging::Mains(row);
    // The fixture's clock is restored before `ticking` goes out of scope, so no later reading
    // reaches a destroyed clock.
    Platform::setClock(&clock);
    const QString stamp = G.ContactArrays.ContactDate[1] + QLatin1Char(' ') + G.ContactArrays.ContactTime[1];
    EXPECT_TRUE(stamp == QStringLiteral("2024/05/04 23:59:59") || stamp == QStringLiteral("2024/05/05 00:00:00"))
        << stamp.toStdString();
}

// The clock reads 00:00:00 UTC on May 5 with a local offset of −5 h 30 min, so the PC shows 18:30
// on May 4. Adding 5.5 hours gives 00:00:00 on May 5. Adding only 5 whole hours would give
// 23:30:00 on May 4.
TEST_F(LoggingTest, UtcOffsetIsAddedInWholeMinutes)
{
    G.UtcOffsetHours = 5.5f;
    clock.set(QDateTime(QDate(2024, 5, 5), QTime(0, 0, 0), Qt::UTC), -5 * 3600 - 1800);
    fill(QStringLiteral("K9XYZ"), QStringLiteral("599"), QStringLiteral("Lake"), QStringLiteral("599"));
    OutLogging::Mains(row);
    EXPECT_EQ(G.ContactArrays.ContactDate[1], QStringLiteral("2024/05/05"));
    EXPECT_EQ(G.ContactArrays.ContactTime[1], QStringLiteral("00:00:00"));
}

// The Enter goes through the key handler rather than calling `Mains` directly, so the host sees
// `Mains` followed by the log-on click. All four empty boxes fail and each beeps once. The
// report-sent check comes last, so its message and focus are the ones that remain.
TEST_F(LoggingTest, EmptyEntryWithTheClockStoppedStartsItAndAsksForEveryField)
{
    G.LoggedOnFlag = 0;
    G.CurrentFrequency = QStringLiteral("7.010");
    row.focus = Field::RSTS;
    row.keyPress(Field::RSTS, '\r');

    EXPECT_EQ(host.calls.first(), QStringLiteral("Mains"));
    EXPECT_EQ(host.calls[1], QStringLiteral("cmdLogOn_Click"));
    EXPECT_EQ(G.LoggedOnFlag, 1);
    EXPECT_EQ(prompts.beeps(), 4);
    EXPECT_EQ(row.labels.lblDialog, QStringLiteral("Need Report Sent!"));
    EXPECT_EQ(row.focus, Field::RSTS);
    EXPECT_EQ(host.lastResult.ending, Ending::Refused);
    EXPECT_EQ(G.MissingFieldFlag, 1);
    EXPECT_EQ(G.QSOCount, 0);
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_EQ(G.CurrentFrequency, QString());
}

// One row of the missing-field table: the four typed values, then the message, focus and beep
// count expected after Enter.
struct MissingCase {
    const char* call;
    const char* rstr;
    const char* county;
    const char* rsts;
    const char* message;
    Field focus;
    int beeps;
};

// Names each parameterised case for test output. The message loses its '!' and its spaces become
// underscores, then the beep count is appended; "Need County!" with 1 beep prints as
// Need_County_1.
void PrintTo(const MissingCase& c, std::ostream* os)
{
    QString name = QString::fromLatin1(c.message);
    name.remove(QLatin1Char('!')).replace(QLatin1Char(' '), QLatin1Char('_'));
    *os << name.toStdString() << "_" << c.beeps;
}

// Combines the logging fixture with the table parameter.
class MissingField : public LoggingTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingField, LastFailingCheckKeepsMessageAndFocus)
{
    const MissingCase& c = GetParam();
    fill(QString::fromLatin1(c.call), QString::fromLatin1(c.rstr), QString::fromLatin1(c.county),
         QString::fromLatin1(c.rsts));
    const auto r = OutLogging::Mains(row);
    EXPECT_EQ(r.ending, Ending::Refused);
    EXPECT_EQ(row.labels.lblDialog, QString::fromLatin1(c.message));
    EXPECT_EQ(row.focus, c.focus);
    EXPECT_EQ(prompts.beeps(), c.beeps);
    EXPECT_EQ(G.QSOCount, 0);
    EXPECT_EQ(row.txtCall.text, QString::fromLatin1(c.call));   // kept for correction
}

// "K9" fails the call-sign check. In the three-beep row, the report-received, county and call
// checks all fail and the call message remains. In the all-empty test, "Need Report Sent!" remains
// instead. So report sent is checked after the call. "Marrion" matches no county and is named in
// the message.
INSTANTIATE_TEST_SUITE_P(Table, MissingField,
                         ::testing::Values(MissingCase{"K9XYZ", "599", "", "599", "Need County!", Field::Sec, 1},
                                           MissingCase{"K9XYZ", "", "Lake", "599", "Report Received!", Field::RSTR, 1},
                                           MissingCase{"K9", "599", "Lake", "599", "Need Call Sign!", Field::Call, 1},
                                           MissingCase{"K9XYZ", "599", "Lake", "", "Need Report Sent!", Field::RSTS, 1},
                                           MissingCase{"K9", "", "", "599", "Need Call Sign!", Field::Call, 3},
                                           MissingCase{"K9XYZ", "599", "Marrion", "599",
                                                       "Marrion is not a valid county!", Field::Sec, 1}));

TEST_F(LoggingTest, EnterInTheCallFieldChecksTheFieldsAsLeavingItLeavesThem)
{
    // Moving the focus to the missing county leaves the call field, whose defaults fill the
    // reports before their checks come.
    row.focus = Field::Call;
    row.setText(Field::Call, QStringLiteral("K9XYZ"));
    OutLogging::Mains(row);
    EXPECT_EQ(row.labels.lblDialog, QStringLiteral("Need County!"));
    EXPECT_EQ(row.focus, Field::Sec);
    EXPECT_EQ(prompts.beeps(), 1);
    // Leaving the call box filled the received report with the CW default, so the only beep is for
    // the county.
    EXPECT_EQ(row.txtRSTR.text, QStringLiteral("599"));
}

// A prefix typed in the county box is expanded to the full county name, and that name is what gets
// stored.
TEST_F(LoggingTest, AbbreviationIsStoredAsTheCountysName)
{
    fill(QStringLiteral("K9XYZ"), QStringLiteral("599"), QStringLiteral("mari"), QStringLiteral("599"));
    EXPECT_EQ(OutLogging::Mains(row).ending, Ending::Logged);
    EXPECT_EQ(G.ContactArrays.ContactCounty[1], QStringLiteral("Marion"));

    // A refused contact keeps the expanded name for the next Enter.
    fill(QStringLiteral("K9"), QStringLiteral("599"), QStringLiteral("LAKE"), QStringLiteral("599"));
    OutLogging::Mains(row);
    // The capitalisation is rewritten to the county's own even though the invalid call "K9"
    // refused the contact.
    EXPECT_EQ(row.txtSec.text, QStringLiteral("Lake"));
}

// A second contact with the same call, county (in any case), band and mode is a duplicate,
// whatever reports it carries.
TEST_F(LoggingTest, DuplicateIsRefusedInRedAndClearsTheEntry)
{
    fill(QStringLiteral("K9ABC"), QStringLiteral("599"), QStringLiteral("Marion"), QStringLiteral("599"));
    ASSERT_EQ(OutLogging::Mains(row).ending, Ending::Logged);
    // Both records are cleared so that only the duplicate's prompt and beep are counted next.
    host.prompts.clear();
    prompts.clear();

    fill(QStringLiteral("K9ABC"), QStringLiteral("579"), QStringLiteral("marion"), QStringLiteral("599"));
    const auto r = OutLogging::Mains(row);
    EXPECT_EQ(r.ending, Ending::Duplicate);
    // The message names the earlier contact's date, time and record number, with two and three
    // blanks between the parts.
    EXPECT_EQ(row.labels.lblDialog, QStringLiteral("Duplicate K9ABC  2024/05/04  14:02:11   Rec#  1"));
    EXPECT_EQ(row.labels.lblDialogBackColor, Entry::ColorRed);
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_EQ(host.prompts, QStringList{QStringLiteral("Dupe")});
    for (Field f : {Field::Call, Field::RSTR, Field::Sec, Field::RSTS})
        EXPECT_EQ(row.box(f).text, QString());
    EXPECT_EQ(row.focus, Field::Call);
    EXPECT_EQ(G.QSOCount, 1);

    // The same call from Hamilton is logged; on 40 m or on phone it is no duplicate either.
    fill(QStringLiteral("K9ABC"), QStringLiteral("599"), QStringLiteral("Hamilton"), QStringLiteral("599"));
    EXPECT_EQ(OutLogging::Mains(row).ending, Ending::Logged);
    G.CurrentBand = QStringLiteral("40");
    fill(QStringLiteral("K9ABC"), QStringLiteral("599"), QStringLiteral("Marion"), QStringLiteral("599"));
    EXPECT_EQ(OutLogging::Mains(row).ending, Ending::Logged);
    G.CurrentBand = QStringLiteral("20");
    G.CurrentMode = QStringLiteral("PH");
    fill(QStringLiteral("K9ABC"), QStringLiteral("59"), QStringLiteral("Marion"), QStringLiteral("59"));
    EXPECT_EQ(OutLogging::Mains(row).ending, Ending::Logged);
    // Four contacts: the first, the Hamilton one, the 40 m one and the phone one. Only the repeat
    // was refused.
    EXPECT_EQ(G.QSOCount, 4);
}

TEST_F(LoggingTest, MissingCountyIsFilledFromTheLogForTheNextEnter)
{
    // The earlier contact is on 40 m, so the same call and county on 20 m is not a duplicate when
    // the retry logs.
    logged(QStringLiteral("K9ABC"), QStringLiteral("Hamilton"), QStringLiteral("40"));
    fill(QStringLiteral("K9ABC"), QStringLiteral("599"), QString(), QStringLiteral("599"));
    const auto r = OutLogging::Mains(row);
    EXPECT_EQ(r.ending, Ending::Refused);
    EXPECT_EQ(row.labels.lblDialog, QStringLiteral("Need County!"));
    EXPECT_EQ(row.txtSec.text, QStringLiteral("Hamilton"));
    // All 8 characters of "Hamilton" are selected, so typing a different county replaces it.
    EXPECT_EQ(row.txtSec.selLength, 8);
    EXPECT_EQ(OutLogging::Mains(row).ending, Ending::Logged);
}

TEST_F(LoggingTest, TheWaitForTheSpokenDupeIsBounded)
{
    logged(QStringLiteral("K9ABC"), QStringLiteral("Marion"));
    G.VoiceNavLevel = 1;
    // A poll count of −1 means the fake device never reports that playing has stopped.
    host.playingPolls = -1;   // a device that never stops playing
    fill(QStringLiteral("K9ABC"), QStringLiteral("599"), QStringLiteral("Marion"), QStringLiteral("599"));
    const qint64 before = clock.monotonicMs();
    EXPECT_EQ(OutLogging::Mains(row).ending, Ending::Duplicate);
    const qint64 waited = clock.monotonicMs() - before;
    // The wait runs until the fixed limit and ends within 100 ms of it.
    EXPECT_GE(waited, OutLogging::DupePromptWaitMs);
    EXPECT_LE(waited, OutLogging::DupePromptWaitMs + 100);

    // With Dupe.wav in the program folder the wait lasts at most its playing time and a margin.
    ASSERT_TRUE(TestWave::write(dir.filePath(QStringLiteral("DUPE.WAV")), TestWave::wave(1200, 8000)));
    fill(QStringLiteral("K9ABC"), QStringLiteral("599"), QStringLiteral("Marion"), QStringLiteral("599"));
    const qint64 beforeTimed = clock.monotonicMs();
    EXPECT_EQ(OutLogging::Mains(row).ending, Ending::Duplicate);
    const qint64 waitedTimed = clock.monotonicMs() - beforeTimed;
    EXPECT_GE(waitedTimed, 1200 + Platform::PlayWaitMarginMs);
    EXPECT_LE(waitedTimed, 1200 + Platform::PlayWaitMarginMs + 100);

    // A prompt that ends is waited for only as long as it plays.
    host.playingPolls = 3;
    fill(QStringLiteral("K9ABC"), QStringLiteral("599"), QStringLiteral("Marion"), QStringLiteral("599"));
    const qint64 before2 = clock.monotonicMs();
    OutLogging::Mains(row);
    EXPECT_EQ(clock.monotonicMs() - before2, 400);
}

TEST_F(LoggingTest, PostContestDateAndTimeAreCheckedAndStored)
{
    // Once the post-contest boxes are shown, the date and time come from them instead of the
    // clock.
    row.txtPostConTime.visible = row.txtPostConDate.visible = true;
    // The date is typed as mm/dd/yyyy and stored as yyyy/mm/dd. The time "1845" becomes 18:45, and
    // "930" later becomes 09:30.
    row.setText(Field::PostConDate, QStringLiteral("12/25/2020"));
    row.setText(Field::PostConTime, QStringLiteral("1845"));
    fill(QStringLiteral("K9XYZ"), QStringLiteral("599"), QStringLiteral("Marion"), QStringLiteral("599"));
    EXPECT_EQ(OutLogging::Mains(row).ending, Ending::Logged);
    EXPECT_EQ(G.ContactArrays.ContactDate[1], QStringLiteral("2020/12/25"));
    EXPECT_EQ(G.ContactArrays.ContactTime[1], QStringLiteral("18:45"));
    // The boxes keep their (rewritten) texts for the next contact.
    EXPECT_EQ(row.txtPostConDate.text, QStringLiteral("2020/12/25"));
    EXPECT_EQ(row.txtPostConTime.text, QStringLiteral("18:45"));

    // Only the time is changed; the rewritten date is still in its box and is used again.
    row.setText(Field::PostConTime, QStringLiteral("930"));
    fill(QStringLiteral("K9XYZ"), QStringLiteral("599"), QStringLiteral("Lake"), QStringLiteral("599"));
    OutLogging::Mains(row);
    EXPECT_EQ(G.ContactArrays.ContactTime[2], QStringLiteral("09:30"));
}

// A visible post-contest date box left empty refuses the contact before the call, reports or
// county are looked at, even though "K9" would fail as well.
TEST_F(LoggingTest, BadPostContestDateOrTimeRefusesBeforeAnyOtherCheck)
{
    G.LoggedOnFlag = 0;
    G.CurrentFrequency = QStringLiteral("7.010");
    row.txtPostConTime.visible = row.txtPostConDate.visible = true;
    fill(QStringLiteral("K9"), QString(), QString(), QString());
    auto r = OutLogging::Mains(row);
    EXPECT_EQ(r.ending, Ending::BadPostContest);
    EXPECT_EQ(row.labels.lblDialog, QStringLiteral("Invalid date format! Type the date as mm/dd/yyyy."));
    EXPECT_EQ(row.focus, Field::PostConDate);   // the box to correct
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_EQ(G.LoggedOnFlag, 1);                             // the clock started first
    // This refusal returns before the step that empties the frequency, so the frequency survives.
    EXPECT_EQ(G.CurrentFrequency, QStringLiteral("7.010"));   // left before the end

    // A date already in yyyy/m/d form is accepted and padded to 2024/05/04. The empty time box is
    // now the first failure.
    row.setText(Field::PostConDate, QStringLiteral("2024/5/4"));
    row.setText(Field::PostConTime, QString());
    r = OutLogging::Mains(row);
    EXPECT_EQ(r.ending, Ending::BadPostContest);
    EXPECT_EQ(row.labels.lblDialog, QStringLiteral("Invalid time format! Type the time as hh:mm."));
    EXPECT_EQ(row.focus, Field::PostConTime);
    EXPECT_EQ(row.txtPostConDate.text, QStringLiteral("2024/05/04"));
}

TEST_F(LoggingTest, FailedAppendCountsNothingAndKeepsTheEntry)
{
    // A folder named log.txt makes the append fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("log.txt")));   // a folder where the file goes
    fill(QStringLiteral("K9XYZ"), QStringLiteral("599"), QStringLiteral("Marion"), QStringLiteral("599"));
    const auto r = OutLogging::Mains(row);
    EXPECT_EQ(r.ending, Ending::WriteFailed);
    EXPECT_EQ(G.QSOCount, 0);
    // No contact-array slot is filled, and the score is left as it was.
    EXPECT_EQ(G.ContactArrays.ContactCall[1], QString());
    EXPECT_EQ(G.QSOPoints, 0);
    EXPECT_EQ(G.MultiplierCount, 0);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().contains(QStringLiteral("log.txt")));
    EXPECT_EQ(row.txtCall.text, QStringLiteral("K9XYZ"));
    EXPECT_EQ(row.txtSec.text, QStringLiteral("Marion"));
    // The county lists are not updated for a contact that was never written.
    EXPECT_FALSE(host.calls.contains(QStringLiteral("UpdateCountyLists")));

    // Another Enter once the file can be written logs it.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("log.txt")));
    EXPECT_EQ(OutLogging::Mains(row).ending, Ending::Logged);
    EXPECT_EQ(G.QSOCount, 1);
}

TEST_F(LoggingTest, AFullLogRefusesTheNextContact)
{
    // The count is at the arrays' limit, so there is no slot for another record.
    G.QSOCount = ContactArraysT::MaxContacts;
    fill(QStringLiteral("K9XYZ"), QStringLiteral("599"), QStringLiteral("Marion"), QStringLiteral("599"));
    const auto r = OutLogging::Mains(row);
    EXPECT_EQ(r.ending, Ending::LogFull);
    EXPECT_EQ(G.QSOCount, ContactArraysT::MaxContacts);
    ASSERT_EQ(prompts.messages().size(), 1);
    // The message shown to the operator is the same text the result carries.
    EXPECT_EQ(prompts.messages().first(), r.messageBox);
    EXPECT_TRUE(r.messageBox.contains(QStringLiteral("11000")));
    EXPECT_EQ(row.txtCall.text, QStringLiteral("K9XYZ"));
    // The limit is checked before the file is touched, so no log.txt is created.
    EXPECT_FALSE(QFile::exists(logPath()));
}

TEST_F(LoggingTest, AContactTypedKeyByKeyEndsInLogTxt)
{
    row.focus = Field::Call;
    // The lowercase call is uppercased. The digits after it land in the received report, the blank
    // moves on to the county, "mari" expands to Marion, "5" fills the sent report, and the Enter
    // logs the contact.
    typeAlong(QStringLiteral("k9xyz579 mari 5\r"));
    EXPECT_EQ(host.lastResult.ending, Ending::Logged);
    EXPECT_EQ(fileText(logPath()), QByteArray("\"K9XYZ\",\"5\",\"579\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"\",\"\","
                                              "\"2024/05/04\",\"14:02:11\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n"));
    EXPECT_EQ(row.focus, Field::Call);
    // The wildcard call is emptied once the contact has logged.
    EXPECT_EQ(G.WildCall, QString());
}
