/*
 * Names, lists, reads, writes and deletes the price-list files, whose lines hold a code, a comma
 * and a price. Reading goes from text lines through ParsePriceLine to PriceLine records, which
 * CodeValues turns into a lookup by code. Dates and file names are converted both ways, so that
 * dated lists can be put in order of time. Changing a code is only planned here: the new content
 * of each list concerned is handed to the caller and no file is touched.
 */
#include "marketvalues/PriceLists.h"
#include "portfolio/WatchedFolders.h"
#include "reflists/ListFiles.h"
#include "core/App.h"
#include "core/Cp1252.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace vemo {

namespace {

// Used both when values are stored and when they are looked up, so that " bhp" and "BHP" meet; a
// lookup without it would miss codes.
QString upperCode(const QString& code) { return code.trimmed().toUpper(); }

} // namespace

// ---- names

QString MarketValueFileName(const QDate& date)
{
    // The range spans exactly 100 years, so no two years in it share the two digits that the name
    // keeps.
    if (!date.isValid() || date.year() < 1930 || date.year() > 2029)
        return {};
    return FormatDdMmmYy(date) + ListExtension;
}

QString MarketValueDateCaption(const QDate& date)
{
    return date.isValid() ? FormatDdMmmYy(date).toUpper() : QString();
}

std::optional<QDate> MarketValueListDate(const QString& fileName)
{
    // The date part is seven characters, as in 14Dec26; the length is tested first so that a
    // longer name is not taken for a date by its beginning.
    if (fileName.size() != 7 + ListExtension.size() || !fileName.endsWith(ListExtension, Qt::CaseInsensitive))
        return std::nullopt;
    return ParseDdMmmYy(fileName.left(7));
}

MarketValueListEntry MarketValueListEntryOf(const QString& fileName)
{
    MarketValueListEntry e;
    e.fileName = fileName;
    e.date = MarketValueListDate(fileName);
    if (e.date) {
        // A key of year, month and day puts 20Jan26 before 14Dec26, which the names compared as
        // text would not.
        e.key = YmdFromDate(*e.date);
        e.caption = MarketValueDateCaption(*e.date);
    } else {
        e.key = fileName.endsWith(ListExtension, Qt::CaseInsensitive) ? fileName.chopped(ListExtension.size())
                                                                       : fileName;
        e.caption = e.key;
    }
    return e;
}

std::vector<MarketValueListEntry> EnumerateMarketValueLists(const QString& valuesPath, FileError* err)
{
    std::vector<MarketValueListEntry> out;
    const QString folder = files::resolve(valuesPath);
    // A folder that is missing is an error, one without lists is an empty result. Since err is
    // written only here, a caller passes in a cleared one.
    if (!QFileInfo(folder).isDir()) {
        if (err)
            *err = FileError{FileErr::PathNotFound, QStringLiteral("Path not found: ") + valuesPath, valuesPath};
        return out;
    }
    for (const QString& path : MatchFiles(dataFile(folder, QStringLiteral("*.mv"))))
        out.push_back(MarketValueListEntryOf(QFileInfo(path).fileName()));
    std::stable_sort(out.begin(), out.end(), [](const MarketValueListEntry& a, const MarketValueListEntry& b) {
        return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
    });
    return out;
}

bool IsStandardValuesFolder(const QString& valuesPath)
{
    const QStringList parts = QDir::cleanPath(valuesPath).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The two folder names must follow each other, at any depth: C:/VEMOWIN/PfVals/old matches,
    // C:/vemowin/x/pfvals does not.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        if (parts[i].compare(QLatin1String("vemowin"), Qt::CaseInsensitive) == 0
            && parts[i + 1].compare(QLatin1String("pfvals"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

// ---- lines

std::optional<PriceLine> ParsePriceLine(const QString& line)
{
    if (line.trimmed().isEmpty())
        return std::nullopt;
    PriceLine p;
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    p.code = (comma < 0 ? line : line.left(comma)).trimmed();
    // "BHP,45.10" gives the price 45.10. "BHP,1,234" has two commas, so the code BHP is kept but
    // no price is taken, rather than a wrong 1.
    p.wellFormed = comma >= 0 && line.count(QLatin1Char(',')) == 1 && !line.contains(QLatin1Char('"'));
    if (p.wellFormed)
        p.price = line.mid(comma + 1).trimmed();
    return p;
}

FileError ReadPriceLines(const QString& path, std::vector<PriceLine>& lines)
{
    lines.clear();
    QStringList text;
    const FileError err = ReadListLines(path, text);
    lines.reserve(size_t(text.size()));
    // Whatever text came with a failure is still parsed, so the error has to be checked before the
    // lines are used.
    for (const QString& l : text)
        if (auto p = ParsePriceLine(l))
            lines.push_back(std::move(*p));
    return err;
}

// ---- whole lists

CodeValues CodeValues::fromLines(const std::vector<PriceLine>& lines)
{
    CodeValues v;
    v.values_.reserve(qsizetype(lines.size()));
    for (const PriceLine& l : lines)
        if (l.wellFormed) {
            const QString code = upperCode(l.code);
            // The first well-formed line of a code wins, even with a price of 0: "BHP,0" followed
            // by "BHP,45.10" leaves BHP without a price.
            if (!v.values_.contains(code))
                v.values_.insert(code, ValMoney(l.price));
        }
    return v;
}

CodeValues CodeValues::read(const QString& path, FileError* err)
{
    std::vector<PriceLine> lines;
    const FileError e = ReadPriceLines(path, lines);
    if (err)
        *err = e;
    // After a failed read no values are given, so that part of a list does not pass for the whole.
    return e ? CodeValues() : fromLines(lines);
}

Money CodeValues::value(const QString& code) const
{
    // A code that is not held gives a default Money; use contains or price where a missing code
    // must be told from one with a value.
    return values_.value(upperCode(code));
}

std::optional<Money> CodeValues::price(const QString& code) const
{
    const auto at = values_.constFind(upperCode(code));
    if (at == values_.constEnd() || at->isZero())
        return std::nullopt;
    return *at;
}

bool CodeValues::contains(const QString& code) const
{
    return values_.contains(upperCode(code));
}

CodeValues ReadMarketValueList(const QString& valuesPath, const QString& fileName, FileError* err)
{
    // Cleared first, so a name refused below returns empty values and no error.
    if (err)
        *err = {};
    // The name must stay inside the price-list folder.
    if (!IsPlainFileName(fileName))
        return {};
    return CodeValues::read(dataFile(valuesPath, fileName), err);
}

Money LookupMarketValue(const QString& valuesPath, const QString& code, const QString& fileName)
{
    // The whole file is read for one code; for several codes, read the list once and ask its
    // values.
    return ReadMarketValueList(valuesPath, fileName).value(code);
}

FileError WriteMarketValueList(const QString& path, const std::vector<std::pair<QString, QString>>& lines)
{
    QStringList text;
    text.reserve(qsizetype(lines.size()));
    // The texts are joined as they are. A comma inside either would make the line malformed on the
    // next reading, so codes have to be checked beforehand, as PriceLinesOfSheet does.
    for (const auto& [code, price] : lines)
        text << code + QLatin1Char(',') + price;
    return WriteListLines(path, text);
}

FileError DeleteMarketValueList(const QString& valuesPath, const QString& fileName)
{
    const QString path = dataFile(valuesPath, fileName);
    const FileError notFound{FileErr::FileNotFound, QStringLiteral("File not found: ") + path, path};
    FileError looked;
    // Tested before the disk is touched, so a name with a folder in it cannot lead to a file
    // elsewhere being deleted.
    if (!IsPlainFileName(fileName))
        return notFound;
    if (!files::fileToRead(path, &looked, nullptr, files::AwayLink::Unread))
        return looked ? looked : notFound;
    if (FileError e = files::remove(path))
        return e;
    // The last list deleted leaves the folder empty by the user's own command: no share away.
    NoteTakenOutByProgram(path);
    return {};
}

FileError PlanCodeChangeInMarketValueLists(const QString& valuesPath, const QString& oldCode,
                                           const QString& newCode, std::vector<PriceListChange>& changes)
{
    changes.clear();
    const QString from = upperCode(oldCode);
    const QString to = newCode.trimmed();
    // The new code is checked before any list is read, for both the form of a line and the
    // character set of the files.
    if (!ListFieldRefusal(to).isEmpty() || !cp1252::canEncode(to))
        return FileError{FileErr::BadFileName, QStringLiteral("A list line cannot hold the code ") + to, {}};
    FileError err;
    const std::vector<MarketValueListEntry> lists = EnumerateMarketValueLists(valuesPath, &err);
    if (err)
        return err;
    for (const MarketValueListEntry& list : lists) {
        const QString path = dataFile(files::resolve(valuesPath), list.fileName);
        QStringList lines;
        // One unreadable list stops the plan. Changes may by then hold entries of earlier lists,
        // so after an error it must not be carried out.
        if (FileError e = ReadListLines(path, lines))
            return e;
        int changed = 0;
        for (QString& l : lines) {
            const qsizetype comma = l.indexOf(QLatin1Char(','));
            if (comma < 0 || upperCode(l.left(comma)) != from)
                continue;
            // Everything from the comma on is kept as it was: with BHP changed to BHPX, "bhp
            // ,45.10" becomes "BHPX,45.10".
            l = to + l.mid(comma);
            ++changed;
        }
        // A list without the old code is left out, so it is not rewritten for nothing.
        if (changed)
            changes.push_back({path, ListFileBytes(lines), changed});
    }
    return {};
}

} // namespace vemo
