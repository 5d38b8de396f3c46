#include "portfolio/Sorts.h"
#include "portfolio/RecordFile.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "core/Cp1252.h"
#include "core/FileHelpers.h"
#include <algorithm>
#include <vector>

namespace vemo {

namespace {

constexpr int NoProgressMode = 9999;

// Key parts --------------------------------------------------------------------------------

void addText(QByteArray& key, const QString& text, int width)
{
    cp1252::appendField(key, text.trimmed(), width);
}

void addCode(QByteArray& key, const QString& code, int width = 6)
{
    cp1252::appendField(key, UpperCode(code.trimmed()), width);
}

void addRaw(QByteArray& key, const QString& text, int width)
{
    cp1252::appendField(key, text.left(width), width);
}

// Offset so that negative numbers sort below positive ones; five digits hold every int16.
void addSeq(QByteArray& key, std::int16_t seq)
{
    char buf[5];
    int v = int(seq) + 32768;
    for (int i = 4; i >= 0; --i) {
        buf[i] = char('0' + v % 10);
        v /= 10;
    }
    key.append(buf, 5);
}

// The busy pointer and the progress box --------------------------------------------------

struct SortInfo {
    QString text;
    QString title;
};

class ProgressScope {
public:
    ProgressScope(App& app, const SortInfo& info) : app_(app)
    {
        if (!app.shell || app.hand.ModeCode == NoProgressMode || app.hand.EntryOpen)
            return;
        ProgressBox& box = app.shell->taskBox();
        if (!app.hand.NoSortBox)
            box.start(info.title, info.text);
        else if (box.isOpen())
            box.start(info.title, info.text);  // re-titles the caller's box in place
    }
    ~ProgressScope()
    {
        if (app_.shell && !app_.hand.NoSortBox)
            app_.shell->taskBox().close();
    }

private:
    App& app_;
};

FileError report(App& app, const FileError& err)
{
    if (err && app.prompter)
        ShowFileError(*app.prompter, err);
    return err;
}

struct Entry {
    QByteArray key;
    qsizetype index;
};

void sortEntries(std::vector<Entry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

// The transaction-file sort shared by the five files.
template <class R, class KeyFn>
FileError sortTransactions(App& app, const QString& fileName, const SortInfo& info, KeyFn keyOf)
{
    BusyPointer busy(app.shell);
    ProgressScope progress(app, info);
    if (fileName.trimmed().isEmpty())
        return {};
    const RecordFile<R> file(dataFile(app.settings.DataPath, fileName.trimmed()));

    qint64 n = 0;
    if (FileError e = file.count(n))
        return report(app, e);
    if (n < 2)
        return {};

    std::vector<R> records;
    if (FileError e = file.readAll(records))
        return report(app, e);

    std::vector<Entry> entries;
    entries.reserve(records.size());
    int dropped = 0;
    for (qsizetype i = 0; i < qsizetype(records.size()); ++i) {
        if (isMarkedDeleted(records[size_t(i)].RecStatus))
            ++dropped;
        else
            entries.push_back({keyOf(records[size_t(i)]), i});
    }
    sortEntries(entries);

    QByteArray out;
    out.reserve(qsizetype(entries.size()) * R::Length);
    for (const Entry& e : entries) {
        R& rec = records[size_t(e.index)];
        rec.Code = UpperCode(rec.Code);
        rec.VerMark = CurrentVerMark;
        rec.Spare.clear();
        reccodec::appendEncoded(rec, out);
    }
    if (FileError e = file.rewriteRaw(out))
        return report(app, e);
    app.hand.PickNo = dropped;
    return {};
}

// The code-list sort shared by the two lists; `minRecords` is the smallest file it sorts.
template <class R, class FixFn>
FileError sortCodeList(App& app, const QString& fileName, qint64 minRecords, FixFn fix)
{
    BusyPointer busy(app.shell);
    const RecordFile<R> file(dataFile(app.settings.DataPath, fileName));
    qint64 n = 0;
    if (FileError e = file.count(n))
        return e;
    if (n < minRecords)
        return {};
    std::vector<R> records;
    if (FileError e = file.readAll(records))
        return e;
    std::vector<Entry> entries;
    entries.reserve(records.size());
    for (qsizetype i = 0; i < qsizetype(records.size()); ++i)
        if (!records[size_t(i)].Code.trimmed().isEmpty())
            entries.push_back({CodeListKey(records[size_t(i)].Code), i});
    sortEntries(entries);
    QByteArray out;
    out.reserve(qsizetype(entries.size()) * R::Length);
    for (const Entry& e : entries) {
        R& rec = records[size_t(e.index)];
        rec.Code = UpperCode(rec.Code);
        fix(rec);
        rec.Spare.clear();
        reccodec::appendEncoded(rec, out);
    }
    return file.rewriteRaw(out);
}

// "7" or " 7" -> "007"; anything but a whole number is left as it is.
QString normalisedIndClass(const QString& stored)
{
    const QString t = stored.trimmed();
    if (t.isEmpty() || t.size() > 3)
        return stored;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return stored;
    return t.rightJustified(3, QLatin1Char('0'));
}

bool isOneOf(const QString& s, std::initializer_list<const char*> list)
{
    for (const char* c : list)
        if (s == QLatin1String(c))
            return true;
    return false;
}

} // namespace

QString UpperCode(const QString& code)
{
    QString out = code;
    for (QChar& c : out) {
        const QChar u = c.toUpper();
        if (u != c && cp1252::byteFor(u.unicode()) >= 0)
            c = u;
    }
    return out;
}

QByteArray EquityKey(const EqyRecord& r)
{
    QByteArray key;
    key.reserve(40);
    const QString type = r.TranType.trimmed();
    const bool sale = type == QLatin1String("S");
    const bool instalment = type.size() == 1 && type[0] >= QLatin1Char('2') && type[0] <= QLatin1Char('9');
    addCode(key, r.Code);
    addText(key, (sale || instalment) ? r.BuyDate : r.TranDate, 8);
    addSeq(key, r.SeqNo);
    key.append(sale ? 'S' : 'B');
    addText(key, r.TranDate, 8);
    return key;
}

QByteArray DividendKey(const DivRecord& r)
{
    QByteArray key;
    addCode(key, r.Code);
    addText(key, r.TranDate, 8);
    addRaw(key, r.TranType, 1);
    return key;
}

QByteArray DepositKey(const DepRecord& r)
{
    QByteArray key;
    addCode(key, r.Code);
    addText(key, r.TranDate, 8);
    addRaw(key, r.TranType, 1);
    return key;
}

QByteArray PropertyKey(const ProRecord& r)
{
    QByteArray key;
    addCode(key, r.Code);
    addRaw(key, r.TranType, 1);
    if (r.TranType.trimmed() != QLatin1String("R"))
        addRaw(key, r.Details, 3);
    addText(key, r.TranDate, 8);
    return key;
}

QByteArray OptionKey(const OptRecord& r)
{
    const QString kind = r.OptKind.trimmed();
    QByteArray key;
    if (isOneOf(kind, {"CB", "PB", "oX", "OX", "WC", "WP", "CX", "PX", "WX"})) {
        addCode(key, r.Code);
        addText(key, r.ContractNo, 12);
    } else if (isOneOf(kind, {"CS", "PS", "CE", "PE", "EC", "EP"})) {
        addCode(key, r.Code);
        addText(key, r.OrigContractNo, 12);
    } else if (isOneOf(kind, {"BC", "BP"})) {
        addCode(key, r.CancelsCode);
        addText(key, r.OrigContractNo, 12);
    } else {
        return key;  // unknown kind: kept, first in the file
    }
    addText(key, r.TranDate, 8);
    addRaw(key, r.OptKind, 2);
    addSeq(key, r.SeqNo);
    return key;
}

QByteArray CodeListKey(const QString& code)
{
    QByteArray key;
    addCode(key, code);
    return key;
}

FileError SortEquities(App& app)
{
    return sortTransactions<EqyRecord>(
        app, app.pf.EqyFile,
        {QStringLiteral("Sorting Transactions  -  WAIT"), QStringLiteral("Trading")}, EquityKey);
}

FileError SortDividends(App& app)
{
    return sortTransactions<DivRecord>(
        app, app.pf.DivFile,
        {QStringLiteral("Sorting Dividends  -  WAIT"), QStringLiteral("Dividends")}, DividendKey);
}

FileError SortOptions(App& app)
{
    return sortTransactions<OptRecord>(
        app, app.pf.OptFile,
        {QStringLiteral("Sorting Options  -  WAIT"), QStringLiteral("Options")}, OptionKey);
}

FileError SortDeposits(App& app)
{
    return sortTransactions<DepRecord>(
        app, app.pf.DepFile,
        {QStringLiteral("Sorting DEPOSITS  -  WAIT"), QStringLiteral("Deposits")}, DepositKey);
}

FileError SortProperty(App& app)
{
    return sortTransactions<ProRecord>(
        app, app.pf.ProFile,
        {QStringLiteral("Sorting Property  -  WAIT"), QStringLiteral("Property")}, PropertyKey);
}

FileError SortAsxCodes(App& app)
{
    return report(app, sortCodeList<AsxRecord>(app, AsxCodesFile, 1, [](AsxRecord& r) {
                      r.IndClass = normalisedIndClass(r.IndClass);
                  }));
}

FileError SortMiscCodes(App& app)
{
    return sortCodeList<MiscRecord>(app, MiscCodesFile, 2, [](MiscRecord&) {});
}

} // namespace vemo
