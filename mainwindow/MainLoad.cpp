/*
 * Supplies the small rules and texts the main window's load relies on. It cleans up stored
 * options, maps mode and band strings to the values the window uses, picks label texts from a
 * window's variant and scales list columns to the window's width. runSteps runs load steps in
 * turn, reports each failure in a warning box and returns the names of the failed steps.
 */
#include "mainwindow/MainLoad.h"

#include "core/Globals.h"
#include "core/Module2Prefs.h"
#include "platform/Prompts.h"

namespace MainLoad {

void normaliseOptions()
{
    // Any size below 30, including 0 or a negative value, becomes 100; 30 and above are kept.
    if (G.FormSizePercent < 30)
        G.FormSizePercent = 100;
    if (G.RigType.isEmpty())
        G.RigType = QStringLiteral("None");
}

ModeItem modeItem(const QString& mode)
{
    // Matching ignores case, so "ph" gives PH; any other text, including an empty one, gives CW.
    if (mode.compare(QLatin1String("PH"), Qt::CaseInsensitive) == 0)
        return ModeItem::PH;
    if (mode.compare(QLatin1String("DG"), Qt::CaseInsensitive) == 0)
        return ModeItem::DG;
    return ModeItem::CW;
}

const QStringList& bandNames() { return Module2::BandNames(); }

int bandIndex(const QString& band)
{
    const QStringList& names = bandNames();
    // A case-insensitive linear search that returns the first match; an unknown or empty band
    // gives -1.
    for (int i = 0; i < names.size(); ++i)
        if (band.compare(names[i], Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString bandLabel(const QString& band)
{
    const int i = bandIndex(band);
    // An unknown band falls back to the label "160"; a known band keeps the list's own spelling
    // (e.g. "160m" becomes "160M" if that is how the list holds it).
    return i < 0 ? QStringLiteral("160") : bandNames()[i];
}

// Phone reports get two characters (e.g. 59); every other mode gets three (e.g. 599).
int reportMaxLength(const QString& mode) { return modeItem(mode) == ModeItem::PH ? 2 : 3; }

bool ownCallShown(const MainVariants::Variant& v, const QString& ownCall)
{
    // The call is hidden only when the variant asks for a set call and none is set.
    return !(v.ownCallOnlyWhenSet && ownCall.isEmpty());
}

QString label25Text(const MainVariants::Variant& v)
{
    if (v.label25ShowsCounty)
        return G.RoverLine.ownCounty();
    // Out: the state or province when one is set, otherwise the country.
    return G.OwnStateProvince.isEmpty() ? G.OwnCountry : G.OwnStateProvince;
}

QString countyCaption(const QString& partyState) { return partyState + QStringLiteral(" County"); }

QString countyToolTip(const QString& partyState)
{
    return QStringLiteral("Enter ") + partyState +
           QStringLiteral(" in the St / Prv / Country field to enable the County field");
}

// The width scales with the window: 1200 twips in a window 4800 twips wide gives 1200 * 4800 /
// 9600 = 600.
double columnWidth(double baseTwips, double windowWidthTwips) { return baseTwips * windowWidthTwips / 9600.0; }

bool rigStartWanted(const QString& rigType) { return rigType.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0; }

QString openLogTitle() { return QStringLiteral("Open existing log?"); }

QString openLogPrompt()
{
    return QStringLiteral("Do you want to continue an existing contest? (Yes opens your existing log, No erases "
                          "any existing log and starts a new log.)");
}

QStringList runSteps(const QVector<Step>& steps)
{
    QStringList failed;
    // Every step runs in order, even after a failure, so the result lists all failed names in step
    // order.
    for (const Step& step : steps) {
        if (step.run())
            continue;
        failed << step.name;
        // A warning box appears only when the step has a failure callback that returns a non-empty
        // text.
        const QString text = step.failure ? step.failure() : QString();
        if (!text.isEmpty())
            Platform::prompts().messageBox(text, QStringLiteral("Error opening file"), Platform::Buttons::Ok,
                                           Platform::Icon::Warning);
    }
    return failed;
}

QString countyListFailureText()
{
    return QStringLiteral("No county of the contest state was read from county2.txt in the program folder "
                          "(the file is missing, cannot be read or holds no county of the state). "
                          "The county lists stay empty; the log is loaded as usual.");
}

}   // namespace MainLoad
