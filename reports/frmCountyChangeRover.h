#pragma once
// "County Change for Rovers": the counties a rover on a county line is in at the moment (the
// line, G.RoverLine, which this window shows and changes). Typing a county and Enter adds it to
// the line (a county of the table only, by its name or its abbreviation, as the table spells it;
// a county the line lists already is not added again, and the box is emptied as after an add);
// clicking a listed county removes it; Done hands the first county of the line to the county
// change window, whose Done puts the line in force with that county as the own county. Every
// further county of the line gets each contact logged once more.
//
// Closing the window (Esc, the close box) is Done: the line as shown is the one in force.
// The window exists once per run and is only hidden by Done; the in-state window unloads it when
// it closes. The line outlives it for the run and is never saved.
#include <QDialog>
#include <QPointer>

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
    // The counties listed, entry 0 first (G.RoverLine's).
    QStringList counties() const;

    // Shows the window modally with the line as it stands; Done writes the first county into
    // `countyBox` (the county change window's box) when the list is not empty.
    void showFor(QLineEdit* countyBox);

    // Enter in the box: the check, then the county added unless refused.
    void Text1_Enter();
    bool CheckCounty();
    void AddCounty();
    // A listed county clicked: removed at once; the focus goes to Done.
    void List1_Click(int index);
    void Command1_Click();
    // Esc and the close box: Done.
    void reject() override;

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
};
