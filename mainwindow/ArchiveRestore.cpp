/*
 * Runs the File menu's archive and restore commands on the window's common file dialog. Each
 * command shows an information box and sets the dialog to Module2::BackupFolder() with the .log
 * filter through prepare. It then either copies log.txt out or hands the chosen file to
 * Module2::RestoreLog. A target or source that is the working log itself is refused before any
 * file is touched, and every failure ends in an Ok box with its reason.
 */
#include "mainwindow/ArchiveRestore.h"

#include "core/CommonFileDialog.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/Module2Log.h"
#include "core/modGlobalPreferences.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"

namespace ArchiveRestore {

namespace {

const QString LogFilter = QStringLiteral("Log Files (*.log)");

void prepare(CommonFileDialog& dialog)
{
    dialog.CancelError = true;
    dialog.InitDir = Module2::BackupFolder();
    dialog.Filter = LogFilter;
}

void showError(const QString& reason, const QString& title)
{
    Platform::prompts().messageBox(reason, title, Platform::Buttons::Ok);
}

}   // namespace

QString defaultArchiveName()
{
    // The file stem and the date are joined with no separator, as stem + yyyy-MM-dd + ".log". The
    // date is the local date read from Platform::clock.
    return modGlobalPreferences::CallFileName(G.OwnCall) +
           Platform::clock().read().local.date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log");
}

void mnuArchive_Click(CommonFileDialog& dialog)
{
    auto& p = Platform::prompts();
    p.messageBox(QStringLiteral("This function is used to create a permanent copy of your currently open log file.  "
                                "To open your log file at a later date, click File > Restore from Archive or Backup."),
                 QStringLiteral("Archive Information"), Platform::Buttons::Ok);
    prepare(dialog);
    dialog.FileName = defaultArchiveName();
    dialog.Flags = 2;
    // A false from ShowSave ends the command quietly, with no copy and no message.
    if (!dialog.ShowSave())
        return;
    const QString target = dialog.FileName;
    const QString log = Module2::LogPath();
    // A copy over the working log itself would be a write of log.txt from here, past its lock.
    if (Module2::IsWorkingLog(target)) {
        showError(Module2::WorkingLogRefusal(), QStringLiteral("Error Archiving Log"));
        return;
    }
    QString error;
    // A log that was never written is an empty log: its archive is an empty file.
    const bool ok =
        Files::exists(log) ? Files::copyReplace(log, target, &error) : Files::writeAtomic(target, QByteArray(), &error);
    // The error text is filled by whichever of the two calls was made and failed.
    if (!ok)
        showError(error, QStringLiteral("Error Archiving Log"));
}

bool mnuRestore_Click(CommonFileDialog& dialog)
{
    auto& p = Platform::prompts();
    p.messageBox(
        QStringLiteral("This action will open an archived log or backup file and creates a working file called "
                       "log.txt.  If you make any changes to your archived data that you would like to "
                       "permanently save, before you click File > New to start a new contest, be sure to "
                       "click File > Archive to save your changes."),
        QStringLiteral("Opening Archived Data Information"), Platform::Buttons::Ok);
    // The confirmation is asked only when the log holds contacts. Any answer but Yes ends the
    // command before the dialog opens, and the false result tells the caller not to reload.
    if (G.QSOCount > 0 &&
        p.messageBox(QStringLiteral("Are you sure that you want to open an archived log?  This action will clear "
                                    "and replace existing QSO data."),
                     QStringLiteral("Are your sure?"), Platform::Buttons::YesNo,
                     Platform::Icon::Question) != Platform::Answer::Yes)
        return false;

    // The same dialog object can still hold the archive name that mnuArchive_Click put there, so
    // it is cleared before the open dialog is shown.
    dialog.FileName.clear();
    prepare(dialog);
    if (!dialog.ShowOpen())
        return false;
    const QString source = dialog.FileName;

    const QString title = QStringLiteral("Error Restoring Log");
    QString error;
    // This check has its own message and runs before RestoreLog is called.
    if (Module2::IsWorkingLog(source)) {
        showError(QStringLiteral("log.txt is the working log itself. Choose an archive or a backup (.log) file."),
                  title);
        return false;
    }
    // RestoreLog fills error on failure. True is returned only after it has succeeded, and it
    // tells the caller to reload.
    if (!Module2::RestoreLog(source, &error)) {
        showError(error, title);
        return false;
    }
    return true;
}

}   // namespace ArchiveRestore
