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
    // The invariant kept here: whenever no tuning is pending, the main window was last handed
    // what the radio reported (after a tuning it answered nothing to, what it reported before the
    // tuning). A tuning is pending from the moment the radio is sent to a frequency until it is
    // judged there or not; meanwhile the main window shows the tuning's target, as far as the
    // radio had reported a frequency and mode before (they are what a failure hands back), and
    // readings are held back: a slow radio's answers to queries asked before the tuning still
    // carry the old frequency and mode. A tuning is judged:
    //   - taken when a reading gives the target frequency (to the radio's resolution);
    //   - not taken, the operator told, when its exchange failed (tuningFailed), when the radio
    //     answered a command of it with its error and a later reading lies elsewhere, or when the
    //     hold runs out with the radio still on the frequency it had before, or silent;
    //   - not taken and followed without a word when the hold runs out with the radio heard on a
    //     third frequency (turned by hand as it was tuned).

    // The radio is being tuned to `mhz` (and set to `modeSet`, "CW", "LSB" or "USB", when a mode
    // command goes out with it): the frequency and the mode it will report there are handed on at
    // once, as a read step would hand on what it decoded, so a contact logged before the next poll
    // has heard the radio is logged where the radio was sent. Only what the radio has reported
    // before is handed on ahead (a failed tuning hands that back): nothing for a radio never heard.
    // A tuning requested while another is pending replaces its target and keeps its "before".
    void tunedTo(const PollSettings& s, float mhz, const QString& modeSet);
    // Bytes the tuning's exchange read after its first command went out: an error answer in them
    // is the radio refusing a command of the tuning.
    void answeredDuringTuning(const PollSettings& s, const QByteArray& bytes);
    // The tuning's commands have gone out; the hold for late replies starts: TunedHoldMs, or four
    // poll ticks when the poll is slower, so that a radio polled every few seconds is asked at
    // least once after the tuning before it is judged.
    void tuningSent(const PollSettings& s);
    static constexpr qint64 TunedHoldMs = 3000;
    static qint64 holdMs(const PollSettings& s);
    // The tuning's exchange failed, or polling stopped before the radio was judged: the main window
    // gets back what the radio reported before the tuning. Nothing when no tuning is pending.
    void tuningFailed(const PollSettings& s);
    bool tuningPending() const { return tuning_.has_value(); }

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
    // The hold has run out without the radio heard on the target: the tuning ends.
    std::optional<QString> holdRanOut(const PollSettings& s);
    // Ends the pending tuning as not taken: RigFreq and RigMode become `freq` and `mode` and are
    // handed on; the text of the box.
    QString refuse(const PollSettings& s, float freq, const QString& mode, const QString& why);

    struct Tuning {
        float target = 0;
        float freqBefore = 0;   // the radio's last report before the tuning (0, "": none)
        QString modeBefore;
        bool errorAnswered = false;       // the radio answered a command of the tuning with its error
        QByteArray answers;               // the end of what the exchange read after its first command
        std::optional<float> heardFreq;   // readings held back meanwhile, the latest
        std::optional<QString> heardMode;
        qint64 holdUntilNs = 0;
    };
    std::optional<Tuning> tuning_;
};

// The poll timer's interval for a poll-rate letter ("F" 50, "M" 250, "S" 1000, "R" 5000 ms); no
// value for any other letter.
std::optional<int> pollInterval(const QString& letter);

}   // namespace Rig
