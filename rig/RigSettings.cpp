/*
 * Reads and writes RigCntrl.txt: fourteen rig settings in a fixed order, one ListFormat item per
 * line, with the same order kept by parseRigSettings and formatRigSettings. Parsing fills the
 * fields in turn and stops at the first item that is missing or out of range; the fields after it
 * keep their defaults, and itemsRead tells how far it got. readRigSettings logs a file it could
 * not read, or reading that stopped early. writeRigSettings routes the write through LockedOut,
 * which can hold it back.
 */
#include "rig/RigSettings.h"

#include "core/Files.h"
#include "core/ListFormat.h"
#include "core/LockedOut.h"
#include "rig/RigLog.h"

namespace Rig {

namespace {

const QString FileName = QStringLiteral("RigCntrl.txt");

}   // namespace

// Cut to five characters, then blank-padded on the right: "4800" becomes "4800 " and "56000" stays
// as it is.
QString padBaud(const QString& baud) { return baud.left(5).leftJustified(5, QLatin1Char(' ')); }

RigSettings parseRigSettings(const QByteArray& data)
{
    RigSettings s;
    ListFormat::Reader r(data);
    ListFormat::Value v;
    auto text = [&](QString& into, int width) {
        if (!r.next(v))
            return false;
        // The width chooses the form: 5 pads like a baud, 1 keeps only the first character, 0
        // keeps the whole text.
        into = width == 5 ? padBaud(v.toText()) : width == 1 ? v.toText().left(1) : v.toText();
        ++s.itemsRead;
        return true;
    };
    auto number = [&](int& into, int lo, int hi) {
        if (!r.next(v))
            return false;
        // A value outside lo..hi gives nothing, so reading stops here with the field unchanged and
        // the item not counted.
        const auto whole = v.toWhole(lo, hi);
        if (!whole)
            return false;
        into = *whole;
        ++s.itemsRead;
        return true;
    };
    (void)(text(s.RigBaud, 5) && text(s.RigParity, 1) && text(s.RigDataBits, 1) && text(s.RigStopBits, 1) &&
           text(s.RigModeQuery, 0) && text(s.RigFreqQuery, 0) && text(s.RigCommSettings, 0) &&
           number(s.RigCommPort, 0, 255) && text(s.RigPowerLine, 1) && text(s.RigPollRate, 1) && text(s.RigType, 0) &&
           number(s.convToHex, -32768, 32767) && number(s.useFrequency, -32768, 32767) &&
           number(s.modeSource, -32768, 32767));
    // Can be a partial result; the caller can tell how far reading got from itemsRead.
    return s;
}

RigSettings readRigSettings(const QString& folder)
{
    QByteArray data;
    QString error;
    if (!Files::readAll(Files::resolve(folder, FileName), data, &error)) {
        qCWarning(lcRig) << "RigCntrl.txt not read:" << error;
        // An unreadable file gives all defaults, with itemsRead at 0.
        return {};
    }
    const RigSettings s = parseRigSettings(data);
    if (!s.complete())
        qCWarning(lcRig) << "RigCntrl.txt: reading stopped after item" << s.itemsRead;
    return s;
}

QByteArray formatRigSettings(const RigSettings& s)
{
    ListFormat::Writer w;
    // Padded again, so the baud is always written five characters wide, however it was set.
    w.text(padBaud(s.RigBaud)).endLine();
    w.text(s.RigParity).endLine();
    w.text(s.RigDataBits).endLine();
    w.text(s.RigStopBits).endLine();
    w.text(s.RigModeQuery).endLine();
    w.text(s.RigFreqQuery).endLine();
    w.text(s.RigCommSettings).endLine();
    w.integer(s.RigCommPort).endLine();
    w.text(s.RigPowerLine).endLine();
    w.text(s.RigPollRate).endLine();
    w.text(s.RigType).endLine();
    w.integer(s.convToHex).endLine();
    w.integer(s.useFrequency).endLine();
    w.integer(s.modeSource).endLine();
    return w.data();
}

bool writeRigSettings(const QString& folder, const RigSettings& s)
{
    // A copy locked out of its log, or whose folder is out of reach, holds the write back until it
    // holds its lock again.
    QString error;
    if (LockedOut::writeSettingsFile(folder, FileName, formatRigSettings(s), &error))
        return true;
    // A false result with an empty message means the write was held back, not failed, so it is not
    // logged.
    if (!error.isEmpty())
        qCWarning(lcRig) << "RigCntrl.txt not written:" << error;
    return false;
}

}   // namespace Rig
