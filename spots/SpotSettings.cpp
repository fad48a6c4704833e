/*
 * Reads and writes the spot window's settings file, PackSpot.txt, as fourteen list-format values
 * in a fixed order, one per line. readSpotSettings and writeSpotSettings keep the same order, and
 * loadSpotSettings and saveSpotSettings tie them to the file in the program folder.
 */
#include "spots/SpotSettings.h"

#include <QFile>

#include "core/Files.h"
#include "core/ListFormat.h"
#include "core/LockedOut.h"
#include "spots/SpotsLog.h"

namespace Spots {

namespace {

// Reads the next value as a whole number within lo..hi; on any failure `out` is left as it was.
bool readWhole(ListFormat::Reader& r, int lo, int hi, int& out)
{
    ListFormat::Value v;
    const auto whole = r.next(v) ? v.toWhole(lo, hi) : std::nullopt;
    if (!whole)
        return false;
    out = *whole;
    return true;
}

}   // namespace

// Returns how many leading fields were read, 14 when all were. The first field that does not read
// stops the read, so that field and all later ones keep their earlier values while earlier fields
// hold the values read.
int readSpotSettings(const QByteArray& data, SpotSettings& s)
{
    ListFormat::Reader r(data);
    int n = 0;
    if (!r.nextText(s.TNCBaudRate))
        return n;
    ++n;
    if (!r.nextText(s.TNCParity))
        return n;
    ++n;
    if (!r.nextText(s.TNCDataBits))
        return n;
    ++n;
    if (!r.nextText(s.TNCStopBits))
        return n;
    ++n;
    if (!readWhole(r, 0, 255, s.TNCCommPort))
        return n;
    ++n;
    if (!r.nextText(s.TNCPowerLine))
        return n;
    ++n;
    if (!r.nextText(s.SpotSource))
        return n;
    ++n;
    if (!readWhole(r, -32768, 32767, s.reserved))
        return n;
    ++n;
    if (!readWhole(r, 0, 255, s.TNCHandshaking))
        return n;
    ++n;
    {
        ListFormat::Value v;   // "List DX Only": read as any value and discarded
        if (!r.next(v))
            return n;
    }
    ++n;
    {
        // A true/false value is taken as it is, a number counts as true when it is nonzero, and
        // any other value is true only when its text is "True" in any case.
        ListFormat::Value v;
        if (!r.next(v))
            return n;
        double d = 0;
        if (v.kind == ListFormat::Value::Kind::Bool)
            s.optList = v.boolean;
        else if (v.toNumber(d))
            s.optList = d != 0;
        else
            s.optList = v.toText().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
    }
    ++n;
    if (!r.nextText(s.txtHex))
        return n;
    ++n;
    if (!r.nextText(s.txtTelnetPort))
        return n;
    ++n;
    if (!r.nextText(s.txtTelnetHost))
        return n;
    return ++n;
}

// Writes the fields in the order readSpotSettings reads them; each field's position is its
// meaning.
QByteArray writeSpotSettings(const SpotSettings& s)
{
    ListFormat::Writer w;
    w.text(s.TNCBaudRate).endLine().text(s.TNCParity).endLine().text(s.TNCDataBits).endLine();
    w.text(s.TNCStopBits).endLine().integer(s.TNCCommPort).endLine().text(s.TNCPowerLine).endLine();
    w.text(s.SpotSource).endLine().integer(s.reserved).endLine().integer(s.TNCHandshaking).endLine();
    w.integer(s.listDxOnly).endLine().boolean(s.optList).endLine().text(s.txtHex).endLine();
    w.text(s.txtTelnetPort).endLine().text(s.txtTelnetHost).endLine();
    return w.data();
}

// Returns -1 when the file cannot be opened, otherwise the field count from readSpotSettings.
int loadSpotSettings(const QString& folder, SpotSettings& s)
{
    QFile f(Files::resolve(folder, QStringLiteral("PackSpot.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return readSpotSettings(f.readAll(), s);
}

bool saveSpotSettings(const QString& folder, const SpotSettings& s, QString* error)
{
    // A copy locked out of its log, or whose folder is out of reach, holds the write back until it
    // holds its lock again (no error then).
    QString why;
    const bool ok = LockedOut::writeSettingsFile(folder, QStringLiteral("PackSpot.txt"), writeSpotSettings(s), &why);
    // An empty reason with a failed write means the write is held back; only a failure with a
    // reason is logged.
    if (!ok && !why.isEmpty())
        qCWarning(lcSpots) << "PackSpot.txt not written:" << why;
    if (error)
        *error = why;
    return ok;
}

}   // namespace Spots
