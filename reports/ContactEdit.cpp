#include "reports/ContactEdit.h"

#include <cmath>

#include "core/BandTable.h"
#include "core/Format.h"
#include "core/Globals.h"
#include "core/Module2County.h"
#include "core/Module2Prefs.h"
#include "core/StationSetup.h"
#include "entry/DupeCheck.h"
#include "entry/EntryKeys.h"
#include "entry/Tallies.h"
#include "reports/ReportsLog.h"
#include "platform/Prompts.h"

namespace ContactEdit {

const QVector<Row>& rows(Variant v)
{
    static const QVector<Row> in{
        {Box::Call, "txtEditCall", "Callsign", "Label1", 1}, {Box::RstR, "txtEditCk", "Rst(R)", nullptr, 3},
        {Box::County, "txtEditSec", "County", "Label7", 5},  {Box::RstS, "txtEditNum", "Rst(S)", nullptr, 2},
        {Box::SPC, "txtEditPre", "SPC", "Label2", 4},        {Box::Date, "txtEditDate", "Date", nullptr, 12},
        {Box::Time, "txtEditTime", "Time", nullptr, 13},     {Box::Mode, "txtEditBnd", "Mode", "Label3", 14},
        {Box::Band, "Text1", "Band", "Label6", 15},          {Box::SentCounty, "Text3", "County Sent", "Label9", 7},
    };
    static const QVector<Row> out{
        {Box::Call, "txtEditCall", "Callsign", "Label1", 1}, {Box::RstR, "txtEditCk", "Rst(R)", nullptr, 3},
        {Box::County, "txtEditPre", "County", "Label2", 5},  {Box::RstS, "txtEditNum", "Rst(S)", nullptr, 2},
        {Box::Date, "txtEditDate", "Date", nullptr, 12},     {Box::Time, "txtEditTime", "Time", nullptr, 13},
        {Box::Mode, "txtEditBnd", "Mode", "Label3", 14},     {Box::Band, "Text1", "Band", "Label6", 15},
    };
    return v == Variant::In ? in : out;
}

const Row* row(Variant v, Box b)
{
    for (const Row& r : rows(v))
        if (r.box == b)
            return &r;
    return nullptr;
}

QString formName(Variant v) { return v == Variant::In ? QStringLiteral("DEEditInfrm") : QStringLiteral("DEEditOut"); }

const QVector<QString>& bands()
{
    static const QVector<QString> b{QStringLiteral("160"), QStringLiteral("80"), QStringLiteral("40"),
                                    QStringLiteral("20"),  QStringLiteral("15"), QStringLiteral("10"),
                                    QStringLiteral("6"),   QStringLiteral("2")};
    return b;
}

const QVector<QString>& modes() { return Module2::ModeNames(); }

// ---- Keys --------------------------------------------------------------------------------------

int Cap2(int keyAscii) { return (keyAscii >= 'a' && keyAscii <= 'z') ? keyAscii - 32 : keyAscii; }

namespace {

using DupeCheck::sameText;

// Control keys other than Backspace (Ctrl+C, Ctrl+V, ...) type nothing and complete nothing.
bool isCommandKey(int k) { return k > 0 && k < KeySpace && k != KeyBackspace; }

void countyKey(KeyResult& r, const QString& text, int caret)
{
    if (isCommandKey(r.key) || r.key <= 0)
        return;
    Entry::TextBox box;
    box.text = text;
    box.selStart = caret;
    const Entry::CountyKey k = Entry::countyBoxKey(box, r.key);
    r.key = k.key;
    if (box.text != text || box.selStart != caret || box.selLength != 0)
        r.edit = TextEdit{box.text, box.selStart, box.selLength};
}

void countryKey(KeyResult& r, const QString& text, int caret)
{
    int& k = r.key;
    if (isCommandKey(k) || k <= 0)
        return;
    QString t = text;
    if (caret <= 0) {
        // Typing at the start replaces the entry; its first letter becomes a capital.
        t.clear();
        caret = 0;
        r.edit = TextEdit{};
    }
    // One or two letters are a state or province ("IN", "PA"): a country name completes only
    // from the third character typed, as in the main window's state field, so that "IN" is never
    // turned into "INdonesia". A key typed after a single character, or into a longer text after
    // its first character, is typed as it is.
    if (caret < 2) {
        if (caret == 0)
            k = Cap2(k);
        return;
    }
    const StationSetup::CountryKeyResult c = StationSetup::countryKey(t, caret, k);
    k = c.key;
    if (c.completion)
        r.edit = TextEdit{c.completion->text, c.completion->selectionStart, c.completion->selectionLength};
}

}   // namespace

KeyResult keyPress(Variant v, Box b, const QString& text, int selStart, int keyAscii)
{
    KeyResult r;
    int k = keyAscii == KeyQuote ? 0 : keyAscii;
    if (k == KeyEnter) {
        k = 0;
        r.runDone = true;
    }
    r.key = k;
    switch (b) {
    case Box::Call:
    case Box::RstR:
    case Box::RstS:
    case Box::Mode:
    case Box::Band: r.key = Cap2(k); break;
    // The date and time boxes type only their characters; a command key (Esc, which closes the
    // dialog, Ctrl+C) is no character and goes on.
    case Box::Date:
        if (k != KeyBackspace && !isCommandKey(k) && (k < '/' || k > '9'))
            r.key = 0;
        break;
    case Box::Time:
        if (k != KeyBackspace && !isCommandKey(k) && (k < '0' || k > ':'))
            r.key = 0;
        break;
    case Box::County:
    case Box::SentCounty: countyKey(r, text, selStart); break;
    case Box::SPC:
        if (v == Variant::In)
            countryKey(r, text, selStart);
        break;
    }
    return r;
}

QString cleanPaste(Box b, const QString& text)
{
    QString out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == KeyQuote || u == '\r' || u == '\n')
            continue;
        if (b == Box::Date && !(u >= '/' && u <= '9'))
            continue;
        if (b == Box::Time && !(u >= '0' && u <= ':'))
            continue;
        out.append(c);
    }
    return out;
}

// ---- Dates and times -------------------------------------------------------------------------

std::optional<QString> storedTime(const QString& typed)
{
    const auto t = Format::parseTypedTime(typed);
    if (!t)
        return std::nullopt;
    return typed.count(QLatin1Char(':')) == 2 ? Format::logTime(*t) : Format::hourMinute(*t);
}

// ---- The dialog --------------------------------------------------------------------------------

Editor::Editor(Variant v) : variant_(v) {}

void Editor::Form_Load()
{
    text = {};
    warning = {};
    deleteDupeShown = false;
    focusRequest.reset();
    record_ = (G.EditIndex >= 1 && G.EditIndex <= G.QSOCount) ? G.EditIndex : 0;
    if (record_ != 0)
        for (const Row& r : rows(variant_))
            text[indexOf(r.box)] = G.ContactArrays.text(r.field, record_);
    loaded_ = text;
}

bool Editor::leaveCheck(Box b)
{
    if (!has(b))
        return true;
    switch (b) {
    case Box::Band: return checkList(b, bands());
    case Box::Mode: return checkList(b, modes());
    case Box::County:
        // Only the in-state dialog has a county the contact may lack (a DX station's).
        return checkCounty(b, variant_ == Variant::In);
    case Box::SentCounty: return checkCounty(b, false);
    case Box::Date:
    case Box::Time: return checkMoment(Tallies::utcNow());
    default: return true;
    }
}

bool Editor::checkList(Box b, const QVector<QString>& allowed)
{
    bool ok = false;
    for (const QString& a : allowed)
        if (sameText(a, (*this)[b].trimmed()))
            ok = true;
    warning[indexOf(b)] = !ok;
    if (!ok) {
        Platform::prompts().beep();
        focusRequest = b;
    }
    return ok;
}

bool Editor::checkCounty(Box b, bool emptyPasses)
{
    warning[indexOf(b)] = false;
    const QString t = (*this)[b].trimmed();
    // A county typed or pasted in another case than the table's, by the words of its name or by
    // its abbreviation, as every county box takes it, is shown and stored as the table spells it.
    const QString county = Module2::TableCounty(t, Module2::CountyForms::Any);
    const bool ok = (emptyPasses && t.isEmpty()) || !county.isEmpty();
    G.BadCountyFlag = ok ? 0 : 1;
    if (!county.isEmpty() && county != t)
        (*this)[b] = county;
    if (!ok) {
        Platform::prompts().beep();
        warning[indexOf(b)] = true;
        focusRequest = b;
    }
    return ok;
}

std::optional<QDate> Editor::storedDateRead(const QDate& utcToday) const
{
    return Format::parseTypedDate(loaded_[indexOf(Box::Date)].trimmed(), utcToday);
}

std::optional<QDate> Editor::dateRead(const QDate& utcToday) const
{
    const QString typed = (*this)[Box::Date].trimmed();
    // A day and month alone are the last such day up to today, unless they are the stored date's:
    // then they are the stored date, also where it lies after today (a contact stored from a PC
    // whose clock ran ahead), so the stored date retyped without its year is no other date.
    if (const auto stored = storedDateRead(utcToday); stored && *stored > utcToday) {
        const auto asStored = Format::parseTypedDate(typed, *stored);
        if (asStored == stored)
            return asStored;
    }
    return Format::parseTypedDate(typed, utcToday);
}

bool inMoment(Box b) { return b == Box::Date || b == Box::Time; }

QString clockExplanation(const QDateTime& utcNow)
{
    // The program's UTC is the PC's clock plus the offset the station setup holds: where the
    // contact's time is right, one of the two is wrong, and the operator is told which to look at.
    const qint64 offsetMinutes = std::llround(double(G.UtcOffsetHours) * 60.0);
    const QDateTime pc = utcNow.addSecs(-offsetMinutes * 60);
    return QStringLiteral("This program's UTC time is this PC's clock, %1 on %2, with %3 hours added for UTC (the "
                          "station setup's \"Hours added for UTC\"). If the contact's time is right, the PC's clock "
                          "or that offset is wrong: correct it, then edit the contact again.")
        .arg(Format::logTime(pc.time()), Format::typedDate(pc.date()), Format::single(G.UtcOffsetHours));
}

bool Editor::checkMoment(const QDateTime& utcNow)
{
    // The date and the time are one moment: the time box is judged first (its format, then the
    // moment on the date the dialog holds, unless that date is itself refused), then the date box.
    return checkDateOrTime(Box::Time, utcNow) && checkDateOrTime(Box::Date, utcNow);
}

bool Editor::checkDateOrTime(Box b, const QDateTime& utcNow)
{
    // The operator types no contact into the future, but a moment the record holds is not the
    // operator's to answer for: a contact stored after this PC's now (logged on a PC whose clock
    // ran fast, restored from one, or this PC's clock slow) passes with its date and time left as
    // they were, whatever else is edited. So only a moment the operator changed is judged, by the
    // values read, not the texts: "05/04" or "14:12" retyped for a stored 2024/05/04 14:12:00 is
    // no change. A date changed to a day after today is the Date box's refusal; otherwise, where
    // the date or the time changed, the time is judged on the date the dialog then holds: after
    // now there (a date that was stored ahead included) is the Time box's refusal. Done judges the
    // time first and then the date, and the Date box's leave check judges the date alone, so a
    // date changed to a later day is always named as the date.
    const QDate today = utcNow.date();
    const auto date = dateRead(today);
    const bool dateChanged = date != storedDateRead(today);
    const bool dateAhead = date && dateChanged && *date > today;
    QString message, title;
    if (b == Box::Date) {
        if (!date) {
            message = QStringLiteral("You have entered an invalid date format!  Type the date as %1.")
                          .arg(Format::typedDateForm());
            title = QStringLiteral("Invalid Date Format!");
        } else if (dateAhead) {
            message = QStringLiteral("The date in the Date box, %1 (%2), is after today, %3 UTC.\r\n\r\n%4")
                          .arg(Format::typedDate(*date), Format::typedDateForm(), Format::typedDate(today),
                               clockExplanation(utcNow));
            title = QStringLiteral("Date After Today!");
        }
    } else {
        const QString t = (*this)[Box::Time].trimmed();
        const auto time = Format::parseTypedTime(t);
        const bool timeChanged = time != Format::parseTypedTime(loaded_[indexOf(Box::Time)].trimmed());
        if (!time) {
            message = QStringLiteral("You have entered an invalid time format!  Type the time as hh:mm or hh:mm:ss.");
            title = QStringLiteral("Invalid Time Format!");
        } else if (date && !dateAhead && (dateChanged || timeChanged) &&
                   Format::contactMoment(*date, *time, utcNow) != Format::ContactMoment::Possible) {
            message = QStringLiteral("The time in the Time box, %1 on %2, is after now, %3 UTC on %4.\r\n\r\n%5")
                          .arg(*storedTime(t), Format::typedDate(*date), Format::logTime(utcNow.time()),
                               Format::typedDate(today), clockExplanation(utcNow));
            title = QStringLiteral("Time After Now!");
        }
    }
    if (message.isEmpty())
        return true;
    Platform::prompts().beep();
    Platform::prompts().messageBox(message, title);
    focusRequest = b;
    return false;
}

bool Editor::checkSPC()
{
    const QString& spc = (*this)[Box::SPC];
    bool ok = spc.size() != 2;
    for (qsizetype i = 0; !ok && i < G.StateProvinceTable.size(); ++i)
        ok = !G.StateProvinceTable[i].isEmpty() && sameText(G.StateProvinceTable[i], spc);
    warning[indexOf(Box::SPC)] = !ok;
    if (!ok)
        Platform::prompts().beep();
    return ok;
}

QVector<int> Editor::duplicates() const
{
    const ContactArraysT& a = G.ContactArrays;
    const Editor& e = *this;
    const bool sentCounty = has(Box::SentCounty);
    QVector<int> out;
    // Blanks around a value count for nothing ("K9ABC " is K9ABC), also in a record stored so.
    auto same = [&e](Box b, const QString& stored) { return sameText(e[b].trimmed(), stored.trimmed()); };
    for (int i = 1; i <= G.QSOCount; ++i) {
        if (i == record_)
            continue;
        if (same(Box::Band, a.ContactBand[i]) && same(Box::Mode, a.ContactMode[i]) &&
            same(Box::County, a.ContactCounty[i]) && same(Box::Call, a.ContactCall[i]) &&
            (!sentCounty || same(Box::SentCounty, a.ContactSentCounty[i])))
            out.append(i);
    }
    return out;
}

bool Editor::cmdDone_Click()
{
    // One reading of the clock judges the date and the time.
    const QDateTime utcNow = Tallies::utcNow();
    // A refused Done changes no box: a county emptied, or a state put in capitals, for a contact
    // that was then refused for another box would be lost to the next Done.
    const std::array<QString, BoxCount> typed = text;
    if (!readyToStore(utcNow)) {
        text = typed;
        return false;
    }
    store(utcNow.date());
    return true;
}

bool Editor::readyToStore(const QDateTime& utcNow)
{
    // No value is stored with blanks around it: "K9ABC " would be another call than "K9ABC" to the
    // duplicate checks and would break the Cabrillo file's columns.
    for (const Row& r : rows(variant_))
        (*this)[r.box] = (*this)[r.box].trimmed();
    if (has(Box::SPC) && (*this)[Box::SPC].size() < 3)
        (*this)[Box::SPC] = (*this)[Box::SPC].toUpper();
    // Only a station of the contest state carries a county, as logging keeps it: a contact
    // corrected to another state or a country loses the county it had, which would otherwise
    // still count as a county worked and stand in its Cabrillo line.
    const bool inState = has(Box::SPC) && sameText((*this)[Box::SPC], G.PartyState);
    if (has(Box::SPC) && !inState)
        (*this)[Box::County].clear();
    if (!checkMoment(utcNow))
        return false;

    // The leave checks again: Enter in a box stores it without its leave check having run.
    std::optional<Box> firstRefused;
    for (const Row& r : rows(variant_)) {
        if (r.box == Box::Date || r.box == Box::Time)
            continue;
        if (!leaveCheck(r.box) && !firstRefused)
            firstRefused = r.box;
    }
    // A contact in the contest state counts by its county: one without it is refused, as logging
    // refuses it with "Need County!".
    if (inState && (*this)[Box::County].isEmpty()) {
        Platform::prompts().beep();
        warning[indexOf(Box::County)] = true;
        if (!firstRefused)
            firstRefused = Box::County;
    }
    if (firstRefused) {
        focusRequest = firstRefused;
        return false;
    }

    const QVector<int> dupes = duplicates();
    for (int i = 0; i < dupes.size(); ++i)
        Platform::prompts().beep();
    warning[indexOf(Box::Call)] = !dupes.isEmpty();
    if (!dupes.isEmpty())
        deleteDupeShown = true;

    const bool spcOk = !has(Box::SPC) || checkSPC();
    return dupes.isEmpty() && spcOk && record_ != 0;
}

void Editor::store(const QDate& utcToday)
{
    ContactArraysT& a = G.ContactArrays;
    const Editor& e = *this;
    auto put = [&](QVector<QString>& field, Box b) { field[record_] = e[b]; };
    put(a.ContactCall, Box::Call);
    put(a.ContactRSTSent, Box::RstS);
    put(a.ContactRSTRcvd, Box::RstR);
    put(a.ContactCounty, Box::County);
    if (variant_ == Variant::In) {
        put(a.ContactSPC, Box::SPC);
        put(a.ContactSentCounty, Box::SentCounty);
    }
    a.ContactDate[record_] = Format::logDate(*dateRead(utcToday));
    a.ContactTime[record_] = *storedTime(e[Box::Time]);
    put(a.ContactMode, Box::Mode);
    const QString bandBefore = a.ContactBand[record_];
    put(a.ContactBand, Box::Band);
    // A contact keeps its frequency only in its band: a band corrected to one the frequency does
    // not lie in leaves the contact without it, as logging does. An older record whose band is
    // left as it was keeps what it held.
    QString& frequency = a.ContactFrequency[record_];
    if (!frequency.isEmpty() && a.ContactBand[record_].compare(bandBefore, Qt::CaseInsensitive) != 0 &&
        !Bands::frequencyInBand(frequency, a.ContactBand[record_])) {
        qCWarning(lcReports) << "record" << record_ << "moved to band" << a.ContactBand[record_]
                             << "leaves its frequency" << frequency;
        frequency.clear();
    }
}

}   // namespace ContactEdit
