/*
 * Keeps the run's single spot store, takes spots into it and answers presses on spot labels and
 * list rows. intake shifts the store and stamps each spot with a rising serial. slotOf finds a
 * spot again by that serial after later spots have moved it, and pressOnSpot relies on this. The
 * spectrum map's redraw hook is held in its own function-local static.
 */
#include "spots/SpotStore.h"

#include <cmath>

#include "core/ListFormat.h"
#include "spots/CountryyLookupForDXSpots.h"
#include "spots/SpotLine.h"

namespace Spots {

SpotStoreT& SpotStore()
{
    static SpotStoreT store;
    return store;
}

void resetSpotStore() { SpotStore() = SpotStoreT{}; }

namespace {
std::function<void()>& spectrumRedraw()
{
    static std::function<void()> f;
    return f;
}
}   // namespace

void setSpectrumMapRedraw(std::function<void()> redraw) { spectrumRedraw() = std::move(redraw); }

void redrawSpectrumMap()
{
    if (spectrumRedraw())
        spectrumRedraw()();
}

// Worked examples: "W1AW" gives "W1"; "VE3/W1AW" has its slash at 4 of 8, which is below 5, so it
// gives "VE3"; "W1AW/7" gives "7", a number, so the leading "W" is added to give "W7"; "W1AW/P"
// gives "P".
QString CallPrefix(const QString& call)
{
    const qsizetype n = call.size();
    if (n < 3)
        return QString();
    qsizetype s = 0, lastDigit = 0;   // 1-based positions, 0 = none
    for (qsizetype i = 0; i < n; ++i) {
        if (call[i] == QLatin1Char('/'))
            s = i + 1;
        if (call[i] >= QLatin1Char('0') && call[i] <= QLatin1Char('9'))
            lastDigit = i + 1;
    }
    const qsizetype e = lastDigit ? lastDigit : n;
    if (s == 0)
        return call.left(e);
    if (s < n / 2.0 + 1)
        return call.left(s - 1);
    // The second argument of mid is a length, so this takes text from just past the slash, at most
    // e characters.
    QString result = call.mid(s, e);
    double number = 0;
    if (!result.isEmpty() && ListFormat::parseNumber(result, number)) {
        qsizetype lead = 0;
        while (lead < n && !(call[lead] >= QLatin1Char('0') && call[lead] <= QLatin1Char('9')))
            ++lead;
        result = call.left(lead) + result;
    }
    return result;
}

SpotRow spotRow(const QString& call, double mhz, const QString& country, const QString& record)
{
    SpotRow row;
    row.call = call;
    row.frequency = ListFormat::formatDouble(mhz);
    row.qth = country;
    // The record is read at fixed columns: the comments join characters 0–10 and 34–58 with two
    // blanks, the prefix is 61–65, the time 67–70 and the sender 72–75.
    row.comments = trimBlanks(record.mid(0, 11)) + QStringLiteral("  ") + trimBlanks(record.mid(34, 25));
    row.prefix = trimBlanks(record.mid(61, 5));
    row.time = record.mid(67, 4);
    row.from = trimBlanks(record.mid(72, 4));
    return row;
}

std::optional<SpotRow> intake(SpotStoreT& store, QVariant& call, QVariant& freq, QVariant& record, const QDateTime& now)
{
    double khz = 0;
    // Numeric variants are taken directly and any other type is parsed as text. The value is in
    // kHz, so 14025 becomes 14.025 MHz.
    if (freq.typeId() == QMetaType::Double || freq.typeId() == QMetaType::Float || freq.typeId() == QMetaType::Int) {
        khz = freq.toDouble();
    } else if (!ListFormat::parseNumber(freq.toString(), khz)) {
        return std::nullopt;
    }
    // No radio is below 0 or beyond what the store's single precision holds.
    if (!(khz >= 0) || !std::isfinite(float(khz / 1000.0)))
        return std::nullopt;
    QString rec = record.toString();
    const qsizetype cr = rec.indexOf(QLatin1Char('\r'));
    if (cr >= 0) {
        rec = rec.left(cr);
        record = rec;
    }
    const double mhz = khz / 1000.0;
    freq = mhz;

    // Drops slot 0 and moves each slot down one. Slots 50 and 51 are never touched.
    for (int i = 1; i < SpotStoreT::Slots; ++i)
        store.slot[i - 1] = store.slot[i];
    const QString c = call.toString();
    Spot& newest = store.slot[SpotStoreT::Slots - 1];
    newest.call = c;
    newest.frequency = float(mhz);
    newest.time = now;
    newest.prefix = CallPrefix(c);
    newest.serial = ++store.taken;

    // The newest older copy of the call is removed; slot 0 counts too, so a copy that has just
    // been shifted there is not left drawn beside the new spot.
    for (int i = SpotStoreT::Slots - 2; i >= 0; --i) {
        if (store.slot[i].call.compare(c, Qt::CaseInsensitive) == 0) {
            store.slot[i].frequency = 0;
            break;
        }
    }
    SpotRow row = spotRow(c, mhz, CountryyLookupForDXSpots::SpotCountryLookup(c).toString(), rec);
    row.serial = newest.serial;
    return row;
}

// The search runs from the newest slot down. A serial of 0 belongs to no spot that was taken in.
int slotOf(const SpotStoreT& store, const Spot& spot)
{
    if (spot.serial == 0)
        return -1;
    for (int i = SpotStoreT::Slots - 1; i >= 0; --i)
        if (store.slot[i].serial == spot.serial)
            return i;
    return -1;
}

SpotPress pressOnSpot(SpotStoreT& store, const Spot& shown, bool rightButton)
{
    SpotPress press;
    if (rightButton) {
        // A label shows only a spot with a frequency; one never drawn has nothing to tune to.
        if (shown.frequency > 0) {
            press.tune = true;
            press.frequency = shown.frequency;
            press.call = shown.call;
        }
        return press;
    }
    if (const int i = slotOf(store, shown); i >= 0)
        store.slot[i].frequency = 0;
    press.redraw = true;
    return press;
}

// Works only on the copied row, so later changes to the list or the store cannot change what gets
// tuned.
SpotPress clickOnRow(const SpotRow& pressed)
{
    SpotPress press;
    double mhz = 0;
    if (!ListFormat::parseNumber(pressed.frequency, mhz))
        return press;
    press.tune = true;
    press.frequency = float(mhz);
    press.call = pressed.call;
    return press;
}

}   // namespace Spots
