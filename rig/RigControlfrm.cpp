#include "rig/RigControlfrm.h"
#include "rig/frmFrequencyTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "core/DeviceLayout.h"
#include "core/Files.h"
#include "core/Form1.h"
#include "core/Module2Prefs.h"
#include "core/Globals.h"
#include "core/ModalWindow.h"
#include "platform/ComPorts.h"
#include "platform/Prompts.h"
#include "platform/Screen.h"
#include "platform/VbControls.h"
#include "rig/RadioHeard.h"
#include "rig/RigLog.h"
#include "rig/RigProtocol.h"
#include "rig/RigSettings.h"

using Kind = ControlGeometry::Kind;
using DeviceLayout::addButton;
using DeviceLayout::addLabel;
using DeviceLayout::addOption;
using DeviceLayout::addTextBox;

namespace {

constexpr double DesignWidth = 9480;
constexpr double DesignHeight = 6900;
constexpr double HelpPt = 6.75;

const QString None = QStringLiteral("None");
const QString NoResponse = QStringLiteral("No Response");
const QString PollingRig = QStringLiteral("Polling Rig");
// Where "Polling Rig" stood, after the port failed under the poll.
const QString PortLost = QStringLiteral("Comm Port Lost");
// Where "Polling Rig" stood, while Test waits for a device that did not open.
const QString PortNotOpen = QStringLiteral("Comm Port Not Open");
const QString InvalidCommTitle = QStringLiteral("Invalid Comm Settings.");
const QString InvalidCommText = QStringLiteral(
    "The comm port that you selected for rig interface is either in use, invalid or the settings that you have "
    "selected are invalid.  Please select another combination or choose None for your rig selection.");
const QString NotPollingText = QStringLiteral(
    "You must be polling your rig to test this function.  Please select your rig type and click the Test command "
    "button.");
const QString NotPollingTitle = QStringLiteral("You must be polling your rig to test this function.");
const QString ChangeFrequencyError = QStringLiteral("Error Changing Frequency");

// The line counts as quiet once nothing has arrived for this many character times, and never
// sooner than QuietFloorMs: USB serial adapters hand received bytes on in batches up to 16 ms apart.
constexpr int QuietCharacters = 10;
constexpr int QuietFloorMs = 20;

qint64 quietGapMs(const QString& commSettings)
{
    qint32 baud = 0;
    char parity = 'N';
    int dataBits = 8;
    double stopBits = 1;
    if (!Platform::SerialPort::parseSettings(commSettings, baud, parity, dataBits, stopBits) || baud <= 0)
        return QuietFloorMs;
    const double bitsPerCharacter = 1 + dataBits + (parity == 'N' ? 0 : 1) + stopBits;
    return std::max<qint64>(QuietFloorMs, qint64(std::ceil(QuietCharacters * bitsPerCharacter * 1000.0 / baud)));
}

// While a contact waits for a tuning's judgement (AfterTuning), the operator's keys and clicks
// stay queued: they belong after the contact, not inside it. Every box the rig and tuning path
// raises unasked (a refused tuning, a port lost under it, a mode refused) is a notice
// (Platform::Prompts::notice): it takes no key meant for the entry, and its coming never ends
// the wait with a key of the operator's as its answer.
bool inputHeld = false;

// Lets the event loop run once (the waits of a rig exchange yield while they wait).
void yieldOnce()
{
    QCoreApplication::processEvents(inputHeld ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
}

QString firstSelected(const QVector<QPair<QRadioButton*, QString>>& group, const QString& keep)
{
    for (const auto& [option, value] : group)
        if (option->isChecked())
            return value;
    return keep;
}

}   // namespace

RigControlfrm::RigControlfrm() : DesignWindow(DesignWidth, DesignHeight)
{
    setObjectName(QStringLiteral("RigControlfrm"));
    setWindowTitle(QStringLiteral(" Rig Interface Setup"));
    DesignLayout& d = design();

    // Model and queries.
    addLabel(d, QStringLiteral("lblSelectRig"), QStringLiteral("Select Rig:"), 120, 120, 2400, 255);
    List1 = d.add<QListWidget>(QStringLiteral("List1"), Kind::ListBox, 120, 390, 2400, 2880);
    addLabel(d, QStringLiteral("lblFreqQuery"), QStringLiteral("String to read frequency:"), 120, 3360, 2400, 255);
    txtFreq = addTextBox(d, QStringLiteral("txtFreq"), QString(), 120, 3630, 2400, 285);
    addLabel(d, QStringLiteral("lblModeQuery"), QStringLiteral("String to read mode:"), 120, 3990, 2400, 255);
    txtMode = addTextBox(d, QStringLiteral("txtMode"), QString(), 120, 4260, 2400, 285);
    chkConvToHex = d.add<QCheckBox>(QStringLiteral("chkConvToHex"), Kind::CheckBox, 120, 4620, 2400, 255);
    chkConvToHex->setText(QStringLiteral("Convert to Hex"));
    chkConvToHex->setEnabled(false);
    ChkConvHex = d.add<QCheckBox>(QStringLiteral("ChkConvHex"), Kind::CheckBox, 120, 4890, 2400, 255);
    ChkConvHex->setText(QStringLiteral("Convert from Hex"));
    chkFrequency = d.add<QCheckBox>(QStringLiteral("chkFrequency"), Kind::CheckBox, 120, 5160, 2400, 255);
    chkFrequency->setText(QStringLiteral("Use Frequency"));
    chkFrequency->setChecked(true);
    Frame1 = d.addFrame(QStringLiteral("Frame1"), QStringLiteral("Mode by:"), 120, 5460, 2400, 1320);
    d.addOptionColumn(
        Frame1, {{&OptRig, "OptRig", "Rig"}, {&OptFreq, "OptFreq", "Frequency"}, {&OptDont, "OptDont", "Don't Use"}},
        120, 270, 330, 2100, 255);
    OptRig->setChecked(true);

    // Serial line.
    fraBaud = d.addFrame(QStringLiteral("fraBaud"), QStringLiteral("Baud Rate (k):"), 2700, 120, 1500, 3150);
    const QVector<QRadioButton*> bauds = d.addOptionColumn(fraBaud,
                                                           {{&optBaud12, "optBaud12", "1.2"},
                                                            {&optBaud24, "optBaud24", "2.4"},
                                                            {&optBaud48, "optBaud48", "4.8"},
                                                            {&optBaud96, "optBaud96", "9.6"},
                                                            {&optBaud144, "optBaud144", "14.4"},
                                                            {&optBaud192, "optBaud192", "19.2"},
                                                            {&optBaud288, "optBaud288", "28.8"},
                                                            {&optBaud384, "optBaud384", "38.4"},
                                                            {&optBaud560, "optBaud560", "56"}},
                                                           120, 270, 315, 1200, 255);
    optBaud560->setChecked(true);

    fraParity = d.addFrame(QStringLiteral("fraParity"), QStringLiteral("Parity:"), 2700, 3360, 1500, 1200);
    d.addOptionColumn(fraParity,
                      {{&optParityOdd, "optParityOdd", "Odd"},
                       {&optParityNone, "optParityNone", "None"},
                       {&optParityEven, "optParityEven", "Even"}},
                      120, 270, 300, 1200, 255);
    optParityNone->setChecked(true);

    fraData = d.addFrame(QStringLiteral("fraData"), QStringLiteral("Data Bits:"), 4320, 120, 1440, 900);
    d.addOptionColumn(fraData, {{&optData7, "optData7", "7"}, {&optData8, "optData8", "8"}}, 120, 270, 300, 1100, 255);
    optData8->setChecked(true);

    fraStop = d.addFrame(QStringLiteral("fraStop"), QStringLiteral("Stop Bits:"), 4320, 1110, 1440, 900);
    d.addOptionColumn(fraStop, {{&optStop1, "optStop1", "1"}, {&optStop2, "optStop2", "2"}}, 120, 270, 300, 1100, 255);
    optStop1->setChecked(true);

    fraPort = d.addFrame(QStringLiteral("fraPort"), QStringLiteral("Comm Port:"), 4320, 2100, 1440, 1950);
    for (int i = 0; i < 10; ++i)
        optComm[i] = addOption(d, QStringLiteral("optComm(%1)").arg(i), QString::number(i + 1), 120 + (i / 5) * 660,
                               270 + (i % 5) * 315, 600, 255, fraPort);
    optComm[0]->setChecked(true);

    fraPower = d.addFrame(QStringLiteral("fraPower"), QStringLiteral("Connection Power:"), 5880, 120, 1680, 1200);
    d.addOptionColumn(fraPower,
                      {{&optPowerNone, "optPowerNone", "None"},
                       {&optPowerRTS, "optPowerRTS", "RTS"},
                       {&optPowerDTR, "optPowerDTR", "DTR"}},
                      120, 270, 300, 1400, 255);
    optPowerNone->setChecked(true);

    fraPoll = d.addFrame(QStringLiteral("fraPoll"), QStringLiteral("Radio Polling Rate:"), 5880, 1410, 1680, 1500);
    d.addOptionColumn(fraPoll,
                      {{&optPollFast, "optPollFast", "100 ms"},
                       {&optPollMed, "optPollMed", "500 ms"},
                       {&optPollSlow, "optPollSlow", "2 Sec"},
                       {&optReallySlow, "optReallySlow", "10 Sec"}},
                      120, 270, 300, 1400, 255);
    optPollMed->setChecked(true);

    // Buttons and what the radio said.
    Command1 = addButton(d, QStringLiteral("Command1"), QStringLiteral("Test"), 7680, 120, 1680, 375);
    Command2 = addButton(d, QStringLiteral("Command2"), QStringLiteral("End Test"), 7680, 570, 1680, 375);
    Command2->setEnabled(false);
    Command3 = addButton(d, QStringLiteral("Command3"), QStringLiteral("Change Frequency"), 7680, 1020, 1680, 375);
    Command4 = addButton(d, QStringLiteral("Command4"), QStringLiteral("Copy unprocessed data to clipboard"), 7680,
                         1470, 1680, 615);
    cmdDone = addButton(d, QStringLiteral("cmdDone"), QStringLiteral("&Done"), 7680, 2160, 1680, 375);
    Label2 = addLabel(d, QStringLiteral("Label2"), PollingRig, 7680, 2640, 1680, 255);
    Label2->setVisible(false);

    addLabel(d, QStringLiteral("lblFrequencyCaption"), QStringLiteral("Frequency:"), 2700, 4680, 1200, 255);
    lblFreq = addLabel(d, QStringLiteral("lblFreq"), QString(), 3960, 4680, 1800, 255);
    addLabel(d, QStringLiteral("lblModeCaption"), QStringLiteral("Mode:"), 2700, 4980, 1200, 255);
    lblMode = addLabel(d, QStringLiteral("lblMode"), QString(), 3960, 4980, 1200, 255);
    Label9 = addLabel(d, QStringLiteral("Label9"), QStringLiteral("Should be PH or CW"), 5220, 4980, 2300, 255);
    addLabel(d, QStringLiteral("lblUnprocessedCaption"), QStringLiteral("Unprocessed data returned:"), 2700, 5310, 3000,
             255);
    lblUnProcess = addLabel(d, QStringLiteral("lblUnProcess"), QString(), 2700, 5580, 4860, 255);
    for (QLabel* l : {lblFreq, lblMode, lblUnProcess})
        l->setTextFormat(Qt::PlainText);

    Label10 = addLabel(d, QStringLiteral("Label10"),
                       QStringLiteral("Icom radio users will have to replace the 64 in the string with the ID for "
                                      "your particular radio.  Please check your Icom user's manual for details."),
                       5880, 3000, 1680, 1560, nullptr, HelpPt);
    Label10->setVisible(false);
    Label8 = addLabel(d, QStringLiteral("Label8"),
                      QStringLiteral("Select your rig and the serial settings it uses, then press Test: the frequency "
                                     "and mode the rig reports appear below.  Some interfaces take their power from "
                                     "the serial port: choose RTS or DTR under Connection Power for them."),
                      7680, 2940, 1680, 1560, nullptr, HelpPt);
    Label11 = addLabel(d, QStringLiteral("Label11"),
                       QStringLiteral("This interface is a test version.  With Other you can type commands from your "
                                      "radio's manual and see what it returns."),
                       7680, 4560, 1680, 1080, nullptr, HelpPt);
    Label12 = addLabel(d, QStringLiteral("Label12"),
                       QStringLiteral("A right click on a band-map spot tunes the radio to it; Change Frequency "
                                      "tests this."),
                       2700, 5880, 4860, 480, nullptr, HelpPt);

    tmrGetData = new VbTimer(this);
    tmrGetData->setInterval(1000);
    tmrGetData->setEnabled(false);

    // Handlers.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int) { List1_Click(); });
    connect(txtFreq, &QLineEdit::textChanged, this, [this](const QString& t) { RigFreqQuery = t; });
    connect(txtMode, &QLineEdit::textChanged, this, [this](const QString& t) { RigModeQuery = t; });
    txtFreq->installEventFilter(this);
    txtMode->installEventFilter(this);
    connect(chkConvToHex, &QCheckBox::toggled, this, [this](bool on) { ChkConvHex->setChecked(on); });
    for (QRadioButton* o : {OptRig, OptFreq, OptDont})
        connect(o, &QRadioButton::clicked, this, [this] { modeSourceClicked(); });
    QVector<QRadioButton*> endTest = {optParityOdd, optParityNone, optParityEven, optData7,     optData8,
                                      optStop1,     optStop2,      optPowerNone,  optPowerRTS,  optPowerDTR,
                                      optPollFast,  optPollMed,    optPollSlow,   optReallySlow};
    for (QRadioButton* o : bauds)
        endTest.append(o);
    for (QRadioButton* o : optComm)
        endTest.append(o);
    for (QRadioButton* o : endTest)
        connect(o, &QRadioButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    connect(tmrGetData, &VbTimer::timeout, this, [this] { tmrGetData_Timer(); });

    frequencyTestWindow = [this] {
        frmFrequencyTest w(*this, this);
        w.exec();
    };
    comComm1.setLostHandler([this] { portLost(); });
    poll.bandFreqConversion = [](float& f) { Form1::instance().BandFreqConversion(f); };
    poll.modeSelection = [](QString& m) { Form1::instance().ModeSelection(m); };
    poll.readPegasusStatus = []() -> std::optional<QByteArray> {
        QByteArray data;
        if (!Files::readAll(Files::resolve(Rig::Pegasus::folder(), QStringLiteral("PEGASUS.OUT")), data))
            return std::nullopt;
        return data.left(4096);
    };

    Form_Load();
}

void RigControlfrm::Form_Load()
{
    const Platform::Screen s = Platform::Screen::current();
    DeviceLayout::scaleToShare(design().geometry(), s.workWidth, s.workHeight, s.width, true);
    design().apply();

    for (const Rig::Model& m : Rig::models())
        List1->addItem(m.name);

    RigSettingsLoading = 1;
    ReadRigSettings();
    LoadBandPlan();
    RigSettingsLoading = 0;
    poll.RigVFO = 10;
    // A first run has no rig type yet: that is no rig, and no port is opened for it.
    if (G.RigType.isEmpty())
        G.RigType = None;
}

// ---------------------------------------------------------------------------------------------
// Settings

QVector<QPair<QRadioButton*, QString>> RigControlfrm::baudOptions() const
{
    return {{optBaud12, "1200"},   {optBaud24, "2400"},   {optBaud48, "4800"},
            {optBaud96, "9600"},   {optBaud144, "14400"}, {optBaud192, "19200"},
            {optBaud288, "28800"}, {optBaud384, "38400"}, {optBaud560, "56000"}};
}
QVector<QPair<QRadioButton*, QString>> RigControlfrm::parityOptions() const
{
    return {{optParityOdd, "O"}, {optParityNone, "N"}, {optParityEven, "E"}};
}
QVector<QPair<QRadioButton*, QString>> RigControlfrm::dataOptions() const { return {{optData7, "7"}, {optData8, "8"}}; }
QVector<QPair<QRadioButton*, QString>> RigControlfrm::stopOptions() const { return {{optStop1, "1"}, {optStop2, "2"}}; }
QVector<QPair<QRadioButton*, QString>> RigControlfrm::powerOptions() const
{
    return {{optPowerNone, "N"}, {optPowerRTS, "R"}, {optPowerDTR, "D"}};
}
QVector<QPair<QRadioButton*, QString>> RigControlfrm::pollOptions() const
{
    return {{optPollFast, "F"}, {optPollMed, "M"}, {optPollSlow, "S"}, {optReallySlow, "R"}};
}

void RigControlfrm::selectByValue(const QVector<QPair<QRadioButton*, QString>>& group, const QString& value)
{
    QRadioButton* chosen = nullptr;
    for (const auto& [option, v] : group)
        if (v == value)
            chosen = option;
    if (chosen) {
        setOptionValue(chosen, true);
        return;
    }
    // No option carries the value: the group shows none selected, and Test keeps the member.
    for (const auto& [option, v] : group)
        setOptionValue(option, false);
}

void RigControlfrm::ReadRigSettings()
{
    const Rig::RigSettings s = Rig::readRigSettings(G.ProgramFolder);
    const int n = s.itemsRead;
    const std::array<std::function<void()>, 11> take = {
        [&] { RigBaud = s.RigBaud; },
        [&] { RigParity = s.RigParity; },
        [&] { RigDataBits = s.RigDataBits; },
        [&] { RigStopBits = s.RigStopBits; },
        [&] { RigModeQuery = s.RigModeQuery; },
        [&] { RigFreqQuery = s.RigFreqQuery; },
        [&] { RigCommSettings = s.RigCommSettings; },
        [&] { RigCommPort = uint8_t(s.RigCommPort); },
        [&] { RigPowerLine = s.RigPowerLine; },
        [&] { RigPollRate = s.RigPollRate; },
        [&] { G.RigType = s.RigType; },
    };
    for (int i = 0; i < n && i < int(take.size()); ++i)
        take[i]();
    if (!s.complete())
        return;

    setOptionValue(chkConvToHex, s.convToHex != 0);
    setOptionValue(chkFrequency, s.useFrequency != 0);
    if (s.modeSource == 1)
        setOptionValue(OptRig, true);
    else if (s.modeSource == 2)
        setOptionValue(OptFreq, true);
    else if (s.modeSource == 3)
        setOptionValue(OptDont, true);
    txtFreq->setText(RigFreqQuery);
    txtMode->setText(RigModeQuery);
    RigFreqQuery = s.RigFreqQuery;
    RigModeQuery = s.RigModeQuery;
    const QList<QListWidgetItem*> found = List1->findItems(G.RigType, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        List1->setCurrentItem(found.first());
    if (G.RigType == QLatin1String("Other"))
        chkConvToHex->setEnabled(true);
    if (G.RigType == QLatin1String("Icom"))
        Label10->setVisible(true);
    if (RigCommPort < 1 || RigCommPort > 10) {
        qCWarning(lcRig) << "RigCntrl.txt: port" << RigCommPort << "is not 1 to 10";
        return;
    }
    setOptionValue(optComm[RigCommPort - 1], true);
    selectByValue(baudOptions(), RigBaud.trimmed());
    selectByValue(parityOptions(), RigParity);
    selectByValue(dataOptions(), RigDataBits);
    selectByValue(stopOptions(), RigStopBits);
    selectByValue(powerOptions(), RigPowerLine);
    selectByValue(pollOptions(), RigPollRate);
}

void RigControlfrm::SaveRigSettings()
{
    Rig::RigSettings s;
    s.RigBaud = RigBaud;
    s.RigParity = RigParity;
    s.RigDataBits = RigDataBits;
    s.RigStopBits = RigStopBits;
    s.RigModeQuery = RigModeQuery;
    s.RigFreqQuery = RigFreqQuery;
    s.RigCommSettings = RigCommSettings;
    s.RigCommPort = RigCommPort;
    s.RigPowerLine = RigPowerLine;
    s.RigPollRate = RigPollRate;
    s.RigType = G.RigType;
    s.convToHex = chkConvToHex->isChecked() ? 1 : 0;
    s.useFrequency = chkFrequency->isChecked() ? 1 : 0;
    s.modeSource = OptDont->isChecked() ? 3 : OptFreq->isChecked() ? 2 : 1;
    Rig::writeRigSettings(G.ProgramFolder, s);
}

void RigControlfrm::LoadBandPlan() { ExtraPlanRows = Rig::loadExtraPlanRows(G.ProgramFolder); }

void RigControlfrm::List1_Click()
{
    if (RigSettingsLoading)
        return;
    Command2_Click();
    QListWidgetItem* item = List1->currentItem();
    if (!item)
        return;
    G.RigType = item->text();
    txtFreq->clear();
    txtMode->clear();
    setOptionValue(chkConvToHex, false);
    chkConvToHex->setEnabled(false);
    Label10->setVisible(false);

    const Rig::Model* m = Rig::findModel(G.RigType);
    if (!m)
        return;
    if (!m->baud.isEmpty())
        selectByValue(baudOptions(), m->baud);
    if (m->dataBits)
        selectByValue(dataOptions(), QString(QLatin1Char(m->dataBits)));
    if (m->stopBits)
        selectByValue(stopOptions(), QString(QLatin1Char(m->stopBits)));
    if (m->parity)
        selectByValue(parityOptions(), QString(QLatin1Char(m->parity)));
    txtFreq->setText(m->freqQuery);
    txtMode->setText(m->modeQuery);
    setOptionValue(chkConvToHex, m->hexQueries);
    if (m->icomNote)
        Label10->setVisible(true);
    if (m->family == Rig::Family::Other)
        chkConvToHex->setEnabled(true);
}

void RigControlfrm::cmdDone_Click()
{
    if (G.RigType.isEmpty())
        G.RigType = None;
    if (G.RigType != None)
        Command1_Click();
    Module2::MarkPrefStored(Module2::PrefItem::RigType);
    Form1::instance().SavePref();
    SaveRigSettings();
    hide();
}

void RigControlfrm::modeSourceClicked()
{
    lblMode->setText(NoResponse);
    poll.RigMode.clear();
    Rig::RadioHeard::instance().setModeFollowed(pollSettings().modeSource != Rig::ModeSource::DontUse);
}

void RigControlfrm::Command4_Click()
{
    QClipboard* clip = QGuiApplication::clipboard();
    clip->clear();
    clip->setText(lblUnProcess->text());
    cmdDone->setFocus();
}

bool RigControlfrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtFreq || watched == txtMode))
        Command2_Click();
    return DesignWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Connection

bool RigControlfrm::isPegasus() const { return Rig::familyOf(G.RigType) == Rig::Family::Pegasus; }

void RigControlfrm::Command1_Click()
{
    if (G.RigType.isEmpty())
        G.RigType = None;
    if (G.RigType != None) {
        lblMode->setText(NoResponse);
        lblFreq->setText(NoResponse);
        Command2->setEnabled(true);
        Label2->setText(PollingRig);
        Label2->setVisible(true);
        poll.RigMode.clear();
    }
    for (int i = 0; i < 10; ++i)
        if (optComm[i]->isChecked()) {
            RigCommPort = uint8_t(i + 1);
            break;
        }
    RigBaud = Rig::padBaud(firstSelected(baudOptions(), RigBaud.trimmed()));
    RigParity = firstSelected(parityOptions(), RigParity);
    RigDataBits = firstSelected(dataOptions(), RigDataBits);
    RigStopBits = firstSelected(stopOptions(), RigStopBits);
    RigCommSettings = RigBaud.trimmed() + QLatin1Char(',') + RigParity + QLatin1Char(',') + RigDataBits +
                      QLatin1Char(',') + RigStopBits;
    RigPowerLine = firstSelected(powerOptions(), RigPowerLine);
    RigPollRate = firstSelected(pollOptions(), RigPollRate);

    if (G.RigType == None)
        return;
    if (isPegasus() || openPort(rigPortPath())) {
        Rig::RadioHeard::instance().started();
        tmrGetData_Timer();
        StartPolling();
        return;
    }
    // The device is not there or would not open (a radio not yet plugged in at the start): polling
    // waits for it as for a port lost under it, and its ticks open the port once the device is
    // there (reopenPort); the window says so meanwhile, and the operator is told which device was
    // tried.
    const QString path = rigPortPath();
    const QString error = comComm1.errorText();
    reopen_.reset();
    if (reopen_.due([&] { return path; }))
        reopen_.failed();   // the device that just refused is tried again after the pacer's pause
    Rig::RadioHeard::instance().started();
    Rig::RadioHeard::instance().portGone();
    forgetFrequency();
    Label2->setText(PortNotOpen);
    StartPolling();
    TellPortNotOpened(path, error);
}

QString RigControlfrm::rigPortPath() const { return Platform::comPortPath(RigCommPort, G.DataFolder); }

bool RigControlfrm::openPort(const QString& path)
{
    comComm1.close();
    const QString rig = G.RigType;
    const Platform::Handshake hs = (rig == QLatin1String("Ten Tec Fnt Pnl") || rig == QLatin1String("Ten Tec Orion"))
                                       ? Platform::Handshake::RtsCts
                                       : Platform::Handshake::None;
    bool ok = comComm1.open(path, RigCommSettings, hs);
    if (ok) {
        if (RigPowerLine == QLatin1String("R"))
            comComm1.setRts(true);
        else if (RigPowerLine == QLatin1String("D"))
            comComm1.setDtr(true);
        if (Rig::usesYaesuCatOnOff(rig))
            ok = comComm1.write(Rig::yaesuCatOn());
        else if (rig == QLatin1String("Ten Tec Orion"))
            ok = comComm1.write(Rig::orionStart());
    }
    if (!ok)
        comComm1.close();
    return ok;
}

void RigControlfrm::TellPortNotOpened(const QString& path, const QString& error)
{
    qCWarning(lcRig) << "rig port" << RigCommPort << path << "not opened, opened once it is there:" << error;
    Platform::prompts().beep();
    // The box names the device it tried (the port's number maps to it through VQPLOG_COMn or
    // comports.txt).
    Platform::prompts().messageBox(InvalidCommText + QStringLiteral("\n\n") +
                                       Platform::portTriedText(RigCommPort, path, error),
                                   InvalidCommTitle, Platform::Buttons::Ok, Platform::Icon::Information);
    if (!isVisible())
        showModal();
}

void RigControlfrm::reopenPort()
{
    // While polling, a port that was lost is opened again once its device is back under its path:
    // tried at most once a second and only when the path is there, without a word when it fails.
    QString path;
    if (!reopen_.due([&] { return path = rigPortPath(); }))
        return;
    if (!openPort(path)) {
        // Paced: the same device that would not open is tried again only after a growing pause.
        qCWarning(lcRig) << "rig port" << RigCommPort << path << "not opened again:" << comComm1.errorText();
        reopen_.failed();
        return;
    }
    qCInfo(lcRig) << "rig port" << RigCommPort << path << "open again, polling on";
    Label2->setText(PollingRig);
    Label2->setVisible(true);
}

void RigControlfrm::StartPolling()
{
    if (const auto ms = Rig::pollInterval(RigPollRate))
        tmrGetData->setInterval(*ms);
    tmrGetData->setEnabled(true);
}

void RigControlfrm::Command2_Click()
{
    lblMode->clear();
    lblFreq->clear();
    lblUnProcess->clear();
    // A tuning not yet heard is not followed any more.
    if (!changing_)
        poll.tuningFailed(pollSettings());
    tmrGetData->setEnabled(false);
    Rig::RadioHeard::instance().stopped();
    Label2->setVisible(false);
    Command2->setEnabled(false);
    comComm1.close();
    forgetFrequency();
}

void RigControlfrm::forgetFrequency() { G.CurrentFrequency.clear(); }

void RigControlfrm::portLost()
{
    qCWarning(lcRig) << "rig port" << RigCommPort << "lost, opened again when it is back:" << comComm1.errorText();
    if (!tmrGetData->isEnabled() && !changing_)
        return;   // polling was stopped meanwhile (End Test): nothing is waited for
    // Polling goes on: its ticks open the port again once the device is back (reopenPort).
    reopen_.reset();
    Rig::RadioHeard::instance().portGone();
    lblFreq->setText(NoResponse);
    lblMode->setText(NoResponse);
    Label2->setText(PortLost);
    Label2->setVisible(true);
    // A tuning whose exchange runs fails there; one sent and not yet heard fails now: the radio
    // will not be heard, and the operator who clicked is told, as the exchange would tell.
    const bool tuning = !changing_ && poll.tuningPending();
    if (tuning)
        poll.tuningFailed(pollSettings());
    forgetFrequency();
    if (tuning)
        Platform::prompts().notice(portErrorText(), ChangeFrequencyError);
}

QString RigControlfrm::portErrorText() const
{
    return comComm1.errorText().isEmpty() ? QStringLiteral("Port is not open") : comComm1.errorText();
}

void RigControlfrm::Command3_Click()
{
    if (tmrGetData->isEnabled()) {
        if (frequencyTestWindow)
            frequencyTestWindow();
        return;
    }
    Platform::prompts().messageBox(NotPollingText, NotPollingTitle, Platform::Buttons::Ok, Platform::Icon::Information);
}

void RigControlfrm::Form_Unload()
{
    if (Rig::usesYaesuCatOnOff(G.RigType) && tmrGetData->isEnabled() && comComm1.isOpen())
        comComm1.write(Rig::yaesuCatOff());
    tmrGetData->setEnabled(false);
    Rig::RadioHeard::instance().stopped();
    comComm1.close();
    forgetFrequency();
    afterExchange_.clear();
    inputHeld = false;
}

void RigControlfrm::showModal() { ModalWindow::show(*this); }

// ---------------------------------------------------------------------------------------------
// Poll

Rig::PollSettings RigControlfrm::pollSettings() const
{
    Rig::PollSettings s;
    s.rigType = G.RigType;
    s.freqQuery = RigFreqQuery;
    s.modeQuery = RigModeQuery;
    s.convToHex = chkConvToHex->isChecked();
    s.useFrequency = chkFrequency->isChecked();
    s.modeSource = OptFreq->isChecked()   ? Rig::ModeSource::Frequency
                   : OptDont->isChecked() ? Rig::ModeSource::DontUse
                                          : Rig::ModeSource::Rig;
    s.hexDisplay = ChkConvHex->isChecked();
    s.windowVisible = isVisible();
    s.tickMs = tmrGetData->interval();
    return s;
}

bool RigControlfrm::radioPortOpen() const { return isPegasus() || comComm1.isOpen(); }

void RigControlfrm::tmrGetData_Timer()
{
    Rig::RadioHeard& heard = Rig::RadioHeard::instance();
    heard.setModeFollowed(pollSettings().modeSource != Rig::ModeSource::DontUse);
    // The invariant kept here: while polling, a radio not heard (its port gone, or silent) moves
    // nothing and leaves no frequency for the next contact; the main window keeps its band and
    // mode and shows that they are not followed (RadioHeard) until the radio is heard again.
    if (!radioPortOpen()) {
        reopenPort();
        if (!radioPortOpen()) {
            heard.portGone();
            forgetFrequency();
            return;
        }
    }
    const bool readStep = poll.RigPollPhase != 0;
    const Rig::Shown shown = poll.tick(pollSettings(), &comComm1);
    if (shown.heard)
        heard.heard();
    else if (readStep)
        heard.unanswered(tmrGetData->interval());
    if (!radioPortOpen())
        heard.portGone();
    if (heard.notHeard())
        forgetFrequency();
    if (shown.lblFreq)
        lblFreq->setText(*shown.lblFreq);
    if (shown.lblMode)
        lblMode->setText(*shown.lblMode);
    if (shown.lblUnProcess)
        lblUnProcess->setText(*shown.lblUnProcess);
    // The radio did not take a tuning: the main window is back on what it reports; the operator
    // is told as for the exchange's own failures. Polling goes on meanwhile.
    if (shown.refusal)
        Platform::prompts().notice(*shown.refusal, ChangeFrequencyError);
}

// ---------------------------------------------------------------------------------------------
// Driving the radio

bool RigControlfrm::sendCommand(const QByteArray& bytes, QString* error)
{
    if (bytes.isEmpty())
        return true;
    if (!comComm1.write(bytes)) {
        *error = comComm1.errorText();
        return false;
    }
    commandSent_ = changing_;
    return true;
}

// One exchange at a time: a tuning asked for while another's exchange runs (a spot clicked, the
// tuning panel's Enter or Go, while the radio is asked whether it tuned) is marked pending at once
// and tuned once that exchange ends; only the latest asked waits, so the radio ends where the
// operator asked last. None is dropped without being sent or refused.
void RigControlfrm::ChangeFrequency(float& qChangeFreq)
{
    if (changing_) {
        if (radioPortOpen()) {
            FollowTuning(qChangeFreq);
            nextTuning_ = qChangeFreq;
        }
        return;
    }
    for (float f = qChangeFreq;;) {
        changeFrequencyOnce(f);
        const std::optional<float> later = std::exchange(nextTuning_, std::nullopt);
        if (!later || *later == f)
            break;
        f = *later;
    }
}

void RigControlfrm::changeFrequencyOnce(float qChangeFreq)
{
    if (!tmrGetData->isEnabled() || !radioPortOpen()) {
        // Polling stopped since the tuning was requested (a spectrum-map click tunes once the map
        // has closed): it is not followed any more. A radio whose port is gone is not tuned and
        // leaves no frequency; the main window shows it is not heard.
        if (!changing_) {
            poll.tuningFailed(pollSettings());
            runAfterExchange();
        }
        if (!radioPortOpen())
            forgetFrequency();
        return;
    }
    const float frequency = qChangeFreq;   // the caller's value stays as it is
    FollowTuning(frequency);
    tmrGetData->setEnabled(false);
    changing_ = true;
    commandSent_ = false;
    // Whatever waits for the end of this exchange (a contact logged meanwhile) runs once it ends,
    // however it ends.
    const auto done = qScopeGuard([this] {
        changing_ = false;
        ++exchanges_;
        // A later spot clicked meanwhile is tuned next: a contact waiting takes its judgement.
        if (!poll.tuningPending() || poll.tuningSentYet())
            runAfterExchange();
    });
    auto fail = [this](const QString& error) { tuningExchangeFailed(error); };

    if (!isPegasus()) {
        if (!comComm1.isOpen()) {
            fail(portErrorText());
            return;
        }
        // Whatever waits is stale; read a bounded amount of it away.
        for (int i = 0; i < 64 && comComm1.bytesWaiting() > 0; ++i)
            poll.RigReply = comComm1.read(Rig::RigPoll::MaxReadPerTick);
    }
    poll.RigReply.clear();

    float f = frequency;
    QString mode;
    ChangeMode(f, mode);
    WaitWhileInputPending();

    const QString rig = G.RigType;
    const Rig::Family family = Rig::familyOf(rig);
    if (family != Rig::Family::None && family != Rig::Family::Other) {
        PauseMs(float(Rig::frequencyCommandPauseMs(rig)));
        if (const int extra = Rig::frequencyCommandExtraPauseMs(rig)) {
            yieldOnce();
            PauseMs(float(extra));
        }
        if (family == Rig::Family::Pegasus) {
            float copy = frequency;
            WritePegasusCommand(copy);
        } else {
            const QByteArray cmd = Rig::frequencyCommand(rig, frequency, RigFreqQuery, poll.RigVFO);
            if (cmd.isEmpty())
                qCWarning(lcRig) << "no frequency command for" << rig << frequency;
            QString error;
            if (!sendCommand(cmd, &error)) {
                fail(error);
                return;
            }
        }
    }
    WaitWhileInputPending();
    // A line lost during the exchange (its last command may not have reached the radio) fails the
    // tuning as a refused write does.
    if (!isPegasus() && !comComm1.isOpen()) {
        fail(portErrorText());
        return;
    }
    poll.tuningSent(pollSettings());
    // A later tuning requested meanwhile (a second spot clicked) is confirmed after its own
    // commands: this one is not judged on its own.
    if (poll.tuningPending() && poll.tuningTarget() == frequency) {
        QString error;
        if (!ConfirmTuning(&error)) {
            fail(error);
            return;
        }
        // Unanswered: the poll's hold for late replies runs from its first query on.
        if (poll.tuningPending())
            poll.tuningSent(pollSettings());
    }
    tmrGetData->setEnabled(true);
}

bool RigControlfrm::ConfirmTuning(QString* error)
{
    using Confirm = Rig::RigPoll::Confirm;
    const Rig::PollSettings s = pollSettings();
    const QDeadlineTimer deadline(timing.confirmLimitMs);
    std::optional<QString> refusal;
    while (poll.tuningPending() && !deadline.hasExpired()) {
        uint8_t toggle = 0;
        if (!isPegasus()) {
            const QVector<QByteArray> question = Rig::RigPoll::confirmQuery(s, toggle);
            if (question.isEmpty())
                return true;   // nothing to ask: the poll judges the tuning
            for (const QByteArray& bytes : question)
                if (!comComm1.write(bytes)) {
                    *error = comComm1.errorText();
                    return false;
                }
        }
        QByteArray reply;
        Confirm heard = Confirm::NoReading;
        while (heard == Confirm::NoReading && !deadline.hasExpired()) {
            yieldOnce();
            if (isPegasus()) {
                // The radio's control program takes PEGASUS.IN in its own time: only the target
                // in its status file tells; anything else is left to the poll.
                const auto status = poll.readPegasusStatus ? poll.readPegasusStatus() : std::nullopt;
                if (status && poll.confirmReading(s, *status, toggle, refusal) == Confirm::Taken)
                    return true;
                QThread::msleep(5);
                continue;
            }
            const qint64 waiting = comComm1.bytesWaiting();
            if (waiting < 0 || !comComm1.isOpen()) {
                *error = portErrorText();
                return false;
            }
            if (waiting > 0) {
                reply = (reply + comComm1.read(Rig::RigPoll::MaxReadPerTick)).right(Rig::RigPoll::MaxReadPerTick);
                heard = poll.confirmReading(s, reply, toggle, refusal);
            } else {
                QThread::msleep(1);
            }
        }
        if (isPegasus())
            return true;
        // The rest of the answer (the mode's, where both were asked) is read with it.
        if (heard != Confirm::NoReading)
            if (const QByteArray rest = readUntilQuiet(); !rest.isEmpty())
                poll.answerEnds(s, reply + rest, toggle);
        if (heard != Confirm::AskAgain)
            break;
    }
    if (!refusal)
        refusal = poll.confirmRanOut(s);
    if (poll.tuningPending())
        qCWarning(lcRig) << "the radio did not answer within" << timing.confirmLimitMs
                         << "ms after the tuning; the poll judges it";
    if (refusal)
        Platform::prompts().notice(*refusal, ChangeFrequencyError);
    return true;
}

void RigControlfrm::AfterTuning(std::function<void()> then)
{
    if (!poll.tuningPending()) {
        then();
        return;
    }
    if (changing_) {
        // The exchange runs below this call (its wait let the event loop run): it runs `then`
        // when it ends, and the operator's input waits until then.
        afterExchange_.push_back(std::move(then));
        inputHeld = true;
        // Whatever keeps the tuning from being judged, the contact is not held longer.
        QTimer::singleShot(2 * (timing.waitLimitMs + timing.confirmLimitMs) + 5000, this, [this] {
            if (!changing_)
                runAfterExchange();
        });
        return;
    }
    const bool held = std::exchange(inputHeld, true);
    const auto release = qScopeGuard([held] { inputHeld = held; });
    const QDeadlineTimer deadline(timing.waitLimitMs + timing.confirmLimitMs);
    const quint64 before = exchanges_;
    // Requested and not yet sent (a spectrum-map click tunes once the map's handler has ended):
    // its exchange runs from the event loop.
    while (poll.tuningPending() && !poll.tuningSentYet() && exchanges_ == before && !deadline.hasExpired()) {
        yieldOnce();
        QThread::msleep(1);
    }
    // Sent, and not yet answered: the radio is asked now rather than at the poll's next turn.
    if (poll.tuningPending() && poll.tuningSentYet() && exchanges_ == before && tmrGetData->isEnabled()) {
        tmrGetData->setEnabled(false);
        changing_ = true;
        QString error;
        const bool ok = ConfirmTuning(&error);
        changing_ = false;
        ++exchanges_;
        if (ok)
            tmrGetData->setEnabled(true);
        else
            tuningExchangeFailed(error);
        runAfterExchange();
    }
    then();
}

void RigControlfrm::tuningExchangeFailed(const QString& error)
{
    // It is not followed any more; the radio is followed again (a port that is gone is opened
    // again by the poll once it is back, and leaves no frequency for the next contact meanwhile);
    // the operator is told.
    poll.tuningFailed(pollSettings());
    // Polling goes on also when the port is gone: the poll opens it again when it is back.
    tmrGetData->setEnabled(true);
    if (!radioPortOpen())
        forgetFrequency();
    Platform::prompts().notice(error, ChangeFrequencyError);
}

bool RigControlfrm::TuningPending() const { return poll.tuningPending(); }

void RigControlfrm::runAfterExchange()
{
    if (afterExchange_.empty())
        return;
    inputHeld = false;
    const std::vector<std::function<void()>> waiting = std::exchange(afterExchange_, {});
    for (const auto& f : waiting)
        f();
}

void RigControlfrm::FollowTuning(float mhz)
{
    if ((!tmrGetData->isEnabled() && !changing_) || !radioPortOpen())
        return;
    // Only a frequency the model's command carries moves the radio ("Other" has none).
    const bool commandGoesOut = isPegasus()
                                    ? !Rig::Pegasus::command(mhz, poll.RigMode).isEmpty()
                                    : !Rig::frequencyCommand(G.RigType, mhz, RigFreqQuery, poll.RigVFO).isEmpty();
    if (!commandGoesOut)
        return;
    float f = mhz;
    QString mode;
    BandPlanMode(f, mode);
    // The radio keeps its own mode where no mode command goes out for it.
    if (mode.isEmpty() || Rig::modeCommand(G.RigType, mode, RigFreqQuery, RigModeQuery).isEmpty())
        mode.clear();
    poll.tuningRequested(pollSettings(), mhz, mode);
}

void RigControlfrm::ChangeMode(float& qChangeFrequency, QString& ModeToChangeTo)
{
    if (G.RigType == None || G.RigType.isEmpty())
        return;
    if (ModeToChangeTo.isEmpty())
        BandPlanMode(qChangeFrequency, ModeToChangeTo);
    if (ModeToChangeTo.isEmpty()) {
        WaitWhileInputPending();
        return;
    }
    yieldOnce();
    WaitWhileInputPending();
    PauseMs(99);
    const QByteArray cmd = Rig::modeCommand(G.RigType, ModeToChangeTo, RigFreqQuery, RigModeQuery);
    if (!cmd.isEmpty()) {
        QString error;
        if (!sendCommand(cmd, &error)) {
            Platform::prompts().notice(error + QLatin1Char(' ') + ModeToChangeTo, QStringLiteral("Error Changing Mode"));
            return;
        }
    }
    WaitWhileInputPending();
}

void RigControlfrm::WaitWhileInputPending() { readUntilQuiet(); }

QByteArray RigControlfrm::readUntilQuiet()
{
    // What arrives during an exchange answers nothing the program still asks: a poll reply in
    // flight when polling was held off (the next poll asks afresh), a radio's echo of a command or
    // its acknowledgement, or its error answer to one, which the poll's judgement of the tuning
    // is told of. Left unread it would hold every wait of the exchange to its bound, so it is read
    // away as it comes, and the wait ends once the line has been quiet for a short gap. A radio
    // that keeps sending ends it at the bound.
    QByteArray read;
    if (comComm1.bytesWaiting() < 1)
        return read;
    const QDeadlineTimer deadline(timing.waitLimitMs);
    const qint64 quietMs = quietGapMs(RigCommSettings);
    QElapsedTimer quiet;
    quiet.start();
    while (!deadline.hasExpired()) {
        const qint64 waiting = comComm1.bytesWaiting();
        if (waiting < 0)
            return read;   // the port went away meanwhile
        if (waiting > 0) {
            const QByteArray got = comComm1.read(Rig::RigPoll::MaxReadPerTick);
            if (changing_ && commandSent_)
                poll.answeredDuringTuning(pollSettings(), got);
            read = (read + got).right(Rig::RigPoll::MaxReadPerTick);
            quiet.restart();
        } else if (quiet.hasExpired(quietMs)) {
            return read;
        }
        yieldOnce();
        QThread::msleep(1);
    }
    qCWarning(lcRig) << "the rig line was not quiet within" << timing.waitLimitMs << "ms";
    return read;
}

void RigControlfrm::PauseMs(float ms)
{
    yieldOnce();
    const QDeadlineTimer deadline(qint64(ms > 0 ? ms * timing.pauseFactor : 0));
    while (!deadline.hasExpired()) {
        yieldOnce();
        QThread::msleep(1);
    }
    yieldOnce();
}

void RigControlfrm::WritePegasusCommand(float& frequency)
{
    const QByteArray data = Rig::Pegasus::command(frequency, poll.RigMode);
    if (data.isEmpty())
        return;
    QString error;
    if (!Files::writeAtomic(Files::resolve(Rig::Pegasus::folder(), QStringLiteral("PEGASUS.IN")), data, &error))
        qCWarning(lcRig) << "PEGASUS.IN not written:" << error;
}

void RigControlfrm::BandPlanMode(float& frequency, QString& mode)
{
    if (const auto m = Rig::bandPlanMode(ExtraPlanRows, frequency))
        mode = *m;
}
