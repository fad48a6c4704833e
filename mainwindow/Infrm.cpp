/*
 * The in-state main window. Its entry row (an Entry::InEntry) is bound to the window's widgets.
 * Clicks in the DX country list List1 and in the state grid Label10 write into that row's country
 * field. Each change to the row goes through withInRow, so the EntryRowView shows the result once,
 * when the change is done. Dupe checks are handed to InDupeCheck. The DX list is built in dxList_
 * and copied into List1 by showDXList.
 */
#include "mainwindow/Infrm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "core/Colors.h"
#include "core/Globals.h"
#include "entry/InDupeCheck.h"
#include "entry/InLogging.h"
#include "entry/Tallies.h"
#include "mainwindow/EntryRowView.h"
#include "mainwindow/StateGridPanel.h"
#include "platform/Screen.h"
#include "reports/frmCountyChangeRover.h"

Infrm::Infrm(QWidget* parent) : MainFrame(MainWindows::Which::In, parent)
{
    bindEntryRow(row_);
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    grid_ = std::make_unique<StateGridPanel>(
        Label10, [this](int i) { Label10_Click(i); }, [this](int i) { Label10_MouseMove(i); });
}

Infrm::~Infrm()
{
    grid_.reset();
    unbindEntryRow();
    // The rover county window lives as long as this window (the line itself is G.RoverLine).
    frmCountyChangeRover::unload();
}

void Infrm::withInRow(const std::function<void()>& f)
{
    // Without an entry view the change still reaches the row, but the widgets are not updated.
    if (entryView())
        entryView()->run(f);
    else
        f();
}

void Infrm::Mains()
{
    if (inMains_)
        return;
    logWhereTheRadioIs([this](const QDateTime& utcAtEnter) {
        // The flag is tested again inside the callback, so a Mains already logging when the
        // callback runs makes this one a no-op.
        if (inMains_)
            return;
        inMains_ = true;
        withInRow([&] { lastMains_ = InLogging::Mains(row_, utcAtEnter); });
        inMains_ = false;
    });
}

void Infrm::List1_Click()
{
    const QListWidgetItem* item = List1->currentItem();
    if (!item)
        return;
    const QString country = item->text();
    // Text and focus change in one run, so the widgets are refreshed once, after both.
    withInRow([&] {
        row_.setText(Entry::Field::Cntry, country);
        row_.setFocus(Entry::Field::Cntry);
    });
}

void Infrm::rerunStateField()
{
    withInRow([this] { row_.txtCntry_Change(); });
}

void Infrm::Label10_Click(int Index)
{
    // Grid index 0 is never used: with 3 labels only indices 1 and 2 are acted on.
    if (Index < 1 || Index >= Label10.size())
        return;
    const QString caption = Label10[Index]->text();
    withInRow([&] { row_.setText(Entry::Field::Cntry, caption); });
}

void Infrm::Label10_MouseMove(int Index)
{
    if (Index < 1 || Index >= Label10.size())
        return;
    QFont f = lblDupe->font();
    // The hover size follows the screen width and G.FormSizePercent, and the font stays on lblDupe
    // after the hover.
    f.setPointSizeF(Tallies::gridHoverFontPoints(int(Platform::Screen::current().width), G.FormSizePercent));
    lblDupe->setFont(f);
    lblDupe->setText(Tallies::stateTotalText(Label10[Index]->text(), G.StateProvinceNames.value(Index)));
}

void Infrm::DupCheck2(Entry::InEntry& row) { InDupeCheck::DupCheck2(row); }
void Infrm::PartialDupeCheck(Entry::InEntry& row, int& KeyAscii) { InDupeCheck::PartialDupeCheck(row, KeyAscii); }
void Infrm::HoldDupeFlag() { InDupeCheck::HoldDupeFlag(*this); }

void Infrm::stateWorked(int row)
{
    if (row < 1 || row >= Label10.size())
        return;
    QPalette pal = Label10[row]->palette();
    // Only the text colour changes, to G.WorkedColor.
    pal.setColor(QPalette::WindowText, Colors::fromNumber(G.WorkedColor));
    Label10[row]->setPalette(pal);
}

void Infrm::AddBandDX(int record)
{
    dxList_.AddBandDX(record);
    showDXList();
}

void Infrm::repaintWindow()
{
    // The row's state is put into the widgets first, so the repaint draws it.
    if (entryView())
        entryView()->show();
    repaint();
}

void Infrm::Label25_Change() { G.WildCounty = Label25->text().toUpper(); }

void Infrm::reloadLists()
{
    // The band DX lists are rebuilt before this window's list is filled from them.
    DXLists::RebuildBandDXLists();
    dxList_.FillDXList();
    showDXList();
}

void Infrm::showDXList()
{
    // The model keeps the order of a sorted list box (ignoring case).
    List1->setSortingEnabled(false);
    List1->clear();
    List1->addItems(dxList_.entries);
    lblStation[5]->setText(dxList_.header);
}
