#pragma once
// The counties the in-state station is in: its own county, the county sent in every exchange,
// stored as each record's county sent, shown in the in-state window's Label25 and kept as item 7
// of QSOpref.txt; and, for a rover on a county line, the line: the counties it is in at once (the
// rover county window lists them), the own county one of them. Logging stores a contact for the
// own county first and then once for each further county of the line.
//
// One instance, G.RoverLine, owns both, so that nothing sets the own county without the line
// knowing: the own county is set only through the members below, and the line is never saved
// (every run starts without one). So the own county is always on the line, or the line is empty:
// - the profile (QSOpref.txt at start, the station setup's Done) sets the own county, with no line;
// - a plain county change names the one county the station is in: it ends the line, whichever
//   county it names, the own county included;
// - the rover window edits a copy of the line (adds and removes counties, each at most once), and
//   only its Done puts that copy in force, its first county the own county. Closing the window
//   without Done leaves the line as it was.
// Every county taken in is spelled as the county table spells it (Module2::TableCounty); counties
// are compared ignoring case.
#include <QString>
#include <QStringList>

class CountyLine {
public:
    // ---- The own county ----

    const QString& ownCounty() const { return own_; }
    // The profile's own county (QSOpref.txt item 7 as read, the station setup's Done): `county`,
    // spelled as the table spells the county it names (never an abbreviation: an out-of-state
    // station's county may be one of another state), else as given. The station is on no line.
    void setOwnCounty(const QString& county);
    // A plain county change's Done: `county` (a county's name or abbreviation) becomes the own
    // county, as the table spells it, and the station is on no line any more, whichever county it
    // names. True when a line ended here.
    bool changeOwnCounty(const QString& county);
    // The rover window's Done: the line as `edited` holds it is in force and its first county
    // becomes the own county. An empty `edited` ends the line and leaves the own county as it
    // was (the county change's Done then names it). True when a line is in force.
    bool takeLine(const CountyLine& edited);

    // ---- The line ----

    // The counties, in the order of a sorted list box: alphabetical ignoring case. Never the same
    // county twice.
    const QStringList& counties() const { return counties_; }
    int count() const { return int(counties_.size()); }
    // Adds `county` (a county's name or abbreviation, spelled as the table spells it) at its
    // alphabetical place; returns its index, or -1 when the line lists it already (nothing added:
    // a county twice would store each contact twice for it, the second time as a duplicate).
    int add(const QString& county);
    // Removes the entry at `index` (nothing when out of range).
    void removeAt(int index);
    // Ends the line; the own county stays.
    void clear() { counties_.clear(); }

    // The counties a contact is logged for after the own county, in list order: the line without
    // the own county. Empty when the line does not hold the own county or holds nothing else.
    QStringList furtherCounties() const;

private:
    QString own_;
    QStringList counties_;
};
