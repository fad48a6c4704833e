#pragma once
// The rig poll cycle: one tick of the rig window's poll timer either sends the model's queries or
// reads and decodes what the radio answered, then hands frequency and mode to the main window.
// A query and its reply take two ticks. Plain C++ over a serial line; the window owns one and
// calls tick() from its timer.
//
// Every tick is bounded: the send step writes a few bytes, the read step takes at most
// MaxReadPerTick bytes (a radio that floods the line is read in slices, one per read step, and
// the window keeps running). A radio that stays silent gives empty read steps: nothing is decoded,
// shown or handed over.
#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <optional>

namespace Platform {
class SerialLine;
}

namespace Rig {

struct Reading;

// "Mode by:" of the rig window.
enum class ModeSource { Rig = 1, Frequency = 2, DontUse = 3 };

struct PollSettings {
    QString rigType;   // G.RigType
    QString freqQuery, modeQuery;
    bool convToHex = false;     // "Convert to Hex" (used by "Other")
    bool useFrequency = true;   // "Use Frequency"
    ModeSource modeSource = ModeSource::Rig;
    bool hexDisplay = false;   // "Convert from Hex": the reply is shown as spaced hex
    bool windowVisible = false;
    int tickMs = 0;   // the poll timer's interval
};

// What a tick shows: the rig window's labels (only while the window is visible), and the text of
// the "Error Changing Frequency" box when the tick found that the radio did not take a tuning.
struct Shown {
    std::optional<QString> lblFreq, lblMode, lblUnProcess;
    std::optional<QString> refusal;
    // The radio answered: a reading was decoded (for "Other", which has no decoder, any reply).
    bool heard = false;
};

class RigPoll {
public:
    static constexpr qint64 MaxReadPerTick = 4096;

    // Poll state, as the window's members of the same names.
    uint8_t RigPollPhase = 0;     // 0: the next tick sends; else it reads
    uint8_t RigQueryToggle = 0;   // families asked in turn: 0 = frequency query next
    QByteArray RigReply;
    float RigFreq = 0;   // MHz; 0 until the first decode
    QString RigMode;     // "CW", "PH" (757: also "AM", "FM"); empty until decoded
    int RigVFO = 10;     // reported VFO (1 = B); 10 = not reported

    // Where decoded values go (Form1.BandFreqConversion / ModeSelection in the program).
    std::function<void(float&)> bandFreqConversion;
    std::function<void(QString&)> modeSelection;
    // PEGASUS.OUT's content, or no value when it cannot be read.
    std::function<std::optional<QByteArray>()> readPegasusStatus;

    // One tick. `line` is the rig's serial line (unused for the Pegasus). Returns what to show.
    Shown tick(const PollSettings& s, Platform::SerialLine* line);

    // ---- A tuning ----
    // The invariant kept here: the main window is handed only what the radio reported, so a
    // contact is never stored on a band or frequency the radio was not heard on. A tuning is
    // pending from the moment the radio is asked to go to a frequency until it is judged there or
    // not; meanwhile the main window keeps what the radio last reported, and readings are held
    // back (a slow radio's answers to queries asked before the tuning still carry the old
    // frequency and mode). The rig window confirms a tuning by asking the radio's frequency right
    // after the tuning's commands (confirmQuery, confirmReading, asked again while the answers lie
    // elsewhere, within a bound); a radio that does not answer it at all leaves the tuning pending
    // and the poll judges it. A tuning is judged:
    //   - taken when a reading gives the target frequency (to the radio's resolution): the
    //     reading is handed on;
    //   - not taken, the operator told, when its exchange failed (tuningFailed), when the radio
    //     answered a command of it with its error and a later reading lies elsewhere, or when the
    //     question's bound or the hold runs out with the radio still where it was, or silent;
    //   - not taken and followed without a word when the bound or the hold runs out with the radio
    //     heard on a third frequency (turned by hand as it was tuned).
    // A logging path that finds a tuning pending waits for the judgement (the rig window's
    // AfterTuning), so the contact takes what the radio reports then.

    // The radio is about to be tuned to `mhz` (and set to `modeSet`, "CW", "LSB" or "USB", when a
    // mode command goes out with it): the tuning is pending, nothing is handed on. A tuning
    // requested while another is pending replaces its target and keeps its "before". Confirmed
    // by a reading without a mode (the models asked one thing at a time), the tuning takes the
    // mode it set unless the radio answered a command of it with its error.
    void tuningRequested(const PollSettings& s, float mhz, const QString& modeSet);
    // Bytes the tuning's exchange read after its first command went out: an error answer in them
    // is the radio refusing a command of the tuning.
    void answeredDuringTuning(const PollSettings& s, const QByteArray& bytes);
    // The tuning's commands have gone out; the hold for late replies starts: TunedHoldMs, or four
    // poll ticks when the poll is slower, so that a radio polled every few seconds is asked at
    // least once after the tuning before it is judged.
    void tuningSent(const PollSettings& s);
    static constexpr qint64 TunedHoldMs = 3000;
    static qint64 holdMs(const PollSettings& s);
    // The tuning's exchange failed, or polling stopped before the radio was judged: the tuning ends
    // unjudged, and the main window keeps what the radio reported. Nothing when none is pending.
    void tuningFailed(const PollSettings& s);
    bool tuningPending() const { return tuning_.has_value(); }
    // Whether the pending tuning's commands have gone out (tuningSent).
    bool tuningSentYet() const { return tuning_ && tuning_->sent; }
    // The pending tuning's frequency; 0 when none is pending.
    float tuningTarget() const { return tuning_ ? tuning_->target : 0; }

    // The question that confirms a tuning: the model's frequency query (with the mode query where
    // the model asks both at once), in the writes it goes out as; `toggle` receives the
    // decoder's choice for the answer. Empty when the model has no query to ask (the Pegasus).
    static QVector<QByteArray> confirmQuery(const PollSettings& s, uint8_t& toggle);
    // What an answer to the confirming question tells (`reply`: everything read since it was
    // last asked).
    enum class Confirm {
        NoReading,   // no frequency in it yet
        Taken,       // the radio is on the target: handed on
        AskAgain,    // elsewhere: the answer may belong to a poll query asked before the tuning
        Judged,      // not taken (an error answered): handed on where it is, `refusal` set
    };
    Confirm confirmReading(const PollSettings& s, const QByteArray& reply, uint8_t toggle,
                           std::optional<QString>& refusal);
    // The confirming question's bound ran out: a radio heard only elsewhere is judged there as
    // when the hold runs out (the text of the box when the operator is told); one never heard
    // leaves the tuning pending.
    std::optional<QString> confirmRanOut(const PollSettings& s);
    // The whole answer to the confirming question, once a reading of it was judged: the mode it
    // carries is taken (and handed on) when no tuning is pending any more.
    void answerEnds(const PollSettings& s, const QByteArray& reply, uint8_t toggle);

    // The lblFreq text of a frequency: five decimals, no leading zero below 1 MHz (".47500").
    static QString frequencyLabel(float mhz);

private:
    bool sendStep(const PollSettings& s, Platform::SerialLine* line);
    Shown readStep(const PollSettings& s, Platform::SerialLine* line);
    // RigFreq and RigMode to the main window, as the settings allow.
    void handOn(const PollSettings& s);
    // A reading (`reply` decoded as `r`) while a tuning is pending: whether it is handed on
    // (RigFreq and RigMode take it), and the refusal to tell when it shows the tuning not taken.
    bool judgeReading(const PollSettings& s, const QByteArray& reply, const Reading& r,
                      std::optional<QString>& refusal);
    // RigFreq and RigMode become `freq` and `mode` (the mode from the frequency when the settings
    // say so) and are handed on.
    void follow(const PollSettings& s, float freq, const QString& mode);
    // The hold has run out without the radio heard on the target: the tuning ends.
    std::optional<QString> holdRanOut(const PollSettings& s);
    // Ends the pending tuning as not taken: follows `freq` and `mode`; the text of the box.
    QString refuse(const PollSettings& s, float freq, const QString& mode, const QString& why);

    struct Tuning {
        float target = 0;
        bool sent = false;      // its commands have gone out
        QString modeSet;        // what the radio reports in the mode set with it; empty: none
        float freqBefore = 0;   // the radio's last report before the tuning (0, "": none)
        QString modeBefore;
        bool errorAnswered = false;       // the radio answered a command of the tuning with its error
        QByteArray answers;               // the end of what the exchange read after its first command
        std::optional<float> heardFreq;   // readings held back meanwhile, the latest
        std::optional<QString> heardMode;
        qint64 holdUntilNs = 0;
    };
    std::optional<Tuning> tuning_;
    // The mode of a reading that reached the tuning's frequency without a mode of its own: the
    // mode set with the tuning (unless the radio answered it with an error), else the last heard.
    QString modeTakenWith(const Tuning& t) const;
};

// The poll timer's interval for a poll-rate letter ("F" 50, "M" 250, "S" 1000, "R" 5000 ms); no
// value for any other letter.
std::optional<int> pollInterval(const QString& letter);

}   // namespace Rig
