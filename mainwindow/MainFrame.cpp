/*
 * Builds and runs the frame that the main windows share: the menus, controls and panels, the
 * one-time load sequence, the log reload, and the sign shown while this copy is locked out of its
 * log. The constructor builds the controls first, then the key router, the entry row and the
 * panels (spots, contact list, band and mode, radio sign, clocks, log and device menus), which
 * take those controls, and only then lays the window out and registers it with Form1. Form_Load
 * runs once, as an ordered list of named steps given to MainLoad::runSteps, and ends by reloading
 * the log and fitting the window to the screen. ProgramLock's state listener calls
 * lockStateChanged, which shows or hides the locked-out sign and holds the reload back on a 250 ms
 * single-shot timer while a modal window is up or the log is held in memory. Many members only
 * forward to the panel that owns their concern.
 */
#include "mainwindow/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include "core/Colors.h"
#include "core/Files.h"
#include "core/Form1.h"
#include "core/Globals.h"
#include "core/LockedOut.h"
#include "core/Module2County.h"
#include "core/Module2Log.h"
#include "core/Module2Prefs.h"
#include "core/ProgramLock.h"
#include "entry/ReloadLog.h"
#include "entry/Tallies.h"
#include "mainwindow/BandModePanel.h"
#include "mainwindow/ClockPanel.h"
#include "mainwindow/EntryRowView.h"
#include "mainwindow/KeyRouter.h"
#include "mainwindow/DeviceMenus.h"
#include "mainwindow/LogMenusPanel.h"
#include "mainwindow/MainLoad.h"
#include "mainwindow/MainSizing.h"
#include "mainwindow/RadioSign.h"
#include "mainwindow/StateProvinces.h"
#include "platform/Prompts.h"
#include "platform/Screen.h"

namespace {

// The window's outer design size, and what the caption, menu bar and frame take of it.
constexpr double DesignWidth = 9600, DesignHeight = 7200;
// Same units as the design size, so the client design area is 9600 − 120 = 9480 wide and 7200 −
// 690 = 6510 high.
constexpr double FrameWidth = 120, FrameHeight = 690;

}   // namespace

namespace {
// The window the lock's state listener calls: the last one made.
MainFrame* lockListener = nullptr;
}   // namespace

// The variant and the county lists' window kind both follow `which`: Out gives the out-of-state
// lists, any other value the in-state ones.
MainFrame::MainFrame(MainWindows::Which which, QWidget* parent)
    : QWidget(parent, Qt::Window), variant_(MainVariants::variant(which)), client_(new QWidget(this)),
      design_(this, DesignWidth - FrameWidth, DesignHeight - FrameHeight),
      countyLists_(which == MainWindows::Which::Out ? Entry::Window::Out : Entry::Window::In)
{
    setObjectName(variant_.className);
    setWindowTitle(MainVariants::designCaption());
    client_->setObjectName(QStringLiteral("clientArea"));
    client_->setMouseTracking(true);
    // Mouse tracking lets moves arrive with no button held; the event filter is what sees them
    // over the bare background.
    client_->installEventFilter(this);
    FormGeometry& g = design_.geometry();
    g.borderWidth = FrameWidth;
    g.captionHeight = FrameHeight;
    g.setOuterSize(DesignWidth, DesignHeight);

    // The panels below read controls such as ListView1, txtCall and Label24, so the controls must
    // exist before any panel is made.
    buildMenus();
    buildControls();
    keys_ = std::make_unique<KeyRouter>(*this);
    connectEntry();
    spotPanel_ = MainServices::makeSpotPanel(*this);
    ContactListControls list;
    list.ListView1 = ListView1;
    list.cmdList = cmdList;
    list.cmdEdit = cmdEdit;
    list.cmdDelete = cmdDelete;
    list.mnuRecall = action(QStringLiteral("mnuRecall"));
    list.mnuListPrevious = action(QStringLiteral("mnuListPrevious"));
    list.mnuCopyListtoClipboard = action(QStringLiteral("mnuCopyListtoClipboard"));
    list.txtCall = txtCall;
    list.txtSec = txtSec;
    // The list panel's callback reloads the whole window, not only the list, so the tallies and
    // county lists follow an edit or a delete.
    contactList_ = std::make_unique<ContactListPanel>(which, this, this, list, [this] { ReloadLog(); });
    bandMode_ = std::make_unique<BandModePanel>(*this);
    // Owned by its Qt parent and deleted with the window, so no member keeps it.
    new RadioSign(this, Label24, Label30);   // a child: goes with the window
    clocks_ = std::make_unique<ClockPanel>(*this);
    if (QAction* exit = action(QStringLiteral("mnuExit")))
        connect(exit, &QAction::triggered, this, [this] { mnuExit_Click(); });
    if (QAction* rig = action(QStringLiteral("mnuRigInterface")))
        connect(rig, &QAction::triggered, this,
                [] { MainServices::showDeviceWindow(MainServices::DeviceWindow::RigWindow); });
    // Each Host callback maps to a frame member; the county label goes through setLabel25 so that
    // the window's Label25 change handler runs as well.
    logMenus_ = std::make_unique<LogMenusPanel>(
        *this, this, [this](const QString& name) { return action(name); },
        LogMenus::Host{[this] { ReloadLog(); }, [this] { clocks_->ShowOperatingTime(); }, [this] { ShowQSORates(); },
                       [this] { return countyLists_.filterCaption; }, [this] { Command1_Click(); },
                       [this](const QString& county) { setLabel25(county); }});
    DeviceMenus::connectItems(this, [this](const QString& name) { return action(name); });
    // Runs after every control and panel exists, so the layout covers them all.
    applyLayout();
    Form1::registerMainWindow(this, which == MainWindows::Which::Out);
    // While a reload is due, each blocked attempt restarts this single-shot timer, so
    // lockStateChanged is tried again every 250 ms until it can read the log.
    lockRetry_ = new QTimer(this);
    lockRetry_->setObjectName(QStringLiteral("lockRetry"));
    lockRetry_->setSingleShot(true);
    lockRetry_->setInterval(250);
    connect(lockRetry_, &QTimer::timeout, this, [this] { lockStateChanged(); });
    ProgramLock::setStateListener([this] { lockStateChanged(); });
    // Records which window the listener now calls, so only that window's destructor clears it.
    lockListener = this;
}

MainFrame::~MainFrame()
{
    // A window made before this one ended (a test's next window) listens now: it keeps the listener.
    if (lockListener == this) {
        // An empty function uninstalls the listener, so the lock no longer calls a destroyed
        // window.
        ProgramLock::setStateListener({});
        lockListener = nullptr;
    }
    unbindEntryRow();
}

// A negative `fore` leaves the text colour as it is; auto-fill is needed, or the Window colour of
// the palette is not painted behind the label.
void MainFrame::setLabelColors(QLabel* label, long long back, long long fore)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Colors::fromNumber(back));
    if (fore >= 0)
        pal.setColor(QPalette::WindowText, Colors::fromNumber(fore));
    label->setPalette(pal);
    label->setAutoFillBackground(true);
}

// ---------------------------------------------------------------------------------------------
// Load

void MainFrame::Show()
{
    // Loading comes before the first show, so the window appears already filled; Form_Load guards
    // itself, so a second Show only shows the window.
    Form_Load();
    show();
}

void MainFrame::closeSetupWindow()
{
    // Only top-level windows inheriting frmStationID are closed, and never this window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->inherits("frmStationID"))
            w->close();
}

void MainFrame::addListColumns()
{
    // Column widths are derived from the design width in force at this point, which the rescale
    // step has already set.
    const double windowWidth = design_.geometry().width;
    struct Columns {
        QStringList headers;
        QVector<double> widths;
        QVector<Qt::Alignment> alignments;
    };
    auto columns = [&](const QVector<MainVariants::Column>& cols) {
        Columns out;
        for (const MainVariants::Column& c : cols) {
            out.headers << c.header;
            out.widths << MainLoad::columnWidth(c.twips, windowWidth);
            Qt::Alignment a = Qt::AlignLeft;
            if (c.align == MainVariants::Column::Align::Right)
                a = Qt::AlignRight;
            else if (c.align == MainVariants::Column::Align::Center)
                a = Qt::AlignHCenter;
            out.alignments << a;
        }
        return out;
    };
    auto fill = [&](QTreeWidget* list, const QVector<MainVariants::Column>& cols) {
        const Columns c = columns(cols);
        list->setColumnCount(int(cols.size()));
        list->setHeaderLabels(c.headers);
        for (int i = 0; i < cols.size(); ++i)
            list->headerItem()->setTextAlignment(i, c.alignments[i] | Qt::AlignVCenter);
        design_.setColumns(list, c.widths);
    };
    // The rover's county column is added only for variants that have one, and only while
    // G.RoverFlag is 1.
    QVector<MainVariants::Column> contact = variant_.contactColumns;
    if (variant_.roverColumn && G.RoverFlag == 1)
        contact << variant_.roverCountyColumn;
    const Columns c = columns(contact);
    contactList_->setColumns(c.headers, c.alignments);
    design_.setColumns(ListView1, c.widths);
    // A variant with a Change County menu disables it for a fixed station (G.RoverFlag other than
    // 1); the action is looked up without a null check, so such a variant must have
    // mnuChangeCounty.
    if (variant_.changeCountyMenu && G.RoverFlag != 1)
        action(QStringLiteral("mnuChangeCounty"))->setEnabled(false);
    // The spot list gets the shared spot columns, whatever the variant.
    fill(txtDX, MainVariants::spotColumns());
}

void MainFrame::fillStateGrid()
{
    StateProvinces::FillStateProvinceTable();
    // Labels 1 to 63 are filled with the abbreviation as text and the full name as tooltip.
    for (int i = 1; i <= 63; ++i) {
        Label10[i]->setText(G.StateProvinceTable.value(i));
        Label10[i]->setToolTip(G.StateProvinceNames.value(i));
    }
}

void MainFrame::setCountyCaption()
{
    // Only variants that take the county caption from the party state change it.
    if (!variant_.countyCaptionFromPartyState)
        return;
    lblStation[4]->setText(MainLoad::countyCaption(G.PartyState));
    const QString tip = MainLoad::countyToolTip(G.PartyState);
    lblStation[4]->setToolTip(tip);
    // The station field shares the caption's tooltip, so hovering either one explains the county
    // entry.
    txtSec->setToolTip(tip);
}

void MainFrame::setLabel25(const QString& text)
{
    // QLabel has no change signal of its own, so the virtual change handler is run by hand; any
    // change of Label25 should go through this member for the handler to run.
    Label25->setText(text);
    Label25_Change();
}

void MainFrame::setOwnCallLabel()
{
    // Label2 keeps its design text unless MainLoad says the own call is shown for this variant and
    // call.
    if (MainLoad::ownCallShown(variant_, G.OwnCall))
        Label2->setText(G.OwnCall);
}

bool MainFrame::AskOpenExistingLog(QString* error)
{
    // Yes keeps the existing log; any other answer, a closed box included, starts a new one, and
    // `error` receives the reason when that fails.
    const Platform::Answer a = Platform::prompts().messageBox(MainLoad::openLogPrompt(), MainLoad::openLogTitle(),
                                                              Platform::Buttons::YesNo, Platform::Icon::Question);
    bool ok = true;
    if (a != Platform::Answer::Yes)
        ok = Module2::NewLog(error);
    // Edit and Delete are hidden whatever the answer, and whether or not the new log was made.
    cmdEdit->hide();
    cmdDelete->hide();
    return ok;
}

void MainFrame::Form_Load()
{
    // A second call, for example from a second Show, returns here without repeating any step.
    if (loaded_)
        return;
    loaded_ = true;
    MainLoad::normaliseOptions();
    const MainVariants::Variant& v = variant_;
    QString newLogError;
    // Wraps a step that cannot fail so that it reports success, giving every step the same shape.
    auto always = [](std::function<void()> f) {
        return [f] {
            f();
            return true;
        };
    };
    // The order matters: the screen rescale comes before the county list sizing and the list
    // columns, which use the rescaled width, and the county list is loaded before the log is
    // opened and reloaded. Steps written with an empty failure text are the ones that always
    // succeed.
    const QVector<MainLoad::Step> steps = {
        {QStringLiteral("close the station setup"), always([this] { closeSetupWindow(); }), {}},
        {QStringLiteral("hide the New marker"), always([this] { Label3->hide(); }), {}},
        {QStringLiteral("rescale for the screen"),
         always([this] {
             const Platform::Screen s = Platform::Screen::current();
             MainSizing::RescaleForScreen(design_.geometry(), s.width, s.height);
             // The layout is applied again so the controls follow the rescaled geometry.
             applyLayout();
         }),
         {}},
        {QStringLiteral("size the county lists"), always([this] { SizeCountyLists(); }), {}},
        {QStringLiteral("start hint"), always([this, &v] { lblDialog->setText(v.startHint); }), {}},
        {QStringLiteral("list columns"), always([this] { addListColumns(); }), {}},
        {QStringLiteral("state and province table"),
         always([this, &v] {
             if (v.stateGrid)
                 fillStateGrid();
         }),
         {}},
        {QStringLiteral("partial duplicates on"), always([] { G.ShowPartialsFlag = 1; }), {}},
        {QStringLiteral("list previous contacts (in-state)"),
         always([this, &v] {
             // Only one of the two places that tick mnuListPrevious runs for a given variant: this
             // one when listPreviousTickEarly is set, the later one otherwise.
             if (v.listPreviousTickEarly && G.ListPreviousFlag == 1)
                 action(QStringLiteral("mnuListPrevious"))->setChecked(true);
         }),
         {}},
        {QStringLiteral("form size"),
         always([this] {
             // A size of 100 percent or more keeps the design size.
             if (G.FormSizePercent < 100)
                 ApplyFormSize();
         }),
         {}},
        {QStringLiteral("mode"), always([this] { bandMode_->restoreModeTicks(); }), {}},
        {QStringLiteral("band"), always([this] { bandMode_->restoreBandTick(); }), {}},
        {QStringLiteral("county caption"), always([this] { setCountyCaption(); }), {}},
        {QStringLiteral("own county or state"), always([this, &v] { setLabel25(MainLoad::label25Text(v)); }), {}},
        {QStringLiteral("own call"), always([this] { setOwnCallLabel(); }), {}},
        {QStringLiteral("entry row"),
         always([this] {
             // A window without a bound entry row skips this step.
             if (row_)
                 row_->screenWidthTwips = int(Platform::Screen::current().width);
         }),
         {}},
        {QStringLiteral("report lengths and list previous contacts"),
         always([this, &v] {
             // Only variants that ask for it set the report lengths during load.
             if (v.reportLengthsAtLoad)
                 bandMode_->setReportLengths();
             if (!v.listPreviousTickEarly && G.ListPreviousFlag == 1)
                 action(QStringLiteral("mnuListPrevious"))->setChecked(true);
         }),
         {}},
        {QStringLiteral("county list"), [] { return Module2::LoadCountyList(); },
         [] { return MainLoad::countyListFailureText(); }},
        {QStringLiteral("open existing log"), [this, &newLogError] { return AskOpenExistingLog(&newLogError); },
         [&newLogError] { return Module2::LogWriteFailureText(newLogError); }},
        {QStringLiteral("operating time"), always([this] { clocks_->ShowOperatingTime(); }), {}},
        {QStringLiteral("reload the log"), always([this] { ReloadLog(); }), {}},
        {QStringLiteral("fit to the screen"), always([this] { FitToWorkArea(); }), {}},
        {QStringLiteral("rig start"),
         always([] {
             // The rig is started only when its type wants it and a rig service exists.
             if (MainLoad::rigStartWanted(G.RigType))
                 if (MainServices::Rig* r = MainServices::rig())
                     r->Command1_Click();
         }),
         {}},
    };
    // MainLoad decides what a failing step does, using the failure texts given above.
    MainLoad::runSteps(steps);
}

void MainFrame::ReloadLog()
{
    // The view is the lists' filter, which the view button has already switched when it reloads
    // (its caption follows after the reload).
    const LogReload::Result r = LogReload::ReloadLog(Tallies::gridViewFromCaption(countyLists_.filterCaption));
    // When the log does not load, the tallies, county lists and variant lists keep what they
    // showed; only the recent contacts below are listed again.
    if (r.loaded) {
        if (lockedOut_) {
            // While locked out, each reload records its UTC time of day as hh:mm:ss, for the sign
            // to name.
            logReadAt_ = Tallies::utcNow().toString(QStringLiteral("hh:mm:ss"));
            showLockedOut();
        }
        showTallies(r);
        FillCountyLists();
        reloadLists();
    }
    // Runs whether or not the log loaded.
    contactList_->ListRecentContacts();
}

// A copy locked out of its log says so all the time, in the possible duplicates' row (nothing is
// logged, so nothing is checked for duplicates), and shows log.txt as it is on the disk, the log the
// copy holding the lock keeps: read at the loss, and again at every reload (band, mode, filter ...),
// the sign naming when. Held again, the sign goes and the log is read again.
void MainFrame::lockStateChanged()
{
    // A change either way clears the time of the last read and marks a reload as due, so a copy
    // that gets the lock back reads the log again and drops the sign.
    const bool out = LockedOut::now();
    if (out != lockedOut_) {
        lockedOut_ = out;
        logReadAt_.clear();
        lockReloadDue_ = true;
        showLockedOut();
    }
    if (!lockReloadDue_)
        return;
    // A loss found by a write is told in a box whose event loop runs this: the write and what it
    // holds of the log in memory end first, and the log is read once no modal window is up.
    if (QApplication::activeModalWidget() || Module2::logMemoryHeld()) {
        // Single-shot, so each blocked attempt schedules exactly one retry.
        lockRetry_->start();
        return;
    }
    // Cleared before the read, so a call arriving while the reload runs finds nothing due and does
    // not start a second one.
    lockReloadDue_ = false;
    // A log.txt that does not read as a log now (a line being written as it is read) is not loaded:
    // a reload that fails ends the program. The sign then says what the list shows.
    const QString log = Module2::LogPath();
    // A missing log.txt still reloads; one that exists but fails the check is skipped, and the
    // sign keeps the time of the last good read, which matches what the list shows.
    if (!Files::exists(log) || Module2::CheckLogFile(log))
        ReloadLog();
}

void MainFrame::showLockedOut()
{
    // The read time is empty between a change of lock state and the first reload after it.
    lblLockedOut->setText(LockedOut::signText(logReadAt_));
    lblLockedOut->setVisible(lockedOut_);
    // The possible-duplicate row is hidden while locked out and shown again once the lock is held.
    for (QWidget* c :
         {static_cast<QWidget*>(lblPossDup), static_cast<QWidget*>(cmdDup), static_cast<QWidget*>(lblDupe)})
        c->setVisible(!lockedOut_);
}

void MainFrame::showTallies(const LogReload::Result& r)
{
    showScore(r.scoreTexts);
    showRates(r.rates);
    if (!variant_.stateGrid)
        return;
    const QColor worked = Colors::fromNumber(G.WorkedColor);
    const QColor unworked = Colors::fromNumber(G.UnworkedColor);
    // Row 0 is not used, and the bound on Label10.size() keeps a StateProvinceCount larger than
    // the grid from indexing past its labels.
    for (int row = 1; row <= G.StateProvinceCount && row < Label10.size(); ++row) {
        QPalette pal = Label10[row]->palette();
        // Only the text colour changes; a row that the result does not mark as worked shows in the
        // unworked colour.
        pal.setColor(QPalette::WindowText, r.workedGrid.value(row) ? worked : unworked);
        Label10[row]->setPalette(pal);
    }
}

// ---------------------------------------------------------------------------------------------
// Window events

void MainFrame::Form_Activate()
{
    // The band map is refreshed only when there is a spot panel and its label is showing.
    if (spotPanel_ && lblDX->isVisible())
        spotPanel_->RefreshBandMap();
}

// Clears the hover text that the grid labels put into lblDupe.
void MainFrame::Form_MouseMove() { lblDupe->clear(); }

void MainFrame::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // ActivationChange arrives on both gaining and losing focus; only gaining it runs
    // Form_Activate.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Moving the mouse over the window's background, not over a control.
    if (watched == client_ && event->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(event);
        // A null child means the pointer is over the bare client area and not over a control.
        if (!client_->childAt(me->position().toPoint()))
            Form_MouseMove();
    }
    // The event is passed on unchanged, so the client area still receives its mouse moves.
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Members other windows call: each goes to the panel that owns its concern.

void MainFrame::PacketResize()
{
    // makeSpotPanel may give no panel, so each spot member does nothing without one.
    if (spotPanel_)
        spotPanel_->PacketResize();
}

void MainFrame::BandMapSpots(QVariant& qDXSpotCall, QVariant& qDXSpotFreq, QVariant& qDXSpotRecord)
{
    if (spotPanel_)
        spotPanel_->BandMapSpots(qDXSpotCall, qDXSpotFreq, qDXSpotRecord);
}

void MainFrame::DisplayBandMapLabels()
{
    if (spotPanel_)
        spotPanel_->DisplayBandMapLabels();
}

// The members below only forward to the key router, band and mode panel or clocks panel that owns
// each concern.
void MainFrame::cmdDelete_Click() { contactList_->cmdDelete_Click(); }
void MainFrame::Form_KeyDown(int& KeyCode, int& Shift) { keys_->Form_KeyDown(KeyCode, Shift); }
void MainFrame::Form_KeyPress(int& KeyAscii) { keys_->Form_KeyPress(KeyAscii); }
// Each band menu item passes its band in metres as text to one shared handler.
void MainFrame::mnuBand10Ch_Click() { bandMode_->mnuBandCh_Click(QStringLiteral("10")); }
void MainFrame::mnuBand15Ch_Click() { bandMode_->mnuBandCh_Click(QStringLiteral("15")); }
void MainFrame::mnuBand160Ch_Click() { bandMode_->mnuBandCh_Click(QStringLiteral("160")); }
void MainFrame::mnuBand20Ch_Click() { bandMode_->mnuBandCh_Click(QStringLiteral("20")); }
void MainFrame::mnuBand40Ch_Click() { bandMode_->mnuBandCh_Click(QStringLiteral("40")); }
void MainFrame::mnuBand6Ch_Click() { bandMode_->mnuBandCh_Click(QStringLiteral("6")); }
void MainFrame::mnuBand80Ch_Click() { bandMode_->mnuBandCh_Click(QStringLiteral("80")); }
void MainFrame::BandFreqConversion(float& frequencyValue) { bandMode_->BandFreqConversion(frequencyValue); }
void MainFrame::ModeSelection(QString& strMode) { bandMode_->ModeSelection(strMode); }
// Logging belongs to each window's entry row (Outfrm's OutLogging::Mains); a window without one
// logs nothing.
void MainFrame::Mains() {}
void MainFrame::cmdLogOn_Click() { clocks_->cmdLogOn_Click(); }
