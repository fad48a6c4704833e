#include "platform/Prompts.h"

#include <QApplication>
#include <QAbstractButton>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QHash>
#include <QInputDialog>
#include <QKeyEvent>
#include <QWindow>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QSpacerItem>

#include <algorithm>

#include "platform/Monotonic.h"
#include "platform/Screen.h"

namespace Platform {

namespace {
QPointer<QWidget> promptParent;

QWidget* parentWidget() { return promptParent ? promptParent.data() : QApplication::activeWindow(); }

// A box that comes up unasked while the operator types (a radio refused or ignored a command).
// What holds, from its coming to its closing:
// - At most one notice of a title is up: a later one of that title puts its text into the one
//   shown and raises it.
// - Neither its coming nor a new text takes the activation or a key from the window the operator
//   types in. An activation it is given as it shows or is raised (some window managers, the
//   offscreen platform) is handed back at once, and a key that reaches it before the operator
//   took it is passed on to the control that had the keyboard, so no key typed for the entry is
//   lost or taken as its answer.
// - The operator takes it deliberately: a click on it, or an activation that comes after its
//   first moments up (the window manager's answer to the operator's Alt+Tab). Then it is a box
//   like any other: Enter, Esc and Space close it, and the keyboard goes back to the window that
//   had it before.
class Notice : public QMessageBox {
public:
    // An activation that comes this soon after the notice came up or took a new text is the
    // platform's answer to its showing, not the operator's.
    static constexpr qint64 ShowingMs = 1500;

    static void post(const QString& text, const QString& title, QWidget* parent)
    {
        QPointer<Notice>& shown = byTitle()[title];
        if (shown && shown->isVisible()) {
            shown->setText(text);
            if (QApplication::activeWindow() != shown)
                shown->comeUnasked();
            shown->raise();
            return;
        }
        shown = new Notice(text, title, parent);
        shown->comeUnasked();
        shown->show();
        // Space answers the box once the operator took it: its OK holds the box's focus (a box
        // shown without activation gets none of its own).
        shown->button(QMessageBox::Ok)->setFocus();
    }

private:
    Notice(const QString& text, const QString& title, QWidget* parent) : QMessageBox(parent)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        // Shown without activation: the window the operator types in keeps the keyboard, its
        // focus, caret and selection. It does accept the focus, for the operator who takes it.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowModality(Qt::NonModal);
        setWindowTitle(title);
        setText(text);
        setStandardButtons(QMessageBox::Ok);
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addItem(new QSpacerItem(titleBarClientWidth(title), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        watch(this);
        for (QWidget* child : findChildren<QWidget*>())
            watch(child);
        // A click on its text leaves the keyboard on OK, so that Space answers it then too.
        for (QLabel* label : findChildren<QLabel*>())
            label->setFocusPolicy(Qt::NoFocus);
        // The window the keyboard goes back to is the one it came from when the operator took
        // the box.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
            if (from && to && to->window() == this && !dynamic_cast<Notice*>(from->window()))
                returnTo_ = from->window();
        });
    }

    static QHash<QString, QPointer<Notice>>& byTitle()
    {
        static QHash<QString, QPointer<Notice>> shown;
        return shown;
    }

    static qint64 nowMs() { return monotonic().nowNs() / 1000000; }

    // Up unasked (shown, or a new text while the operator is elsewhere): the window that has the
    // keyboard now keeps it.
    void comeUnasked()
    {
        QWidget* active = QApplication::activeWindow();
        if (auto* other = dynamic_cast<Notice*>(active))
            active = other->returnTo_;
        if (active && active != this)
            returnTo_ = active;
        else if (!returnTo_)
            returnTo_ = parentWidget() ? parentWidget()->window() : nullptr;
        showingUntilMs_ = nowMs() + ShowingMs;
        unasked_ = true;
    }

    void watch(QWidget* w) { w->installEventFilter(this); }

    // The window under a box counts as active for Qt while the box is (activateWindow() would
    // do nothing): its activation is asked of the platform directly.
    static void activate(QWidget* w)
    {
        if (w && w->isVisible() && w->windowHandle())
            w->windowHandle()->requestActivate();
    }
    // The window the operator types in, while it is there to take the keyboard back.
    QWidget* typingWindow() const
    {
        return returnTo_ && returnTo_ != this && returnTo_->isVisible() ? returnTo_.data() : nullptr;
    }

    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate) {
            if (unasked_ && nowMs() < showingUntilMs_ && typingWindow())
                activate(typingWindow());
            else
                unasked_ = false;
        }
        return QMessageBox::event(e);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // A click on it: the operator takes it.
            unasked_ = false;
            if (QApplication::activeWindow() != this)
                activate(this);
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Typed for the window the operator works in, before the box was handed back.
            if (unasked_ && passOn(static_cast<QKeyEvent*>(e)))
                return true;
            break;
        default: break;
        }
        return QMessageBox::eventFilter(watched, e);
    }

    bool passOn(const QKeyEvent* key)
    {
        QWidget* window = typingWindow();
        if (!window)
            return false;
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(target, &copy);
        return true;
    }

    // However it closes (its OK, Enter, Esc, Space, the title bar's close): the keyboard it had
    // goes back to the window it came from.
    void hideEvent(QHideEvent* e) override
    {
        // Qt has let go of its activation by now; the platform's focus is still on it.
        const bool hadKeyboard = QApplication::activeWindow() == this ||
                                 (windowHandle() && QGuiApplication::focusWindow() == windowHandle());
        QMessageBox::hideEvent(e);
        if (hadKeyboard)
            activate(returnTo_);
    }

    QPointer<QWidget> returnTo_;
    qint64 showingUntilMs_ = 0;
    // Up unasked and not yet taken by the operator.
    bool unasked_ = true;
};

class QtPrompts : public Prompts {
public:
    Answer messageBox(const QString& text, const QString& title, Buttons buttons, Icon icon) override
    {
        QMessageBox box(parentWidget());
        const QString shownTitle = title.isEmpty() ? QApplication::applicationName() : title;
        box.setWindowTitle(shownTitle);
        box.setText(text);
        switch (icon) {
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::None: break;
        }
        switch (buttons) {
        case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Buttons::YesNoDefaultNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            // No letter answers it: a message box clicks a button whose mnemonic letter is typed
            // without Alt, and the letters typed on may be a call sign's. Captions without "&"
            // carry no mnemonic.
            box.button(QMessageBox::Yes)->setText(QStringLiteral("Yes"));
            box.button(QMessageBox::No)->setText(QStringLiteral("No"));
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        // The box sizes itself by its text and buttons; a spanning spacer keeps it as wide as its title
        // needs, so the window manager does not shorten the title.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addItem(new QSpacerItem(titleBarClientWidth(shownTitle), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: return buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo ? Answer::No : Answer::Ok;
        }
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        QInputDialog dialog(parentWidget());
        dialog.setWindowTitle(title);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        // A long prompt wraps, as a message box's text does, instead of widening the box past the
        // screen's edge.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            label->setWordWrap(true);
        // As wide as the title needs, through the dialog's layout, which decides its minimum size (the
        // dialog builds it when first asked for a size).
        static_cast<void>(dialog.minimumSizeHint());
        if (QLayout* layout = dialog.layout()) {
            const QMargins m = layout->contentsMargins();
            const int room = std::max(0, titleBarClientWidth(title) - m.left() - m.right());
            layout->addItem(new QSpacerItem(room, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
        }
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
    }

    QString openFile(const QString& title, const QString& folder, const QString& fileName,
                     const QString& filter) override
    {
        const QString start = fileName.isEmpty() ? folder : folder + QLatin1Char('/') + fileName;
        return QFileDialog::getOpenFileName(parentWidget(), title, start, filter);
    }

    QString saveFile(const QString& title, const QString& folder, const QString& fileName,
                     const QString& filter) override
    {
        const QString start = fileName.isEmpty() ? folder : folder + QLatin1Char('/') + fileName;
        return QFileDialog::getSaveFileName(parentWidget(), title, start, filter);
    }

    std::optional<QColor> chooseColor(const QColor& initial) override
    {
        const QColor c = QColorDialog::getColor(initial, parentWidget());
        if (!c.isValid())
            return std::nullopt;
        return c;
    }

    void beep() override { QApplication::beep(); }

    void notice(const QString& text, const QString& title) override
    {
        Notice::post(text, title.isEmpty() ? QApplication::applicationName() : title, noticeParent());
    }

private:
    // A notice outlives the dialog that was active when it came (a panel closed meanwhile): it
    // stands over the window that dialog belongs to, else over the first window shown that is
    // not a dialog.
    static QWidget* noticeParent()
    {
        QWidget* w = parentWidget();
        while (qobject_cast<QDialog*>(w) && w->parentWidget())
            w = w->parentWidget()->window();
        if (w && !qobject_cast<QDialog*>(w))
            return w;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !qobject_cast<QDialog*>(top) && top->isWindow())
                return top;
        return nullptr;
    }
};

QtPrompts& qtPrompts()
{
    static QtPrompts p;
    return p;
}

Prompts* current = nullptr;
}   // namespace

Prompts& prompts() { return current ? *current : qtPrompts(); }
void setPrompts(Prompts* p) { current = p; }
void setPromptParent(QWidget* w) { promptParent = w; }

}   // namespace Platform
