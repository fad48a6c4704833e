#include "entry/InLogging.h"

#include "core/Format.h"
#include "core/Globals.h"
#include "entry/DupeCheck.h"
#include "entry/InDupeCheck.h"
#include "entry/Tallies.h"
#include "platform/Prompts.h"

#include <algorithm>

namespace InLogging {

using DupeCheck::sameText;
using Entry::Field;
using Entry::InRow;
using Logging::Ending;
using Logging::MainsResult;

namespace {

bool isContestState(const QString& state) { return sameText(state, G.PartyState); }

// What the window shows and counts for a stored record.
void counted(InRow& row, int record)
{
    const Tallies::NewCells cells = Tallies::addContact(record);
    if (cells.stateRow)
        row.host().stateWorked(cells.stateRow);
    if (!G.ContactArrays.ContactCounty[record].isEmpty())
        row.host().UpdateCountyLists();
    row.host().ListRecentContacts();
}

// The contact in the row's fields, sent from the own county.
Logging::NewRecord contactOf(const InRow& row, const QDateTime& utc)
{
    Logging::NewRecord rec = Logging::recordOf(row, utc);
    rec.spc = row.txtCntry.text;
    rec.sentCounty = G.RoverLine.ownCounty();
    return rec;
}

// Record `record` as a contact to store again.
Logging::NewRecord contactOf(int record)
{
    const auto& a = G.ContactArrays;
    Logging::NewRecord rec;
    rec.call = a.ContactCall[record];
    rec.rstSent = a.ContactRSTSent[record];
    rec.rstRcvd = a.ContactRSTRcvd[record];
    rec.spc = a.ContactSPC[record];
    rec.county = a.ContactCounty[record];
    rec.sentCounty = a.ContactSentCounty[record];
    rec.date = a.ContactDate[record];
    rec.time = a.ContactTime[record];
    rec.mode = a.ContactMode[record];
    rec.band = a.ContactBand[record];
    rec.frequency = a.ContactFrequency[record];
    return rec;
}

MainsResult store(InRow& row, const Logging::NewRecord& rec)
{
    const MainsResult r = Logging::storeEntry(row, rec);
    if (r.ending != Ending::Logged)
        return r;

    counted(row, r.record);
    // Every DX contact goes to the DX lists, which add only what they lack: so they hold what a
    // reload would build, also for entries the "New" marker leaves out ("Not Found", "Hawaii").
    if (rec.spc.size() > 2)
        row.host().AddBandDX(r.record);
    row.host().ShowScore();
    return r;
}

}   // namespace

void CheckRequiredFields(InRow& row)
{
    Logging::checkRequired(row, {
                                    {[&] { return isContestState(row.txtCntry.text) && row.txtSec.text.isEmpty(); },
                                     "Need County!", Field::Sec},
                                    {[&] { return row.txtRSTR.text.isEmpty(); }, "Report Received!", Field::RSTR},
                                    {[&] { return row.txtCall.text.size() < 3; }, "Need Call Sign!", Field::Call},
                                    {[&] { return row.txtCntry.text.isEmpty(); }, "Need Country!", Field::Cntry},
                                    {[&] { return row.txtRSTS.text.isEmpty(); }, "Need Report Sent!", Field::RSTS},
                                });
}

void ValidateSection(InRow& row)
{
    G.BadSectionFlag = 1;
    const int last = std::min<int>(G.StateProvinceCount, int(G.StateProvinceTable.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        if (sameText(G.StateProvinceTable[i], row.txtCntry.text)) {
            G.BadSectionFlag = 0;
            if (row.labels.Label19.isEmpty())
                row.labels.Label19 = QStringLiteral("NA");
            return;
        }
    }
    Logging::refuse(row, QStringLiteral("Invald Section!"), Field::Cntry);
}

void ValidateCounty(InRow& row) { Logging::validateCounty(row); }

MainsResult Mains(InRow& row) { return Mains(row, Tallies::utcNow()); }

MainsResult Mains(InRow& row, const QDateTime& utc)
{
    // No value is stored, checked or compared with a blank at either end.
    row.trimBlanks();

    if (row.txtPostConTime.visible && !Logging::checkPostContest(row, utc)) {
        MainsResult r;
        r.ending = Ending::BadPostContest;
        return r;
    }

    // Only a station of the contest state sends a county.
    if (!isContestState(row.txtCntry.text) && !row.txtSec.text.isEmpty())
        row.setText(Field::Sec, QString());

    if (G.LoggedOnFlag == 0)
        row.host().cmdLogOn_Click();

    CheckRequiredFields(row);

    G.BadSectionFlag = 0;
    if (row.txtCntry.text.size() == 2)
        ValidateSection(row);

    Logging::takeTableCounty(row);

    // On a rover's county line a contact sent before from the own county may still be new in a
    // further county: it is then stored only there.
    const QStringList further = InDupeCheck::furtherCounties();
    const bool duplicate = InDupeCheck::LogDupeCheck(row);
    const int ownDuplicate = !duplicate && !further.isEmpty() ? InDupeCheck::ownCountyDuplicate(row) : 0;

    G.BadCountyFlag = 0;
    if (!row.txtSec.text.isEmpty())
        ValidateCounty(row);

    MainsResult r;
    r.ending = G.DupeFlag == 1 ? Ending::Duplicate : Ending::Refused;
    Logging::NewRecord contact;
    bool repeat = false;
    if (G.MissingFieldFlag == 0 && G.DupeFlag == 0 && G.BadSectionFlag == 0 && G.BadCountyFlag == 0) {
        contact = contactOf(row, utc);
        if (ownDuplicate) {
            repeat = true;   // stored below for the further counties only
        } else {
            r = store(row, contact);
            if (r.ending == Ending::Logged) {
                // The further records are the same contact: the frequency, date and time as stored.
                contact = contactOf(r.record);
                repeat = true;
            }
        }
    }

    if (r.ending == Ending::Logged) {
        row.emptyEntry();
        row.labels.countyCaptionEnabled = false;
        row.setFocus(Field::Call);
    }

    row.labels.lblDupeBackColor = Entry::ColorButtonFace;
    row.labels.lblDupe.clear();
    row.host().ShowQSORates();
    G.CurrentFrequency.clear();

    if (repeat && !further.isEmpty()) {
        const QVector<RoverLine> lines = LogRoverCountyLine(row, contact, further);
        if (ownDuplicate) {
            // Logged where it was new; a failed store keeps the entry for another Enter.
            r.ending = Ending::Logged;
            for (const RoverLine& line : lines) {
                if (line.ending == Ending::Logged && r.record == 0)
                    r.record = line.record;
                if (line.ending != Ending::Logged && line.ending != Ending::Duplicate)
                    r.ending = line.ending;
            }
            if (r.ending == Ending::Logged)
                InDupeCheck::announceDuplicate(row, ownDuplicate);
        }
    }
    return r;
}

QVector<RoverLine> LogRoverCountyLine(InRow& row, const Logging::NewRecord& contact, const QStringList& counties)
{
    QVector<RoverLine> lines;
    bool failed = false;
    for (const QString& county : counties) {
        RoverLine line;
        line.county = county;
        Logging::NewRecord rec = contact;
        rec.sentCounty = county;

        line.duplicateOf = InDupeCheck::findDuplicate(rec.call, rec.county, rec.sentCounty, rec.band, rec.mode);
        if (line.duplicateOf) {
            line.ending = Ending::Duplicate;
            lines << line;
            continue;
        }

        const MainsResult r = Logging::storeRecord(rec);
        line.ending = r.ending;
        lines << line;
        if (r.ending != Ending::Logged) {
            failed = true;
            break;
        }
        lines.last().record = r.record;
        counted(row, r.record);
        if (rec.spc.size() > 2)
            row.host().AddBandDX(r.record);
        row.host().ShowScore();
        row.host().ShowQSORates();
    }
    // The duplicate message for each county where the contact is not new (the entry is emptied);
    // after a failed store nothing more is said beside its message box.
    if (!failed)
        for (const RoverLine& line : lines)
            if (line.ending == Ending::Duplicate)
                InDupeCheck::announceDuplicate(row, line.duplicateOf);
    return lines;
}

}   // namespace InLogging
