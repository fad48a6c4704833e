#pragma once
// Logging a contact in the in-state window (Infrm.Mains): the entry fields call, report
// received, state/province/country, county and report sent become one record of the log, sent
// from the own county (G.RoverLine.ownCounty()), appended to log.txt at once; or the contact is refused
// with a message in lblDialog and a beep, the entry kept for correction.
//
// The in-state window works stations anywhere: a two-letter state field must be a state or
// province of G.StateProvinceTable; a county is asked for and kept only for a station of the
// contest state (G.PartyState), a county typed for any other is dropped before the checks.
// What is the same in both windows (post-contest date and time, required-field skeleton, storing
// and appending, county check, the spoken "Dupe") is in LogStore.
//
// Mains never lets the event loop run. It works on the row (Entry::InRow) and asks the row's host
// for Time On, the refreshes after a stored contact (contact list, county lists, grid label, DX
// list, score, rates) and the rover's county list.
//
// A rover on a county line is in several counties at once (G.RoverLine, the own county one of
// them): each county is judged on its own. After a contact stored for the
// own county the same record (its frequency, date and time included) is stored once more for each
// further county, with only the county sent changed; a county where it would duplicate a contact
// sent from there gets the duplicate message instead. A contact that duplicates one sent from the
// own county but is new in a further county is stored for the further counties only. Logging
// never changes the own county or the line.
#include "entry/InRow.h"
#include "entry/LogStore.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

namespace InLogging {

// Logs the contact in `row`'s fields or refuses it, after dropping leading and trailing blanks
// from every field (EntryRow::trimBlanks); for a rover with more than one county in the
// line, then logs it for the further counties (LogRoverCountyLine); a duplicate from the own
// county that is new in a further county is logged there (ending Logged, the record the first
// one stored, the duplicate message shown). The date and time are `utcAtEnter`, the program's
// UTC time read once at the operator's Enter (as OutLogging::Mains takes it), or in post-contest
// entry (the post-contest time box shown) the two post-contest boxes. G.CurrentFrequency is
// emptied at the end of every attempt that got past the post-contest check.
Logging::MainsResult Mains(Entry::InRow& row, const QDateTime& utcAtEnter);
// An Enter now: Mains(row, Tallies::utcNow()).
Logging::MainsResult Mains(Entry::InRow& row);

// The checks, as Mains runs them; each failing one beeps, writes its message into lblDialog and
// moves the focus to its field.
// G.MissingFieldFlag: "Need County!" (state field = PartyState, county empty), "Report Received!",
// "Need Call Sign!" (fewer than 3 characters), "Need Country!", "Need Report Sent!".
void CheckRequiredFields(Entry::InRow& row);
// G.BadSectionFlag: 0 when the state field equals a row of G.StateProvinceTable (ignoring case),
// and then an empty continent label shows "NA"; else "Invald Section!".
void ValidateSection(Entry::InRow& row);
// G.BadCountyFlag: 0 when the county field holds a county name; else "<text> is not a valid county!".
void ValidateCounty(Entry::InRow& row);

// One further county of the rover repeat.
struct RoverLine {
    QString county;
    int record = 0;        // the record stored for it; 0 when skipped or refused
    int duplicateOf = 0;   // the record it would have duplicated
    Logging::Ending ending = Logging::Ending::Logged;
};

// Stores `contact` once for each of `counties`, in order, as sent from that county, and counts and
// shows each. A county where it would duplicate a contact sent from there is skipped and, once
// all are stored, announced as a duplicate (InDupeCheck::announceDuplicate: the entry emptied). A
// failed store (full log, failed append) ends the repeat after its message box, announcing
// nothing.
QVector<RoverLine> LogRoverCountyLine(Entry::InRow& row, const Logging::NewRecord& contact,
                                      const QStringList& counties);

}   // namespace InLogging
