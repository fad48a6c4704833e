/*
 * Builds a Cabrillo log from the global log. CabrilloText writes header lines from G and the
 * summary, then, for an in-state log, first checks every record for a county sent, then adds one
 * QSO line per record from QSOLine, the end tag, and encodes the text with
 * ListFormat::toFileBytes. QSOLine checks each field it writes and refuses with a message that
 * asks the operator to correct the record and write again; the first refusal stops the whole file.
 * The other functions format the category, claimed score, band frequency, soapbox wrapping and
 * column placement.
 */
#include "reports/Cabrillo.h"

#include "core/BandTable.h"
#include "core/Format.h"
#include "core/Globals.h"
#include "core/ListFormat.h"
#include "entry/Tallies.h"
#include "platform/KeyEvents.h"

#include <QPair>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace Cabrillo {

// Category word, then a blank and the power word: SingleOp with Low gives "SINGLE-OP LOW".
QString categoryText(Category c, Power p)
{
    QString text;
    switch (c) {
    case Category::SingleOp: text = QStringLiteral("SINGLE-OP"); break;
    case Category::MultiOp: text = QStringLiteral("MULTI-OP"); break;
    case Category::Mobile: text = QStringLiteral("MOBILE"); break;
    }
    switch (p) {
    case Power::High: text += QStringLiteral(" HIGH"); break;
    case Power::Low: text += QStringLiteral(" LOW"); break;
    case Power::QRP: text += QStringLiteral(" QRP"); break;
    }
    return text;
}

QString claimedScoreText()
{
    // Rounded to the nearest whole number, with a sign slot in front and a blank after: 1234.6
    // gives " 1235 ", -7 gives "-7 ".
    const qint64 score = qint64(std::llround(Tallies::figures().score));
    return (score < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(score < 0 ? -score : score) +
           QLatin1Char(' ');
}

QString bandFrequency(const QString& band)
{
    // The row's Cabrillo text right-justified to five characters (a four-character text gains one
    // leading blank); an unknown band gives an empty text, which QSOLine refuses.
    const Bands::BandRow* row = Bands::find(band);
    return row ? QString::fromLatin1(row->cabrillo).rightJustified(5, QLatin1Char(' ')) : QString();
}

QStringList soapboxLines(const QString& soapbox)
{
    QStringList lines;
    QString rest = KeyEvents::storableOnly(soapbox).trimmed();
    // Cuts at the last blank at or before index SoapboxWidth, or hard at SoapboxWidth when there
    // is none past the start; each piece is trimmed. An empty soapbox still yields one empty line,
    // so one SOAPBOX line is always written.
    while (rest.size() > SoapboxWidth) {
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), SoapboxWidth);
        if (cut <= 0)
            cut = SoapboxWidth;
        lines << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
    }
    lines << rest;
    return lines;
}

// Columns count from 1. Blanks pad the line so the value starts at its column: "QSO:" (4
// characters) gains one blank, so the value at column 6 starts at index 5. A line already at or
// past the column gets only one separating blank, so a long earlier value pushes later fields
// right instead of overwriting them.
QString placeAtColumns(const QString& start, const QVector<QPair<int, QString>>& fields)
{
    QString line = start;
    for (const auto& [column, value] : fields) {
        if (line.size() < column - 1)
            line += QString(column - 1 - line.size(), QLatin1Char(' '));
        else if (!line.endsWith(QLatin1Char(' ')))
            line += QLatin1Char(' ');
        line += value;
    }
    return line;
}

namespace {

// Any whitespace counts, tabs and line ends included.
bool holdsBlank(const QString& s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.isSpace(); });
}

// A character no line of the file may hold: a line end, a tab, a NUL or another control
// character.
bool holdsControl(const QString& s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return !KeyEvents::isStorable(c); });
}

// A header line's value: without control characters and without the blanks around it.
QString headerValue(const QString& s) { return KeyEvents::storableOnly(s).trimmed(); }

// What ends every refusal of a record: the operator edits it in the log and writes again.
QString correctAndRetry(const QString& why, int records)
{
    // "it" for one record, "them" for more.
    return why + (records == 1 ? QStringLiteral(" Correct it and write the file again.")
                               : QStringLiteral(" Correct them and write the file again."));
}

// The records of an in-state log whose county sent is empty, in log order (a log begun in the
// out-of-state window has none on any record).
QVector<int> recordsWithoutCountySent()
{
    QVector<int> records;
    // Records are numbered from 1 to QSOCount.
    for (int i = 1; i <= G.QSOCount; ++i)
        if (G.ContactArrays.ContactSentCounty[i].trimmed().isEmpty())
            records << i;
    return records;
}

// One message for all of them: one is named as every record's fault is; more are counted, the
// first few named by number and call, so the operator can edit them all before writing again.
QString noCountySentMessage(const QVector<int>& records)
{
    // A record without a call is named by its number alone, otherwise as "number (call)".
    auto named = [](int i) {
        const QString call = KeyEvents::storableOnly(G.ContactArrays.ContactCall[i]).trimmed();
        return call.isEmpty() ? QString::number(i) : QStringLiteral("%1 (%2)").arg(i).arg(call);
    };
    if (records.size() == 1)
        return correctAndRetry(QStringLiteral("Contact %1 has no county sent.").arg(named(records.first())), 1);
    QStringList shown;
    // At most NoCountySentNamed are named. With five records and a limit of three the list reads
    // "1, 2, 3 and 2 more"; three records under the limit read "4, 7 and 9".
    for (qsizetype k = 0; k < records.size() && k < NoCountySentNamed; ++k)
        shown << named(records[k]);
    const qsizetype more = records.size() - shown.size();
    const QString list = more > 0 ? shown.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(more)
                                  : QStringList(shown.mid(0, shown.size() - 1)).join(QStringLiteral(", ")) +
                                        QStringLiteral(" and ") + shown.last();
    return correctAndRetry(QStringLiteral("%1 contacts have no county sent: numbers %2.").arg(records.size()).arg(list),
                           int(records.size()));
}

// Where the operator enters the station's own state or province.
const QString OwnStateHint = QStringLiteral(
    "Enter it in the station setup at the next start of the program (the box \"Your State / Province:\" of "
    "the Setup Information window), then write the file again.");

}   // namespace

QString QSOLine(int i, const QString& ownCall, bool outOfState, QString* error)
{
    // refuseWith stores the message when an error text is wanted and returns an empty text, which
    // is how CabrilloText sees a refusal; refuse adds the correct-and-retry ending for this one
    // record.
    const ContactArraysT& ca = G.ContactArrays;
    auto refuseWith = [&](const QString& message) {
        if (error)
            *error = message;
        return QString();
    };
    auto refuse = [&](const QString& why) { return refuseWith(correctAndRetry(why, 1)); };
    // A QSO line's fields are told apart by the blanks between them: every value is written
    // without the blanks around it, and one that is then empty or still holds a blank where the
    // column takes one word would take away a field or add one. The exchanges are county names
    // as stored, which may hold a blank ("La Porte"). No value may hold a control character.
    const QString call = ca.ContactCall[i].trimmed();
    if (call.isEmpty())
        return refuse(QStringLiteral("Contact %1 has no call.").arg(i));
    if (holdsBlank(call))
        return refuse(QStringLiteral("Contact %1 has the call \"%2\", which holds a blank.").arg(i).arg(call));
    if (holdsControl(call))
        return refuse(QStringLiteral("Contact %1 has a character that is not printable in its call.").arg(i));
    const QString contact = QStringLiteral("Contact %1 (%2)").arg(i).arg(call);

    // The date is shown with control characters removed, since it goes into a message box.
    const std::optional<QDate> date = Format::parseLogDate(ca.ContactDate[i]);
    if (!date)
        return refuse(QStringLiteral("%1 has the date \"%2\", which is not a date of the form yyyy/mm/dd.")
                          .arg(contact, KeyEvents::storableOnly(ca.ContactDate[i])));
    const QString time = ca.ContactTime[i].trimmed();
    const QString mode = ca.ContactMode[i].trimmed(), sentReport = ca.ContactRSTSent[i].trimmed(),
                  receivedReport = ca.ContactRSTRcvd[i].trimmed(), hhmm = time.mid(0, 2) + time.mid(3, 2);
    const QPair<const char*, QString> words[] = {
        {"mode", mode}, {"time", hhmm}, {"report sent", sentReport}, {"report received", receivedReport}};
    for (const auto& [what, value] : words) {
        if (value.isEmpty())
            return refuse(QStringLiteral("%1 has no %2.").arg(contact, QLatin1String(what)));
        if (holdsBlank(value))
            return refuse(
                QStringLiteral("%1 has the %2 \"%3\", which holds a blank.").arg(contact, QLatin1String(what), value));
        if (holdsControl(value))
            return refuse(QStringLiteral("%1 has a character that is not printable in its %2.")
                              .arg(contact, QLatin1String(what)));
    }
    // Checked on every line, so a bad own call already refuses the first record whose own fields
    // pass.
    if (ownCall.isEmpty() || holdsBlank(ownCall) || holdsControl(ownCall))
        return refuse(
            QStringLiteral("The station's own call \"%1\" is not one word.").arg(KeyEvents::storableOnly(ownCall)));

    const QString band = ca.ContactBand[i].trimmed();
    const QString frequency = bandFrequency(band);
    if (frequency.isEmpty())
        return refuse(QStringLiteral("%1 is on the band \"%2\", which has no frequency in the Cabrillo format.")
                          .arg(contact, KeyEvents::storableOnly(band)));

    // Out of state every record sends the station's own state or province, in state the record's
    // county sent. The text is cut to 8 characters and trimmed again, so "La Porte County" becomes
    // "La Porte" without a trailing blank. The out-of-state refusals use OwnStateHint instead of
    // the record ending, because the fix lies in the setup.
    const QString sent = (outOfState ? G.OwnStateProvince : ca.ContactSentCounty[i]).trimmed().left(8).trimmed();
    if (outOfState && sent.isEmpty())
        return refuseWith(QStringLiteral("The station's own state or province, which every contact sends, is empty. ") +
                          OwnStateHint);
    if (outOfState && holdsControl(sent))
        return refuseWith(QStringLiteral("The station's own state or province holds a character that is not "
                                         "printable. ") +
                          OwnStateHint);
    // The same message as CabrilloText's check, for this one record.
    if (sent.isEmpty())
        return refuseWith(noCountySentMessage({i}));
    if (holdsControl(sent))
        return refuse(QStringLiteral("%1 has a character that is not printable in its county sent.").arg(contact));
    // Falls back to the state, province or country field; one longer than two characters is sent
    // as "DX". Blanks are allowed here, as county names may hold them.
    QString received = ca.ContactCounty[i].trimmed();
    if (received.isEmpty()) {
        received = ca.ContactSPC[i].trimmed();
        if (received.size() > 2)
            received = QStringLiteral("DX");
    }
    if (received.isEmpty())
        return refuse(QStringLiteral("%1 has no county, state, province or country.").arg(contact));
    if (holdsControl(received))
        return refuse(
            QStringLiteral("%1 has a character that is not printable in its county, state or province.").arg(contact));

    // Only the two calls are cut to 9 characters; other values keep their length and push later
    // fields right.
    return placeAtColumns(QStringLiteral("QSO:"), {
                                                      {6, frequency},
                                                      {12, mode},
                                                      {15, date->toString(QStringLiteral("yyyy-MM-dd"))},
                                                      {26, hhmm},
                                                      {31, ownCall.left(9)},
                                                      {41, sentReport},
                                                      {45, sent},
                                                      {54, call.left(9)},
                                                      {64, receivedReport},
                                                      {68, received},
                                                  });
}

bool CabrilloText(const Summary& s, QByteArray& out, QString* error)
{
    // CRLF line ends on every line.
    const QString eol = QStringLiteral("\r\n");
    const QString ownCall = G.OwnCall.trimmed();
    QString text;
    // The value passes through headerValue; the tag is written as given.
    auto line = [&](const QString& tag, const QString& value) { text += tag + headerValue(value) + eol; };
    text += QStringLiteral("START-OF-LOG: 2.0") + eol;
    line(QStringLiteral("CREATED-BY: Quolt's Lorvane Program "), G.ProgramVersion);
    line(QStringLiteral("CALLSIGN: "), ownCall);
    line(QStringLiteral("ARRL-SECTION: "), G.OwnSection);
    line(QStringLiteral("CONTEST: State QSO Party - "), G.PartyState);
    line(QStringLiteral("CATEGORY: "), categoryText(s.category, s.power));
    const QString club = headerValue(s.club), operators = headerValue(s.operators);
    if (!club.isEmpty())
        line(QStringLiteral("CLUB-NAME: "), club);
    // Written without headerValue, whose trimming would drop the sign slot and trailing blank.
    text += QStringLiteral("CLAIMED-SCORE: ") + claimedScoreText() + eol;
    // Falls back to the station's own call.
    line(QStringLiteral("OPERATORS: "), operators.isEmpty() ? ownCall : operators);
    line(QStringLiteral("NAME: "), s.name);
    line(QStringLiteral("ADDRESS: "), s.address1);
    line(QStringLiteral("ADDRESS: "), s.address2);
    line(QStringLiteral("ADDRESS: (e-mail) "), s.email);
    for (const QString& piece : soapboxLines(s.soapbox))
        line(QStringLiteral("SOAPBOX: "), piece);

    // In state, every record lacking a county sent is gathered before any QSO line, so one message
    // names them all; out of state the sent value comes from the own state instead.
    if (G.OutOfStateFlag == 0) {
        if (const QVector<int> missing = recordsWithoutCountySent(); !missing.isEmpty()) {
            if (error)
                *error = noCountySentMessage(missing);
            return false;
        }
    }
    // QSOLine has already set the error on a refusal; out is left unchanged, since it is assigned
    // only after every line passes.
    for (int i = 1; i <= G.QSOCount; ++i) {
        const QString qso = QSOLine(i, ownCall, G.OutOfStateFlag != 0, error);
        if (qso.isEmpty())
            return false;
        text += qso + eol;
    }
    text += QStringLiteral("END-OF-LOG:") + eol;
    out = ListFormat::toFileBytes(text);
    return true;
}

}   // namespace Cabrillo
