#pragma once
// The main window's sign that the radio is not heard: while the rig is polled but its radio is not
// heard (its port gone, or no answer; rig/RadioHeard.h), the band box (Label24) and, when the mode
// follows the radio (not "Mode by: Don't Use"), the mode box (Label30) turn from navy to dark red and say why in their tooltip, so the operator sees that band
// and mode no longer follow the radio; they keep showing the band and mode the next contact takes.
// The sign goes as soon as the radio is heard again, or when the rig is no longer polled.
// Made by the frame for both main windows; lives as long as the window (its child).
#include <QColor>
#include <QObject>
#include <QString>

class QLabel;

class RadioSign : public QObject {
    Q_OBJECT
public:
    static constexpr long long NotHeardBack = 0x0000A0;   // dark red
    static QString notHeardTip();

    // `band` and `mode` already coloured and tipped as the window lays them out.
    RadioSign(QObject* window, QLabel* band, QLabel* mode);
    // Whether the sign is shown now.
    bool shown() const { return shown_; }
    bool shownOnMode() const { return shownOnMode_; }

private:
    void show(bool notHeard);
    QLabel* band_;
    QLabel* mode_;
    QColor back_;   // the boxes' own colour and tooltip, given back when the sign goes
    QString tip_;
    bool shown_ = false;
    bool shownOnMode_ = false;
};
