/*
 * Keeps the two printer fonts of the print state: asks for them, supplies defaults, stores them in
 * the settings and hands them out as font values for printing and for grids. Sizes live in the
 * state as text, so they pass through one pair of conversions on the way in and out, and unusable
 * text falls back to a fixed size. A default face is looked for by name in lists of installed
 * families, with substitutes of similar widths. The grid getters may fill in and save defaults as
 * a side effect. The size advice for font 2 compares how a report's parts would print at the
 * chosen and at a proposed size, and asks only where the two differ.
 */
#include "print/PrinterFonts.h"
#include "print/PageSetup.h"
#include "print/PrintDevice.h"
#include "core/Format.h"
#include "core/Ini.h"
#include <QFontDatabase>
#include <algorithm>
#include <cmath>
#include <QRegularExpression>
#include "core/App.h"

namespace vemo {

namespace {
const QString FontSection = QStringLiteral("JUVFonts");
} // namespace

// The request's own bounds count only while limitSize is set; otherwise minSize and maxSize are
// ignored.
double fontSizeMin(const FontRequest& r) { return r.limitSize ? r.minSize : AnySizeMin; }
double fontSizeMax(const FontRequest& r) { return r.limitSize ? r.maxSize : AnySizeMax; }

// Both ends are allowed: with bounds of 5 and 12, a size of 12 passes and 12.5 does not.
bool fontSizeAllowed(const FontRequest& r, double size)
{
    return size >= fontSizeMin(r) && size <= fontSizeMax(r);
}

void SelectPrinterFonts(PrintState& ps, PrintUi& ui, bool secondFont)
{
    if (ps.NoPrinter)
        return;
    // Cleared before the dialog, since a cancel left from an earlier printout would make
    // copiesToPrint() return 0 for this one.
    ps.PrnCancel = false;
    ps.SmallTypeTold.clear();
    ui.showPrintDialog(ps);

    ps.SavedPanel = ui.panelCaption();
    ui.setPanelCaption(PrintingWait);

    QString& name = secondFont ? ps.Font2Name : ps.Font1Name;
    // The font is asked for only while none is stored; a stored name is kept without a question.
    if (name.isEmpty()) {
        FontRequest req;
        req.title = secondFont ? QStringLiteral("Printer Fonts 2") : QStringLiteral("Printer Fonts 1");
        req.printerOnly = true;
        req.limitSize = true;
        req.minSize = 5;
        req.maxSize = 12;
        const auto choice = ui.chooseFont(req);
        if (!choice) {
            // Without a font nothing can be printed.
            ps.PrnCancel = true;
        } else {
            if (secondFont) {
                ps.Font2Name = choice->name;
                ps.Font2Size = fontSizeText(choice->size);
            } else {
                ps.Font1Name = choice->name;
                ps.Font1Size = fontSizeText(choice->size);
                ps.Font1Bold = choice->bold;
                ps.Font1Italic = choice->italic;
            }
            SavePrinterFonts(ps);
        }
    }
    ui.setPanelCaption(ps.SavedPanel);
}

// At most three digits get through, so toInt() cannot overflow; signs, decimals and inner blanks
// are refused. "000" passes the pattern but is turned away by the range check.
std::optional<int> ParseCopies(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    const int n = t.toInt();
    if (n < 1 || n > MaxCopies)
        return std::nullopt;
    return n;
}

int copiesToPrint(const PrintState& ps)
{
    if (ps.PrnCancel)
        return 0;
    return qBound(0, ps.PrnCopies, MaxCopies);
}

QString fontSizeText(double size)
{
    // Seven significant digits drop the noise of a converted size: 8.25000001 becomes 8.25 before
    // it is written as text.
    return GeneralNumber(QString::number(size, 'g', 7).toDouble());
}

// No value means the text is not a number, which callers can tell from a size of 0.
std::optional<double> fontSizeValue(const QString& text)
{
    if (!IsNumericText(text))
        return std::nullopt;
    return Val(text);
}

bool fontUnset(const QString& name)
{
    const QString t = name.trimmed();
    return t.isEmpty() || t.compare(IniUnknown, Qt::CaseInsensitive) == 0;
}

// Never fails: an unset name leaves the face a PrintFont starts with, and a size that is
// unreadable, zero or negative becomes 9. Bold and italic come from font 1 for both fonts.
PrintFont printerFont(const PrintState& ps, bool secondFont)
{
    PrintFont f;
    const QString& name = secondFont ? ps.Font2Name : ps.Font1Name;
    const QString& size = secondFont ? ps.Font2Size : ps.Font1Size;
    if (!fontUnset(name))
        f.name = name.trimmed();
    const double s = fontSizeValue(size).value_or(0);
    f.size = s > 0 ? s : 9;
    f.bold = ps.Font1Bold;
    f.italic = ps.Font1Italic;
    return f;
}

void SavePrinterFonts(const PrintState& ps)
{
    WriteVemoIni(FontSection, QStringLiteral("PFont1"), ps.Font1Name);
    WriteVemoIni(FontSection, QStringLiteral("PFont1Sz"), ps.Font1Size);
    WriteVemoIni(FontSection, QStringLiteral("PFont2"), ps.Font2Name);
    WriteVemoIni(FontSection, QStringLiteral("PFont2Sz"), ps.Font2Size);
}

void SavePrinterFontsAndGraphs(const PrintState& ps)
{
    SavePrinterFonts(ps);
    WriteVemoIni(FontSection, QStringLiteral("ReportGraphs"), IniBoolText(ps.GraphsColour));
}

// The wanted face wins over its twin when both are installed, and comes back in the caller's
// spelling, not the list's. With only Liberation Sans installed, "arial" gives "Liberation Sans";
// a face with neither itself nor a twin gives an empty text.
QString FindFontFace(const QString& face, const QStringList& families)
{
    // Free faces drawn to the widths of the classic ones; Verdana has no exact twin, DejaVu
    // Sans comes nearest and is on every machine.
    static const char* const Twins[][2] = {{"Arial", "Liberation Sans"},
                                           {"Times New Roman", "Liberation Serif"},
                                           {"Courier New", "Liberation Mono"},
                                           {"Verdana", "DejaVu Sans"}};
    const auto has = [&](const QString& name) {
        return std::any_of(families.begin(), families.end(), [&](const QString& f) {
            return f.trimmed().compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    const QString wanted = face.trimmed();
    if (wanted.isEmpty())
        return {};
    if (has(wanted))
        return wanted;
    for (const auto& twin : Twins)
        if (wanted.compare(QLatin1String(twin[0]), Qt::CaseInsensitive) == 0
            && has(QLatin1String(twin[1])))
            return QLatin1String(twin[1]);
    return {};
}

const QStringList& PreferredPrinterFaces()
{
    static const QStringList faces = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                                      QStringLiteral("Courier New"), QStringLiteral("Verdana")};
    return faces;
}

QString ChooseDefaultFont(const QStringList& printerFonts, const QStringList& screenFonts)
{
    // The printer's list is exhausted, twins included, before the screen's is tried: a printer
    // with only Liberation Mono gives that, even where the screen has Arial.
    for (const QStringList* list : {&printerFonts, &screenFonts})
        for (const QString& name : PreferredPrinterFaces()) {
            const QString face = FindFontFace(name, *list);
            if (face.isEmpty())
                continue;
            // The preferred name as written here, whatever case the list gives it.
            return face.compare(name, Qt::CaseInsensitive) == 0 ? name : face;
        }
    return {};
}

// Sets both fonts to one face and saves them; when no face is found, state and settings stay as
// they were.
bool SetDefaultFonts(App& app, const QStringList& printerFonts, const QStringList& screenFonts)
{
    const QString name = ChooseDefaultFont(printerFonts, screenFonts);
    if (name.isEmpty())
        return false;
    app.print.Font1Name = name;
    app.print.Font2Name = name;
    app.print.Font1Size = QStringLiteral("10");
    app.print.Font2Size = QStringLiteral("9");
    const QString sec = QStringLiteral("JUVFonts");
    WriteVemoIni(sec, QStringLiteral("PFont1"), name);
    WriteVemoIni(sec, QStringLiteral("PFont1Sz"), QStringLiteral("10"));
    WriteVemoIni(sec, QStringLiteral("PFont2"), name);
    WriteVemoIni(sec, QStringLiteral("PFont2Sz"), QStringLiteral("9"));
    return true;
}

bool SetDefaultFonts(App& app)
{
    // Printer and screen share the font system here.
    const QStringList fonts = QFontDatabase::families();
    return SetDefaultFonts(app, fonts, fonts);
}

std::optional<SheetFont> PrinterFont1ForGrid(App& app)
{
    PrintState& ps = app.print;
    if (ps.Font1Name.trimmed().isEmpty())
        SetDefaultFonts(app);
    // This fallback changes the state in memory but is not written to the settings here.
    if (Val(ps.Font1Size) == 0)
        ps.Font1Size = QStringLiteral("9");
    if (ps.Font1Name.trimmed().isEmpty())
        return std::nullopt;
    SheetFont f;
    f.name = ps.Font1Name.trimmed();
    // Grids get whole point sizes: 8.25 becomes 8 and 9.5 becomes 10.
    f.size = std::round(Val(ps.Font1Size));
    return f;
}

std::optional<SheetFont> PrinterFont2ForGrid(App& app)
{
    PrintState& ps = app.print;
    // Defaults are taken only when both names are empty, because SetDefaultFonts() overwrites both
    // and would replace a font 1 already chosen.
    if (ps.Font1Name.trimmed().isEmpty() && ps.Font2Name.trimmed().isEmpty())
        SetDefaultFonts(app);
    // A font 2 never chosen beside a chosen font 1 shows in font 1's face.
    const QString name = ps.Font2Name.trimmed().isEmpty() ? ps.Font1Name.trimmed() : ps.Font2Name.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    SheetFont f;
    f.name = name;
    f.size = Val(ps.Font2Size) > 0 ? std::round(Val(ps.Font2Size)) : 9;
    return f;
}

namespace {

// Sections whose types differ by less than this print alike: the size proposed is told to a tenth
// of a point, and a type fitted to its page prints a dot under the size that fits.
constexpr double AlikePoints = 0.2;

bool printAlike(const std::vector<PrintedPart>& a, const std::vector<PrintedPart>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (std::abs(a[k].points - b[k].points) >= AlikePoints)
            return false;
    return true;
}

// "A Font size of 16 prints its trading transactions in 9.4 point type.": the parts that keeping
// the size prints smaller than it; empty where none does.
QString keptSizeText(const QString& size, double points, const std::vector<PrintedPart>& kept)
{
    QStringList said;
    // Sizes are told to one decimal, so a part less than 0.05 under the chosen size is left out:
    // it would read as the size itself. Parts of 0 points are skipped.
    for (const PrintedPart& p : kept)
        if (p.points > 0 && p.points < points - 0.05)
            said << (p.name.isEmpty() ? QStringLiteral("it") : p.name) + QStringLiteral(" in ")
                        + QString::number(p.points, 'f', 1) + QStringLiteral(" point type");
    if (said.isEmpty())
        return {};
    // The last part is taken off first so that it can be joined with "and": "a, b and c".
    QString parts = said.takeLast();
    if (!said.isEmpty())
        parts = said.join(QStringLiteral(", ")) + QStringLiteral(" and ") + parts;
    return QStringLiteral("A Font size of ") + size + QStringLiteral(" prints ") + parts + QStringLiteral(".");
}

} // namespace

void AdviseFont2Size(App& app, const PrintedParts& printedAt)
{
    PrintState& ps = app.print;
    const double size = fontSizeValue(ps.Font2Size).value_or(0);
    if (size == 8 || size == 9)
        return;
    // A missing or unreadable size also arrives here as 0 and becomes 8 without a question.
    if (size == 0) {
        ps.Font2Size = QStringLiteral("8");
        return;
    }
    // Sizes between 7 and 8 or between 8 and 9, such as 8.5, pass without a question.
    if (!((size >= 1 && size <= 7) || size > 9))
        return;
    double best = 9;
    std::vector<PrintedPart> kept;
    if (printedAt) {
        std::vector<PrintedPart> at = printedAt(best);
        // Where no part prints at 9, the type the largest prints in there: a part keeps it.
        double largest = 0;
        for (const PrintedPart& p : at)
            largest = std::max(largest, p.points);
        if (largest > 0 && largest < best - 0.05) {
            // Rounded down to a tenth, so the proposal does not exceed what fits: 7.46 gives 7.4.
            // The tiny addition keeps a product just under a whole number from losing a full
            // tenth.
            best = std::max(1.0, std::floor(largest * 10 + 1e-6) / 10);
            // Measured again, because the parts may print differently at the lowered size.
            at = printedAt(best);
        }
        kept = printedAt(size);
        if (printAlike(kept, at))
            return;  // either answer prints the same
    }
    const QString chosen = fontSizeText(size);
    const QString proposed = fontSizeText(best);
    // The answer is remembered for this pair of sizes, as in "16|9"; a change of either one brings
    // the question back.
    const QString choice = chosen + QLatin1Char('|') + proposed;
    if (ps.Font2SizeKept == choice)
        return;  // kept once already
    QString q = QStringLiteral("You have selected a Font size of ") + chosen
        + QStringLiteral(". This report is best printed with a Font size of ") + proposed;
    if (const QString keeps = keptSizeText(chosen, size, kept); !keeps.isEmpty())
        q += QStringLiteral("\r\n") + keeps;
    q += QStringLiteral("\r\nDo you wish to change the fontsize to ") + proposed + QStringLiteral(" ?");
    // Without a prompter the chosen size stays and is noted as kept, just as after a No.
    if (app.prompter && app.prompter->message(q, QStringLiteral("Font 2"), MsgButtons::YesNo) == MsgAnswer::Yes)
        ps.Font2Size = proposed;
    else
        ps.Font2SizeKept = choice;
}

} // namespace vemo
