#pragma once
// A rover on a county line is in several counties at once, and each contact counts once for each
// of them. The line is the list of those counties (the rover county window shows it), and one of
// them is the own county G.CurrentCounty: the county sent and shown in the in-state window's
// Label25 and kept in QSOpref.txt. Logging stores a contact for the own county first and then once
// for each further county of the line.
//
// The county change windows change the line and the own county only through this object (one
// instance, G.RoverLine, never saved: every run starts without a line); logging only reads it. So
// the own county is always on the line, or the line is empty:
// - the rover window adds and removes counties, and its Done makes the first county the own one;
// - a plain county change to a county that is not on the line ends the line (the rover has driven
//   on); one to a county that is on the line keeps the line and sends that county first.
// Counties are compared ignoring case.
#include <QString>
#include <QStringList>

class CountyLine {
public:
    // The counties, in the order of a sorted list box: alphabetical ignoring case, equal names in
    // the order they were added. The same county may stand more than once.
    const QStringList& counties() const { return counties_; }
    int count() const { return int(counties_.size()); }

    // Adds `county` at its alphabetical place; returns its index.
    int add(const QString& county);
    // Removes the entry at `index` (nothing when out of range).
    void removeAt(int index);
    void clear() { counties_.clear(); }

    // The own county, G.CurrentCounty.
    QString ownCounty() const;
    // The operator chose `county` as the own county (the county change's Done): G.CurrentCounty
    // becomes it, as typed. A county that is not on the line ends the line (the list is emptied);
    // one on it leaves the line as it is. True when a line ended here.
    bool chooseOwnCounty(const QString& county);

    // The counties a contact is logged for after the own county, in list order: the line without
    // one entry of the own county. Empty when the line does not hold the own county (no line, or
    // the rover window still open with the own county removed) or holds nothing else.
    QStringList furtherCounties() const;

private:
    QStringList counties_;
};
