#pragma once
// The rig interface window " Rig Interface Setup": the model and the serial-line settings, Test
// and End Test, the poll timer and the live frequency, mode and raw reply, and the two operations
// other windows use to drive the radio (ChangeFrequency, ChangeMode).
//
// It exists once: made on first use (the main window's start-up Test, Ctrl+R, the menu, a tuning
// request), loaded hidden, shown modeless by the menu, hidden by Done, and unloaded only at
// shut-down (Form_Unload sends the Yaesu CAT-off bytes while polling and closes the port). It keeps
// polling while hidden. Polling is on exactly while tmrGetData is enabled; every change of a
// setting stops it (End Test) until the next Test. A port that fails under the poll (an adapter
// pulled out, a laptop asleep; said in the window as "Comm Port Lost") does not stop it: the poll
// opens the port again once its device is back under its path, and the radio is followed again.
// While polling, whether the radio is heard is told to the main window (rig/RadioHeard.h).
//
// What the window decides lives in rig/RigProtocol.h (bytes), rig/RigPoll.h (the tick),
// rig/RigSettings.h (RigCntrl.txt) and rig/BandPlan.h; the window applies it to its controls.
#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/DesignWindow.h"
#include "core/SingleWindow.h"
#include "platform/ReopenPacer.h"
#include "platform/SerialPort.h"
#include "rig/BandPlan.h"
#include "rig/RigPoll.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class VbTimer;

class RigControlfrm : public DesignWindow, public SingleWindow<RigControlfrm> {
    Q_OBJECT
    friend class SingleWindow<RigControlfrm>;

public:
    // ---- Connection (Test, End Test) ----
    // Test: rebuilds the line settings from the options; unless RigType is "None" opens the port
    // (not for the Pegasus), runs one poll tick at once and starts the poll timer. A port that does
    // not open shows "Invalid Comm Settings." naming the device tried and, when the window is
    // hidden, the window modally; polling waits for the device meanwhile as for a lost port
    // (Label2 "Comm Port Not Open"), and follows the radio once it is there.
    void Command1_Click();
    // End Test: stops polling, empties the labels, closes the port. The frequency the radio last
    // reported is no longer the next contact's (G.CurrentFrequency emptied).
    void Command2_Click();
    // "Change Frequency": the command test window while polling, else a message.
    void Command3_Click();
    // Copies lblUnProcess to the clipboard.
    void Command4_Click();
    // Done: Test unless "None", rewrites QSOpref.txt and RigCntrl.txt, hides the window.
    void cmdDone_Click();
    // A model chosen in the list: stops polling and applies the model's defaults.
    void List1_Click();
    // One poll tick (rig/RigPoll.h); the labels change only while the window is visible. With the
    // port gone, the tick only tries to open it again (at most once a second, Platform::ReopenPacer)
    // and polls on once it is open.
    void tmrGetData_Timer();

    // ---- Driving the radio ----
    // Tunes the radio to `qChangeFreq` MHz, first setting the band plan's mode for it. Acts only
    // while polling with the port open (the poll timer is its busy flag) and holds polling off
    // for the exchange. The tuning is pending from its start (FollowTuning) and the main window
    // keeps what the radio reports (rig/RigPoll.h holds the invariant); right after the commands
    // the radio is asked its frequency (ConfirmTuning), which judges the tuning unless the radio
    // does not answer in time (the poll then judges it). A failure of the exchange (the port not
    // open or lost, a write refused) shows "Error Changing Frequency" with the system's text, ends
    // the tuning, and polls on; when the port is gone the frequency the radio last reported is
    // forgotten (G.CurrentFrequency emptied) and the poll opens the port again once it is back. A
    // tuning the radio refuses or does not answer is told the same way. The caller's value is
    // never changed. Whatever waits for the tuning (AfterTuning) runs when the exchange ends.
    void ChangeFrequency(float& qChangeFreq);
    // A tuning to `mhz` is about to be asked (a spot click calls it before the entry takes the
    // spot's call): it is pending from now, so a contact logged before the radio is heard there
    // waits for it. Nothing is handed to the main window. Only while the radio is followed
    // (polled with its port open, or being tuned), and only for a frequency the model's command
    // carries.
    void FollowTuning(float mhz);
    // Runs `then` once no tuning is pending, as a logging path needs it: at once when none is;
    // when the tuning's exchange runs below this call (its wait let the Enter through), when that
    // exchange ends; otherwise after waiting here for the tuning to be sent, and asking the radio
    // its frequency once it is (ConfirmTuning), bounded by timing.waitLimitMs +
    // timing.confirmLimitMs. The operator's keys and clicks stay queued until `then` has run (the
    // window still paints); a tuning left unanswered is still pending then, and `then` takes
    // what the radio reported.
    void AfterTuning(std::function<void()> then);
    bool TuningPending() const;
    // The question right after a tuning's commands (polling held off): the model's frequency
    // query, its answer read with the event loop running, and asked again while the answers lie
    // elsewhere (a slow radio's answers to poll queries asked before the tuning come first), for
    // at most timing.confirmLimitMs. A refusal is told in the "Error Changing Frequency" box.
    // False (and the system's text) when the line failed.
    bool ConfirmTuning(QString* error);
    // Sets the radio's mode; an empty `ModeToChangeTo` receives the band plan's mode for
    // `qChangeFrequency` first. A failure shows "Error Changing Mode" and returns normally.
    void ChangeMode(float& qChangeFrequency, QString& ModeToChangeTo);
    // Returns at once when no received byte waits. Otherwise reads away what arrives (stale poll
    // replies, echoes, acknowledgements, error answers) until the line has been quiet for about
    // ten characters' time at its speed (20 ms at least), timing.waitLimitMs at most (a warning
    // then); the event loop runs meanwhile.
    void WaitWhileInputPending();
    // Waits `ms` milliseconds (times timing.pauseFactor) with the event loop running.
    void PauseMs(float ms);
    // The times of the exchanges: the bound of each wait, and a factor on the pauses before the
    // commands. The program keeps the defaults; tests that are not about these times shorten them.
    struct ExchangeTiming {
        int waitLimitMs = 2000;
        double pauseFactor = 1;
        int confirmLimitMs = 1500;   // the answers that confirm a tuning
    };
    ExchangeTiming timing;
    // Writes PEGASUS.IN for the radio's own control program (dropped quietly when it cannot).
    void WritePegasusCommand(float& frequency);
    // The band plan's mode for a frequency into `mode` (unchanged outside every Extra segment).
    void BandPlanMode(float& frequency, QString& mode);

    // ---- Settings ----
    void ReadRigSettings();
    void SaveRigSettings();
    void LoadBandPlan();

    // Shows the window and returns when it is hidden again (Done).
    void showModal();

    // The command test window opened by "Change Frequency" while polling (frmFrequencyTest, modal;
    // tests replace it); nothing when unset.
    std::function<void()> frequencyTestWindow;

    // ---- Members (line snapshot taken by Test, poll state, band plan) ----
    QString RigBaud = QStringLiteral("     ");
    QString RigParity, RigDataBits, RigStopBits, RigModeQuery, RigFreqQuery, RigCommSettings;
    uint8_t RigCommPort = 0;
    QString RigPowerLine, RigPollRate;
    uint8_t RigSettingsLoading = 0;
    Rig::RigPoll poll;   // RigReply, RigFreq, RigMode, RigQueryToggle, RigPollPhase, RigVFO
    QVector<Rig::BandPlanRow> ExtraPlanRows;

    // ---- Controls ----
    QListWidget* List1;
    QLineEdit *txtFreq, *txtMode;
    QCheckBox *chkConvToHex, *ChkConvHex, *chkFrequency;
    QGroupBox *Frame1, *fraBaud, *fraParity, *fraData, *fraStop, *fraPort, *fraPower, *fraPoll;
    QRadioButton *OptRig, *OptFreq, *OptDont;
    QRadioButton *optBaud12, *optBaud24, *optBaud48, *optBaud96, *optBaud144, *optBaud192, *optBaud288, *optBaud384,
        *optBaud560;
    QRadioButton *optParityOdd, *optParityNone, *optParityEven, *optData7, *optData8, *optStop1, *optStop2;
    std::array<QRadioButton*, 10> optComm{};
    QRadioButton *optPowerNone, *optPowerRTS, *optPowerDTR;
    QRadioButton *optPollFast, *optPollMed, *optPollSlow, *optReallySlow;
    QPushButton *Command1, *Command2, *Command3, *Command4, *cmdDone;
    QLabel *lblFreq, *lblMode, *Label9, *lblUnProcess, *Label2, *Label10, *Label8, *Label11, *Label12;
    VbTimer* tmrGetData;
    Platform::SerialPort comComm1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RigControlfrm();
    void Form_Load();
    void Form_Unload();
    // Test's open failed: "Invalid Comm Settings." naming the device tried, and the window modally
    // when it is hidden.
    void TellPortNotOpened(const QString& path, const QString& error);
    // Opens the rig's port at `path` with the line settings, raises the power line and sends the
    // model's start bytes; false (the port closed, errorText() saying why) when any of it fails.
    bool openPort(const QString& path);
    // A tick with the port gone: opens it again when the pacer says a try is due; no message.
    void reopenPort();
    QString rigPortPath() const;
    // The Pegasus has no port; any other model polls through an open port.
    bool radioPortOpen() const;
    void StartPolling();
    // The port failed under the poll (an adapter pulled out; the line has closed itself): polling
    // goes on and opens the port again once its device is back (reopenPort); meanwhile the labels
    // say "No Response", Label2 "Comm Port Lost" in place of "Polling Rig", and the main window
    // that its radio is not heard. The frequency the radio last reported is dropped. Nothing pops
    // up (it runs from the event loop, often while the window is hidden), unless a tuning sent was
    // not yet heard: that fails, as in ChangeFrequency.
    void portLost();
    Platform::ReopenPacer reopen_;
    // Polling has stopped: the radio is no longer heard, so the frequency it last reported is not
    // kept for the next contact (G.CurrentFrequency emptied).
    void forgetFrequency();
    // What a failed tuning tells of the port: the system's text of its failure.
    QString portErrorText() const;
    void modeSourceClicked();
    Rig::PollSettings pollSettings() const;
    // The options of one group with the value each stands for, in the order Test tries them.
    QVector<QPair<QRadioButton*, QString>> baudOptions() const;
    QVector<QPair<QRadioButton*, QString>> parityOptions() const;
    QVector<QPair<QRadioButton*, QString>> dataOptions() const;
    QVector<QPair<QRadioButton*, QString>> stopOptions() const;
    QVector<QPair<QRadioButton*, QString>> powerOptions() const;
    QVector<QPair<QRadioButton*, QString>> pollOptions() const;
    // Selects the option whose value is `value` (runs its click) and clears the others; none
    // selected when no option carries the value.
    void selectByValue(const QVector<QPair<QRadioButton*, QString>>& group, const QString& value);
    bool isPegasus() const;
    // WaitWhileInputPending, giving what it read (its last MaxReadPerTick bytes).
    QByteArray readUntilQuiet();
    // The tuning's exchange failed: see ChangeFrequency.
    void tuningExchangeFailed(const QString& error);
    // Runs what waited for the exchange that just ended (AfterTuning).
    void runAfterExchange();
    std::vector<std::function<void()>> afterExchange_;
    quint64 exchanges_ = 0;      // tuning exchanges and confirmations ended
    bool changing_ = false;      // ChangeFrequency runs (polling is held off meanwhile)
    std::optional<float> nextTuning_;   // MHz asked for while an exchange ran: tuned after it
    void changeFrequencyOnce(float qChangeFreq);
    bool commandSent_ = false;   // a command of the running ChangeFrequency has gone out
    bool portReady();
    bool sendCommand(const QByteArray& bytes, QString* error);
};
