/*
 * The in-state window's duplicate checks, each scanning the log records 1 to G.QSOCount in order
 * with case-blind whole-text comparisons. DupCheck2 runs on leaving the call field: it fills empty
 * fields from each record with the call, warns, and for a station outside the contest state may
 * run LogDupeCheck at once. LogDupeCheck refuses a duplicate through announceDuplicate, which sets
 * G.DupeFlag and G.DupeTime. HoldDupeFlag later reads G.DupeTime and clears G.DupeFlag. All of
 * them share the G globals and write the row's fields and status labels.
 */
#include "entry/InDupeCheck.h"

#include "core/Format.h"
#include "core/Globals.h"
#include "entry/LogStore.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"

#include <QThread>

namespace InDupeCheck {

using DupeCheck::sameText;
using Entry::Field;
using Entry::InRow;

namespace {

// A stored date "yyyy/mm/dd" in the form `format`; as stored when it does not read as a date.
QString dateText(const QString& stored, const QString& format)
{
    // Today's local date is passed to the parser; when nothing reads as a date, the stored text is
    // returned unchanged.
    const auto d = Format::parseTypedDate(stored, Platform::clock().read().local.date());
    return d ? d->toString(format) : stored;
}

QDateTime wholeSeconds(const QDateTime& t)
{
    // Drops the milliseconds, so G.DupeTime and the hold's clock readings compare in whole
    // seconds: 12:00:05.8 becomes 12:00:05.
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()), t.timeSpec());
}

bool sameBandModeAndOwnCounty(int i)
{
    const auto& a = G.ContactArrays;
    return sameText(a.ContactBand[i], G.CurrentBand) && sameText(a.ContactMode[i], G.CurrentMode) &&
           sameText(a.ContactSentCounty[i], G.RoverLine.ownCounty());
}

// Empty state and county fields take what record i holds; the county only for a station of the
// contest state.
void fillFrom(InRow& row, int i)
{
    const auto& a = G.ContactArrays;
    // The state test uses the state the field will hold after its own fill-in below, so an empty
    // state field judged by the record's state still gets that record's county.
    const QString state = row.txtCntry.text.isEmpty() ? a.ContactSPC[i] : row.txtCntry.text;
    if (row.txtSec.text.isEmpty() && !a.ContactCounty[i].isEmpty() && sameText(state, G.PartyState)) {
        row.setText(Field::Sec, a.ContactCounty[i]);
        row.selectAll(Field::Sec);
    }
    if (row.txtCntry.text.isEmpty() && !a.ContactSPC[i].isEmpty()) {
        row.setText(Field::Cntry, a.ContactSPC[i]);
        row.selectAll(Field::Cntry);
    }
}

void redDialog(InRow& row, const QString& message)
{
    row.labels.lblDialog = message;
    row.labels.lblDialogBackColor = Entry::ColorRed;
    row.labels.lblDupeBackColor = Entry::ColorButtonFace;
    row.labels.lblDupe.clear();
    Platform::prompts().beep();
}

}   // namespace

DupeCheck::PartialResult partial(const QString& call, int keyAscii)
{
    return DupeCheck::PartialDupeCheck(call, keyAscii, &G.RoverLine.ownCounty());
}

void PartialDupeCheck(InRow& row, int keyAscii)
{
    DupeCheck::showPartial(row.labels, partial(row.txtCall.text, keyAscii));
}

int findDuplicate(const QString& call, const QString& county, const QString& sentCounty, const QString& band,
                  const QString& mode)
{
    const auto& a = G.ContactArrays;
    // Counting up from 1 returns the earliest match, and 0 can mean "none" because no record is
    // numbered 0.
    for (int i = 1; i <= G.QSOCount; ++i)
        if (sameText(a.ContactCall[i], call) && sameText(a.ContactBand[i], band) && sameText(a.ContactMode[i], mode) &&
            sameText(a.ContactCounty[i], county) && sameText(a.ContactSentCounty[i], sentCounty))
            return i;
    return 0;
}

void announceDuplicate(InRow& row, int record)
{
    const auto& a = G.ContactArrays;
    redDialog(row, QStringLiteral("Duplicate ") + a.ContactCall[record] + QLatin1Char(' ') +
                       dateText(a.ContactDate[record], QStringLiteral("MM/dd")) + QLatin1Char(' ') +
                       a.ContactTime[record] + QStringLiteral("  Rec# ") + DupeCheck::recordNumberText(record));
    Logging::sayDupe(row.host());
    // Setting the flag and the whole-second time here lets the call field's handler start the
    // 3-second hold.
    G.DupeFlag = 1;
    G.DupeTime = wholeSeconds(Platform::clock().read().local);
    // The focus moves before the fields are emptied, so the leave handler of the field being left
    // still runs on its text.
    row.setFocus(Field::Call);
    row.emptyEntry();
    row.labels.countyCaptionEnabled = false;
}

QStringList furtherCounties() { return G.RoverFlag == 1 ? G.RoverLine.furtherCounties() : QStringList(); }

int ownCountyDuplicate(const InRow& row)
{
    return findDuplicate(row.txtCall.text, row.txtSec.text, G.RoverLine.ownCounty(), G.CurrentBand, G.CurrentMode);
}

bool LogDupeCheck(InRow& row)
{
    G.DupeFlag = 0;
    const QString call = row.txtCall.text;
    const auto& a = G.ContactArrays;
    for (int i = 1; i <= G.QSOCount; ++i) {
        if (!sameText(a.ContactCall[i], call))
            continue;
        // Every record with the call fills only fields still empty, so the oldest such record
        // supplies them.
        fillFrom(row, i);
        if (sameBandModeAndOwnCounty(i) && sameText(a.ContactCounty[i], row.txtSec.text)) {
            // On a county line the contact still counts where it is new.
            for (const QString& county : furtherCounties())
                if (!findDuplicate(call, row.txtSec.text, county, G.CurrentBand, G.CurrentMode))
                    return false;
            announceDuplicate(row, i);
            return true;
        }
    }
    return false;
}

void DupCheck2(InRow& row)
{
    G.DupeFlag = 0;
    const bool listing = row.host().listPreviousChecked();
    const QString call = row.txtCall.text;
    QVector<int> listed;
    const auto& a = G.ContactArrays;
    for (int i = 1; i <= G.QSOCount; ++i) {
        if (!sameText(a.ContactCall[i], call))
            continue;
        if (listing)
            listed.append(i);
        fillFrom(row, i);
        // When LogDupeCheck finds a duplicate, the loop stops without this warning, but any
        // contacts already gathered are still listed.
        if (!sameText(a.ContactSPC[i], G.PartyState) && sameBandModeAndOwnCounty(i) && LogDupeCheck(row))
            break;
        // With the list ticked, each later match rewrites lblDialog and beeps again, so the
        // message ends up naming the newest one.
        if (sameBandModeAndOwnCounty(i)) {
            redDialog(row, QStringLiteral("Dupe if not rover!  ") + a.ContactCall[i] + QStringLiteral("  ") +
                               dateText(a.ContactDate[i], QStringLiteral("MM/yy")) + QStringLiteral("  ") +
                               a.ContactTime[i] + QStringLiteral("   Rec# ") + DupeCheck::recordNumberText(i));
            if (!listing)
                break;
        }
    }
    if (listing)
        row.host().listPreviousContacts(listed);
}

void HoldDupeFlag(Entry::EntryHost& host)
{
    // With G.DupeTime 12:00:05 the wait ends once the clock reads 12:00:08, or after HoldMaxMs of
    // the monotonic clock if that comes first.
    const QDateTime end = G.DupeTime.addSecs(3);
    const qint64 start = Platform::clock().monotonicMs();
    for (;;) {
        // Repainting runs before the first clock test, so the window is painted even when the hold
        // has already expired.
        host.repaintWindow();
        if (wholeSeconds(Platform::clock().read().local) >= end)
            break;
        if (Platform::clock().monotonicMs() - start >= HoldMaxMs)
            break;
        QThread::msleep(20);
    }
    // G.DupeFlag is cleared on both exits of the loop.
    G.DupeFlag = 0;
}

}   // namespace InDupeCheck
