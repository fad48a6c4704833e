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
// The window names the one county the station is in: its Done (a click, Enter in the box, Enter or
// Space on the button) ends the rover's county line, whichever county it names, the own county
// included. Only the rover button's path (the rover window's Done, then this window's) puts a line
// in force, its first county the own county. Closing the window without Done changes nothing.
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
    // Done: the county the box names becomes the own county and any line ends
    // (G.RoverLine.changeOwnCounty), QSOpref.txt is rewritten and the window closes; a text that
    // names no county is refused ("   Invalid!", focus back in the box).
    void Command1_Click();
    // The rover county window, modally. Closed by its Done, which put its line in force, this
    // window's Done follows (with no county listed, the box's county is the own one and there is
    // no line); closed without it, this window stays open as it was.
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
    // Done; `roverLine` after the rover window's Done.
    void done(bool roverLine);

    DesignLayout design_;
    CountyBox* countyBox_ = nullptr;
};
