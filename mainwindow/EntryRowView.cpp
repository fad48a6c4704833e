#include "mainwindow/EntryRowView.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>

#include "core/Colors.h"
#include "platform/KeyEvents.h"
#include "platform/VbControls.h"

using Entry::Field;

namespace {

// The status labels' colour numbers; the button face is the system colour, not a fixed one.
QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

QColor colorOf(long long number)
{
    return number == Entry::ColorButtonFace ? buttonFace() : Colors::fromNumber(number);
}

long long numberOf(const QColor& c) { return c == buttonFace() ? Entry::ColorButtonFace : Colors::toNumber(c); }

long long backColor(const QLabel* l) { return numberOf(l->palette().color(QPalette::Window)); }

void setBackColor(QLabel* l, long long number)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, colorOf(number));
    l->setPalette(pal);
    l->setAutoFillBackground(true);
}

// A move of the focus inside the window, not the window's activation or a menu.
bool realMove(Qt::FocusReason r)
{
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason;
}

}   // namespace

void EntryBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // A click gives the focus before its press reaches the box.
    focusByPress_ = e->reason() == Qt::MouseFocusReason;
    emit focusEntered(e->reason());
}

void EntryBox::focusOutEvent(QFocusEvent* e)
{
    focusByPress_ = focusingClick_ = false;
    // The menu bar taking the keyboard (Alt, Alt+M) is no move for the entry: the field keeps its
    // selection as it does for the menu's popup, so a report selected whole is still replaced by
    // the digits typed after the menu closed, not refused digit by digit because it is full.
    if (e->reason() == Qt::MenuBarFocusReason) {
        QFocusEvent asPopup(e->type(), Qt::PopupFocusReason);
        QLineEdit::focusOutEvent(&asPopup);
        return;
    }
    QLineEdit::focusOutEvent(e);
}

void EntryBox::mousePressEvent(QMouseEvent* e)
{
    focusingClick_ = std::exchange(focusByPress_, false) && e->button() == Qt::LeftButton;
    QLineEdit::mousePressEvent(e);
}

void EntryBox::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    if (std::exchange(focusingClick_, false) && e->button() == Qt::LeftButton && hasFocus())
        emit focusClicked();
}

EntryRowView::EntryRowView(Entry::EntryRow& row, const EntryWidgets& widgets, QWidget* scope)
    : row_(row), w_(widgets), scope_(scope)
{
    const auto& specs = Entry::fieldSpecs();
    for (size_t k = 0; k < specs.size(); ++k) {
        QLineEdit* e = w_.fields[k];
        const Field f = specs[k].field;
        hooks_.push_back(KeyEvents::hook(e, [this, f](int& key) { keyPress(f, key); }));
        // Installed after the key hook, so it sees the paste keys first. Everything pasted goes to
        // the row; the widget inserts nothing itself. The window's key handling takes every Ctrl
        // key, so the context menu names none.
        hooks_.push_back(KeyEvents::filterPaste(
            e,
            [this, f](const QString& text) {
                paste(f, text);
                return QString();
            },
            KeyEvents::CtrlKeys::Swallowed));
        connect(e, &QLineEdit::textEdited, this, [this, f](const QString& t) { edited(f, t, true); });
        connect(e, &QLineEdit::textChanged, this, [this, f](const QString& t) { edited(f, t, false); });
        if (auto* box = qobject_cast<EntryBox*>(e)) {
            connect(box, &EntryBox::focusEntered, this, [this, box](Qt::FocusReason r) { focusEntered(box, r); });
            connect(box, &EntryBox::focusClicked, this, [this, f] { run([&] { row_.focusClicked(f); }); });
        }
    }
    // The other controls of the window (lists, buttons) taking the focus.
    qApp->installEventFilter(this);
}

EntryRowView::~EntryRowView()
{
    for (const QPointer<QObject>& h : hooks_)
        delete h.data();
}

Field EntryRowView::fieldOf(const QObject* widget) const
{
    const auto& specs = Entry::fieldSpecs();
    for (size_t k = 0; k < specs.size(); ++k)
        if (w_.fields[k] == widget)
            return specs[k].field;
    return Field::None;
}

QLineEdit* EntryRowView::widget(Field f) const
{
    const auto& specs = Entry::fieldSpecs();
    for (size_t k = 0; k < specs.size(); ++k)
        if (specs[k].field == f)
            return w_.fields[k];
    return nullptr;
}

void EntryRowView::run(const std::function<void()>& f)
{
    if (depth_++ == 0) {
        pull();
        for (size_t k = 0; k < before_.size(); ++k)
            before_[k] = row_.box(Entry::fieldSpecs()[k].field);
    }
    f();
    if (--depth_ == 0)
        show();
}

void EntryRowView::keyPress(Field f, int& keyAscii)
{
    const int key = keyAscii;
    run([&] {
        takeSelection(f);
        row_.keyPress(f, key);
    });
    // The widget never sees the key: a Ctrl combination the window let through (Ctrl+Shift+Z)
    // must not work the line edit's own commands (undo, cut, paste, select all).
    keyAscii = 0;
}

void EntryRowView::paste(Field f, const QString& text)
{
    run([&] {
        takeSelection(f);
        row_.paste(f, text);
    });
}

void EntryRowView::takeSelection(Field f)
{
    const QLineEdit* e = widget(f);
    if (!e)
        return;
    row_.setSelection(f, selStart(e), e->selectionLength());
}

void EntryRowView::pull()
{
    const auto& specs = Entry::fieldSpecs();
    for (size_t k = 0; k < specs.size(); ++k) {
        row_.box(specs[k].field).visible = !w_.fields[k]->isHidden();
        // Every field's selection as the widget has it: a line edit drops its selection when it
        // loses the focus, and a row that selects a field's whole text again on entering it (a
        // post-contest box left without typing, entered anew) must see that as a change to show.
        takeSelection(specs[k].field);
    }
    Entry::StatusLabels& l = row_.labels;
    l.lblDialog = w_.lblDialog->text();
    l.lblDialogBackColor = backColor(w_.lblDialog);
    l.lblDupe = w_.lblDupe->text();
    l.lblDupeBackColor = backColor(w_.lblDupe);
    l.Label19 = w_.Label19->text();
    l.Label22 = w_.Label22->text();
    l.Label23 = w_.Label23->text();
    if (w_.Label3)
        row_.labels.Label3Visible = !w_.Label3->isHidden();
    if (w_.countyCaption)
        row_.labels.countyCaptionEnabled = w_.countyCaption->isEnabled();
}

void EntryRowView::show()
{
    showing_ = true;
    // The focus first: a line edit's own focus handling may move its caret.
    if (QLineEdit* e = widget(row_.focus); e && QApplication::focusWidget() != e)
        e->setFocus(Qt::OtherFocusReason);
    const auto& specs = Entry::fieldSpecs();
    for (size_t k = 0; k < specs.size(); ++k) {
        const Entry::TextBox& b = row_.box(specs[k].field);
        QLineEdit* e = w_.fields[k];
        // Setting the limit puts the caret at the end: only a change is applied. The row
        // enforces its limit on typing; the widget's never cuts a text the row holds (a report
        // typed before the mode command lowered the limit stays whole).
        const int max = b.maxLength > 0 ? std::max(b.maxLength, int(b.text.size())) : 32767;
        const bool limitSet = e->maxLength() != max;
        if (limitSet)
            e->setMaxLength(max);
        // A field the event left alone keeps what the widget shows (a caret put there from
        // outside the row stays), unless the new limit has moved its caret: the row's selection,
        // taken from the widget when the event began, is shown again.
        const Entry::TextBox& was = before_[k];
        const bool changed = limitSet || b.text != was.text || b.selStart != was.selStart || b.selLength != was.selLength;
        if (e->text() != b.text)
            e->setText(b.text);
        else if (!changed)
            continue;
        setSelection(e, b.selStart, b.selLength);
    }
    const Entry::StatusLabels& l = row_.labels;
    w_.lblDialog->setText(l.lblDialog);
    setBackColor(w_.lblDialog, l.lblDialogBackColor);
    w_.lblDupe->setText(l.lblDupe);
    setBackColor(w_.lblDupe, l.lblDupeBackColor);
    if (l.lblDupeFontPoints > 0 && w_.lblDupe->font().pointSizeF() != l.lblDupeFontPoints) {
        QFont font = w_.lblDupe->font();
        font.setPointSizeF(l.lblDupeFontPoints);
        w_.lblDupe->setFont(font);
    }
    w_.Label19->setText(l.Label19);
    w_.Label22->setText(l.Label22);
    w_.Label23->setText(l.Label23);
    if (w_.Label3)
        w_.Label3->setVisible(row_.labels.Label3Visible);
    if (w_.countyCaption)
        w_.countyCaption->setEnabled(row_.labels.countyCaptionEnabled);
    showing_ = false;
}

void EntryRowView::focusEntered(QWidget* w, Qt::FocusReason reason)
{
    // A move the row made itself is already the row's focus.
    if (showing_)
        return;
    Field f = fieldOf(w);
    if (f == Field::None)
        f = Field::Other;
    if (reason == Qt::ActiveWindowFocusReason) {
        const Field left = std::exchange(leftForOwnWindow_, Field::None);
        if (f != row_.focus) {
            // The focus moved inside the window while another window had the keyboard: the
            // control that had it was hidden meanwhile (the Edit and Delete buttons after their
            // dialog or question) and Qt passed the focus on without telling anyone. The row
            // enters that field now, so that leaving it runs its handlers as ever.
            run([&] { row_.setFocus(f); });
        } else if (left != Field::None && left == f) {
            run([&] { row_.focusReturned(); });
        }
        return;
    }
    if (!realMove(reason))
        return;
    run([&] { row_.setFocus(f); });
}

void EntryRowView::edited(Field f, const QString& text, bool byUser)
{
    if (showing_ || (!byUser && text == row_.box(f).text))
        return;
    run([&] {
        row_.setText(f, text);
        if (byUser)
            takeSelection(f);
    });
}

bool EntryRowView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationStateChange)
        programActive_ = static_cast<QApplicationStateChangeEvent*>(event)->applicationState() == Qt::ApplicationActive;
    // The window losing the keyboard: to another program the application is no longer active
    // (its state changes first); to a window of the program it still is.
    if (event->type() == QEvent::FocusOut && watched->isWidgetType() &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) {
        const Field f = fieldOf(watched);
        if (f != Field::None || (scope_ && scope_->isAncestorOf(static_cast<QWidget*>(watched))))
            leftForOwnWindow_ = programActive_ ? f : Field::None;
    }
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() && !qobject_cast<EntryBox*>(watched)) {
        auto* w = static_cast<QWidget*>(watched);
        if (scope_ && scope_->isAncestorOf(w))
            focusEntered(w, static_cast<QFocusEvent*>(event)->reason());
    }
    return QObject::eventFilter(watched, event);
}
