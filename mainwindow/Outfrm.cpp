/*
 * Outfrm is the main window for a station outside the contest state. It binds its entry row while
 * it lives and logs a contact once the radio's position is settled.
 */
#include "mainwindow/Outfrm.h"

#include "entry/OutLogging.h"
#include "mainwindow/EntryRowView.h"

Outfrm::Outfrm(QWidget* parent) : MainFrame(MainWindows::Which::Out, parent) { bindEntryRow(row_); }

Outfrm::~Outfrm() { unbindEntryRow(); }

void Outfrm::Mains()
{
    if (inMains_ || !entryView())
        return;
    logWhereTheRadioIs([this](const QDateTime& utcAtEnter) {
        // Checked again because the callback may run after this call returns, when another Mains
        // may be running or the view may be gone.
        if (inMains_ || !entryView())
            return;
        inMains_ = true;
        entryView()->run([&] { OutLogging::Mains(row_, utcAtEnter); });
        inMains_ = false;
    });
}
