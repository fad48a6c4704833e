#pragma once
// The contact edit dialog without widgets: one logged contact in text boxes, the boxes' key
// filters and type-ahead, the checks made when a box is left, and Done, which scans the log for a
// duplicate of the edited contact and stores the boxes back into the same record.
//
// Two variants: the in-state window's (DEEditInfrm: ten boxes, the state/province/country and
// the county the contact was sent from included) and the out-of-state window's (DEEditOut:
// eight boxes). The dialog never writes log.txt; the window that opened it rewrites the file from
// memory and reloads once the dialog is gone.
//
// Every check that refuses a box beeps, shows the box's warning and asks for the focus back
// (Editor::focusRequest). Done runs all the leave checks again, so a box that never lost the focus
// cannot slip an invalid band, mode or county in, and stores the date as "yyyy/mm/dd" and the time
// as "hh:mm:ss" ("hh:mm" when typed without seconds) whatever form was typed. The operator types no
// contact into the future: a date or time changed in the dialog is refused where it lies after the
// program's UTC now (the PC clock plus the UTC offset); the moment the record holds, left as it was,
// passes whatever now is, as every other stored box does (see checkDateOrTime). Blanks around a
// box's text count for nothing: the checks read the text without them, and Done stores every box
// without them. Until Done stores the contact every box keeps what was typed: a refused Done
// changes no box, so the operator corrects one box and presses Done again.
#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

namespace ContactEdit {

enum class Variant { Out, In };

// The boxes, by what they hold. Not every variant has every box.
enum class Box { Call, RstR, County, RstS, SPC, Date, Time, Mode, Band, SentCounty };
constexpr int BoxCount = 10;
constexpr int indexOf(Box b) { return static_cast<int>(b); }

// One row of the dialog, top to bottom (also the tab order).
struct Row {
    Box box;
    const char* control;   // objectName of the text box
    const char* caption;   // the row's caption
    const char* warning;   // objectName of the warning label beside it, nullptr for none
    int field;             // the text field of G.ContactArrays it edits
};
const QVector<Row>& rows(Variant v);
// The row of box `b`, nullptr when the variant has no such box.
const Row* row(Variant v, Box b);

// The dialog's name (its class in the window that opens it).
QString formName(Variant v);

inline const QString DupeWarningText = QStringLiteral("  Dupe!");
inline const QString InvalidWarningText = QStringLiteral("   Invalid!");

// The bands a contact may be stored on: every band the main window logs.
const QVector<QString>& bands();
// The modes a contact may be stored in.
const QVector<QString>& modes();

// ---- Keys --------------------------------------------------------------------------------------

constexpr int KeyBackspace = 8, KeyEnter = 13, KeySpace = 32, KeyQuote = 34;

// "a".."z" to capitals; every other key, Tab included, unchanged.
int Cap2(int keyAscii);

// A change of the box's text made by its key handler before the key is typed.
struct TextEdit {
    QString text;
    int selStart = 0;
    int selLength = 0;
};

struct KeyResult {
    int key = 0;                    // the key the box then types (0: none)
    bool runDone = false;           // Enter: run Done
    std::optional<TextEdit> edit;   // applied to the box first
};

// The KeyPress handler of box `b`: `text` is the box's text and `selStart` the caret (the start
// of the selection). Enter runs Done; a double quote never gets in. The call, report, mode and
// band boxes turn letters into capitals, the date box takes digits and "/", the time box digits
// and ":". The county boxes take keys as every county box does (Entry::countyBoxKey: an
// abbreviation typed whole is its county, a Space after a county shows it whole); the SPC box
// completes country names, the last row of the table first, only from the third character typed,
// so that one or two letters stay a state or province abbreviation. Typing at the start of the
// SPC box replaces the whole entry.
KeyResult keyPress(Variant v, Box b, const QString& text, int selStart, int keyAscii);

// What of a pasted or dropped text box `b` takes: no double quote and no line break; the date
// and time boxes take only the characters they let be typed.
QString cleanPaste(Box b, const QString& text);

// ---- Dates and times -------------------------------------------------------------------------

// The Date and Time boxes hold one moment, judged as one: when the focus leaves the pair for
// another box, or by Done; never when it moves between the two (a date and a time corrected one
// after the other pass through a moment that is neither, such as today's date with yesterday's
// late time), so the keyboard is never held in one of them.
bool inMoment(Box b);

// What a refusal of a moment after now adds: the program's UTC is this PC's clock plus the UTC
// offset, both named with their values, so that a wrong clock or offset is seen as the cause.
QString clockExplanation(const QDateTime& utcNow);

// The stored form of a typed time ("hh:mm:ss", or "hh:mm" when typed without seconds); no value
// when the text does not read as one. (Done stores a date as "yyyy/mm/dd".)
std::optional<QString> storedTime(const QString& typed);

// ---- The dialog --------------------------------------------------------------------------------

class Editor {
public:
    explicit Editor(Variant v);

    Variant variant() const { return variant_; }
    bool has(Box b) const { return row(variant_, b) != nullptr; }

    // The boxes' texts, by Box (boxes the variant lacks stay empty).
    std::array<QString, BoxCount> text;
    QString& operator[](Box b) { return text[indexOf(b)]; }
    const QString& operator[](Box b) const { return text[indexOf(b)]; }

    // Warning labels shown, by the box they stand beside ("  Dupe!" beside the call box).
    std::array<bool, BoxCount> warning{};
    bool warningShown(Box b) const { return warning[indexOf(b)]; }
    bool deleteDupeShown = false;

    // The box a refusing check sends the focus back to; the dialog moves the focus and clears it.
    std::optional<Box> focusRequest;

    // The record being edited (G.EditIndex when loaded); 0 when that is no record of the log.
    int record() const { return record_; }

    // Fills the boxes from record G.EditIndex and hides every warning. An index outside
    // 1..G.QSOCount loads empty boxes, and Done then stores nothing.
    void Form_Load();

    // The check made when box `b` loses the focus. True when it passes (its warning is hidden);
    // false after the beep, the warning or message box, and focusRequest = b. The Date and Time
    // boxes are checked together, as the moment they hold (checkMoment), when the focus leaves
    // the pair; focusRequest is then the box of the pair to correct.
    bool leaveCheck(Box b);

    // Done. True when the boxes, without the blanks at their ends, were stored into the record (the
    // dialog then hides itself); false when a check refused them: the dialog stays open with every
    // box as it was typed.
    bool cmdDone_Click();

    // The other records equal to the boxes in call, band, mode and county (and, in-state, the
    // county sent), ignoring case and the blanks around each value; the edited record is skipped.
    QVector<int> duplicates() const;

private:
    bool checkList(Box b, const QVector<QString>& allowed);
    bool checkCounty(Box b, bool emptyPasses);
    // The Date and Time boxes read as one moment the operator changed not after `utcNow`: the
    // time box first, then the date box.
    bool checkMoment(const QDateTime& utcNow);
    // The date or time box read, and a moment the operator changed not after `utcNow`.
    bool checkDateOrTime(Box b, const QDateTime& utcNow);
    // The date in the Date box and the date the record held when loaded, each as read on `utcToday`.
    std::optional<QDate> dateRead(const QDate& utcToday) const;
    std::optional<QDate> storedDateRead(const QDate& utcToday) const;
    // Done's checks, on the boxes turned into the values a record holds (no blanks at the ends, a
    // state in capitals, no county outside the contest state); true when they may be stored.
    bool readyToStore(const QDateTime& utcNow);
    bool checkSPC();
    void store(const QDate& utcToday);

    Variant variant_;
    int record_ = 0;
    // The boxes as Form_Load filled them from the record.
    std::array<QString, BoxCount> loaded_;
};

}   // namespace ContactEdit
