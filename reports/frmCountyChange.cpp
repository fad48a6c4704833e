/*
 * A modal dialog for the station's current county: the constructor lays out the controls, attaches
 * the county completer to Text1, wires the buttons and a focus filter, then loads the box. Every
 * path to Done, whether the button, Enter in the box or the rover window's Done, ends in done(),
 * which checks the box, updates G.RoverLine, rewrites the preferences and accepts. The rover
 * button hands Text1 to the single rover window, whose Done writes the line's first county into
 * it.
 */
#include "reports/frmCountyChange.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Globals.h"
#include "core/Module2Prefs.h"
#include "reports/CountyBox.h"
#include "reports/frmCountyChangeRover.h"

frmCountyChange::frmCountyChange(QWidget* parent) : QDialog(parent), design_(this, 4680, 1920)
{
    setObjectName(QStringLiteral("frmCountyChange"));
    setWindowTitle(QStringLiteral("County Change"));
    setModal(true);
    Label1 = design_.addLabel(QStringLiteral("Label1"), QStringLiteral("Please enter your current county:"), 240, 180,
                              4200, 285, nullptr, 9.75);
    const CountyBox::Field county = CountyBox::addField(design_, 540);
    Text1 = county.box;
    Label2 = county.invalid;
    Command1 = design_.addButton(QStringLiteral("Command1"), QStringLiteral("Done"), 240, 1140, 1200, 495);
    cmdMultipleCounties = design_.addButton(QStringLiteral("cmdMultipleCounties"),
                                            QStringLiteral("&Rovers on County Lines Click to Add Multiple Counties"),
                                            1560, 1140, 2880, 495);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, cmdMultipleCounties);

    // Enter in the box goes through the same Command1_Click path as the button, so it gets the
    // same check and the same update.
    countyBox_ = new CountyBox(Text1, [this] { Command1_Click(); });
    Text1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdMultipleCounties, &QPushButton::clicked, this, [this] { cmdMultipleCounties_Click(); });
    Form_Load();
}

void frmCountyChange::Form_Load() { CountyBox::load(design_, {Text1, Label2}); }

void frmCountyChange::Text1_LostFocus() { CountyBox::check(Text1, Label2); }

void frmCountyChange::Command1_Click() { done(false); }

void frmCountyChange::cmdMultipleCounties_Click()
{
    // Passing Text1 lets the rover window write its first county into this box before done(true)
    // checks it again; if that window is closed without Done, nothing here runs.
    if (frmCountyChangeRover::instance().showFor(Text1))
        done(true);
}

void frmCountyChange::done(bool roverLine)
{
    // A refused text leaves the window open and G.RoverLine untouched; check() shows the warning.
    if (!CountyBox::check(Text1, Label2))
        return;
    // After the rover window's Done its line is in force, its first county the own one; otherwise
    // the box names the one county the station is in.
    if (!roverLine || G.RoverLine.count() == 0)
        G.RoverLine.changeOwnCounty(Text1->text());
    Module2::MarkPrefStored(Module2::PrefItem::CurrentCounty);
    Module2::WriteQSOpref();
    accept();
}

bool frmCountyChange::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the box for another control of this window (not the window losing the activation,
    // nor the rover window opening over it).
    if (watched == Text1 && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        // Other reasons, such as a popup, window activation or OtherFocusReason, skip the check,
        // so no beep comes from them.
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason)
            Text1_LostFocus();
    }
    // The filter never consumes the event: Text1 still gets its FocusOut whether or not the check
    // ran.
    return QDialog::eventFilter(watched, event);
}
