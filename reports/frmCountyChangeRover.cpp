/*
 * Holds the single rover-county window, created through the private constructor, which edits
 * line_, a copy of G.RoverLine. showFor refreshes the copy and runs the window modally. Enter in
 * the box checks and adds a county, a click on a list row removes it, and each edit rebuilds the
 * list from line_. Done hands the copy to G.RoverLine and writes the resulting own county into the
 * box it was shown for.
 */
#include "reports/frmCountyChangeRover.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/Globals.h"
#include "reports/CountyBox.h"

using Kind = ControlGeometry::Kind;

frmCountyChangeRover::frmCountyChangeRover(QWidget* parent) : QDialog(parent), design_(this, 4680, 3960)
{
    setObjectName(QStringLiteral("frmCountyChangeRover"));
    setWindowTitle(QStringLiteral("County Change for Rovers"));
    setModal(true);
    Label1 =
        design_.addLabel(QStringLiteral("Label1"),
                         QStringLiteral("Please enter your current counties.  Click on listed counties to remove."),
                         240, 120, 4200, 480, nullptr, 9.75);
    Label1->setWordWrap(true);
    Label3 = design_.addLabel(QStringLiteral("Label3"),
                              QStringLiteral("Type the county and the press enter to add to the list."), 240, 660, 4200,
                              285);
    const CountyBox::Field county = CountyBox::addField(design_, 1020);
    Text1 = county.box;
    Label2 = county.invalid;
    List1 = design_.add<QListWidget>(QStringLiteral("List1"), Kind::ListBox, 240, 1500, 2760, 1860);
    Command1 = design_.addButton(QStringLiteral("Command1"), QStringLiteral("&Done"), 3240, 2865, 1200, 495);
    setTabOrder(Text1, List1);
    setTabOrder(List1, Command1);

    // The completer is not kept in a member; Enter calls Text1_Enter.
    new CountyBox(Text1, [this] { Text1_Enter(); });
    // List rows map one-to-one to line_ indices because showList rebuilds the whole list from
    // line_ after every change.
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { List1_Click(List1->row(item)); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    CountyBox::load(design_, {Text1, Label2});
    line_ = G.RoverLine;
    showList();
}

QStringList frmCountyChangeRover::counties() const { return line_.counties(); }

bool frmCountyChangeRover::showFor(QLineEdit* countyBox)
{
    countyBox_ = countyBox;
    // The line in force: a plain county change may have ended it since the window was last
    // shown, and what was edited here and closed without Done is not kept.
    line_ = G.RoverLine;
    showList();
    Text1->setFocus(Qt::OtherFocusReason);
    // exec() blocks until Done (accept) or Esc or the close box (reject); only accept returns
    // true.
    return exec() == QDialog::Accepted;
}

void frmCountyChangeRover::Text1_Enter()
{
    if (CheckCounty())
        AddCounty();
}

bool frmCountyChangeRover::CheckCounty() { return CountyBox::check(Text1, Label2); }

void frmCountyChangeRover::AddCounty()
{
    // Runs only after CheckCounty passed, so only text that passed the table check reaches the
    // line.
    line_.add(Text1->text());
    showList();
    Text1->clear();
}

void frmCountyChangeRover::List1_Click(int index)
{
    line_.removeAt(index);
    showList();
    Command1->setFocus(Qt::OtherFocusReason);
}

void frmCountyChangeRover::Command1_Click()
{
    // The box is written only when takeLine returns true and the box still exists (QPointer is
    // null once it is deleted); accept runs either way.
    if (G.RoverLine.takeLine(line_) && countyBox_)
        countyBox_->setText(G.RoverLine.ownCounty());
    accept();
}

void frmCountyChangeRover::showList()
{
    List1->clear();
    List1->addItems(line_.counties());
}
