/*
 * Connects a main window's log, export and tool menu items to their handlers and runs each
 * command, then refreshes the window through the Host callbacks it was given. The constructor
 * looks each item up by objectName and connects only the items the window has. Commands that would
 * replace or export the log ask LockedOut first and return at once when it refuses. Tool windows
 * are reached through the installed LogMenus::Tools pointer; while none is installed, those
 * commands skip the window but still do their own saving and refreshing.
 */
#include "mainwindow/LogMenusPanel.h"

#include <QAction>

#include "core/Globals.h"
#include "core/LockedOut.h"
#include "core/MainLogWindow.h"
#include "core/Module2Export.h"
#include "core/Module2Log.h"
#include "core/Module2Prefs.h"
#include "mainwindow/ArchiveRestore.h"
#include "platform/Prompts.h"
#include "reports/DECabrilloIn.h"

namespace LogMenus {

namespace {
// Not owned; setTools replaces it, and passing nullptr takes the tools away again.
Tools* installedTools = nullptr;
}

Tools* tools() { return installedTools; }
void setTools(Tools* t) { installedTools = t; }

}   // namespace LogMenus

LogMenusPanel::LogMenusPanel(MainLogWindow& window, QWidget* windowWidget,
                             const std::function<QAction*(const QString&)>& findAction, LogMenus::Host host,
                             QObject* parent)
    : QObject(parent), window_(window), windowWidget_(windowWidget), host_(std::move(host))
{
    // Each row pairs a menu item's objectName with the member it runs, so a new command needs a
    // row here as well as its member.
    const std::pair<const char*, void (LogMenusPanel::*)()> items[] = {
        {"mnuNew", &LogMenusPanel::mnuNew_Click},
        {"mnuOpen", &LogMenusPanel::mnuOpen_Click},
        {"mnuArchive", &LogMenusPanel::mnuArchive_Click},
        {"mnuRestore", &LogMenusPanel::mnuRestore_Click},
        {"mnuWriteSumm", &LogMenusPanel::mnuWriteSumm_Click},
        {"mnuDovrelImport", &LogMenusPanel::mnuDovrelImport_Click},
        {"mnuexportADIF", &LogMenusPanel::mnuexportADIF_Click},
        {"mnuColors", &LogMenusPanel::mnuColors_Click},
        {"mnuChangeCounty", &LogMenusPanel::mnuChangeCounty_Click},
        {"mnuMap", &LogMenusPanel::mnuMap_Click},
        {"mnuGraph", &LogMenusPanel::mnuGraph_Click},
        {"mnuCountyList", &LogMenusPanel::mnuCountyList_Click},
        {"mnuHelp", &LogMenusPanel::mnuHelp_Click},
    };
    // An item the window lacks (findAction gives nullptr) is skipped without a connection; the
    // init-capture copies the member pointer, because a structured binding could not be captured
    // by a lambda before C++20.
    for (const auto& [name, handler] : items)
        if (QAction* a = findAction(QLatin1String(name)))
            connect(a, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
}

// A copy locked out of its log (core/LockedOut.h) refuses the commands that would replace the log
// before they ask anything or back anything up, and the exports, which it would make from its own
// memory of a log it no longer keeps: each says why in a box and does nothing more.
void LogMenusPanel::mnuNew_Click()
{
    // On refusal the box has already been shown, so the handler only returns.
    if (LockedOut::refuses(QStringLiteral("File > New")))
        return;
    QString error;
    // A failed new log reports its error text in the write-failure box, and the refresh below
    // still runs.
    if (!Module2::NewLog(&error))
        Module2::ShowLogWriteFailure(error);
    // Whatever the answer, the window shows the log and the options are saved.
    host_.ReloadLog();
    host_.ShowOperatingTime();
    host_.ShowQSORates();
    Module2::WriteQSOpref();
}

void LogMenusPanel::mnuOpen_Click() { host_.ReloadLog(); }

void LogMenusPanel::mnuArchive_Click() { ArchiveRestore::mnuArchive_Click(window_.cdbFile); }

void LogMenusPanel::mnuRestore_Click()
{
    if (LockedOut::refuses(QStringLiteral("Restore from Archive or Backup")))
        return;
    // The log is reloaded only when the restore reports success, so a cancelled or failed restore
    // leaves the shown log as it is.
    if (ArchiveRestore::mnuRestore_Click(window_.cdbFile))
        host_.ReloadLog();
}

void LogMenusPanel::mnuWriteSumm_Click()
{
    if (LockedOut::refuses(QStringLiteral("Write Submission File (the Cabrillo file)")))
        return;
    // The form is parented to the window widget; the QPointer gives nullptr once that widget has
    // been destroyed, so the form is then made without a parent.
    DECabrilloIn form(&window_, windowWidget_);
    form.exec();
}

void LogMenusPanel::mnuDovrelImport_Click()
{
    if (LockedOut::refuses(QStringLiteral("Export for Dovrel Import")))
        return;
    QString error;
    // Only a failure is shown: a beep, then the error text with the file title and an OK button.
    if (!Module2::ExportForDovrel(&error)) {
        auto& p = Platform::prompts();
        p.beep();
        p.messageBox(error, QStringLiteral("Unable to write file."), Platform::Buttons::Ok);
    }
}

void LogMenusPanel::mnuexportADIF_Click()
{
    if (LockedOut::refuses(QStringLiteral("Export ADIF File")))
        return;
    // The export reads the window's own cdbFile.
    Module2::ExportADIF(window_.cdbFile);
}

void LogMenusPanel::mnuColors_Click()
{
    // The colours window (per Tools, it sets G.WorkedColor and G.UnworkedColor) runs first; saving
    // the options and reloading the log afterwards puts the chosen colours on the worked-states
    // grid.
    if (LogMenus::Tools* t = LogMenus::tools())
        t->showColors();
    Module2::WriteQSOpref();
    host_.ReloadLog();
}

void LogMenusPanel::mnuChangeCounty_Click()
{
    // The county change sets the own county; it is then saved with the options and shown.
    if (LogMenus::Tools* t = LogMenus::tools())
        t->showCountyChange();
    Module2::WriteQSOpref();
    // setCountyLabel reaches the window's Label25 setter, which also runs the window's Label25
    // change handler.
    host_.setCountyLabel(G.RoverLine.ownCounty());
}

void LogMenusPanel::mnuMap_Click()
{
    // The map colours the counties of the worked list, so that list shows every mode first.
    if (host_.filterCaption().compare(QLatin1String("Crnt Mode"), Qt::CaseInsensitive) == 0)
        host_.Command1_Click();
    if (LogMenus::Tools* t = LogMenus::tools())
        t->showCountyMap();
}

void LogMenusPanel::mnuGraph_Click()
{
    if (LogMenus::Tools* t = LogMenus::tools())
        t->showRateGraph();
}

void LogMenusPanel::mnuCountyList_Click()
{
    if (LogMenus::Tools* t = LogMenus::tools())
        t->showCountyList();
}

void LogMenusPanel::mnuHelp_Click()
{
    if (LogMenus::Tools* t = LogMenus::tools())
        t->showHelp();
}
