#include "marketvalues/PriceLists.h"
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

QString upperCode(const QString& code) { return code.trimmed().toUpper(); }

// The lines of a file's bytes, each without its line end.
QList<QByteArray> byteLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

} // namespace

// ---- names

QString MarketValueFileName(const QDate& date)
{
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
    if (!QFileInfo(folder).isDir()) {
        if (err)
            *err = FileError{FileErr::PathNotFound, QStringLiteral("Path not found: ") + valuesPath, valuesPath};
        return out;
    }
    for (const QString& path : MatchFiles(QDir(folder).filePath(QStringLiteral("*.mv"))))
        out.push_back(MarketValueListEntryOf(QFileInfo(path).fileName()));
    std::stable_sort(out.begin(), out.end(), [](const MarketValueListEntry& a, const MarketValueListEntry& b) {
        return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
    });
    return out;
}

bool IsStandardValuesFolder(const QString& valuesPath)
{
    const QStringList parts = QDir::cleanPath(valuesPath).split(QLatin1Char('/'), Qt::SkipEmptyParts);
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
    p.wellFormed = comma >= 0 && line.count(QLatin1Char(',')) == 1 && !line.contains(QLatin1Char('"'));
    if (p.wellFormed)
        p.price = line.mid(comma + 1).trimmed();
    return p;
}

std::vector<PriceLine> ParsePriceLines(const QByteArray& bytes)
{
    std::vector<PriceLine> out;
    for (const QByteArray& l : byteLines(bytes))
        if (auto p = ParsePriceLine(cp1252::decode(l)))
            out.push_back(std::move(*p));
    return out;
}

bool IsListCode(const QString& code)
{
    for (const QChar c : code)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

// ---- whole lists

CodeValues CodeValues::fromLines(const std::vector<PriceLine>& lines)
{
    CodeValues v;
    v.values_.reserve(qsizetype(lines.size()));
    for (const PriceLine& l : lines)
        if (l.wellFormed) {
            const QString code = upperCode(l.code);
            if (!v.values_.contains(code))
                v.values_.insert(code, ValMoney(l.price));
        }
    return v;
}

CodeValues CodeValues::read(const QString& path, FileError* err)
{
    const QString p = files::resolve(path);
    if (!files::exists(p)) {
        if (err)
            *err = FileError{FileErr::FileNotFound, QStringLiteral("File not found: ") + path, path};
        return {};
    }
    FileError e;
    const QByteArray bytes = files::readAll(p, &e);
    if (e) {
        if (err)
            *err = e;
        return {};
    }
    return fromLines(ParsePriceLines(bytes));
}

Money CodeValues::value(const QString& code) const
{
    return values_.value(upperCode(code));
}

bool CodeValues::contains(const QString& code) const
{
    return values_.contains(upperCode(code));
}

CodeValues ReadMarketValueList(const QString& valuesPath, const QString& fileName)
{
    // The name must stay inside the price-list folder.
    if (!IsPlainFileName(fileName))
        return {};
    return CodeValues::read(QDir(valuesPath).filePath(fileName));
}

Money LookupMarketValue(const QString& valuesPath, const QString& code, const QString& fileName)
{
    return ReadMarketValueList(valuesPath, fileName).value(code);
}

QByteArray PriceListText(const std::vector<std::pair<QString, QString>>& lines)
{
    QByteArray out;
    for (const auto& [code, price] : lines) {
        out += cp1252::encode(code);
        out += ',';
        out += cp1252::encode(price);
        out += "\r\n";
    }
    return out;
}

FileError WriteMarketValueList(const QString& path, const std::vector<std::pair<QString, QString>>& lines)
{
    return files::writeAtomic(path, PriceListText(lines));
}

FileError DeleteMarketValueList(const QString& valuesPath, const QString& fileName)
{
    const QString path = QDir(valuesPath).filePath(fileName);
    if (!IsPlainFileName(fileName) || !files::exists(path))
        return FileError{FileErr::FileNotFound, QStringLiteral("File not found: ") + path, path};
    return files::remove(path);
}

CodeChangeResult ChangeCodeInMarketValueLists(const QString& valuesPath, const QString& oldCode,
                                              const QString& newCode)
{
    CodeChangeResult result;
    const QString from = upperCode(oldCode);
    const QString to = newCode.trimmed();
    if (!IsListCode(to) || !cp1252::canEncode(to)) {
        result.error = FileError{FileErr::BadFileName, QStringLiteral("A list line cannot hold the code ") + to, {}};
        return result;
    }
    const QByteArray toBytes = cp1252::encode(to);
    const std::vector<MarketValueListEntry> lists = EnumerateMarketValueLists(valuesPath, &result.error);
    for (const MarketValueListEntry& list : lists) {
        const QString path = QDir(files::resolve(valuesPath)).filePath(list.fileName);
        FileError e;
        const QByteArray bytes = files::readAll(path, &e);
        if (e) {
            result.error = e;
            return result;
        }
        QList<QByteArray> lines = bytes.split('\n');
        int changed = 0;
        for (QByteArray& l : lines) {
            const qsizetype comma = l.indexOf(',');
            if (comma < 0 || upperCode(cp1252::decode(l.left(comma))) != from)
                continue;
            l = toBytes + l.mid(comma);
            ++changed;
        }
        if (!changed)
            continue;
        if (FileError w = files::writeAtomic(path, lines.join('\n'))) {
            result.error = w;
            return result;
        }
        ++result.listsChanged;
        result.linesChanged += changed;
    }
    return result;
}

std::optional<QString> ChooseMarketValueList(App& app, const QString& prompt)
{
    if (!app.shell)
        return std::nullopt;
    app.hand.ModeCode = 0;
    if (!app.shell->loadWindow(Win::MVSel))
        return std::nullopt;
    app.shell->setControlText(Win::MVSel, QStringLiteral("Label1"), prompt);
    app.shell->openWindowModal(Win::MVSel);
    const bool chosen = app.hand.ModeCode != 9 && !app.hand.FileRet.trimmed().isEmpty();
    app.hand.ModeCode = 0;
    if (!chosen)
        return std::nullopt;
    return app.hand.FileRet;
}

} // namespace vemo
