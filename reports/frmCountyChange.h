#pragma once
// "County Change": the in-state station's own county (G.RoverLine.ownCounty()), changed during the
// contest. Opened modally by the in-state window's "Cha&nge County"; the opener unloads it
// afterwards, rewrites QSOpref.txt and shows the county in its Label25. A rover on a county line
// reaches the rover county window from here.
//
// The box completes counties as they are typed; a text that names no county of the table (by its
// name or its abbreviation) is refused with "   Invalid!" and a beep when the box is left, and
// also by Done, Enter and the rover button, so the own county is always a county of the table,
// as the table spells it.
//
// A plain Done (click or Enter) that changes the own county ends the rover's county line, whichever
// county it names: the rover has moved on. One that leaves the own county as it was keeps the
// line. The rover button's path (the rover window's Done, then this window's) puts the line in
// force, its first county the own county.
#include <QDialog>

#include "core/DesignWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class CountyBox;

class frmCountyChange : public QDialog {
    Q_OBJECT
public:
    explicit frmCountyChange(QWidget* parent = nullptr);

    // Scales the window to the screen and puts the own county into the box, the warning hidden.
    void Form_Load();
    // Done: the county the box names becomes the own county (G.RoverLine.changeOwnCounty: a
    // change ends the rover's line), QSOpref.txt is rewritten and the window closes; a text that
    // names no county is refused ("   Invalid!", focus back in the box).
    void Command1_Click();
    // The rover county window, modally; then Done: the line as it stands is in force and its
    // first county the own county (G.RoverLine.takeLine); with an empty line, Done with what the
    // box holds.
    void cmdMultipleCounties_Click();
    // Leaving the box checks it.
    void Text1_LostFocus();

    DesignLayout& design() { return design_; }

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;   // "   Invalid!"
    QPushButton* Command1 = nullptr;
    QPushButton* cmdMultipleCounties = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Done; `roverLine` after the rover window.
    void done(bool roverLine);

    DesignLayout design_;
    CountyBox* countyBox_ = nullptr;
};
