#pragma once
// Message boxes, questions, input boxes, file and colour dialogs and the beep, behind one
// service. Production shows Qt dialogs; tests install their own (setPrompts) and give the answers.
#include <QColor>
#include <QString>
#include <optional>

class QWidget;

namespace Platform {

// YesNoDefaultNo: a box that may come up unasked while the operator types: No is its default, so an
// Enter (or Esc) meant for something else never answers Yes, and no letter answers it.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { Ok, Cancel, Yes, No };

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual Answer messageBox(const QString& text, const QString& title, Buttons buttons = Buttons::Ok,
                              Icon icon = Icon::None) = 0;
    // Cancel gives an empty text.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // An empty text when cancelled.
    virtual QString openFile(const QString& title, const QString& folder, const QString& fileName,
                             const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& folder, const QString& fileName,
                             const QString& filter) = 0;
    // No value when cancelled.
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    virtual void beep() = 0;
    // A box that comes up unasked (a device refused what was asked of it a moment ago) while the
    // operator may be typing: shown without taking the keyboard and without waiting for an answer,
    // so every key typed meanwhile goes where the operator is typing and none answers the box. One
    // box per title: a later notice of a title shown puts its text into that box. Once the
    // operator takes the box (a click on it, Alt+Tab), Enter, Esc, Space or its OK close it.
    virtual void notice(const QString& text, const QString& title) = 0;

    // Conveniences over messageBox.
    void message(const QString& text, const QString& title = QString()) { messageBox(text, title); }
    bool yesNo(const QString& text, const QString& title = QString())
    {
        return messageBox(text, title, Buttons::YesNo, Icon::Question) == Answer::Yes;
    }
};

// The service in use (Qt dialogs unless a test installed another). The caller keeps ownership.
Prompts& prompts();
void setPrompts(Prompts* p);
// The window the Qt dialogs are parented to (the active window when unset).
void setPromptParent(QWidget* w);

}   // namespace Platform
