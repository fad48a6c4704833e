/*
 * Builds the keyer device setup window, fills it from WK.txt in the data folder and keeps the
 * device's settings in G.WinkeyComPort, G.WinkeyPinConfig and G.WinkeyMode. The rest of the
 * settings live in its boxes. All talk with the device goes through modWinKey. Opening sends the
 * whole setting. WKTransmit then drains G.CWBuffer into the device one character at a time,
 * pumping the event loop while the device cannot take more. When modWinKey reports the device
 * lost, deviceLost arms tmrReopen, which retries a quiet openDevice through the ReopenPacer until
 * it opens or the operator opens or closes the device.
 */
#include "keying/frmWinKey.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "core/Files.h"
#include "core/Format.h"
#include "core/Globals.h"
#include "core/ModalWindow.h"
#include "keying/CWFrm.h"
#include "keying/PhoneFrm.h"
#include "keying/KeyerLayout.h"
#include "keying/KeyerSettings.h"
#include "keying/KeyingLog.h"
#include "keying/KeyingPump.h"
#include "keying/modWinKey.h"
#include "platform/ComPorts.h"
#include "platform/KeyEvents.h"
#include "platform/Monotonic.h"
#include "platform/Prompts.h"
#include "platform/Screen.h"
#include "platform/VbControls.h"

using KeyerLayout::addButton;
using KeyerLayout::addLabel;
using KeyerLayout::addTextBox;

namespace {

constexpr double DesignWidth = 6600;
constexpr double DesignHeight = 5400;
// WKTransmit waits this long after each character it hands over, and between status polls while
// the device cannot take more.
constexpr int PauseMs = 10;

// Maps a wk_open result to the status label's text. An unlisted code gives an empty text, and
// openDevice then leaves the label as it was.
QString openStatusText(int32_t result)
{
    switch (result) {
    case modWinKey::WK_OK: return QStringLiteral("WK Success!");
    case modWinKey::WK_NO_ECHO: return QStringLiteral("No Echo Response");
    case modWinKey::WK_ECHO_MISMATCH: return QStringLiteral("Echo Mismatch");
    case modWinKey::WK_NO_OPEN_RESPONSE: return QStringLiteral("No Open Response");
    case modWinKey::WK_COM_OPEN_FAILED: return QStringLiteral("Com Open Failed");
    case modWinKey::WK_GET_COM_ST: return QStringLiteral("Get Com ST Failed");
    case modWinKey::WK_SET_COM_ST: return QStringLiteral("Set Com ST Failed");
    case modWinKey::WK_ALREADY_OPEN: return QStringLiteral("WK Already Open");
    case modWinKey::WK_NOT_OPEN: return QStringLiteral("WK Not Open");
    default: return {};
    }
}

// A box's number converted to a byte (halves to even); no value when it is not a number or does
// not fit.
std::optional<uint8_t> byteOf(const QString& text)
{
    // For example, "-0.4" rounds to -0, which passes r < 0 and gives 0. "255.5" rounds to 256 and
    // is refused.
    if (!Format::isNumeric(text))
        return std::nullopt;
    const double r = std::nearbyint(Format::toNumber(text));
    if (r < 0 || r > 255)
        return std::nullopt;
    return uint8_t(r);
}

// The range check of a setting box: in [lo, hi] the value is sent; a number outside is left as it
// is; anything else resets the box.
void checkSetting(QLineEdit* box, double lo, double hi, const QString& reset, void (*send)(uint8_t))
{
    // The range test uses the unrounded value and only the send rounds. With the ratio box
    // (32..67), "67.4" is left unsent, while "32.5" passes and goes out as 32.
    const QString t = box->text();
    if (!Format::isNumeric(t)) {
        box->setText(reset);
        return;
    }
    const double v = Format::toNumber(t);
    if (v >= lo && v <= hi)
        send(uint8_t(std::nearbyint(v)));
}

}   // namespace

// Every box and option must exist before Form_Load runs last, because it writes into them.
frmWinKey::frmWinKey() : DesignWindow(DesignWidth, DesignHeight)
{
    setObjectName(QStringLiteral("frmWinKey"));
    setWindowTitle(QStringLiteral(" WinKey Setup"));
    DesignLayout& d = design();

    struct BoxRow {
        QLineEdit** box;
        const char* name;
        const char* label;
        const char* text;
        const char* help;
    };
    const BoxRow rows[] = {
        {&txtWKComPort, "txtWKComPort", "Com Port:", "5", ""},
        {&txtWKWPM, "txtWKWPM", "WPM:", "18", "Up / down arrows from main form change speeds."},
        {&txtWeight, "txtWeight", "Weight:", "50", "Proportional amount added or subtracted (50 is standard)."},
        {&txtLeadIn, "txtLeadIn", "Lead In:", "0", "Lead in time for transmitter (10 ms increments)."},
        {&txtTail, "txtTail", "Tail:", "0", "Tail time after keying has stopped (10 ms increments)."},
        {&txtRatio, "txtRatio", "Ratio:", "50", "Ratio of dits to dahs (Range: 33 - 66)."},
    };
    // Rows stack 390 design units apart from 120, each with its label, its box and any help text
    // on one line.
    double top = 120;
    for (const BoxRow& r : rows) {
        addLabel(d, QStringLiteral("lbl") + QLatin1String(r.name), QLatin1String(r.label), 120, top + 30, 1080, 255);
        *r.box = addTextBox(d, QLatin1String(r.name), QLatin1String(r.text), 1260, top, 600, 285);
        // The com port row has an empty help text, so it gets no help label.
        if (*r.help)
            addLabel(d, QStringLiteral("lblHelp") + QLatin1String(r.name), QLatin1String(r.help), 1980, top + 30, 4500,
                     255);
        top += 390;
    }

    fraMode = d.addFrame(QStringLiteral("fraMode"), QStringLiteral("Keyer Mode"), 120, 2580, 3120, 1440);
    d.addOptionColumn(fraMode,
                      {{&optIambicB, "optIambicB", "Iambic B"},
                       {&optIambicA, "optIambicA", "Iambic A"},
                       {&optUltimatic, "optUltimatic", "Ultimatic"},
                       {&optBug, "optBug", "Bug Keyer"}},
                      120, 300, 270, 2800, 255);
    // These are only the defaults. Form_Load selects again from G.WinkeyMode and G.WinkeyPinConfig
    // when they hold a listed value.
    optIambicB->setChecked(true);

    fraPin = d.addFrame(QStringLiteral("fraPin"), QStringLiteral("Pin 5 Configuration"), 3360, 2580, 3120, 1440);
    d.addOptionColumn(fraPin,
                      {{&optKey5Out3Off, "optKey5Out3Off", "P5 Key Out, P3 Off"},
                       {&optKey5Off3Out, "optKey5Off3Out", "P5 Off, P3 Key Out"},
                       {&optTone, "optTone", "Tone"},
                       {&optPTT, "optPTT", "PTT"}},
                      120, 300, 270, 2800, 255);
    optTone->setChecked(true);

    addLabel(d, QStringLiteral("lblStatusCaption"), QStringLiteral("WinKey Status:"), 120, 4140, 1500, 255);
    lblOpenStatus = addLabel(d, QStringLiteral("lblOpenStatus"), QStringLiteral("Closed"), 1680, 4140, 1800, 255);
    addLabel(d, QStringLiteral("lblVersionCaption"), QStringLiteral("WinKey Version:"), 3600, 4140, 1500, 255);
    lblVersion = addLabel(d, QStringLiteral("lblVersion"), QStringLiteral("Version #"), 5160, 4140, 1320, 255);

    cmdOpenWinkey = addButton(d, QStringLiteral("cmdOpenWinkey"), QStringLiteral("Open"), 120, 4620, 1140, 375);
    cmdCloseWinkey = addButton(d, QStringLiteral("cmdCloseWinkey"), QStringLiteral("Close"), 1380, 4620, 1140, 375);
    cmdStop = addButton(d, QStringLiteral("cmdStop"), QStringLiteral("Stop"), 2640, 4620, 1140, 375);
    Command3 = addButton(d, QStringLiteral("Command3"), QStringLiteral("Test"), 3900, 4620, 1140, 375);
    cmdDone = addButton(d, QStringLiteral("cmdDone"), QStringLiteral("&Done"), 5160, 4620, 1320, 375);

    connect(cmdOpenWinkey, &QPushButton::clicked, this, [this] { cmdOpenWinkey_Click(); });
    connect(cmdCloseWinkey, &QPushButton::clicked, this, [this] { cmdCloseWinkey_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    // Each option's byte is what its click stores in G.WinkeyMode, or for the pin options in
    // G.WinkeyPinConfig. Form_Load's switches map the same bytes back to the options, so both
    // places must agree.
    const std::pair<QRadioButton*, uint8_t> modes[] = {
        {optIambicB, 0}, {optIambicA, 16}, {optUltimatic, 32}, {optBug, 48}};
    for (auto [o, b] : modes)
        connect(o, &QRadioButton::clicked, this, [this, o = o, b = b] { optionClicked(o, b, true); });
    const std::pair<QRadioButton*, uint8_t> pins[] = {
        {optKey5Out3Off, 8}, {optKey5Off3Out, 4}, {optTone, 6}, {optPTT, 5}};
    for (auto [o, b] : pins)
        connect(o, &QRadioButton::clicked, this, [this, o = o, b = b] { optionClicked(o, b, false); });

    // Setting boxes take digits only.
    for (QLineEdit* box : {txtWKComPort, txtWKWPM, txtWeight, txtLeadIn, txtTail, txtRatio}) {
        KeyEvents::hook(box, [](int& k) {
            if (k != KeyEvents::vbKeyBack && (k < '0' || k > '9'))
                k = 0;
        });
        // Routes each box's FocusOut to eventFilter, which runs that box's losing-focus check.
        box->installEventFilter(this);
    }

    tmrReopen = new VbTimer(this);
    // The timer stays off until deviceLost turns it on.
    tmrReopen->setInterval(int(Platform::ReopenPacer::TryEveryMs));
    tmrReopen->setEnabled(false);
    connect(tmrReopen, &VbTimer::timeout, this, [this] { tmrReopen_Timer(); });
    // The QPointer keeps the handler from reaching a destroyed window. Form_Unload also clears it.
    modWinKey::setDeviceLostHandler([self = QPointer<frmWinKey>(this)] {
        if (self)
            self->deviceLost();
    });

    Form_Load();
}

void frmWinKey::Form_Load()
{
    const Platform::Screen s = Platform::Screen::current();
    resizeFormTo(s.width, s.height, 9600, 7200, 0, 1.0, QStringLiteral("Arial"));
    // Defaults used when WK.txt is absent or too short to hold these values. Pin config 6 selects
    // Tone and mode 0 selects Iambic B.
    G.WinkeyPinConfig = 6;
    G.WinkeyMode = 0;

    const QString path = Files::resolve(G.DataFolder, QStringLiteral("WK.txt"));
    if (Files::exists(path)) {
        QByteArray data;
        Files::readAll(path, data);
        const KeyerSettings::WinkeyRead r = KeyerSettings::parseWinkey(data);
        const KeyerSettings::WinkeySettings& w = r.settings;
        // Values count in file order: 1 is the com port, 2..6 are the five boxes (box i needs n >=
        // i + 2), 7 is the pin config and 8 is the mode. With n = 4, only the port, WPM and weight
        // are taken.
        const int n = r.valuesRead;
        if (n >= 1)
            G.WinkeyComPort = w.comPort;
        QLineEdit* boxes[] = {txtWKWPM, txtWeight, txtLeadIn, txtTail, txtRatio};
        const QString* texts[] = {&w.wpm, &w.weight, &w.leadIn, &w.tail, &w.ratio};
        for (int i = 0; i < 5 && i + 2 <= n; ++i)
            boxes[i]->setText(*texts[i]);
        if (n >= 7)
            G.WinkeyPinConfig = w.pinConfig;
        if (n >= 8)
            G.WinkeyMode = w.mode;
        // A failed read returns here. The WPM is not taken from the CW window, the port box is not
        // filled and no option is selected from the globals, which may already hold values read
        // from the file.
        if (r.failed) {
            qCWarning(lcKeying) << "WK.txt could not be read whole; the rest of the keyer device window's load skipped";
            return;
        }
    }
    // The CW window's speed is the speed.
    txtWKWPM->setText(CWFrm::instance().Text11->text());
    txtWKComPort->setText(QString::number(G.WinkeyComPort));
    // A value not listed selects nothing, so the constructor's choice stays.
    switch (G.WinkeyPinConfig) {
    case 5: setOptionValue(optPTT, true); break;
    case 6: setOptionValue(optTone, true); break;
    case 4: setOptionValue(optKey5Off3Out, true); break;
    case 8: setOptionValue(optKey5Out3Off, true); break;
    default: break;
    }
    switch (G.WinkeyMode) {
    case 16: setOptionValue(optIambicA, true); break;
    case 0: setOptionValue(optIambicB, true); break;
    case 32: setOptionValue(optUltimatic, true); break;
    case 48: setOptionValue(optBug, true); break;
    default: break;
    }
}

void frmWinKey::Form_Unload()
{
    // The handler is cleared and the retries stopped before closing, so nothing reopens the device
    // after this close.
    modWinKey::setDeviceLostHandler({});
    stopReopening();
    modWinKey::wk_close();
}

bool frmWinKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtWKComPort)
            txtWKComPort_LostFocus();
        else if (watched == txtWKWPM)
            txtWKWPM_LostFocus();
        else if (watched == txtWeight)
            txtWeight_LostFocus();
        else if (watched == txtLeadIn)
            txtLeadIn_LostFocus();
        else if (watched == txtTail)
            txtTail_LostFocus();
        else if (watched == txtRatio)
            txtRatio_LostFocus();
    }
    // The base filter still sees every event, focus-outs included.
    return DesignWindow::eventFilter(watched, event);
}

void frmWinKey::showModal() { ModalWindow::show(*this); }

void frmWinKey::cmdOpenWinkey_Click() { openDevice(false); }

bool frmWinKey::openDevice(bool quiet)
{
    // The device takes a serial port: the CW keying port gives way to the operator's open (a
    // reopening takes nothing from a port the operator has opened since).
    if (!quiet && CWFrm::loaded() && CWFrm::instance().commOpen())
        CWFrm::instance().closeComm();
    if (!quiet && PhoneFrm::loaded() && PhoneFrm::instance().commPhoneOpen())
        PhoneFrm::instance().closeCommPhone();
    uint8_t version = 0;
    const int32_t result = modWinKey::wk_open(version, G.WinkeyComPort);
    // A quiet try that fails returns before any label, global or retry state is touched, so the
    // timer keeps trying.
    if (quiet && result != modWinKey::WK_OK)
        return false;
    if (result == modWinKey::WK_OK || result == modWinKey::WK_ALREADY_OPEN)
        stopReopening();   // else a lost device is still waited for
    // Any result but WK_ALREADY_OPEN that left version at 0 gets the message box. For example,
    // WK_COM_OPEN_FAILED shows the box and then the status "Com Open Failed".
    if (result != modWinKey::WK_ALREADY_OPEN && version == 0)
        Platform::prompts().messageBox(
            QStringLiteral("Unable to establish connection with WinKey on com port %1.  Please check to make sure "
                           "that you have specified the correct port and that the Winkey device is properly connected.")
                .arg(G.WinkeyComPort),
            QStringLiteral("Unable to establish connection with Winkey."));
    const QString status = openStatusText(result);
    if (!status.isEmpty())
        lblOpenStatus->setText(status);
    // An already open device keeps its settings and version label; nothing is sent again.
    if (result == modWinKey::WK_ALREADY_OPEN)
        return true;
    ApplyWinkeySettings();
    if (version > 0) {
        G.WinkeyVersion = version;
        lblVersion->setText(QStringLiteral("Version # ") + QString::number(version));
    }
    if (isVisible() && !quiet)
        cmdDone->setFocus();
    // The version reported by wk_open decides the result, not the result code.
    return version > 0;
}

void frmWinKey::deviceLost()
{
    // The device was open and its port failed (an adapter pulled out, a laptop asleep): it counts
    // as closed, and is opened again with its settings once it is back under its path, so the next
    // send goes out at once.
    // (A send that found it gone may have marked it closed already.)
    noticeDeviceGone();
    qCWarning(lcKeying) << "keyer device lost; opened again when it is back";
    // Each loss starts the pacer afresh before the timer is enabled.
    reopen_.reset();
    tmrReopen->setEnabled(true);
}

void frmWinKey::tmrReopen_Timer()
{
    if (modWinKey::deviceIsOpen()) {
        stopReopening();   // a send or the operator opened it meanwhile
        return;
    }
    // Tried at most once a second, only while the path is there, and without a word: the device
    // may still be on its way back.
    if (!reopen_.due([] { return Platform::comPortPath(G.WinkeyComPort, G.DataFolder); }))
        return;
    if (openDevice(true))
        qCInfo(lcKeying) << "keyer device open again";
    else
        reopen_.failed();
}

void frmWinKey::stopReopening() { tmrReopen->setEnabled(false); }

void frmWinKey::cmdCloseWinkey_Click()
{
    // Retries stop first so that the timer cannot reopen a device the operator closed.
    stopReopening();
    modWinKey::wk_close();
    lblOpenStatus->setText(QStringLiteral("Closed"));
    lblVersion->setText(QStringLiteral("Version #"));
    G.WinkeyVersion = 0;
    if (isVisible())
        cmdDone->setFocus();
}

void frmWinKey::cmdStop_Click()
{
    // Emptying G.CWBuffer also ends a WKTransmit loop that is waiting, since its loops stop on an
    // empty buffer.
    modWinKey::wk_clearbuf();
    G.CWBuffer.clear();
    cmdDone->setFocus();
}

void frmWinKey::Command3_Click()
{
    // A non-empty buffer means a WKTransmit call may already be draining it, and that call will
    // also send the appended text. Starting a second one would nest a send inside the first one's
    // event pumping.
    const bool wasEmpty = G.CWBuffer.isEmpty();
    G.CWBuffer += QStringLiteral("VVV TEST DE ") + G.OwnCall;
    QPointer<frmWinKey> self(this);
    if (wasEmpty)
        WKTransmit();
    // WKTransmit pumps events, so the window may be gone when it returns.
    if (self)
        cmdDone->setFocus();
}

void frmWinKey::cmdDone_Click()
{
    KeyerSettings::WinkeySettings w;
    // The port comes from the global, which the port box updates only when it loses focus.
    w.comPort = G.WinkeyComPort;
    w.wpm = txtWKWPM->text();
    w.weight = txtWeight->text();
    w.leadIn = txtLeadIn->text();
    w.tail = txtTail->text();
    w.ratio = txtRatio->text();
    w.pinConfig = G.WinkeyPinConfig;
    w.mode = G.WinkeyMode;
    QString error;
    if (!Files::writeAtomic(Files::resolve(G.DataFolder, QStringLiteral("WK.txt")), KeyerSettings::formatWinkey(w),
                            &error))
        qCWarning(lcKeying) << "WK.txt not written:" << error;
    hide();
}

void frmWinKey::noticeDeviceGone()
{
    // A port that went away (an unplugged adapter): the device counts as closed, so the next send
    // opens it anew.
    if (G.WinkeyVersion != 0 && !modWinKey::deviceIsOpen()) {
        G.WinkeyVersion = 0;
        lblOpenStatus->setText(QStringLiteral("Closed"));
        lblVersion->setText(QStringLiteral("Version #"));
    }
}

void frmWinKey::WKTransmit()
{
    noticeDeviceGone();
    if (G.WinkeyVersion == 0)
        cmdOpenWinkey_Click();
    if (G.WinkeyVersion == 0) {
        G.CWBuffer.clear();
        return;
    }
    QPointer<frmWinKey> self(this);
    Platform::Monotonic& clock = Platform::monotonic();
    while (!G.CWBuffer.isEmpty()) {
        G.WinkeyStatus = modWinKey::wk_getstatus();
        const qint64 fullSince = clock.nowNs();
        // While the polled status is above 4, the character waits. The limit is timed from the
        // first such reading for each character.
        while (G.WinkeyStatus > 4 && !G.CWBuffer.isEmpty()) {
            if (clock.nowNs() - fullSince > qint64(FullWaitLimitMs) * 1000000) {
                // A device that never takes more would hold the send for ever.
                qCWarning(lcKeying) << "keyer device stayed full; text not sent:" << G.CWBuffer;
                G.CWBuffer.clear();
                break;
            }
            clock.sleepMs(PauseMs);
            KeyingPump::pump();
            // The event pump may have destroyed the window, and then nothing more may touch it.
            if (!self)
                return;
            G.WinkeyStatus = modWinKey::wk_getstatus();
        }
        if (!G.CWBuffer.isEmpty() && !modWinKey::deviceIsOpen()) {
            // The device went away (an unplugged adapter): the rest of the text cannot go out.
            qCWarning(lcKeying) << "keyer device gone; text not sent:" << G.CWBuffer;
            G.CWBuffer.clear();
        }
        if (G.CWBuffer.isEmpty())
            continue;
        // A character with no Latin-1 code becomes 0 and is removed without being sent.
        const int code = G.CWBuffer.at(0).toLatin1();
        if (code != 0)
            modWinKey::wk_char(uint8_t(code));
        G.CWBuffer.remove(0, 1);
        clock.sleepMs(PauseMs);
    }
    noticeDeviceGone();
}

void frmWinKey::ApplyWinkeySettings()
{
    // The lead-in check sends the lead-in and the tail together, so the tail box needs no call of
    // its own. Boxes holding a text that is not a number are reset by these checks.
    txtWKWPM_LostFocus();
    txtWeight_LostFocus();
    txtLeadIn_LostFocus();
    txtRatio_LostFocus();
    modWinKey::wk_pincfg(G.WinkeyPinConfig);
    modWinKey::wk_setmode(G.WinkeyMode);
}

void frmWinKey::txtWKWPM_LostFocus() { checkSetting(txtWKWPM, 0, 99, QStringLiteral("18"), modWinKey::wk_wpm); }
void frmWinKey::txtWeight_LostFocus() { checkSetting(txtWeight, 0, 99, QStringLiteral("50"), modWinKey::wk_weight); }
void frmWinKey::txtRatio_LostFocus()
{
    checkSetting(txtRatio, 32, 67, QStringLiteral("50"), modWinKey::wk_ditdah_ratio);
}
void frmWinKey::txtLeadIn_LostFocus() { leadTail(txtLeadIn); }
void frmWinKey::txtTail_LostFocus() { leadTail(txtTail); }

// Both boxes must hold a byte before anything is sent, and the box being left is the one reset to
// "0". For example, with lead-in "300" and tail "5", leaving the lead-in box makes it "0" and
// sends nothing; the next check sends (0, 5).
void frmWinKey::leadTail(QLineEdit* lostFocus)
{
    const auto lead = byteOf(txtLeadIn->text());
    const auto tail = byteOf(txtTail->text());
    if (!lead || !tail) {
        lostFocus->setText(QStringLiteral("0"));
        return;
    }
    modWinKey::wk_ptt_leadtail(*lead, *tail);
}

void frmWinKey::txtWKComPort_LostFocus()
{
    if (!Format::isNumeric(txtWKComPort->text()))
        txtWKComPort->setText(QStringLiteral("0"));
    // A number outside 0..255, such as "300", stays in the box but sets the port to 0.
    G.WinkeyComPort = byteOf(txtWKComPort->text()).value_or(0);
}

void frmWinKey::optionClicked(QRadioButton* option, uint8_t byte, bool mode)
{
    // The handler returns at once for a click that leaves its option unchecked.
    if (!option->isChecked())
        return;
    (mode ? G.WinkeyMode : G.WinkeyPinConfig) = byte;
    // With the device closed, the byte is only stored and goes out with the settings at the next
    // open.
    if (G.WinkeyVersion != 0)
        ApplyWinkeySettings();
}
