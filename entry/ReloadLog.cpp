#include "entry/ReloadLog.h"

#include "core/Globals.h"
#include "core/Module2Log.h"
#include "core/ProgramLock.h"
#include "entry/EntryLog.h"

namespace LogReload {

Result Recount(Tallies::GridView view, const QDateTime& now)
{
    Tallies::Recount();
    Result r;
    r.loaded = true;
    r.figures = Tallies::figures();
    r.scoreTexts = Tallies::scoreTexts(r.figures);
    r.rates = Tallies::QSORates(now);
    r.workedGrid = Tallies::workedGrid(view, G.CurrentMode);
    return r;
}

Result ReloadLog(Tallies::GridView view)
{
    // The log in memory is replaced only by a log.txt read where it can be reached: a folder out of
    // reach (a share reconnecting, a stick not mounted yet) shows no log.txt, or one that fails to
    // read, and the list, score and next record numbers would start from nothing (a later rewrite
    // would then write that back over the log). Meanwhile this copy's log in memory is counted
    // for the band and mode chosen; log.txt is read again at the next reload once it is back.
    if (!ProgramLock::folderReached()) {
        qCWarning(lcEntry) << "log.txt not read again: its folder cannot be reached now; the log in memory is shown";
        return Recount(view, Tallies::utcNow());
    }
    if (!Module2::LoadLog())
        return {};
    return Recount(view, Tallies::utcNow());
}

}   // namespace LogReload
