#pragma once
// QSOpref.txt: the station profile and the main window's options, 25 values one per line in the
// program folder. The shared variables in G are the truth; the file is a copy rewritten whole
// after every change.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Module2 {

// Writes all 25 items from G to QSOpref.txt in the program folder, one a line, in the encoding the
// file was read in: UTF-8 (with its byte-order mark where it had one) for a file an editor saved so,
// else Latin-1 (a line whose Latin-1 bytes would read as UTF-8, such as "Ã¼", in UTF-8, so that it
// reads back). What the last
// reading refused, or anything there that is not a regular file, is never written over. An item that did
// not read at the last reading and still has the value it took instead is written as the file
// held it (G.UnreadPrefs), so a rewrite never puts a value nobody chose in place of the
// operator's; once the operator stored a value (MarkPrefStored) that value is written. A file
// read with items named was kept beside it as it was by the reading; where that copy could not be
// made the file is not written over (G.QSOprefRefused). The file is replaced through a
// temporary file, so it is never left half written. Failures are not reported.
bool WriteQSOpref();

// The installed QSOpref.txt (data/, built into the program) is the one source of the values an
// item takes when the operator's file does not give it: DefaultBand and DefaultMode are its band
// and mode.
QString DefaultBand();
QString DefaultMode();

// The modes ("CW", "PH", "DG"): what a profile may hold as its mode.
const QStringList& ModeNames();
// The bands of the Band menu ("160", "80", "40", "20", "15", "10", "6", "2"): what a profile may
// hold as its band.
const QStringList& BandNames();

// The contest state's abbreviation, "IN": the only contest state (PartyState) the program stores.
QString ContestState();
// Loads the contest state's county table (LoadCountyList) where no county table is loaded; by it
// an in-state station's own county is judged, when QSOpref.txt is read and at the setup's Done.
// G.PartyState is left as it was.
void LoadContestCounties();

// The radio models of the rig window's list (rig/, above this folder: installAppHooks gives them).
// A profile's rig type is one of them, "None", or empty (a first run leaves it so, and the main
// window takes it as None). Until they are given any rig type is taken.
void setRigModels(const QStringList& models);

// What the station setup stores as a call sign: empty (a first run), or a text that holds a
// letter and a digit ("W9ABC", "DL1ABC/P"). Done refuses any other, and the reading of QSOpref.txt
// takes no other.
bool isCallSign(const QString& text);
// What the station setup stores as a state or province and as an ARRL section: letters only, or
// nothing (a DX station's state). Done refuses any other, and the reading takes no other.
bool isLettersOnly(const QString& text);

// The UTC offset (item 11) is the hours added to the PC clock to get UTC: a PC at UTC+13 needs
// -13, one at UTC-5 needs 5. The earth's zones give -14 to +12; anything else would store every
// contact hours or days away.
constexpr double MinUtcOffset = -14;
constexpr double MaxUtcOffset = 12;
bool isUtcOffset(double hours);
// The message that refuses an offset typed outside the zones, or text that is no offset (`typed`
// as the operator typed it; an empty box is named so), and its title.
QString UtcOffsetRefusedText(const QString& typed);
QString UtcOffsetRefusedTitle();

// A position on the globe: a longitude from -180 to 180 degrees, a latitude from -90 to 90. Any
// other would make every bearing and distance wrong.
constexpr double MinLongitude = -180;
constexpr double MaxLongitude = 180;
constexpr double MinLatitude = -90;
constexpr double MaxLatitude = 90;
bool isLongitude(double degrees);
bool isLatitude(double degrees);

// The main window's size in percent of the screen, as its command stores it: 30 to 100 (or 0,
// which a first run leaves, taken as 100).
constexpr double MinFormSizePercent = 30;
// A colour number &HBBGGRR holds 24 bits; the colour window gives no other.
constexpr double MaxColor = 0xFFFFFF;

// The PC's own UTC offset now, as CheckUTCOffset recommends it.
float PcUtcOffset();

// An item of QSOpref.txt that did not read: the file ended before it, its line is missing (the
// lines around it are their own items'), its line is empty and the item cannot be empty, its line
// does not hold one value, its value does not fit the item (a number for a text, text for a number,
// a band not of the Band menu, a call sign without a digit), the value lies outside what the item
// can mean (a UTC offset beyond the earth's zones), or the file leaves open which line is its own
// (doubtful: a line deleted, emptied or swapped among items of one kind, spare blank lines): a
// doubtful item takes none of them, so it never shows a neighbour's value. It took the installed
// value instead; the UTC offset takes the PC's own offset.
struct UnreadItem {
    int number = 0;          // 1..25, in file order
    QString name;            // the variable's name (OwnLongitude)
    QString caption;         // what the setup window or the menus call it (Longitude, Band)
    bool missing = false;    // the file ended before it
    bool noLine = false;     // its line is missing, and the lines after it are the later items'
    QString found;           // the value as the file held it, or the lines it could be (for the operator to see)
    QString why;             // why it was not taken
    QString what() const;    // found and why, for the box
    QString installed;       // the value it took
    bool pcOffset = false;   // that value is the PC's own UTC offset, not the installed one
    // A flag whose question the setup leaves open for the operator to answer (its caption): the
    // box says so in place of the installed value.
    QString leftOpen;
};

// What reading QSOpref.txt found.
struct PrefsReading {
    bool fileRead = false;        // the file was there and could be read
    QString error;                // the file is there but was not read: why (not a regular file, ...)
    QVector<UnreadItem> unread;   // the items that did not read, in file order
    // The file seems to lack a line among its items, or to hold one too many (written twice, or
    // added): the box says so before the items it names.
    bool lineMissing = false;
    bool lineLeftOver = false;
    // Where the file as it was read is kept, when items were named (ReadQSOpref); and why that
    // copy could not be made (it is then not written over in this run).
    QString keptAs;
    QString keepError;
    // What the box says of that copy; empty when none is due.
    QString keepingText() const;
    // The file was there and every item read.
    bool whole() const { return fileRead && unread.isEmpty(); }
    explicit operator bool() const { return whole(); }
    // Whether item `number` (1..25) was read from the file (an emptied text that may be empty
    // was).
    bool itemRead(int number) const;
    // One line per item that did not read (items missing at the end share one), after a line that
    // says when a line seems missing or added, for the error box; empty when all read.
    QString describe() const;
};

// Reads the 25 items from QSOpref.txt in the program folder into G, one item a line, in file
// order, each on its own (ListFormat::readItemLines tells which line is which item): an item whose
// line reads is taken; one that does not, or a doubtful one, takes the installed value (the UTC
// offset the PC's own) with a warning, and the lines after it are still read as their items. An
// emptied line is the empty text of a free text that may be empty; any other item whose line is
// emptied does not read (a number, the mode, the band, the contest state, the rig type). A file of
// 25 lines (before blank lines at its end), each fitting its item, is read one item a line. Spare
// blank lines are passed over, and a line missing, left over or moved among the items is found
// where the items' kinds tell it; where they do not, every item that could take another's line is
// named and takes its installed value (but a call sign, a mode, a band or an in-state county whose
// lines in doubt hold only one such value takes it). So each item shows its own line's value, or is named with
// what the file holds there and takes its installed value: never another item's value unnamed. A
// line that is valid UTF-8 with a character beyond ASCII (an editor saved it so) is read as UTF-8,
// any other as Latin-1; a text Latin-1 cannot hold is not taken. Only a regular file of bounded size is read,
// or a larger one whose first bytes hold all 25 items: anything else (a FIFO, a device, a folder,
// a larger file) reads nothing, says why in `error`, gives the UTC offset the PC's own and is
// never written over (G.QSOprefRefused). A missing or unread file leaves every other item as it
// was, except that G.CurrentBand and G.CurrentMode are then names of Bands::names() and
// ModeNames() in their spelling (DefaultBand / DefaultMode when they are not), so no contact is
// ever stored without them. A file read with items named is copied at once, as it is, under a name
// no file in the program folder has (`keptAs`), so the box can say it is kept; where the copy cannot
// be made (`keepError`: a full disk) it is left as it is and not written over in this run.
PrefsReading ReadQSOpref();

// The items of QSOpref.txt by their number in the file.
enum class PrefItem {
    OwnCall = 1,
    OwnStateProvince,
    OwnCountry,
    OwnSection,
    OwnName,
    OwnCategory,
    CurrentCounty,
    OwnCity,
    CurrentMode,
    CurrentBand,
    UtcOffsetHours,
    OwnLongitude,
    OwnLatitude,
    OwnContinent,
    FormSizePercent,
    WorkedColor,
    UnworkedColor,
    OpSecondsSaved,
    PartyState,
    OutOfStateFlag,
    RoverFlag,
    VoiceNavLevel,
    RigType,
    TaskbarOption,
    ListPreviousFlag
};

// Item `number` (1..25) now holds a value the operator stored (a box of the station setup, the
// offset question, a command that sets the item): the next rewrite writes it, whatever it is,
// even when it equals the value the item took when its line did not read.
void MarkPrefStored(int number);
void MarkPrefStored(PrefItem item);

// The path ReadQSOpref and WriteQSOpref use.
QString QSOprefPath();

// Compares UtcOffsetHours with the PC clock's offset and offers to correct it (one input box);
// an accepted numeric answer is stored and the file rewritten. A numeric answer outside the
// zones is refused with a message and the question is asked again.
void CheckUTCOffset();

// The file's bytes for the present values of G (what WriteQSOpref writes).
QByteArray QSOprefText();
// Reads the 25 items from the given bytes into G, one item a line, as ReadQSOpref does.
PrefsReading ParseQSOpref(const QByteArray& data);

// The offset CheckUTCOffset recommends for a reading of the PC clock: the whole minutes from the
// local time to UTC, in hours rounded to 2 decimals.
float RecommendedUTCOffset(const QDateTime& local, const QDateTime& utc);

}   // namespace Module2
