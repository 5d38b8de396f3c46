/*
 * Fills the price grid from list files, from the codes of an update or from its own sorted rows,
 * and reads it back for a save and the questions before it. Filling and sorting gather their rows
 * first and hand them to writeRows, which clears the grid and writes it anew. The hidden kind
 * column is filled by the update, emptied by loading a list, and leads the sort key. Update prices
 * are rounded by ShownPrice or ShownPriceOf, for which a result of 0 counts as no price, before
 * SetUpdatePrice formats them.
 */
#include "marketvalues/PriceListSheet.h"
#include "core/LinksAwayQuestion.h"
#include "reflists/ListFiles.h"
#include "core/Format.h"
#include "core/Sheet.h"
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace vemo {

namespace {

// Keys are cut or padded to this length, so rows that agree in their first 35 characters count as
// equal and keep their order.
constexpr int SortKeyLength = 35;

// Only sorting fills the key; writeRows does not read it.
struct PriceRow {
    QString key, code, price, kind;
};

// Rewrites the grid with `rows` (at least one row), every cell in the default font.
void writeRows(Sheet& s, const std::vector<PriceRow>& rows)
{
    // Clearing first is what lets the empty texts below be skipped. It also means that callers
    // must have copied out whatever they want to keep.
    s.clearContents();
    s.setMaxRow(std::max<int>(1, int(rows.size())));
    int r = 1;
    for (const PriceRow& row : rows) {
        if (!row.code.isEmpty())
            s.setText(r, PriceCol::Code, row.code);
        if (!row.price.isEmpty())
            s.setText(r, PriceCol::Price, row.price);
        if (!row.kind.isEmpty())
            s.setText(r, PriceCol::Kind, row.kind);
        ++r;
    }
    AlignPriceRows(s, 1, s.maxRow());
}

} // namespace

void SetUpPriceSheet(Sheet& s, const SheetFont& font)
{
    s.clear();
    SheetFont f = font;
    f.bold = f.italic = false;
    f.colour = 0xFF000000;
    s.setDefaultFont(f);
    s.setMaxCol(3);
    s.setMaxRow(1);
    s.setColText(PriceCol::Code, QStringLiteral("ASXCode"));
    s.setColText(PriceCol::Price, QStringLiteral("Market Price"));
    s.setColHidden(PriceCol::Kind, true);
    AlignPriceRows(s, 1, 1);
}

void AlignPriceRows(Sheet& s, int first, int last)
{
    if (first > last)
        return;
    s.setAlignment(CellRange{first, PriceCol::Code, last, PriceCol::Price}, HAlign::Center, VAlign::Top, false);
}

void FillPriceSheet(Sheet& s, const std::vector<PriceLine>& lines)
{
    std::vector<PriceRow> rows;
    rows.reserve(lines.size());
    for (const PriceLine& l : lines) {
        PriceRow row;
        row.code = l.code.toUpper();
        // "1.50" stays as written, "12.5x" is no plain number and shows as 12.5, and "0.00" leaves
        // the cell blank. A line that is not well formed keeps its row and code, without a price.
        if (l.wellFormed && Val(l.price) != 0)
            row.price = IsNumericText(l.price) ? l.price : GeneralNumber(Val(l.price));
        rows.push_back(std::move(row));
    }
    writeRows(s, rows);
    s.setActiveCell(1, 1);
    s.setSelection(1, 1, 1, 1);
}

FileError LoadPriceList(const QString& path, Sheet& s)
{
    const QString p = files::resolve(path);
    FileError looked;
    // A failure met while looking is reported first, then a link that leads to a folder out of
    // reach; only after both is the list said not to be found.
    if (!files::fileToRead(p, &looked)) {
        if (looked)
            return looked;
        // Behind a link into a folder that is away it is not known, never a list not there.
        if (FileError away = LeftOutErrorOf(p))
            return away;
        return FileError{FileErr::FileNotFound, QStringLiteral("File not found: ") + path, path};
    }
    std::vector<PriceLine> lines;
    // Read into a local vector, because FillPriceSheet clears the grid and a failed read must not
    // get that far.
    if (FileError err = ReadPriceLines(p, lines))
        return err;
    FillPriceSheet(s, lines);
    return {};
}

std::optional<QString> TypedPrice(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QString();
    if (!IsNumericText(text))
        return std::nullopt;
    return FormatNumber(Val(text), PriceFormat);
}

void SortPriceSheet(Sheet& s)
{
    if (s.maxRow() < 2)
        return;
    std::vector<PriceRow> rows;
    rows.reserve(size_t(s.maxRow()));
    for (int r = 1; r <= s.maxRow(); ++r) {
        const QString code = s.textRC(r, PriceCol::Code);
        const QString price = s.textRC(r, PriceCol::Price);
        // A row with a price but no code is kept, so that sorting does not drop a typed price.
        if (code.trimmed().isEmpty() && price.trimmed().isEmpty())
            continue;
        const QString kind = s.textRC(r, PriceCol::Kind).trimmed();
        // The kind stands in front, so code ABC of kind O (OABC) comes after code XYZ of kind E
        // (EXYZ).
        rows.push_back({(kind + code).left(SortKeyLength).leftJustified(SortKeyLength), code.trimmed(), price, kind});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const PriceRow& a, const PriceRow& b) { return a.key < b.key; });
    writeRows(s, rows);
    s.setActiveCell(1, PriceCol::Price);
    s.setSelection(1, PriceCol::Price, 1, PriceCol::Price);
}

PriceSheetLines PriceLinesOfSheet(const Sheet& s)
{
    PriceSheetLines out;
    out.lines.reserve(size_t(s.maxRow()));
    for (int r = 1; r <= s.maxRow(); ++r) {
        const QString code = s.textRC(r, PriceCol::Code);
        const QString price = s.textRC(r, PriceCol::Price);
        if (code.trimmed().isEmpty() && price.trimmed().isEmpty())
            continue;
        // Only the first refused row is remembered, and its line is still added below, so a caller
        // has to look at badCodeRow before it writes the lines.
        if (!out.badCodeRow && !ListFieldRefusal(code).isEmpty())
            out.badCodeRow = r;
        out.lines.emplace_back(code, price);
    }
    return out;
}

bool PriceSheetIsBlank(const Sheet& s)
{
    for (int r = 1; r <= s.maxRow(); ++r)
        if (!s.textRC(r, PriceCol::Code).trimmed().isEmpty() || !s.textRC(r, PriceCol::Price).trimmed().isEmpty())
            return false;
    return true;
}

ListMessage NoPriceQuestion(const std::vector<std::pair<QString, QString>>& lines)
{
    // The codes are named, so that a price typed on the wrong row shows.
    QStringList codes;
    for (const auto& [code, price] : lines)
        if (!code.trimmed().isEmpty() && price.trimmed().isEmpty())
            codes << code.trimmed();
    if (codes.isEmpty())
        return {};
    return MakeListMessage(QStringLiteral("No price for "), codes, QStringLiteral(". Save anyway?"));
}

QStringList CodesLosingTheirPrice(const std::vector<PriceLine>& existing,
                                  const std::vector<std::pair<QString, QString>>& lines)
{
    std::vector<PriceLine> saved;
    saved.reserve(lines.size());
    // The texts are already split into code and price, so each counts as well formed.
    for (const auto& [code, price] : lines)
        saved.push_back({code.trimmed(), price.trimmed(), true});
    // Read as every reader of a list reads it: the first line of a code, a price of 0 none.
    const CodeValues before = CodeValues::fromLines(existing);
    const CodeValues after = CodeValues::fromLines(saved);
    QStringList lost;
    QSet<QString> seen;
    for (const PriceLine& l : existing) {
        const QString code = l.code.trimmed().toUpper();
        if (code.isEmpty() || seen.contains(code))
            continue;
        seen.insert(code);
        // With BHP 45.10, CBA 0 and NAB 30.00 in the old list and only BHP 46.00 in the new one,
        // NAB alone is lost: BHP still has a price and CBA had none.
        if (before.price(code) && !after.price(code))
            lost << code;
    }
    return lost;
}

ListMessage ReplaceListQuestion(const QString& listName, const QStringList& codes)
{
    return MakeListMessage(QStringLiteral("The price list %1 already holds a price for ").arg(listName), codes,
                           QStringLiteral(", which this list leaves without one. Replace it?"));
}

bool FillUpdateRows(Sheet& s, QList<CodeHeld> codes)
{
    std::stable_sort(codes.begin(), codes.end(), [](const CodeHeld& a, const CodeHeld& b) {
        // Code and kind are compared as one text, so BHP of kind E comes before bhp of kind O.
        return (a.code + a.kind).compare(b.code + b.kind, Qt::CaseInsensitive) < 0;
    });
    std::vector<PriceRow> rows;
    rows.reserve(size_t(codes.size()));
    bool options = false;
    for (const CodeHeld& c : codes) {
        if (c.code.trimmed().isEmpty())
            continue;
        // The price stays empty here; PutFixedValues and SetUpdatePrice fill it by row, so the
        // rows must be in place before either is called.
        rows.push_back({{}, c.code, {}, QString(c.kind)});
        options = options || c.kind == QLatin1Char('O');
    }
    writeRows(s, rows);
    s.setActiveCell(1, 1);
    s.setSelection(1, 1, 1, 1);
    return options;
}

namespace {
std::optional<Money> shownIfAny(std::optional<Money> rounded)
{
    // Nothing comes back both when the rounding gave no amount and when it gave 0, so callers have
    // one case to test.
    return rounded && !rounded->isZero() ? rounded : std::nullopt;
}
} // namespace

std::optional<Money> ShownPrice(Money price)
{
    // 0.0004 becomes 0 and is no price, while 0.0005 becomes 0.001 and is one.
    return shownIfAny(price.roundedTo(PriceListDecimals, Rounding::HalfAwayFromZero));
}

std::optional<Money> ShownPriceOf(double value, double divisor)
{
    // Division and rounding are one step: 123.449 by 100 is 1.23449 and gives 1.234, where a first
    // rounding to 1.2345 would lead to 1.235.
    return shownIfAny(Money::fromDoubleRounded(value, divisor, PriceListDecimals, Rounding::HalfAwayFromZero));
}

void SetUpdatePrice(Sheet& s, int row, Money price)
{
    // Two decimals at least and three at most: 1.5 shows as 1.50 and 1.235 as it is.
    s.setText(row, PriceCol::Price, FormatMoney(price, QStringLiteral("0.00#")));
}

void PutFixedValues(Sheet& s, const CodeValues& fixed)
{
    if (fixed.size() == 0)
        return;
    for (int r = 1; r <= s.maxRow(); ++r) {
        const QString code = s.textRC(r, PriceCol::Code).trimmed();
        if (code.isEmpty())
            continue;
        const Money v = fixed.value(code);
        // CodeValues::value gives 0 for a code it does not hold as well as for a price of 0; in
        // both cases the cell keeps what it has.
        if (!v.isZero())
            SetUpdatePrice(s, r, v);
    }
}

} // namespace vemo
