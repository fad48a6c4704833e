// The exports: LogExp.txt for Dovrel and the ADIF file. Exact lines written out by hand, the ADIF
// export read back by an independent reader of the format, the country table, and failures that
// leave no partial file.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "core/BandTable.h"
#include "core/CommonFileDialog.h"
#include "core/Module2Export.h"
#include "test_store_fixture.h"
#include "tests/entry/LogBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/FileBytes.h"

namespace {

// Every contact built here carries the same date and time, so the expected lines below can spell
// 2024/05/04 and 14:02:11 (or 1402 in ADIF) once for all rows; any field not set here keeps
// whatever TestLog::Contact starts it at.
TestLog::Contact contact(const QString& call, const QString& spc, const QString& county, const QString& mode)
{
    TestLog::Contact c;
    c.call = call;
    c.spc = spc;
    c.county = county;
    c.mode = mode;
    c.date = QStringLiteral("2024/05/04");
    c.time = QStringLiteral("14:02:11");
    return c;
}

// An ADIF reader written from the format's public rules: the header is everything before <EOH>;
// a data specifier is <name:length> or <name:length:type> followed by exactly `length`
// characters; names ignore case; <EOR> ends a record. Text between specifiers must be blank.
struct AdifRecord {
    // Keys are lower-cased by readAdif, so a test looks up "call" whether the export wrote
    // <Call:5> or <CALL:5>.
    QMap<QString, QString> fields;   // lower-case name -> value
    // Holds the optional type letter of each specifier, empty when the tag has none; the tests
    // check that qso_date carries "d".
    QMap<QString, QString> types;
};

// Returns every record in file order, or nullopt with the reason put in *why; `why` is
// dereferenced on each failure, so callers always pass a QString.
std::optional<QVector<AdifRecord>> readAdif(const QByteArray& bytes, QString* why)
{
    // Latin-1 maps each byte to one character, so a specifier's length counts bytes of the file:
    // <Call:5> takes exactly the five bytes K9XYZ.
    const QString text = QString::fromLatin1(bytes);
    auto fail = [why](const QString& s) -> std::optional<QVector<AdifRecord>> {
        *why = s;
        return std::nullopt;
    };
    // A file that opens with a tag has no header text, and the export always writes one, so this
    // is treated as a failure.
    if (text.startsWith(QLatin1Char('<')))
        return fail(QStringLiteral("a header must not start with <"));
    // The first <EOH> in any case ends the header; everything before it, including the "Log
    // exported on" line, is never parsed.
    qsizetype pos = text.indexOf(QStringLiteral("<eoh>"), 0, Qt::CaseInsensitive);
    if (pos < 0)
        return fail(QStringLiteral("no <EOH>"));
    // Skips the five characters of "<eoh>", leaving pos on the first character after the closing
    // >.
    pos += 5;
    // \G pins the match to the offset passed to match(), so a tag must start exactly at pos;
    // without it the search would jump over stray text and hide it. Group 1 is the name, 2 the
    // length, 3 the type letter.
    static const QRegularExpression fieldTag(
        QStringLiteral("\\G<([A-Za-z_][A-Za-z0-9_]*)(?::(\\d+)(?::([A-Za-z]))?)?>"));
    QVector<AdifRecord> records;
    AdifRecord current;
    bool open = false;
    // Each pass skips blanks, then consumes one specifier and its value; the loop ends only when
    // the text is used up or a rule fails.
    while (true) {
        // Blanks, including the \r\n between lines and the empty lines between records, may stand
        // between specifiers; anything else fails at the next match.
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
        if (pos >= text.size())
            break;
        const auto m = fieldTag.match(text, pos);
        if (!m.hasMatch())
            return fail(QStringLiteral("text outside a data specifier at %1: %2").arg(pos).arg(text.mid(pos, 20)));
        // Lower-casing lets "<eor>" and "<EOR>" both close a record and makes repeated names
        // compare alike.
        const QString name = m.captured(1).toLower();
        pos = m.capturedEnd();
        // <eor> carries no length, so it is handled before the length check below would reject it.
        if (name == QLatin1String("eor")) {
            // An <eor> with no field since the previous one fails, so two <eor> in a row are
            // caught.
            if (!open)
                return fail(QStringLiteral("empty record"));
            records << current;
            current = {};
            open = false;
            continue;
        }
        // Any other tag without a length, such as <Call>K9XYZ, fails here.
        if (m.captured(2).isEmpty())
            return fail(QStringLiteral("no length for ") + name);
        // The value is exactly `length` characters: "<Tx_Pwr:3>100 " takes 100, and the blank
        // after it is skipped on the next pass.
        const int length = m.captured(2).toInt();
        // A length that reaches past the end of the file fails instead of taking a short value.
        if (pos + length > text.size())
            return fail(QStringLiteral("value of ") + name + QStringLiteral(" runs past the end"));
        // The same field twice in one record fails, so the export cannot write a field twice and
        // still pass.
        if (current.fields.contains(name))
            return fail(QStringLiteral("field repeated: ") + name);
        current.fields[name] = text.mid(pos, length);
        current.types[name] = m.captured(3);
        pos += length;
        open = true;
    }
    // Fields after the last <eor> fail; a file with nothing after the header returns an empty
    // list, which the empty-log test relies on.
    if (open)
        return fail(QStringLiteral("last record has no <EOR>"));
    return records;
}

}   // namespace

// ---- Dovrel ----------------------------------------------------------------------------------

class DovrelTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The party state drives both the expected county lines and the "IN" written for
        // out-of-state-window contacts.
        G.PartyState = QStringLiteral("IN");
    }
};

TEST_F(DovrelTest, EachLineDerivesCountryAndStateFromTheRecord)
{
    // One contact, the spare field 6 to store for it, and the exact line the export must produce.
    struct Row {
        const char* name;
        TestLog::Contact c;
        const char* field6;
        const char* line;
    };
    const Row rows[] = {
        {"in-state window, Ohio station", contact("K9XYZ", "OH", "", "CW"), "",
         "\"K9XYZ\",\"2024/05/04\",\"20\",\"CW\",\"100\",\"14:02:11\",\"599\",\"599\",,\"USA\",\"OH\",\"\",,,,\"QSO "
         "Party Contest\""},
        {"out-of-state window, Marion station", contact("K9XYZ", "", "Marion", "CW"), "",
         "\"K9XYZ\",\"2024/05/04\",\"20\",\"CW\",\"100\",\"14:02:11\",\"599\",\"599\",,\"\",\"IN\",\"Marion\",,,,\"QSO "
         "Party Contest\""},
        {"province from a VE call, phone", contact("VE3ABC", "ON", "", "PH"), "",
         "\"VE3ABC\",\"2024/05/04\",\"20\",\"SSB\",\"100\",\"14:02:11\",\"599\",\"599\",,\"Canada\",\"\",\"\",,,,\"QSO "
         "Party Contest\""},
        {"lower-case call, lower-case mode", contact("k9xyz", "OH", "", "cw"), "",
         "\"k9xyz\",\"2024/05/04\",\"20\",\"SSB\",\"100\",\"14:02:11\",\"599\",\"599\",,\"Canada\",\"\",\"\",,,,\"QSO "
         "Party Contest\""},
        {"Alaska", contact("KL7AB", "AK", "", "DG"), "",
         "\"KL7AB\",\"2024/05/04\",\"20\",\"DG\",\"100\",\"14:02:11\",\"599\",\"599\",,\"Alaska\",\"AK\",\"\",,,,\"QSO "
         "Party Contest\""},
        {"Hawaii", contact("WH6AB", "HI", "", "CW"), "",
         "\"WH6AB\",\"2024/05/04\",\"20\",\"CW\",\"100\",\"14:02:11\",\"599\",\"599\",,\"Hawaii\",\"HI\",\"\",,,,\"QSO "
         "Party Contest\""},
        {"country name", contact("DL1ABC", "Germany", "", "CW"), "",
         "\"DL1ABC\",\"2024/05/04\",\"20\",\"CW\",\"100\",\"14:02:11\",\"599\",\"599\",,\"Germany\",\"\",\"\",,,,\"QSO "
         "Party Contest\""},
        {"one-character field", contact("K9XYZ", "O", "", "CW"), "",
         "\"K9XYZ\",\"2024/05/04\",\"20\",\"CW\",\"100\",\"14:02:11\",\"599\",\"599\",,\"\",\"\",\"\",,,,\"QSO Party "
         "Contest\""},
        {"spare field 6 names the state", contact("K9XYZ", "O", "", "CW"), "AK",
         "\"K9XYZ\",\"2024/05/04\",\"20\",\"CW\",\"100\",\"14:02:11\",\"599\",\"599\",,\"Alaska\",\"AK\",\"\",,,,\"QSO "
         "Party Contest\""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from a cleared log so the export text is that row's line alone; clearing
        // also resets PartyState, hence the next line.
        resetGlobals();
        G.PartyState = QStringLiteral("IN");
        // TestLog::add returns the contact's index, used to write field 6 straight into the arrays
        // after the contact is stored.
        const int i = TestLog::add(r.c);
        G.ContactArrays.ContactField6[i] = QLatin1String(r.field6);
        // Power "100" is passed in and lands as the fifth field; each line ends in \r\n and the
        // text has no header.
        EXPECT_EQ(Module2::DovrelExportText(QStringLiteral("100")).toStdString(), std::string(r.line) + "\r\n");
    }
}

TEST_F(DovrelTest, ExportWritesLogExpTxtAndReportsWhereItWent)
{
    TestLog::add(contact("K9XYZ", "OH", "", "CW"));
    TestLog::add(contact("W9ABC", "", "Marion", "PH"));
    // Cancel in the power box: an empty power on every line.
    QString error;
    // No input answer is queued, so the power box is cancelled and the text is built with an empty
    // power.
    ASSERT_TRUE(Module2::ExportForDovrel(&error)) << error.toStdString();
    const QByteArray file = fileBytes(dir.filePath(QStringLiteral("LogExp.txt")));
    // The file holds exactly what DovrelExportText gives for an empty power, so the file path adds
    // nothing of its own.
    EXPECT_EQ(file, Module2::DovrelExportText(QString()));
    // Only the PH contact matches: PH is written as SSB and the cancelled power leaves "" just
    // before the time.
    EXPECT_EQ(file.count("\"SSB\",\"\",\"14:02:11\""), 1);
    // Two contacts give two CRLF, one per line and no more.
    EXPECT_EQ(file.count("\r\n"), 2);

    const auto input = prompts.callsOf(QStringLiteral("input"));
    ASSERT_EQ(input.size(), 1);
    EXPECT_EQ(input[0].title, QStringLiteral("Please enter the power value"));
    EXPECT_EQ(input[0].text, QStringLiteral("Please enter the power value you would like to record."));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.callsOf(QStringLiteral("message"))[0].title, QStringLiteral("Export Successful!"));
    // startsWith leaves room for whatever the message adds after the folder and its full stop.
    EXPECT_TRUE(prompts.messages()[0].startsWith(
        QStringLiteral("LogExp.txt has been written to this program's working directory ") + G.ProgramFolder + "."));
    // Success is reported with a single beep.
    EXPECT_EQ(prompts.beeps(), 1);
}

TEST_F(DovrelTest, FailedWriteKeepsTheEarlierFileAndSaysWhy)
{
    const QString path = dir.filePath(QStringLiteral("logexp.TXT"));   // an existing spelling is reused
    writeFile(path, "earlier\r\n");
    // Fifty lines of roughly a hundred bytes each come to several times the 1000-byte limit set
    // below, so the write must fail.
    for (int i = 0; i < 50; ++i)
        TestLog::add(contact("K9XYZ", "OH", "", "CW"));
    QString error;
    {
        // The braces keep the size limit to the export call alone, so the checks after it read
        // files unlimited.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(Module2::ExportForDovrel(&error));
    }
    // The system's reason, as the log store names it.
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    // The earlier file keeps its bytes: a failed write replaces nothing and leaves no partial
    // file.
    EXPECT_EQ(fileBytes(path), QByteArray("earlier\r\n"));
    // A failure here is reported only through `error`; no message box is shown.
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// ---- ADIF ------------------------------------------------------------------------------------

class AdifTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        G.PartyState = QStringLiteral("IN");
        // The shared folder exists but starts empty, so the country table copied next to the log
        // is the one read unless a test writes one into Shared.
        G.SharedFolder = dir.filePath(QStringLiteral("Shared"));
        ASSERT_TRUE(QDir().mkpath(G.SharedFolder));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VQPLOG_SOURCE_DIR "/data/ADIFCnt.txt"),
                                dir.filePath(QStringLiteral("ADIFCnt.txt"))));
        // 01:02:03 UTC with a −4 h offset is 21:02:03 local on 2024/05/04, the time the header's
        // "Log exported on" line must show.
        clock.set(QDateTime(QDate(2024, 5, 5), QTime(1, 2, 3), Qt::UTC), -4 * 3600);
    }
    QVector<Module2::AdifCountry> countries()
    {
        QVector<Module2::AdifCountry> rows;
        QString error;
        // EXPECT rather than ASSERT: a failed read shows its error and the test goes on with
        // whatever rows were read.
        EXPECT_TRUE(Module2::ReadAdifCountries(rows, &error)) << error.toStdString();
        return rows;
    }
    QByteArray text(const QString& power, const QString& comment)
    {
        // Builds the export text without prompts or a file, using the clock's local time for the
        // header.
        return Module2::AdifExportText(power, comment, countries(), clock.read().local);
    }
    QString target() const { return dir.filePath(QStringLiteral("out.adi")); }
};

TEST_F(AdifTest, HeaderAndTheExampleRecordAsWrittenByHand)
{
    TestLog::Contact c = contact("K9XYZ", "OH", "", "CW");
    // The blanks around the frequency are trimmed, so it is written as <Freq:6>14.025.
    c.frequency = QStringLiteral(" 14.025 ");
    TestLog::add(c);
    // The time 14:02:11 becomes 1402, band 20 becomes 20M, and without a comment <eor> ends the
    // second line.
    EXPECT_EQ(text(QStringLiteral("100"), QString()).toStdString(),
              "Exported from Quolt's IN Sarnevo 2.1\r\n"
              "Contest logging program by the vqplog authors.\r\n"
              "Questions and reports about this file go to the program's makers.\r\n"
              "Log exported on: 2024/05/04 21:02:03\r\n"
              "\r\n"
              "<EOH>\r\n"
              "\r\n"
              "<Call:5>K9XYZ <Qso_Date:8:d>20240504 <Band:3>20M <Mode:2>CW\r\n"
              "<Tx_Pwr:3>100 <Freq:6>14.025 <Time_On:4>1402 <DXCC:3>291 <State:2>OH <Cont:2>NA <RST_Rcvd:3>599 "
              "<RST_Sent:3>599 <eor>\r\n"
              "\r\n");
    // With a comment the comment ends the second line and <eor> stands alone.
    EXPECT_TRUE(text(QStringLiteral("100"), QStringLiteral("IN State QSO Party Contest"))
                    .endsWith("<RST_Sent:3>599 <Comment:26>IN State QSO Party Contest\r\n<eor>\r\n\r\n"));
}

TEST_F(AdifTest, FixtureLogReadsBackOneRecordPerContact)
{
    struct Expect {
        TestLog::Contact c;
        QMap<QString, QString> fields;   // every field the record must hold, and no other
    };
    // An out-of-state-window contact has a county and no state: the record takes State IN from the
    // party state and Cnty "IN,Marion", and PH becomes SSB.
    TestLog::Contact ph = contact("W9ABC", "", "Marion", "PH");   // out-of-state window
    // A one-digit hour is padded: 9:05:00 is written as 0905.
    ph.time = QStringLiteral("9:05:00");
    ph.band = QStringLiteral("1.25");
    TestLog::Contact noTime = contact("VE3ABC", "ON", "", "CW");
    // A contact without a time is written with Time_On 0000.
    noTime.time = QString();
    TestLog::Contact compact = contact("G4ABC", "England", "", "CW");
    // A time already in hhmm form is written as it stands.
    compact.time = QStringLiteral("1402");
    const QVector<Expect> log = {
        {contact("K9XYZ", "OH", "", "CW"),
         {{"call", "K9XYZ"},
          {"qso_date", "20240504"},
          {"band", "20M"},
          {"mode", "CW"},
          {"tx_pwr", "50"},
          {"time_on", "1402"},
          {"dxcc", "291"},
          {"state", "OH"},
          {"cont", "NA"},
          {"rst_rcvd", "599"},
          {"rst_sent", "599"},
          {"comment", "IN <State> QSO Party"}}},
        {ph,
         {{"call", "W9ABC"},
          {"qso_date", "20240504"},
          {"band", "1.25M"},
          {"mode", "SSB"},
          {"tx_pwr", "50"},
          {"time_on", "0905"},
          {"dxcc", "291"},
          {"state", "IN"},
          {"cnty", "IN,Marion"},
          {"cont", "NA"},
          {"rst_rcvd", "599"},
          {"rst_sent", "599"},
          {"comment", "IN <State> QSO Party"}}},
        {noTime,
         {{"call", "VE3ABC"},
          {"qso_date", "20240504"},
          {"band", "20M"},
          {"mode", "CW"},
          {"tx_pwr", "50"},
          {"time_on", "0000"},
          {"dxcc", "1"},
          {"rst_rcvd", "599"},
          {"rst_sent", "599"},
          {"comment", "IN <State> QSO Party"}}},
        {contact("KL7AB", "AK", "", "CW"),
         {{"call", "KL7AB"},
          {"qso_date", "20240504"},
          {"band", "20M"},
          {"mode", "CW"},
          {"tx_pwr", "50"},
          {"time_on", "1402"},
          {"dxcc", "6"},
          {"state", "AK"},
          {"cont", "NA"},
          {"rst_rcvd", "599"},
          {"rst_sent", "599"},
          {"comment", "IN <State> QSO Party"}}},
        {compact,
         {{"call", "G4ABC"},
          {"qso_date", "20240504"},
          {"band", "20M"},
          {"mode", "CW"},
          {"tx_pwr", "50"},
          {"time_on", "1402"},
          {"dxcc", "223"},
          {"rst_rcvd", "599"},
          {"rst_sent", "599"},
          {"comment", "IN <State> QSO Party"}}},
        {contact("XX1ABC", "Atlantis", "", "CW"),   // a country the table does not know: no DXCC
         {{"call", "XX1ABC"},
          {"qso_date", "20240504"},
          {"band", "20M"},
          {"mode", "CW"},
          {"tx_pwr", "50"},
          {"time_on", "1402"},
          {"rst_rcvd", "599"},
          {"rst_sent", "599"},
          {"comment", "IN <State> QSO Party"}}},
    };
    for (const Expect& e : log)
        TestLog::add(e.c);

    // The trailing blanks of the answer are dropped, so every record carries Tx_Pwr 50.
    prompts.answerInput(QStringLiteral("50   "));
    // The < and > inside the comment do not upset the reader, since the value is taken by its
    // length, 20 characters here.
    prompts.answerInput(QStringLiteral("IN <State> QSO Party"));
    prompts.answerFile(target());
    CommonFileDialog dialog;
    Module2::ExportADIF(dialog);

    QString why;
    const auto records = readAdif(fileBytes(target()), &why);
    ASSERT_TRUE(records) << why.toStdString();
    // One record per contact, in log order.
    ASSERT_EQ(records->size(), log.size());
    for (int i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i + 1);
        QMap<QString, QString> expected;
        for (auto it = log[i].fields.begin(); it != log[i].fields.end(); ++it)
            expected[it.key()] = it.value();
        // Whole-map equality means a record holds no field beyond those listed: the VE3ABC record,
        // for example, has no State or Cont.
        EXPECT_EQ((*records)[i].fields, expected);
        EXPECT_EQ((*records)[i].types.value("qso_date"), QStringLiteral("d"));
    }

    const auto inputs = prompts.callsOf(QStringLiteral("input"));
    ASSERT_EQ(inputs.size(), 2);
    EXPECT_EQ(inputs[0].title, QStringLiteral("Please enter your transmitter output power."));
    // The power box offers 100 and the comment box a text built from the party state.
    EXPECT_EQ(inputs[0].defaultText, QStringLiteral("100"));
    EXPECT_EQ(inputs[1].title, QStringLiteral("Please enter a comment."));
    EXPECT_EQ(inputs[1].defaultText, QStringLiteral("IN State QSO Party Contest"));
    const auto save = prompts.callsOf(QStringLiteral("save"));
    ASSERT_EQ(save.size(), 1);
    // The save dialog opens in the data folder and proposes the party state's name with .adi.
    EXPECT_EQ(save[0].text, G.DataFolder);
    EXPECT_EQ(save[0].defaultText, QStringLiteral("IN.adi"));
    EXPECT_EQ(dialog.Filter, QStringLiteral("ADIF Files (*.adi)"));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.callsOf(QStringLiteral("message"))[0].title, QStringLiteral("File Written Successfully."));
    EXPECT_EQ(prompts.messages()[0],
              QStringLiteral("The file was successfully written to the directory:\r\n\r\n") + target() + ".");
}

TEST_F(AdifTest, CancelledAnswersLeaveOutPowerAndCommentAndEndTheLineWithEor)
{
    TestLog::add(contact("K9XYZ", "OH", "", "CW"));
    TestLog::Contact noMode = contact("K9ABC", "OH", "", "");
    TestLog::add(noMode);
    const QByteArray t = text(QString(), QString());
    EXPECT_FALSE(t.contains("<Tx_Pwr"));
    EXPECT_FALSE(t.contains("<Comment"));
    // Without a comment, <eor> follows RST_Sent on the same line, then an empty line, then the
    // next record's <Call.
    EXPECT_TRUE(t.contains("<RST_Sent:3>599 <eor>\r\n\r\n<Call:5>K9ABC"));
    // Without a mode the band's line runs on with the fields after it.
    EXPECT_TRUE(t.contains("<Band:3>20M <Time_On:4>1402 "));
}

TEST_F(AdifTest, CountryTableComesFromTheFirstFolderThatHasOne)
{
    // A table in the shared folder wins over the one beside the log, so one row with 999 is read.
    writeFile(dir.filePath(QStringLiteral("Shared/adifcnt.txt")), "\"USA\",999\r\n");
    auto rows = countries();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].dxcc, 999);

    struct Case {
        const char* name;
        QByteArray data;
        const char* reason;
    };
    QByteArray tooMany;
    // 1001 rows, one more than the table may hold.
    for (int i = 1; i <= 1001; ++i)
        tooMany += "\"C" + QByteArray::number(i) + "\"," + QByteArray::number(i) + "\r\n";
    // Each bad table fails and its error names the row or the limit: 70000 does not fit in 16
    // bits, whose largest value is 65535.
    const Case cases[] = {
        {"number missing", "\"USA\",291\r\n\"Canada\"\r\n", "row 2"},
        {"not a number", "\"USA\",abc\r\n", "row 1"},
        {"beyond 16 bits", "\"USA\",70000\r\n", "row 1"},
        {"1001 rows", tooMany, "more than 1000 rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.filePath(QStringLiteral("Shared/adifcnt.txt")), c.data);
        QString error;
        EXPECT_FALSE(Module2::ReadAdifCountries(rows, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

// Each failure beeps, says "Unable to write file." with the reason, and leaves the chosen file as
// it was.
TEST_F(AdifTest, FailuresLeaveNoFileAndSayWhy)
{
    // Forty contacts make the text longer than the 2000-byte limit set for the disk case.
    for (int i = 0; i < 40; ++i)
        TestLog::add(contact("K9XYZ", "OH", "", "CW"));
    writeFile(target(), "earlier\r\n");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* reason;
        bool dialogShown;
    };
    const Case cases[] = {
        {"no country table", [&] { QFile::remove(dir.filePath(QStringLiteral("ADIFCnt.txt"))); }, "ADIFCnt.txt", false},
        {"the disk refuses the write", [] {}, std::strerror(EFBIG), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        // QFile::copy does not overwrite, so this restores the table only after the first case
        // removed it and is harmless otherwise.
        QFile::copy(QStringLiteral(VQPLOG_SOURCE_DIR "/data/ADIFCnt.txt"), dir.filePath(QStringLiteral("ADIFCnt.txt")));
        c.arrange();
        prompts.answerFile(target());
        CommonFileDialog dialog;
        {
            std::optional<FileSizeLimit> limit;
            // Only the disk case runs under a size limit; the table case must fail on its own.
            if (std::strcmp(c.name, "the disk refuses the write") == 0)
                limit.emplace(2000);
            Module2::ExportADIF(dialog);
        }
        EXPECT_EQ(prompts.callsOf(QStringLiteral("save")).size(), c.dialogShown ? 1 : 0);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.callsOf(QStringLiteral("message"))[0].title, QStringLiteral("Unable to write file."));
        EXPECT_TRUE(prompts.messages()[0].contains(QString::fromLocal8Bit(c.reason)))
            << prompts.messages()[0].toStdString();
        EXPECT_FALSE(prompts.messages()[0].isEmpty());
        EXPECT_EQ(prompts.beeps(), 1);
        // In both cases the chosen file keeps its earlier bytes.
        EXPECT_EQ(fileBytes(target()), QByteArray("earlier\r\n"));
    }
}

// A date that does not convert costs its record the Qso_Date field and nothing else: the export
// goes on, every other field and record is written, and it reports success.
TEST_F(AdifTest, ADateThatDoesNotConvertLeavesOutThatRecordsQsoDateOnly)
{
    TestLog::add(contact("K9XYZ", "OH", "", "CW"));
    TestLog::add(contact("W9BAD", "", "Marion", "PH"));
    TestLog::add(contact("N8ZZZ", "MI", "", "CW"));
    // A day/month order, a day April lacks, an empty date and dashes instead of slashes: each must
    // cost only that record's date.
    for (const char* bad : {"5/4/2024", "2024/04/31", "", "2024-05-04"}) {
        SCOPED_TRACE(bad);
        prompts.clear();
        // Index 2 is W9BAD, the second contact, which readAdif returns at position 1: the contact
        // arrays count from 1.
        G.ContactArrays.ContactDate[2] = QLatin1String(bad);
        prompts.answerInput(QStringLiteral("100"));
        // An empty comment answer leaves Comment out, which is why `second` below has no comment
        // field.
        prompts.answerInput(QString());
        prompts.answerFile(target());
        CommonFileDialog dialog;
        Module2::ExportADIF(dialog);

        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.callsOf(QStringLiteral("message"))[0].title, QStringLiteral("File Written Successfully."));
        // A partly dated export is still a success, with no beep.
        EXPECT_EQ(prompts.beeps(), 0);
        QString why;
        const auto records = readAdif(fileBytes(target()), &why);
        ASSERT_TRUE(records) << why.toStdString();
        ASSERT_EQ(records->size(), 3);
        EXPECT_EQ((*records)[0].fields.value("qso_date"), QStringLiteral("20240504"));
        EXPECT_FALSE((*records)[1].fields.contains("qso_date"));
        EXPECT_EQ((*records)[2].fields.value("qso_date"), QStringLiteral("20240504"));
        const QMap<QString, QString> second = {
            {"call", "W9BAD"},   {"band", "20M"},     {"mode", "SSB"},     {"tx_pwr", "100"},
            {"time_on", "1402"}, {"dxcc", "291"},     {"state", "IN"},     {"cnty", "IN,Marion"},
            {"cont", "NA"},      {"rst_rcvd", "599"}, {"rst_sent", "599"},
        };
        EXPECT_EQ((*records)[1].fields, second);
        // Without Qso_Date, the record's first line runs Call, Band, Mode.
        EXPECT_TRUE(fileBytes(target()).contains("\r\n<Call:5>W9BAD <Band:3>20M <Mode:3>SSB\r\n"));
    }
}

TEST_F(AdifTest, CancelInTheSaveDialogIsSilentAndTheWorkingLogIsNeverATarget)
{
    // Makes Log.txt the working log so a later export can be aimed at it.
    writeLog(kInStateLine);
    ASSERT_TRUE(Module2::LoadLog());
    CommonFileDialog dialog;
    // No file answer is queued, so the save dialog returns nothing and the export stops without a
    // word.
    Module2::ExportADIF(dialog);   // no file chosen: Cancel
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(prompts.beeps(), 0);

    prompts.answerFile(dir.filePath(QStringLiteral("Log.txt")));
    Module2::ExportADIF(dialog);
    // Choosing the working log as target fails, and the log keeps every byte it had.
    EXPECT_EQ(readLog(), kInStateLine);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.callsOf(QStringLiteral("message"))[0].title, QStringLiteral("Unable to write file."));
}

TEST_F(AdifTest, EmptyLogsWriteTheHeaderOrNothingAndStillReportSuccess)
{
    prompts.answerFile(target());
    CommonFileDialog dialog;
    Module2::ExportADIF(dialog);
    // An empty log still gets the whole header, ending in <EOH> and an empty line.
    EXPECT_TRUE(fileBytes(target()).endsWith("\r\n\r\n<EOH>\r\n\r\n"));
    QString why;
    const auto records = readAdif(fileBytes(target()), &why);
    ASSERT_TRUE(records) << why.toStdString();
    EXPECT_TRUE(records->isEmpty());
    EXPECT_EQ(prompts.callsOf(QStringLiteral("message")).last().title, QStringLiteral("File Written Successfully."));

    // The same holds for the LogExp.txt export: success, and an empty file.
    ASSERT_TRUE(Module2::ExportForDovrel());
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("LogExp.txt"))), QByteArray());
    EXPECT_EQ(prompts.callsOf(QStringLiteral("message")).last().title, QStringLiteral("Export Successful!"));
}

// Every band the program offers goes into ADIF under the format's own band name, read back by the
// independent reader; a band the table gains without one here fails. A band the table does not
// hold costs its record the Band field only, with a warning.
TEST_F(AdifTest, EveryBandOfTheBandTableIsWrittenUnderItsAdifName)
{
    // The format's band name for each band the program offers; a band added to the table without
    // an entry here makes the check below fail.
    const QMap<QString, QString> adif = {
        {"160", "160M"}, {"80", "80M"},    {"40", "40M"},   {"20", "20M"},     {"15", "15M"},
        {"10", "10M"},   {"6", "6M"},      {"2", "2M"},     {"1.25", "1.25M"}, {"440", "70cm"},
        {"902", "33cm"}, {"1.24", "23cm"}, {"2.3", "13cm"}, {"3.3", "9cm"},    {"5.6", "6cm"},
        {"10G", "3cm"},  {"30", "30M"},    {"17", "17M"},   {"12", "12M"},
    };
    QStringList bands = Bands::names();
    // Lower-case "10g" and a padded " 440 " must still map, while "7" and "10GM" are bands the
    // table lacks.
    bands << QStringLiteral("10g") << QStringLiteral(" 440 ") << QStringLiteral("7") << QStringLiteral("10GM");
    for (const QString& band : bands) {
        TestLog::Contact c = contact("W9ABC", "", "Marion", "PH");
        c.band = band;
        TestLog::add(c);
    }
    LogCapture log;
    prompts.answerInput(QString());
    prompts.answerInput(QString());
    prompts.answerFile(target());
    CommonFileDialog dialog;
    Module2::ExportADIF(dialog);
    ASSERT_EQ(prompts.callsOf(QStringLiteral("message")).size(), 1);
    EXPECT_EQ(prompts.callsOf(QStringLiteral("message"))[0].title, QStringLiteral("File Written Successfully."));

    QString why;
    const auto records = readAdif(fileBytes(target()), &why);
    ASSERT_TRUE(records) << why.toStdString();
    ASSERT_EQ(records->size(), bands.size());
    for (int i = 0; i < bands.size(); ++i) {
        // Trimmed so " 440 " is looked up as "440".
        const QString band = bands[i].trimmed();
        SCOPED_TRACE(band.toStdString());
        // "10g" is not a key of the map, so its expected name is given here.
        const QString name = band == QLatin1String("10g") ? QStringLiteral("3cm") : adif.value(band);
        if (Bands::names().contains(band) || band == QLatin1String("10g")) {
            ASSERT_FALSE(name.isEmpty()) << "a band of the table without its ADIF name here";
            EXPECT_EQ((*records)[i].fields.value("band"), name);
        } else {
            // An unknown band loses only its Band field; the rest of the record is still written.
            EXPECT_FALSE((*records)[i].fields.contains("band"));
            EXPECT_EQ((*records)[i].fields.value("call"), QStringLiteral("W9ABC")) << "the rest is written";
        }
    }
    const QStringList warnings = log.warnings("vqplog.core");
    // Two warnings, one for "7" and one for "10GM".
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("has the band 7 and is written without Band")))
        << warnings[0].toStdString();

    // A log on 1.25 m, 70 cm and 33 cm and 10 GHz, as the format names them.
    const QByteArray t = fileBytes(target());
    for (const char* field : {"<Band:5>1.25M ", "<Band:4>70cm ", "<Band:4>33cm ", "<Band:3>3cm "})
        EXPECT_TRUE(t.contains(field)) << field;
    // These spellings would mean a band name made by appending M to the table name.
    for (const char* wrong : {"440M", "902M", "10GM"})
        EXPECT_FALSE(t.contains(QByteArray(">") + wrong)) << wrong;
}

// An answer pasted with line ends, a tab or a NUL into the power or comment box: the records keep
// their lines, the NUL is gone, and a run of line ends and tabs between words is one blank.
TEST_F(AdifTest, AnswersPastedWithLineEndsKeepEveryRecordWhole)
{
    TestLog::add(contact("K9XYZ", "OH", "", "CW"));
    TestLog::add(contact("W9ABC", "", "Marion", "PH"));
    // "1\r\n00", a NUL and two blanks: the line ends become one blank, the NUL goes and the
    // trailing blanks are trimmed, giving "1 00".
    const QString power = QStringLiteral("1\r\n00") + QChar(0) + QStringLiteral("  ");
    // Both the "\n" and the "\r\t" run turn into single blanks, giving "IN QSO Party Contest".
    const QString comment = QStringLiteral("IN QSO\nParty\r\tContest");
    const QByteArray t = text(power, comment);
    QString why;
    const auto records = readAdif(t, &why);
    ASSERT_TRUE(records) << why.toStdString();
    ASSERT_EQ(records->size(), 2);
    for (const AdifRecord& r : *records) {
        EXPECT_EQ(r.fields.value("tx_pwr"), QStringLiteral("1 00"));
        EXPECT_EQ(r.fields.value("comment"), QStringLiteral("IN QSO Party Contest"));
    }
    // Each record: its first line, its second line ending in the comment, "<eor>", an empty line.
    const QList<QByteArray> lines = t.mid(t.indexOf("<EOH>\r\n\r\n") + 9).split('\n');
    // Two records of four lines each, plus the empty piece that follows the final \n.
    EXPECT_EQ(lines.size(), 2 * 4 + 1) << t.toStdString();
    // No byte but \r and printable ASCII may survive in any line, so no tab, NUL or stray \n
    // reaches the file.
    for (const QByteArray& l : lines)
        for (char c : l)
            EXPECT_TRUE(c == '\r' || (c >= 32 && c < 127)) << int(c);
}
