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

QString RigPoll::modeTakenWith(const Tuning& t) const
{
    return !t.modeSet.isEmpty() && !t.errorAnswered ? t.modeSet : RigMode;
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
        // Taken: every later reply was asked after the tuning. A reply without the mode (a model
        // asked one thing at a time, or the answer split between reads) carries the mode set with
        // the tuning, as a confirming read does: the mode from before it is never handed on with
        // the new frequency.
        if (!r.mode)
            RigMode = modeTakenWith(t);
        tuning_.reset();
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
        const float heard = *t.heardFreq;
        const QString mode = t.heardMode.value_or(RigMode);
        tuning_.reset();
        follow(s, heard, mode);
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
    follow(s, freq, mode);
    return QStringLiteral("The radio did not tune to %1 MHz: %2.").arg(mhzText(target), why);
}

qint64 RigPoll::holdMs(const PollSettings& s) { return std::max<qint64>(TunedHoldMs, 4 * qint64(s.tickMs)); }

void RigPoll::tuningRequested(const PollSettings& s, float mhz, const QString& modeSet)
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
    t.sent = false;
    t.modeSet = modeSet == QLatin1String("CW")                                        ? QStringLiteral("CW")
                : modeSet == QLatin1String("LSB") || modeSet == QLatin1String("USB") ? QStringLiteral("PH")
                                                                                     : QString();
    t.errorAnswered = false;
    t.answers.clear();
    t.heardFreq.reset();
    t.heardMode.reset();
    t.holdUntilNs = nowNs() + holdMs(s) * 1000000;
}

QVector<QByteArray> RigPoll::confirmQuery(const PollSettings& s, uint8_t& toggle)
{
    toggle = 0;   // the frequency's turn for the models asked one thing at a time
    QVector<QByteArray> out;
    if (const auto bytes = queries(s, toggle))
        for (const QByteArray& b : *bytes)
            if (!b.isEmpty())
                out.append(b);
    return out;
}

RigPoll::Confirm RigPoll::confirmReading(const PollSettings& s, const QByteArray& reply, uint8_t toggle,
                                         std::optional<QString>& refusal)
{
    if (!tuning_)
        return Confirm::Judged;
    Tuning& t = *tuning_;
    if (answersError(s.rigType, reply))
        t.errorAnswered = true;
    const Reading r = familyOf(s.rigType) == Family::Pegasus
                          ? Pegasus::parseStatus(reply)
                          : decodeReply(s.rigType, reply, toggle, s.freqQuery, s.modeQuery);
    if (!r.freq)
        return Confirm::NoReading;
    if (r.vfo)
        RigVFO = *r.vfo;
    if (sameFrequency(*r.freq, t.target)) {
        const QString mode = r.mode ? *r.mode : modeTakenWith(t);
        tuning_.reset();
        follow(s, *r.freq, mode);
        return Confirm::Taken;
    }
    if (t.errorAnswered) {
        // It answered a command of the tuning with its error, and answers in order: this reading,
        // asked after the commands, tells where it stayed.
        refusal = refuse(s, *r.freq, r.mode.value_or(t.heardMode.value_or(t.modeBefore)),
                         QStringLiteral("it answered with an error"));
        return Confirm::Judged;
    }
    // Elsewhere: this answer may belong to a poll query asked before the tuning (a slow radio
    // answers several late); the question is asked again.
    t.heardFreq = r.freq;
    if (r.mode)
        t.heardMode = r.mode;
    return Confirm::AskAgain;
}

std::optional<QString> RigPoll::confirmRanOut(const PollSettings& s)
{
    // Heard only elsewhere until the question's bound: judged as when the hold runs out. A radio
    // that never answered is left to the poll.
    if (!tuning_ || !tuning_->heardFreq)
        return std::nullopt;
    return holdRanOut(s);
}

void RigPoll::answerEnds(const PollSettings& s, const QByteArray& reply, uint8_t toggle)
{
    if (tuning_)
        return;
    const Reading r = decodeReply(s.rigType, reply, toggle, s.freqQuery, s.modeQuery);
    if (r.mode && *r.mode != RigMode)
        follow(s, RigFreq, *r.mode);
}

void RigPoll::follow(const PollSettings& s, float freq, const QString& mode)
{
    RigFreq = freq;
    RigMode = mode;
    if (s.modeSource == ModeSource::Frequency)
        if (const auto m = modeFromFrequency(RigFreq))
            RigMode = *m;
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
    if (!tuning_)
        return;
    tuning_->sent = true;
    tuning_->holdUntilNs = nowNs() + holdMs(s) * 1000000;
}

void RigPoll::tuningFailed(const PollSettings& s)
{
    (void)s;
    // Nothing was handed on ahead: the main window still has what the radio reported.
    tuning_.reset();
}

}   // namespace Rig
