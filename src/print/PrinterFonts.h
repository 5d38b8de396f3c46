#pragma once
// Printer fonts and the first step of every print command. The dialogs themselves live in
// PrintVemoDialog, PFontsDialog and PrinterFontDialog; this is the logic they share, so
// that print commands can be tested with a scripted PrintUi.
//
// A list or report window's Print command:
//     if (app.print.NoPrinter) return;
//     app.print.PrnSelected = sheet.selection().isValid() ? 1 : 0;   // where it can print a selection
//     SelectPrinterFonts(app.print, ui, /*secondFont=*/false);
//     if (app.print.PrnCancel) return;
//     ... print copiesToPrint(app.print) copies ...
#include "core/Sheet.h"
#include "print/PrintDevice.h"
#include "core/PrintState.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace vemo {


struct FontChoice {
    QString name;
    double size = 0;  // points
    bool bold = false;
    bool italic = false;
};

// What the font dialog is asked for.
struct FontRequest {
    QString title = QStringLiteral("Font");
    bool printerOnly = true;  // only fonts the printer can scale
    bool limitSize = true;    // sizes minSize..maxSize; otherwise AnySizeMin..AnySizeMax
    double minSize = 5;
    double maxSize = 12;
    std::optional<FontChoice> preset;
};
constexpr double AnySizeMin = 1;
constexpr double AnySizeMax = 144;
// The size range the request allows, and whether a size lies in it.
double fontSizeMin(const FontRequest& r);
double fontSizeMax(const FontRequest& r);
bool fontSizeAllowed(const FontRequest& r, double size);

// The window side of SelectPrinterFonts.
class PrintUi {
public:
    virtual ~PrintUi() = default;
    // The print dialog PrintVemo, modal: reads PrnSelected; sets PrnSelected, PrnCopies and
    // PrnCancel.
    virtual void showPrintDialog(PrintState& ps) = 0;
    // The font dialog, modal; nullopt when cancelled.
    virtual std::optional<FontChoice> chooseFont(const FontRequest& request) = 0;
    // The main window's status panel.
    virtual QString panelCaption() = 0;
    virtual void setPanelCaption(const QString& caption) = 0;
};

inline const QString PrintingWait = QStringLiteral("PRINTING  -  WAIT");

// The print dialog, then the font the printout needs (font 2 when `secondFont`) when it was
// never chosen, stored in vemo.ini. Nothing happens while NoPrinter is set. A cancelled
// print dialog or font dialog leaves PrnCancel set.
void SelectPrinterFonts(PrintState& ps, PrintUi& ui, bool secondFont);

// Copies: a whole number from 1 to 99; nullopt for anything else.
std::optional<int> ParseCopies(const QString& text);
constexpr int MaxCopies = 99;
inline const QString CopiesMessage =
    QStringLiteral("The number of copies must be a whole number from 1 to 99.");
// How many copies a print command prints: 0 after a cancel.
int copiesToPrint(const PrintState& ps);

// The text a font size is held and shown as ("10", "10.5").
QString fontSizeText(double size);
// The number a held size stands for; nullopt when it is not a number ("unknown").
std::optional<double> fontSizeValue(const QString& text);
// True when the name stands for no font (empty, or the "unknown" of a missing key).
bool fontUnset(const QString& name);

// Printer font 1 or 2 as the print device takes it; font 2 has no style of its own and
// prints with the bold and italic of font 1. A size that is unset or 0 prints at 9 points.
PrintFont printerFont(const PrintState& ps, bool secondFont);

// Writes PFont1, PFont1Sz, PFont2 and PFont2Sz to section JUVFonts (failures ignored).
void SavePrinterFonts(const PrintState& ps);
// Also ReportGraphs.
void SavePrinterFontsAndGraphs(const PrintState& ps);

struct App;

// The face `face` names among `families`: the face itself when it is there, else its free
// metric twin (Arial: Liberation Sans, Times New Roman: Liberation Serif, Courier New:
// Liberation Mono, Verdana: DejaVu Sans), so that a printout keeps its layout; empty when
// neither is there. Names compare without regard to letter case or blanks around them.
QString FindFontFace(const QString& face, const QStringList& families);

// The faces the page set-up offers first, in order: Arial, Times New Roman, Courier New and
// Verdana (each printed in its twin where the face itself is not there, FindFontFace).
const QStringList& PreferredPrinterFaces();

// The default printer font: Arial, Times New Roman, Courier New or Verdana (or its twin),
// the first of them the printer has, else the first the screen has; empty when neither has
// any.
QString ChooseDefaultFont(const QStringList& printerFonts, const QStringList& screenFonts);
// Chooses and stores default printer fonts 1 (10 point) and 2 (9 point); false when none of
// the four fonts exists.
bool SetDefaultFonts(App& app);
bool SetDefaultFonts(App& app, const QStringList& printerFonts, const QStringList& screenFonts);

// A part of a printout as the size question tells it: its name ("its dividends"; empty for a
// printout of one part) and the type, in points, it prints in at a size of printer font 2.
struct PrintedPart {
    QString name;
    double points = 0;
};
using PrintedParts = std::function<std::vector<PrintedPart>(double points)>;

// The size advice for printer font 2 before a printout in it: 8 and 9 pass, 0 becomes 8 without
// a word, 1 to 7 and above 9 may ask whether to print at the size proposed instead (title
// "Font 2"; the change lasts until the program ends, it is not saved); any other size passes.
// `printedAt`, where given, tells the type each part of the printout prints in at a size: the
// size proposed is 9, at which each part prints as large as the page holds it up to 9, or where
// no part prints at 9 the largest type a part prints in there; the question says what keeping
// the size chosen prints where that is not the size chosen, and is asked only where the two
// answers print differently. An answer No is not asked again for the same size and proposal.
void AdviseFont2Size(App& app, const PrintedParts& printedAt = {});

// Printer font 1 as a grid shows it: chosen first when none was ever chosen, 9 points when
// no size was stored; nothing when no font can be chosen.
std::optional<SheetFont> PrinterFont1ForGrid(App& app);
// Printer font 2 as a grid shows it, plain (font 1's face when only font 1 was chosen); 9
// points when no size was stored.
std::optional<SheetFont> PrinterFont2ForGrid(App& app);

} // namespace vemo
