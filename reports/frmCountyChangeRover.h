#pragma once
// "County Change for Rovers": the counties a rover on a county line is in at the moment. The
// window edits a copy of the line in force (G.RoverLine), taken each time it is shown: typing a
// county and Enter adds it (a county of the table only, by its name or its abbreviation, as the
// table spells it; a county listed already is not added again, and the box is emptied as after an
// add); clicking a listed county removes it. Done puts the copy in force, its first county the own
// county, and hands that county to the county change window's box. Every further county of the
// line gets each contact logged once more.
//
// Closing the window (Esc, the close box) without Done changes nothing: the line stays as it was.
// The window exists once per run and is only hidden; the in-state window unloads it when it
// closes. The line outlives it for the run and is never saved.
#include <QDialog>
#include <QPointer>

#include "core/CountyLine.h"
#include "core/DesignWindow.h"
#include "core/SingleWindow.h"
#include "reports/CountyChange.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class CountyBox;

class frmCountyChangeRover : public QDialog, public SingleWindow<frmCountyChangeRover> {
    Q_OBJECT
    friend class SingleWindow<frmCountyChangeRover>;

public:
    // The counties listed, entry 0 first.
    QStringList counties() const;

    // Shows the window modally with the line in force; Done writes the first county into
    // `countyBox` (the county change window's box) when the list is not empty. True when the
    // window was closed by Done.
    bool showFor(QLineEdit* countyBox);

    // Enter in the box: the check, then the county added unless refused.
    void Text1_Enter();
    bool CheckCounty();
    void AddCounty();
    // A listed county clicked: removed at once; the focus goes to Done.
    void List1_Click(int index);
    // Done: the listed counties are the line in force (G.RoverLine.takeLine).
    void Command1_Click();

    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label2 = nullptr;   // "   Invalid!"
    QPushButton* Command1 = nullptr;

private:
    explicit frmCountyChangeRover(QWidget* parent = nullptr);
    void showList();

    DesignLayout design_;
    QPointer<QLineEdit> countyBox_;
    // The line as edited here; in force only by Done.
    CountyLine line_;
};
