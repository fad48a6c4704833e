#include "rig/RigPoll.h"

#include <algorithm>
#include <cmath>

#include "platform/Monotonic.h"
#include "platform/SerialPort.h"
#include "rig/RigLog.h"
#include "rig/RigProtocol.h"

namespace Rig {

namespace {

// The bytes of the send step, in the writes they go out as; no value when a hexadecimal query
// does not convert (the step then fails and is tried again on the next tick).
std::optional<QVector<QByteArray>> queries(const PollSettings& s, uint8_t& toggle)
{
    QVector<QByteArray> out;
    const QByteArray fq = s.freqQuery.toLatin1(), mq = s.modeQuery.toLatin1();
    auto inTurn = [&](int minLength, int count) -> bool {
        const bool freqTurn = toggle == 0;
        const QString& q = freqTurn ? s.freqQuery : s.modeQuery;
        if (q.size() > minLength) {
            const auto bytes = spacedQueryBytes(q, count);
            if (!bytes)
                return false;
            out.append(*bytes);
        }
        toggle = freqTurn ? 1 : 0;
        return true;
    };
    switch (familyOf(s.rigType)) {
    case Family::Kenwood:
    case Family::KenwoodIF:
        if (!fq.isEmpty())
            out.append(fq);
        if (!mq.isEmpty())
            out.append(mq);
        break;
    case Family::Icom:
        if (!inTurn(16, 6))
            return std::nullopt;
        break;
    case Family::Yaesu:
    case Family::Yaesu757:
    case Family::Yaesu890:
    case Family::Yaesu920:
    case Family::Yaesu990:
    case Family::Yaesu1000:
        if (s.freqQuery.size() > 13) {
            const auto bytes = spacedQueryBytes(s.freqQuery, 5);
            if (!bytes)
                return std::nullopt;
            out.append(*bytes);
        }
        break;
    case Family::FTdx9000: {
        const bool freqTurn = toggle == 0;
        const QByteArray& q = freqTurn ? fq : mq;
        if (q.size() > 1)
            out.append(q);
        toggle = freqTurn ? 1 : 0;
        break;
    }
    case Family::TenTecPanel:
        if (!inTurn(6, 3))
            return std::nullopt;
        break;
    case Family::Orion:
        if (!fq.isEmpty())
            out.append(fq + '\r');
        if (!mq.isEmpty())
            out.append(mq + '\r');
        break;
    case Family::Other:
        if (s.convToHex) {
            if (!fq.isEmpty())
                out.append(HexTextToBytes(s.freqQuery));
            if (!mq.isEmpty())
                out.append(HexTextToBytes(s.modeQuery));
        } else {
            if (!fq.isEmpty())
                out.append(fq);
            if (!mq.isEmpty())
                out.append(mq);
        }
        break;
    case Family::Pegasus:
    case Family::None: break;
    }
    return out;
}

}   // namespace

std::optional<int> pollInterval(const QString& letter)
{
    if (letter == QLatin1String("F"))
        return 50;
    if (letter == QLatin1String("M"))
        return 250;
    if (letter == QLatin1String("S"))
        return 1000;
    if (letter == QLatin1String("R"))
        return 5000;
    return std::nullopt;
}

QString RigPoll::frequencyLabel(float mhz)
{
    QString s = QString::number(double(mhz), 'f', 5);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    return s;
}

namespace {

// The radio reports a frequency it was sent to, or had, to its own resolution.
bool sameFrequency(float a, float b) { return std::abs(double(a) - double(b)) <= 0.0001; }

qint64 nowNs() { return Platform::monotonic().nowNs(); }

}   // namespace

Shown RigPoll::tick(const PollSettings& s, Platform::SerialLine* line)
{
    Shown shown;
    if (RigPollPhase == 0)
        sendStep(s, line);
    else
        shown = readStep(s, line);
    if (tuning_ && !shown.refusal && nowNs() >= tuning_->holdUntilNs)
        shown.refusal = holdRanOut(s);
    return shown;
}

bool RigPoll::sendStep(const PollSettings& s, Platform::SerialLine* line)
{
    const bool pegasus = familyOf(s.rigType) == Family::Pegasus;
    if (!pegasus) {
        if (!line)
            return false;
        const qint64 waiting = line->bytesWaiting();
        if (waiting < 0)
            return false;
        if (waiting > 0) {
            // Bytes already wait: the next read step takes them as the reply.
            RigPollPhase = 1;
            return true;
        }
        uint8_t toggle = RigQueryToggle;
        const auto out = queries(s, toggle);
        if (!out) {
            qCWarning(lcRig) << "poll query is not hexadecimal pairs:" << s.freqQuery << s.modeQuery;
            return false;
        }
        for (const QByteArray& bytes : *out)
            if (!bytes.isEmpty() && !line->write(bytes)) {
                qCWarning(lcRig) << "poll query not sent:" << line->errorText();
                return false;
            }
        RigQueryToggle = toggle;
    }
    RigPollPhase = 1;
    RigReply.clear();
    return true;
}

Shown RigPoll::readStep(const PollSettings& s, Platform::SerialLine* line)
{
    Shown shown;
    const Family family = familyOf(s.rigType);
    Reading r;
    if (family == Family::Pegasus) {
        if (readPegasusStatus)
            if (const auto data = readPegasusStatus())
                r = Pegasus::parseStatus(*data);
    } else {
        if (!line || !line->isOpen())
            return shown;   // the step fails; the next tick reads again
        RigReply = line->read(MaxReadPerTick);
        if (RigReply.isEmpty()) {
            RigPollPhase = 0;
            return shown;
        }
        r = decodeReply(s.rigType, RigReply, RigQueryToggle, s.freqQuery, s.modeQuery);
    }
    shown.heard = r.freq || r.mode || (family == Family::Other && !RigReply.isEmpty());
    if (r.vfo)
        RigVFO = *r.vfo;
    if (tuning_ && !judgeReading(s, RigReply, r, shown.refusal)) {
        // Shown as it came, taken for nothing.
        if (s.windowVisible)
            shown.lblUnProcess = s.hexDisplay ? BytesToHexText(RigReply) : QString::fromLatin1(RigReply);
        RigReply.clear();
        RigPollPhase = 0;
        return shown;
    }
    if (r.freq)
        RigFreq = *r.freq;
    if (r.mode)
        RigMode = *r.mode;

    if (s.modeSource == ModeSource::Frequency)
        if (const auto m = modeFromFrequency(RigFreq))
            RigMode = *m;

    if (s.windowVisible) {
        if (RigFreq > 0)
            shown.lblFreq = frequencyLabel(RigFreq);
        shown.lblMode = RigMode;
        const QString raw = s.hexDisplay ? BytesToHexText(RigReply) : QString::fromLatin1(RigReply);
        shown.lblUnProcess = raw;
    }

    handOn(s);
    RigReply.clear();
    RigPollPhase = 0;
    return shown;
}

void RigPoll::handOn(const PollSettings& s)
{
    // A frequency is passed on only once one has been decoded: 0 would log a contact without one.
    if (s.useFrequency && RigFreq > 0 && bandFreqConversion) {
        float f = RigFreq;
        bandFreqConversion(f);
    }
    if (s.modeSource != ModeSource::DontUse && modeSelection) {
        QString m = RigMode;
        modeSelection(m);
    }
}

bool RigPoll::judgeReading(const PollSettings& s, const QByteArray& reply, const Reading& r,
                           std::optional<QString>& refusal)
{
    Tuning& t = *tuning_;
    if (answersError(s.rigType, reply)) {
        // The radio refused a command of the tuning. It answers in order, so a reading after this
        // answer tells where it stayed; one in the same reply may have been asked before.
        t.errorAnswered = true;
        return false;
    }
    if (r.freq && sameFrequency(*r.freq, t.target)) {
        tuning_.reset();   // taken: every later reply was asked after the tuning
        return true;
    }
    if (r.freq && t.errorAnswered) {
        refusal = refuse(s, *r.freq, r.mode.value_or(t.heardMode.value_or(t.modeBefore)),
                         QStringLiteral("it answered with an error"));
        return false;   // refuse() has handed it on
    }
    if (r.freq)
        t.heardFreq = r.freq;
    if (r.mode)
        t.heardMode = r.mode;
    return false;
}

std::optional<QString> RigPoll::holdRanOut(const PollSettings& s)
{
    Tuning& t = *tuning_;
    if (t.heardFreq && !sameFrequency(*t.heardFreq, t.freqBefore)) {
        // Neither where it was sent nor where it was: turned by hand as it was tuned. Followed.
        RigFreq = *t.heardFreq;
        if (t.heardMode)
            RigMode = *t.heardMode;
        tuning_.reset();
        handOn(s);
        return std::nullopt;
    }
    if (t.heardFreq)
        return refuse(s, *t.heardFreq, t.heardMode.value_or(t.modeBefore),
                      QStringLiteral("it stays on %1 MHz").arg(mhzText(*t.heardFreq)));
    return refuse(s, t.freqBefore, t.modeBefore, QStringLiteral("it did not answer"));
}

QString RigPoll::refuse(const PollSettings& s, float freq, const QString& mode, const QString& why)
{
    const float target = tuning_->target;
    tuning_.reset();
    RigFreq = freq;
    RigMode = mode;
    if (s.modeSource == ModeSource::Frequency)
        if (const auto m = modeFromFrequency(RigFreq))
            RigMode = *m;
    handOn(s);
    return QStringLiteral("The radio did not tune to %1 MHz: %2.").arg(mhzText(target), why);
}

qint64 RigPoll::holdMs(const PollSettings& s) { return std::max<qint64>(TunedHoldMs, 4 * qint64(s.tickMs)); }

void RigPoll::tunedTo(const PollSettings& s, float mhz, const QString& modeSet)
{
    if (mhz <= 0)
        return;
    if (!tuning_) {
        tuning_.emplace();
        tuning_->freqBefore = RigFreq;
        tuning_->modeBefore = RigMode;
    }
    Tuning& t = *tuning_;
    t.target = mhz;
    t.errorAnswered = false;
    t.answers.clear();
    t.heardFreq.reset();
    t.heardMode.reset();
    t.holdUntilNs = nowNs() + holdMs(s) * 1000000;
    // What the radio has reported before is what a failed tuning hands back: only that is handed
    // on ahead.
    if (t.freqBefore > 0)
        RigFreq = mhz;
    if (!t.modeBefore.isEmpty()) {
        // What the radio reports in the modes the band plan sets; a mode not set leaves its own.
        if (modeSet == QLatin1String("CW"))
            RigMode = QStringLiteral("CW");
        else if (modeSet == QLatin1String("LSB") || modeSet == QLatin1String("USB"))
            RigMode = QStringLiteral("PH");
        if (s.modeSource == ModeSource::Frequency && t.freqBefore > 0)
            if (const auto m = modeFromFrequency(RigFreq))
                RigMode = *m;
    }
    handOn(s);
}

void RigPoll::answeredDuringTuning(const PollSettings& s, const QByteArray& bytes)
{
    if (!tuning_ || bytes.isEmpty())
        return;
    Tuning& t = *tuning_;
    // An answer split between two reads is joined; a short end is enough for one.
    t.answers = (t.answers + bytes).right(64);
    if (answersError(s.rigType, t.answers))
        t.errorAnswered = true;
}

void RigPoll::tuningSent(const PollSettings& s)
{
    if (tuning_)
        tuning_->holdUntilNs = nowNs() + holdMs(s) * 1000000;
}

void RigPoll::tuningFailed(const PollSettings& s)
{
    if (!tuning_)
        return;
    RigFreq = tuning_->freqBefore;
    RigMode = tuning_->modeBefore;
    tuning_.reset();
    handOn(s);
}

}   // namespace Rig
