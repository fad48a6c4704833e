/*
 * Paces reopen tries for a lost device: due() allows at most one try per TryEveryMs, stats the
 * path without opening it and records the node found; failed() marks that node and sets a doubling
 * pause before the same node is tried again. Call reset() on each new loss, and failed() only
 * after a due() that returned true.
 */
#include "platform/ReopenPacer.h"

#include <QFile>

#include <algorithm>
#include <sys/stat.h>

#include "platform/Monotonic.h"

namespace Platform {

void ReopenPacer::reset()
{
    started_ = false;
    haveFailed_ = false;
    retryMs_ = 0;
}

bool ReopenPacer::due(const std::function<QString()>& path)
{
    const qint64 now = monotonic().nowNs();
    if (started_ && now < nextNs_)
        return false;
    started_ = true;
    nextNs_ = now + TryEveryMs * 1000000;
    const QString where = path();
    struct stat st {};
    if (where.isEmpty() || ::stat(QFile::encodeName(where).constData(), &st) != 0)
        return false;   // nothing there yet
    const Node node{quint64(st.st_dev), quint64(st.st_ino), quint64(st.st_rdev),
                    qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
    if (haveFailed_ && node == failedNode_ && now < retrySameNs_)
        return false;   // the device that would not open, unchanged
    if (!(haveFailed_ && node == failedNode_))
        retryMs_ = 0;   // another device node: its first failure waits the shortest pause
    tried_ = node;
    return true;
}

void ReopenPacer::failed()
{
    // Pauses run 2000, 4000, 8000, 16000, then 30000 ms and stay there.
    retryMs_ = retryMs_ == 0 ? FirstRetryMs : std::min(LongestRetryMs, retryMs_ * 2);
    haveFailed_ = true;
    failedNode_ = tried_;
    retrySameNs_ = monotonic().nowNs() + retryMs_ * 1000000;
}

}   // namespace Platform
