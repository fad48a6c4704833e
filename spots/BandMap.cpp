/*
 * Works out the band map's drawing without widgets. bandEdges looks a band name up in a fixed
 * table, and zoomRange narrows those edges to the spots strictly inside them. tickCaptions and
 * format3 turn the resulting range into five captions. placeLabels walks the store from the last
 * slot down, building one LabelPlacement per recent in-range spot with spotToolTip and
 * spotAgeColor. Nothing here changes the store.
 */
#include "spots/BandMap.h"

#include <cmath>

namespace Spots {

BandRange bandEdges(const QString& band)
{
    static const struct {
        const char* name;
        double low, high;
    } table[] = {{"160", 1.8, 2},  {"80", 3.5, 4}, {"40", 7, 7.3},  {"20", 14, 14.35},  {"15", 21, 21.45},
                 {"10", 28, 29.7}, {"6", 50, 54},  {"2", 144, 148}, {"1.25", 219, 225}, {"440", 420, 450}};
    // A linear, case-insensitive scan of the table: "160" gives 1.8 to 2, and "40" gives 7 to 7.3.
    for (const auto& row : table)
        if (band.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return {row.low, row.high};
    // An unknown name gives the default 0 to 0 range. zoomRange then finds no f with 0 < f < 0 and
    // returns it unchanged, and placeLabels returns no labels for it.
    return {};
}

BandRange zoomRange(const SpotStoreT& store, BandRange edges)
{
    // lo and hi mean nothing until `any` is set; the first in-range spot seeds both.
    double lo = 0, hi = 0;
    bool any = false;
    for (int i = 0; i < SpotStoreT::Slots; ++i) {
        const double f = store.slot[i].frequency;
        // Strict bounds, so a spot exactly on a band edge does not widen the zoom.
        if (f > edges.low && f < edges.high) {
            lo = any ? std::min(lo, f) : f;
            hi = any ? std::max(hi, f) : f;
            any = true;
        }
    }
    // hi > lo needs two different frequencies, because one spot alone would give a zero span. For
    // example, spots at 14.025 and 14.074 inside 14 to 14.35 give 14.024 to 14.075.
    if (any && hi > lo)
        return {lo - 0.001, hi + 0.001};
    return edges;
}

QString format3(double v)
{
    // Rounded to 3 decimals, ties to even, as the tick captions are.
    const double scaled = std::nearbyint(v * 1000.0);
    // nearbyint uses the current rounding mode, so halves go to even. Examples: 0.5 becomes
    // "0.500" and then ".500", and -0.25 becomes "-.250".
    QString s = QString::number(scaled / 1000.0, 'f', 3);
    if (s.startsWith(QStringLiteral("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QStringLiteral("-0.")))
        s.remove(1, 1);
    return s;
}

QStringList tickCaptions(BandRange range)
{
    QStringList ticks;
    // Five evenly spaced values from low to high inclusive. For 7 to 7.3 they are 7.000, 7.075,
    // 7.150, 7.225 and 7.300.
    for (int k = 0; k <= 4; ++k)
        ticks << format3(range.low + k * (range.high - range.low) / 4);
    return ticks;
}

QString spotToolTip(const Spot& spot, float utcOffsetHours)
{
    // The hour offset is first rounded to whole minutes, then turned into seconds. For example,
    // -5.5 gives -330 minutes, which is -19800 seconds.
    const QDateTime utc = spot.time.addSecs(qint64(std::llround(utcOffsetHours * 60.0)) * 60);
    return spot.call + QStringLiteral("  ") + format3(spot.frequency) + QStringLiteral("  ") +
           utc.toString(QStringLiteral("HH:mm:ss"));
}

QColor spotAgeColor(qint64 ageSeconds)
{
    // Under 600 s is pale yellow, under 1800 s is white, and anything older is silver.
    return ageSeconds < 600 ? QColor(255, 255, 128) : ageSeconds < 1800 ? QColor(255, 255, 255) : QColor(192, 192, 192);
}

std::vector<LabelPlacement> placeLabels(const SpotStoreT& store, double low, double high, const QDateTime& now,
                                        float utcOffsetHours)
{
    std::vector<LabelPlacement> out;
    // An empty or inverted range, including the 0 to 0 of an unknown band, yields nothing. This
    // also keeps the division for `position` away from a zero span.
    if (!(high > low))
        return out;
    // Out-of-range spots are skipped without ending the walk; only an old spot inside the range
    // ends it.
    for (int i = SpotStoreT::Slots - 1; i >= 0; --i) {
        const Spot& s = store.slot[i];
        const double f = s.frequency;
        if (!(f > low && f < high))
            continue;
        const qint64 age = s.time.secsTo(now);
        // The first in-range spot aged 3600 s or more stops the walk, so no lower slot is looked
        // at, even a newer one.
        if (age >= 3600)
            break;
        LabelPlacement p;
        p.slot = i;
        p.caption = s.prefix;
        p.toolTip = spotToolTip(s, utcOffsetHours);
        p.color = spotAgeColor(age);
        // This is a fraction of the span: 7.15 inside 7 to 7.3 gives 0.5.
        p.position = (f - low) / (high - low);
        p.spot = s;
        out.push_back(p);
    }
    return out;
}

}   // namespace Spots
