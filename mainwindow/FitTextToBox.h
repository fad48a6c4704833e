#pragma once
// Keeps a one-line box's whole text in view. The call field holds up to 12 characters in a
// 12-point font, and a long portable call ("VE3/W9ABC/P") is wider than the box the window's
// design gives it: the box would show it cut. While the text is wider than the box's text area in
// the font the window gave the box, the box draws it in the largest smaller size that holds it
// whole (never below MinPoints); a text that fits, and every new size the window's scaling gives,
// bring the window's font back. The window's own font stays the box's font in every other respect.
#include <QFont>
#include <QObject>

class QLineEdit;

class FitTextToBox : public QObject {
public:
    // Watches `box` (and is owned by it) from now on.
    explicit FitTextToBox(QLineEdit* box);

    static constexpr double MinPoints = 6;

    // The point size, at most `base`'s, in which `text` fits `room` pixels wide; MinPoints when none does.
    static double fittingPoints(const QFont& base, const QString& text, int room);
    // The width of the box's text area: its contents less the frame, the text margins and the
    // margin the box keeps on each side of its text, less the caret's pixel.
    static int textRoom(const QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    QLineEdit* box_;
    QFont base_;   // the font the window gave the box
    bool setting_ = false;
};
