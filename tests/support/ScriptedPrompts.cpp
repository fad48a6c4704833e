/*
 * Stands in for the platform prompts in tests. Each call appends a Call record to calls_, and each
 * call that wants an answer takes the front of its own queue, falling back to a default when that
 * queue is empty. Open and save share one file queue, so answers go to file dialogs in the order
 * they are asked. callsOf and messages filter the record afterwards; clear empties the record but
 * keeps the queued answers.
 */
#include "tests/support/ScriptedPrompts.h"

namespace Platform {

Answer ScriptedPrompts::messageBox(const QString& text, const QString& title, Buttons buttons, Icon)
{
    calls_.push_back({QStringLiteral("message"), text, title, buttons, QString(), QString()});
    // With nothing scripted, a Yes/No box answers No, an OK/Cancel or Yes/No/Cancel box answers
    // Cancel, and any other box answers Ok.
    Answer fallback = Answer::Ok;
    if (buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo)
        fallback = Answer::No;
    else if (buttons == Buttons::OkCancel || buttons == Buttons::YesNoCancel)
        fallback = Answer::Cancel;
    // A plain Ok box never takes a queued answer, so the answer stays for the next box that asks.
    if (buttons == Buttons::Ok || answers_.empty())
        return buttons == Buttons::Ok ? Answer::Ok : fallback;
    const Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

void ScriptedPrompts::notice(const QString& text, const QString& title)
{
    calls_.push_back({QStringLiteral("notice"), text, title, Buttons::Ok, QString(), QString()});
}

QString ScriptedPrompts::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    calls_.push_back({QStringLiteral("input"), prompt, title, Buttons::OkCancel, defaultText, QString()});
    // An empty queue answers with a null QString, which the caller sees as no input.
    if (inputs_.empty())
        return QString();
    const QString s = inputs_.front();
    inputs_.pop_front();
    return s;
}

QString ScriptedPrompts::openFile(const QString& title, const QString& folder, const QString& fileName,
                                  const QString& filter)
{
    // The folder goes in the text field and the proposed file name in defaultText.
    calls_.push_back({QStringLiteral("open"), folder, title, Buttons::OkCancel, fileName, filter});
    if (files_.empty())
        return QString();
    const QString s = files_.front();
    files_.pop_front();
    return s;
}

QString ScriptedPrompts::saveFile(const QString& title, const QString& folder, const QString& fileName,
                                  const QString& filter)
{
    calls_.push_back({QStringLiteral("save"), folder, title, Buttons::OkCancel, fileName, filter});
    if (files_.empty())
        return QString();
    const QString s = files_.front();
    files_.pop_front();
    return s;
}

std::optional<QColor> ScriptedPrompts::chooseColor(const QColor& initial)
{
    // The initial colour is recorded by name; a queued nullopt scripts a cancelled choice.
    calls_.push_back({QStringLiteral("color"), initial.name(), QString(), Buttons::OkCancel, QString(), QString()});
    if (colors_.empty())
        return std::nullopt;
    const auto c = colors_.front();
    colors_.pop_front();
    return c;
}

void ScriptedPrompts::beep() { calls_.push_back({QStringLiteral("beep"), {}, {}, Buttons::Ok, {}, {}}); }

QVector<ScriptedPrompts::Call> ScriptedPrompts::callsOf(const QString& kind) const
{
    QVector<Call> out;
    for (const Call& c : calls_)
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

QStringList ScriptedPrompts::messages() const
{
    QStringList out;
    for (const Call& c : calls_)
        if (c.kind == QLatin1String("message") || c.kind == QLatin1String("notice"))
            out << c.text;
    return out;
}

}   // namespace Platform
