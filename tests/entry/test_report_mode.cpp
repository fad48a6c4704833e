// The report boxes after a mode change, as the entry row decides them for both windows: whatever
// selection the box was left with (a menu that took the keyboard drops it), a default follows the
// mode selected whole, a full box with the keyboard is selected so the digits typed replace it,
// and a report being typed keeps its caret. The digits typed afterwards all land.
#include <gtest/gtest.h>

#include <ostream>

#include "EntryFixture.h"

namespace {

using Entry::Field;

struct ModeCase {
    const char* name;
    Field box;        // the report box looked at
    Field focus;      // the box with the keyboard
    const char* text;
    int selStart;
    int selLength;
    const char* from;
    const char* to;
    // After the change: the box's text and selection, then its text after `typed`.
    const char* after;
    int afterSelStart;
    int afterSelLength;
    const char* typed;
    const char* result;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ReportAfterModeChange : public EntryTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ReportAfterModeChange, HoldsWhatTheOperatorMeansAndTakesEveryDigitTyped)
{
    const ModeCase& c = GetParam();
    G.CurrentMode = QString::fromLatin1(c.from);
    row.setReportLength(G.CurrentMode == QLatin1String("PH") ? 2 : 3);
    row.box(c.box).text = QString::fromLatin1(c.text);
    row.setSelection(c.box, c.selStart, c.selLength);
    row.focus = c.focus;

    // What every mode command does: the new mode, its report length, then the reports follow.
    G.CurrentMode = QString::fromLatin1(c.to);
    row.setReportLength(G.CurrentMode == QLatin1String("PH") ? 2 : 3);
    row.reportsFollowMode(QString::fromLatin1(c.from));

    const Entry::TextBox& b = row.box(c.box);
    EXPECT_EQ(b.text, QString::fromLatin1(c.after));
    EXPECT_EQ(b.selStart, c.afterSelStart);
    EXPECT_EQ(b.selLength, c.afterSelLength);
    EXPECT_EQ(row.focus, c.focus);
    type(c.box, QString::fromLatin1(c.typed));
    EXPECT_EQ(b.text, QString::fromLatin1(c.result));
}

const Field R = Field::RSTR, S = Field::RSTS;

INSTANTIATE_TEST_SUITE_P(
    EveryState, ReportAfterModeChange,
    ::testing::Values(
        // The default with the keyboard, however it was left: selected whole, as after Tab.
        ModeCase{"DefaultSelected", R, R, "599", 0, 3, "CW", "PH", "59", 0, 2, "57", "57"},
        ModeCase{"DefaultSelectionDroppedByAMenu", R, R, "599", 0, 0, "CW", "PH", "59", 0, 2, "57", "57"},
        ModeCase{"DefaultCaretAtItsEnd", R, R, "599", 3, 0, "CW", "PH", "59", 0, 2, "57", "57"},
        ModeCase{"PhoneDefaultToCW", R, R, "59", 0, 0, "PH", "CW", "599", 0, 3, "579", "579"},
        ModeCase{"PhoneDefaultToCWInTheSentBox", S, S, "59", 2, 0, "PH", "CW", "599", 0, 3, "589", "589"},
        ModeCase{"SameModeAgain", R, R, "599", 1, 0, "CW", "CW", "599", 0, 3, "579", "579"},
        ModeCase{"CWToDigitalKeepsTheDefault", S, S, "599", 0, 0, "CW", "DG", "599", 0, 3, "569", "569"},
        // The default in the other box follows the mode, selected for when the keyboard gets there.
        ModeCase{"DefaultWithoutTheKeyboard", S, R, "599", 0, 0, "CW", "PH", "59", 0, 2, "55", "55"},
        // The new mode's default typed on the old mode is that default now.
        ModeCase{"NewDefaultTypedBefore", R, R, "59", 2, 0, "CW", "PH", "59", 0, 2, "57", "57"},
        // A report being typed with room left keeps its caret: the next digits go on with it.
        ModeCase{"FirstDigitTypedToPhone", R, R, "5", 1, 0, "CW", "PH", "5", 1, 0, "7", "57"},
        ModeCase{"PhoneReportTypedToCW", R, R, "57", 2, 0, "PH", "CW", "57", 2, 0, "9", "579"},
        // A typed report that fills the box under the new length stays whole, selected: the digits
        // typed next replace it instead of being refused.
        ModeCase{"CWReportTypedToPhone", R, R, "579", 3, 0, "CW", "PH", "579", 0, 3, "57", "57"},
        ModeCase{"CWReportTypedToPhoneInTheSentBox", S, S, "469", 1, 0, "CW", "PH", "469", 0, 3, "44", "44"},
        // Without the keyboard a typed report is left as it is.
        ModeCase{"TypedReportWithoutTheKeyboard", S, R, "579", 3, 0, "CW", "PH", "579", 3, 0, "", "579"},
        // An empty box stays empty: no default before the call is left.
        ModeCase{"EmptyBox", R, R, "", 0, 0, "CW", "PH", "", 0, 0, "57", "57"}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

}   // namespace
