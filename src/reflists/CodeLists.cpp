#include "reflists/CodeLists.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/Format.h"
#include "core/Sheet.h"
#include <algorithm>

namespace vemo {

namespace {

const CodeListDef AsxDef{CodeListKind::Asx,
                         AsxListKey,
                         AsxCodesFile,
                         QStringLiteral("ASXCodes.bak"),
                         QStringLiteral("ASX Codes List"),
                         QStringLiteral("810"),
                         3,
                         QStringLiteral("ASX Codes List has changed")};
const CodeListDef MiscDef{CodeListKind::Misc,
                          MiscListKey,
                          MiscCodesFile,
                          QStringLiteral("Miscodes.bak"),
                          QStringLiteral("Miscellaneous Codes List"),
                          QStringLiteral("820"),
                          2,
                          QStringLiteral("Miscellaneous Codes List has changed")};

template <class R>
FileError saveRecords(const QString& dataPath, const CodeListDef& def, std::vector<R> records)
{
    const RecordFile<R> file(dataFile(dataPath, def.file));
    if (FileError e = files::copyBeforeRewrite(file.resolvedPath(), files::resolve(dataFile(dataPath, def.backup))))
        return e;
    SortCodeRecords(records);  // equal codes keep their grid order
    return file.rewrite(records);
}

template <class R, class FillFn>
FileError loadRecords(const QString& dataPath, const CodeListDef& def, Sheet& s, FillFn fill)
{
    std::vector<R> records;
    if (FileError e = RecordFile<R>(dataFile(dataPath, def.file)).readAll(records))
        return e;
    s.setMaxRow(int(records.size()));
    for (int r = 1; r <= int(records.size()); ++r)
        fill(r, records[size_t(r - 1)]);
    return {};
}

// One record per row with a code, in grid order, the code trimmed and in upper case.
template <class R, class FillFn>
std::vector<R> recordsFromSheet(const Sheet& s, FillFn fill)
{
    std::vector<R> out;
    out.reserve(size_t(s.maxRow()));
    for (int r = 1; r <= s.maxRow(); ++r) {
        const QString code = UpperCode(s.textRC(r, 1)).trimmed();
        if (code.isEmpty())
            continue;
        R rec;
        rec.Code = code;
        fill(rec, r);
        out.push_back(std::move(rec));
    }
    return out;
}

} // namespace

const CodeListDef& CodeListDefOf(CodeListKind kind)
{
    return kind == CodeListKind::Asx ? AsxDef : MiscDef;
}

std::optional<CodeListKind> CodeListKindOfKey(const QString& repKey)
{
    const QString k = repKey.trimmed();
    if (k == AsxListKey)
        return CodeListKind::Asx;
    if (k == MiscListKey)
        return CodeListKind::Misc;
    return std::nullopt;
}

void SetUpCodeSheet(Sheet& s, CodeListKind kind)
{
    s.clear();
    const CodeListDef& def = CodeListDefOf(kind);
    s.setMaxCol(def.columns);
    s.setColText(1, QStringLiteral("Code"));
    s.setColText(2, QStringLiteral("Security Name"));
    if (kind == CodeListKind::Asx)
        s.setColText(3, QStringLiteral("Industry"));
}

void StyleCodeRows(Sheet& s, CodeListKind kind, int first, int last)
{
    if (first < 1 || last < first)
        return;
    s.setAlignment({first, 1, last, 1}, HAlign::Center, VAlign::Center);
    s.setAlignment({first, 2, last, 2}, HAlign::Left, VAlign::Center);
    if (kind == CodeListKind::Asx)
        s.setAlignment({first, 3, last, 3}, HAlign::Center, VAlign::Center);
}

FileError LoadCodeList(const QString& dataPath, CodeListKind kind, Sheet& s)
{
    SetUpCodeSheet(s, kind);
    FileError e;
    if (kind == CodeListKind::Asx) {
        e = loadRecords<AsxRecord>(dataPath, AsxDef, s, [&s](int r, const AsxRecord& rec) {
            s.setText(r, 1, rec.Code.trimmed());
            s.setText(r, 2, rec.SecName.trimmed());
            s.setText(r, 3, ClassNumberText(rec.IndClass.toString()).value_or(rec.IndClass.trimmed()));
        });
    } else {
        e = loadRecords<MiscRecord>(dataPath, MiscDef, s, [&s](int r, const MiscRecord& rec) {
            s.setText(r, 1, rec.Code.trimmed());
            s.setText(r, 2, rec.SecName.trimmed());
        });
    }
    if (e)
        s.setMaxRow(0);
    StyleCodeRows(s, kind, 1, s.maxRow());
    return e;
}

std::optional<QString> ClassNumberText(const QString& text)
{
    if (!IsNumericText(text))
        return std::nullopt;
    return FormatNumber(Val(text), QStringLiteral("000")).left(3);
}

std::vector<AsxRecord> AsxRecordsFromSheet(const Sheet& s)
{
    return recordsFromSheet<AsxRecord>(s, [&s](AsxRecord& rec, int r) {
        rec.SecName = s.textRC(r, 2).trimmed();
        rec.IndClass = ClassNumberText(s.textRC(r, 3)).value_or(QStringLiteral("000"));
    });
}

std::vector<MiscRecord> MiscRecordsFromSheet(const Sheet& s)
{
    return recordsFromSheet<MiscRecord>(s, [&s](MiscRecord& rec, int r) { rec.SecName = s.textRC(r, 2); });
}

FileError SaveCodeList(const QString& dataPath, CodeListKind kind, const Sheet& s)
{
    if (kind == CodeListKind::Asx)
        return saveRecords(dataPath, AsxDef, AsxRecordsFromSheet(s));
    return saveRecords(dataPath, MiscDef, MiscRecordsFromSheet(s));
}

std::optional<QString> CheckCodeListEdit(CodeListKind kind, int col, const QString& text)
{
    if (kind != CodeListKind::Asx)
        return text;
    if (col == 1)
        return UpperCode(text);
    if (col == 3) {
        if (text.trimmed().isEmpty())
            return QString();
        return ClassNumberText(text);
    }
    return text;
}

QString TitleCase(const QString& text)
{
    QString out = text;
    bool wordStart = true;
    for (QChar& c : out) {
        if (c == QLatin1Char(' ')) {
            wordStart = true;
            continue;
        }
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return out;
}

void TitleCaseNames(Sheet& s)
{
    for (int r = 1; r <= s.maxRow(); ++r) {
        const QString name = s.textRC(r, 2).trimmed();
        if (!name.isEmpty())
            s.setText(r, 2, TitleCase(name));
    }
}

QString DeleteRowsQuestion(int first, int last)
{
    if (last <= first)
        return QStringLiteral("Delete row %1").arg(first);
    return QStringLiteral("Delete items %1 to %2").arg(first).arg(last);
}

void DeleteCodeRows(Sheet& s, int first, int last)
{
    if (first < 1 || first > s.maxRow() || last < first)
        return;
    s.deleteRows(first, last - first + 1);
    if (s.maxRow() == 0)
        s.setMaxRow(1);
}

int FindCodeRow(const Sheet& s, const QString& code)
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return 0;
    for (int r = 1; r <= s.maxRow(); ++r)
        if (s.textRC(r, 1).trimmed() == wanted)
            return r;
    return 0;
}

CodePick CodePickOfRow(const Sheet& s, CodeListKind kind, int row)
{
    CodePick p;
    p.list = kind;
    p.code = UpperCode(s.textRC(row, 1).trimmed());
    p.name = s.textRC(row, 2).trimmed().toUpper();
    if (kind == CodeListKind::Asx) {
        const QString cls = s.textRC(row, 3).trimmed();
        p.indClass = ClassNumberText(cls).value_or(cls);
    }
    return p;
}

} // namespace vemo
