#include "portfolio/PendingCodeChanges.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/OldRecords.h"
#include "portfolio/ParcelNumbers.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "portfolio/VersionCheck.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/Cp1252.h"
#include "core/FileHelpers.h"
#include "core/FolderIndex.h"
#include "core/LeftEmpty.h"
#include "core/LinksAwayQuestion.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <sys/stat.h>
#include <type_traits>

namespace vemo {

namespace {

const QString ChangedTitle = QStringLiteral("Code Changed");

QString recordPath(const QString& dataPath) { return dataFile(dataPath, PendingCodeChangesFile); }

FileError damagedRecord(const QString& path, int line)
{
    return {FileErr::BadFileFormat,
            QStringLiteral("The record of the code changes still to be made, %1, is damaged (line %2). The program "
                           "keeps it as it is beside it and goes on with its whole lines, at the next start, selection or "
                           "command of the menus, and says what it could not read.")
                .arg(QDir::toNativeSeparators(path), QString::number(line)),
            path};
}

// The fourth field of a change owed to a file that a file made anew stands in the place of.
const QString MadeAnewMark = QStringLiteral("new");
// The fourth field of a change a file set aside by a restore holds already.
const QString HeldMark = QStringLiteral("held");

// A line a copy carries from a damaged record: never read as a change, told where it arrives.
const QString CarriedMark = QStringLiteral("(damaged) ");

QByteArray recordBytes(const std::vector<PendingCodeChange>& changes, const QStringList& damaged)
{
    QString text;
    for (const PendingCodeChange& c : changes)
        text += c.file + QLatin1Char(',') + c.codes.from + QLatin1Char(',') + c.codes.to
                + (c.madeAnew ? QLatin1Char(',') + MadeAnewMark : c.held ? QLatin1Char(',') + HeldMark : QString())
                + QStringLiteral("\r\n");
    for (const QString& line : damaged)
        text += (line.startsWith(CarriedMark) ? line : CarriedMark + line) + QStringLiteral("\r\n");
    return cp1252::encode(text);
}

// A code as a change writes it: up to six characters, no blank, comma or quote.
bool plainCode(const QString& c)
{
    if (c.isEmpty() || c.size() > 6 || c != UpperCode(c) || !cp1252::canEncode(c))
        return false;
    return std::none_of(c.begin(), c.end(), [](QChar ch) {
        return ch.isSpace() || ch.unicode() < 0x20 || ch == QLatin1Char(',') || ch == QLatin1Char('"');
    });
}

// The share records that `recs[i]` of `at` are, as parcels are numbered: an earlier version's
// share records are numbered as the share records they become.
template <class R>
std::vector<EqyRecord> asShares(const std::vector<R>& recs, const std::vector<size_t>& at)
{
    std::vector<EqyRecord> out;
    out.reserve(at.size());
    for (size_t i : at) {
        if constexpr (std::is_same_v<R, EqyRecord>) {
            out.push_back(recs[i]);
        } else {
            EqyRecord& as = out.emplace_back();
            as.Code = recs[i].Code.toString();
            as.TranDate = recs[i].TranDate.toString();
            as.TranType = recs[i].TranType.toString();
            as.BuyDate = recs[i].BuyDate.toString();
            as.SeqNo = recs[i].SeqNo;
        }
    }
    return out;
}

// The code changes of one file made in its records, in order, each as a change makes it: every
// record whose code (trimmed, any case) is the old one takes the new one (an option buy-back's
// cancelled code too), share parcels changed to a code the file holds already are numbered after
// its own, and the file is sorted as its sort sorts it after each change that changed a record
// (an earlier version's file keeps its order). A restore may owe hundreds of changes to a file
// holding every code they change: the file is sorted as its sort sorts it after the first change
// alone, each later change touches only the records of its codes and notes the keys it gives
// them, and the records are put once at the end into the order a sort after each change would
// have left (records of one key in the order they had at the last sort that parted their keys).
template <class R>
class CodeChangesInRecords {
public:
    enum class Made { Nothing, Made, TooManyParcels };

    CodeChangesInRecords(std::vector<R> recs, std::optional<SortKind> kind) : recs_(std::move(recs)), kind_(kind)
    {
        index();
    }

    // Makes `s`: where `ownCode`, only if a record's own code is the old one. A change whose
    // parcels would number more than a file can hold is not made.
    Made make(const CodeSwap& s, bool ownCode)
    {
        const std::vector<size_t> none;
        const auto under = byCode_.constFind(s.from);
        const std::vector<size_t>& from = under == byCode_.constEnd() ? none : *under;
        const auto cancelling = byCancels_.constFind(s.from);
        const std::vector<size_t>& cancels = cancelling == byCancels_.constEnd() ? none : *cancelling;
        if (from.empty() && (ownCode || cancels.empty()))
            return Made::Nothing;
        // The parcels of the new code: those the file held and those changed to it, numbered apart.
        const FixedText<6> to(s.to);
        const QString toHeld = UpperCode(to.trimmed());
        std::vector<size_t> renumbered;
        std::vector<EqyRecord> parcels;
        if constexpr (std::is_same_v<R, EqyRecord> || std::is_same_v<R, OldEqtRecord>) {
            const auto held = byCode_.constFind(s.to);
            if (!from.empty() && held != byCode_.constEnd() && !held->empty()) {
                std::vector<int> groups;
                if (s.from != s.to) {
                    renumbered = *held;
                    groups.assign(renumbered.size(), 0);
                }
                if (toHeld == s.to) {
                    renumbered.insert(renumbered.end(), from.begin(), from.end());
                    groups.resize(renumbered.size(), 1);
                }
                parcels = asShares(recs_, renumbered);
                for (size_t k = 0; k < renumbered.size(); ++k)
                    if (groups[k] == 1)
                        parcels[k].Code = to;
                if (!RenumberParcels(parcels, groups))
                    return Made::TooManyParcels;
            }
        }
        if (sorts_ == 1)
            noteKeys();  // as the first sort left them, before this change
        std::vector<size_t> touched = byCode_.take(s.from);
        for (size_t i : touched)
            setCode(recs_[i].Code, to);
        moveTo(byCode_, toHeld, touched);
        // An option buy-back names the code it cancels; the lists group it by that code.
        if constexpr (std::is_same_v<R, OptRecord>) {
            const std::vector<size_t> changedCancels = byCancels_.take(s.from);
            for (size_t i : changedCancels)
                recs_[i].CancelsCode = to;
            moveTo(byCancels_, toHeld, changedCancels);
            touched.insert(touched.end(), changedCancels.begin(), changedCancels.end());
        }
        if constexpr (std::is_same_v<R, EqyRecord> || std::is_same_v<R, OldEqtRecord>)
            for (size_t k = 0; k < renumbered.size(); ++k)
                recs_[renumbered[k]].SeqNo = parcels[k].SeqNo;
        touched.insert(touched.end(), renumbered.begin(), renumbered.end());
        changed_ = true;
        if (!kind_)
            return Made::Made;
        if (sorts_ == 0) {
            sortNow();
            return Made::Made;
        }
        ++sorts_;
        for (size_t i : touched)
            if (QByteArray key = StoredRecordKey(*kind_, recs_[i].encode().constData()); key != keys_[i].back().key)
                keys_[i].push_back({sorts_, std::move(key)});
        return Made::Made;
    }

    bool changed() const { return changed_; }

    // The records as the last change left them, sorted.
    std::vector<R> records() &&
    {
        if (sorts_ <= 1)
            return std::move(recs_);
        std::vector<size_t> order(recs_.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [this](size_t a, size_t b) { return before(a, b); });
        std::vector<R> out;
        out.reserve(recs_.size());
        for (size_t i : order)
            out.push_back(std::move(recs_[i]));
        return out;
    }

private:
    // A record's sort key from the sort after the change numbered `from` on.
    struct Key {
        int from;
        QByteArray key;
    };

    void index()
    {
        byCode_.clear();
        byCancels_.clear();
        for (size_t i = 0; i < recs_.size(); ++i) {
            byCode_[UpperCode(recs_[i].Code.trimmed())].push_back(i);
            if constexpr (std::is_same_v<R, OptRecord>)
                byCancels_[UpperCode(recs_[i].CancelsCode.trimmed())].push_back(i);
        }
    }

    static void moveTo(QHash<QString, std::vector<size_t>>& by, const QString& code, const std::vector<size_t>& recs)
    {
        if (!recs.empty()) {
            std::vector<size_t>& under = by[code];
            under.insert(under.end(), recs.begin(), recs.end());
        }
    }

    // A code as the sorts after the first write it, in capitals.
    void setCode(FixedText<6>& code, const FixedText<6>& to)
    {
        code = to;
        if (sorts_ > 0)
            cp1252::upperInPlace(code.data(), FixedText<6>::Width);
    }

    // The sort after the first change, as the file's sort makes it (records marked deleted
    // dropped, codes in capitals): the order every later one starts from.
    void sortNow()
    {
        firstSorted_ = EncodeRecords(recs_);
        SortRecordBytes(*kind_, firstSorted_);
        recs_.resize(size_t(firstSorted_.size() / R::Length));
        for (size_t i = 0; i < recs_.size(); ++i)
            reccodec::decodeFrom(firstSorted_.constData() + qsizetype(i) * R::Length, recs_[i]);
        index();
        sorts_ = 1;
    }

    // The records' keys at the first sort, from its bytes: a file that takes one change alone
    // needs none.
    void noteKeys()
    {
        keys_.resize(recs_.size());
        for (size_t i = 0; i < recs_.size(); ++i)
            keys_[i] = {{1, StoredRecordKey(*kind_, firstSorted_.constData() + qsizetype(i) * R::Length)}};
        firstSorted_.clear();
    }

    // Whether record `a` sorts before `b` after the last change: by their keys then, and where
    // those are the same, by their keys at the last sort before that where they were not, or by
    // their order after the first sort.
    bool before(size_t a, size_t b) const
    {
        const std::vector<Key>& ka = keys_[a];
        const std::vector<Key>& kb = keys_[b];
        size_t ia = ka.size() - 1, ib = kb.size() - 1;
        for (;;) {
            if (const int c = std::memcmp(ka[ia].key.constData(), kb[ib].key.constData(), size_t(ka[ia].key.size())))
                return c < 0;
            const int earlier = std::max(ka[ia].from, kb[ib].from) - 1;
            if (earlier < 1)
                return a < b;
            while (ka[ia].from > earlier)
                --ia;
            while (kb[ib].from > earlier)
                --ib;
        }
    }

    std::vector<R> recs_;
    std::optional<SortKind> kind_;
    QHash<QString, std::vector<size_t>> byCode_, byCancels_;  // records by code (trimmed, capitals)
    QByteArray firstSorted_;              // the records as the first sort left them, till their keys are noted
    std::vector<std::vector<Key>> keys_;  // each record's keys, oldest first, from the second sort on
    int sorts_ = 0;                       // after the changes made so far
    bool changed_ = false;
};

// The changes `swaps` made in order in `recs`, as a change makes each. False where a code's
// parcels would number more than a file can hold; `changedAny` whether any record changed.
template <class R>
bool changeRecords(std::vector<R>& recs, std::optional<SortKind> kind, const std::vector<CodeSwap>& swaps, bool* changedAny)
{
    CodeChangesInRecords<R> changes(std::move(recs), kind);
    for (const CodeSwap& s : swaps)
        if (changes.make(s, false) == CodeChangesInRecords<R>::Made::TooManyParcels)
            return false;
    *changedAny = changes.changed();
    recs = std::move(changes).records();
    return true;
}

template <class R>
FileError planIn(const QString& path, std::optional<SortKind> kind, const std::vector<CodeSwap>& swaps,
                 std::optional<QByteArray>& bytes, QString* resolved)
{
    const RecordFile<R> file(path);
    FileError there;
    if (!files::fileToRead(path, &there))
        return there;  // none to change, or one that cannot be read: never passed over as none
    std::vector<R> recs;
    if (FileError e = file.readAll(recs))
        return e;
    if (resolved)
        *resolved = file.resolvedPath();
    bool changedAny = false;
    if (!changeRecords(recs, kind, swaps, &changedAny))
        return TooManyParcels(file.resolvedPath());
    if (changedAny)
        bytes = EncodeRecords(recs);
    return {};
}

QString extensionOf(const QString& name) { return QFileInfo(name).suffix().toUpper(); }

// `f` called with the record type of the code change file `name` and its sort (none for an
// earlier version's share file).
template <class F>
auto byKind(const QString& name, F&& f)
{
    const QString ext = extensionOf(name);
    if (ext == QLatin1String("EQY"))
        return f(EqyRecord{}, std::optional<SortKind>(SortKind::Equities));
    if (ext == QLatin1String("DIV"))
        return f(DivRecord{}, std::optional<SortKind>(SortKind::Dividends));
    if (ext == QLatin1String("EQT"))
        return f(OldEqtRecord{}, std::optional<SortKind>());
    return f(OptRecord{}, std::optional<SortKind>(SortKind::Options));
}

} // namespace

namespace {
const QRegularExpression& codeChangeFileForm()
{
    static const QRegularExpression form(QStringLiteral("^DORI([1-9]\\d*)\\.(?:EQY|DIV|OPT|EQT)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form;
}
} // namespace

bool CodeChangeFile(const QString& name) { return codeChangeFileForm().match(name).hasMatch(); }

int PendingCodeChange::portfolio() const { return codeChangeFileForm().match(file).captured(1).toInt(); }

FileError PlanCodeChanges(const QString& path, const std::vector<CodeSwap>& swaps, std::optional<QByteArray>& bytes,
                          QString* resolved)
{
    bytes.reset();
    return byKind(path, [&](auto r, std::optional<SortKind> kind) {
        return planIn<decltype(r)>(path, kind, swaps, bytes, resolved);
    });
}

CodeSwaps OwedCodeSwaps(const QString& dataPath, const QString& name)
{
    std::vector<PendingCodeChange> owed;
    CodeSwaps out;
    if (!CodeChangeFile(name) || ReadPendingCodeChanges(dataPath, owed))
        return out;
    for (const PendingCodeChange& c : owed)
        if (c.file.compare(name, Qt::CaseInsensitive) == 0 && !c.held)
            out.emplace_back(c.codes.from, c.codes.to);
    return out;
}

FileError ReadPendingCodeChangesRecord(const QString& folder, PendingCodeChangesRecord& out)
{
    out = {};
    const QString path = recordPath(folder);
    FileError err;
    const std::optional<QByteArray> bytes = files::readAllIfThere(path, &err);  // the program's own name, as written
    if (err || !bytes)
        return err;
    out.there = true;
    out.bytes = *bytes;
    // In the code page of the files whose codes it names: a code of theirs reads back as it is.
    const QStringList lines = cp1252::decode(*bytes).split(QStringLiteral("\r\n"));
    for (int i = 0; i < lines.size(); ++i) {
        const bool last = i == lines.size() - 1;
        if (last && lines[i].isEmpty())
            break;  // the last line's end
        // Without its line end the last line is cut short: "ABCX" cut to "AB" would still read as
        // a code, and make a change nobody made.
        const QStringList f = lines[i].split(QLatin1Char(','));
        const bool anew = f.size() == 4 && f[3] == MadeAnewMark;
        const bool held = f.size() == 4 && f[3] == HeldMark;
        if (last || (f.size() != 3 && !anew && !held) || !CodeChangeFile(f[0]) || !plainCode(f[1]) || !plainCode(f[2])
            || f[1] == f[2]) {
            if (out.damaged.isEmpty())
                out.firstDamaged = i + 1;
            out.damaged << lines[i];
            continue;
        }
        out.changes.push_back({f[0], {f[1], f[2]}, anew, held});
    }
    return {};
}

FileError ReadPendingCodeChanges(const QString& dataPath, std::vector<PendingCodeChange>& out)
{
    out.clear();
    PendingCodeChangesRecord record;
    if (FileError e = ReadPendingCodeChangesRecord(dataPath, record))
        return e;
    if (!record.damaged.isEmpty())
        return damagedRecord(recordPath(dataPath), record.firstDamaged);
    out = std::move(record.changes);
    return {};
}

FileError StagePendingCodeChanges(const QString& dataPath, const std::vector<PendingCodeChange>& changes,
                                  files::StagedFiles& staged, const QStringList& damaged)
{
    const QString path = recordPath(dataPath);
    if (changes.empty() && damaged.isEmpty())
        return staged.stageRemoval(path);
    return staged.stage(path, recordBytes(changes, damaged));
}

namespace {
QString madeRecordPath(const QString& dataPath) { return dataFile(dataPath, CodeChangesMadeFile); }

// The record's whole lines: a last line without its line end is cut short, never read.
QStringList wholeLines(const QByteArray& bytes)
{
    QStringList lines = cp1252::decode(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();  // what follows the last line end: nothing, or a line cut short
    return lines;
}

// A line of the record of the changes made; nullopt for one of another form.
std::optional<CodeChangeMade> madeLine(const QString& line)
{
    const QStringList f = line.split(QLatin1Char(','));
    if (f.size() != 3 || !plainCode(f[0]) || !plainCode(f[1]) || f[0] == f[1])
        return std::nullopt;
    const QDateTime when = QDateTime::fromString(f[2], Qt::ISODate);
    if (!when.isValid())
        return std::nullopt;
    return CodeChangeMade{{f[0], f[1]}, when};
}
} // namespace

std::vector<CodeChangeMade> CodeChangesMade(const QString& dataPath)
{
    std::vector<CodeChangeMade> out;
    FileError err;
    const std::optional<QByteArray> bytes = files::readAllIfThere(madeRecordPath(dataPath), &err);
    if (err || !bytes)
        return out;
    // A line of another form is passed over: the record only ever tells, and blocks nothing.
    for (const QString& line : wholeLines(*bytes))
        if (const std::optional<CodeChangeMade> made = madeLine(line))
            out.push_back(*made);
    return out;
}

FileError StageCodeChangeMade(const QString& dataPath, const CodeSwap& codes, files::StagedFiles& staged)
{
    const QString path = madeRecordPath(dataPath);
    FileError err;
    const std::optional<QByteArray> bytes = files::readAllIfThere(path, &err);
    if (err)
        return err;
    QString text;
    const QStringList lines = bytes ? wholeLines(*bytes) : QStringList();
    // The same change made again to finish it (a file back that owed it) tells nothing more.
    if (!lines.isEmpty() && lines.last().startsWith(codes.from + QLatin1Char(',') + codes.to + QLatin1Char(',')))
        return {};
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    text += codes.from + QLatin1Char(',') + codes.to + QLatin1Char(',')
        + QDateTime::currentDateTime().toString(Qt::ISODate) + QStringLiteral("\r\n");
    return staged.stage(path, cp1252::encode(text));
}

namespace {
// The records of `bytes`, of the code change file `name`, whose code is `code`.
QByteArray recordsUnder(const QString& name, const QByteArray& bytes, const QString& code)
{
    return byKind(name, [&](auto r, std::optional<SortKind>) {
        using R = decltype(r);
        std::vector<R> recs = DecodeRecords<R>(bytes).value_or(std::vector<R>{});
        std::erase_if(recs, [&](const R& x) { return UpperCode(x.Code.trimmed()) != code; });
        return EncodeRecords(recs);
    });
}

// `bytes` with the change `swap` made in it as a change makes it; nullopt where it cannot be.
std::optional<QByteArray> withChange(const QString& name, const QByteArray& bytes, const CodeSwap& swap)
{
    return byKind(name, [&](auto r, std::optional<SortKind> kind) -> std::optional<QByteArray> {
        std::optional<std::vector<decltype(r)>> recs = DecodeRecords<decltype(r)>(bytes);
        bool changed = false;
        if (!recs || !changeRecords(*recs, kind, {swap}, &changed))
            return std::nullopt;
        return EncodeRecords(*recs);
    });
}

// Of `bytes`, the code change file `name`, the changes of `swaps` made in turn where it holds the
// old code as the ones before left it (one whose parcels cannot be numbered passed over): the
// records they leave, and the changes made.
CodeChangesTaken withChangesHeld(const QString& name, const QByteArray& bytes, const std::vector<CodeSwap>& swaps)
{
    CodeChangesTaken out{bytes, {}};
    byKind(name, [&](auto r, std::optional<SortKind> kind) {
        using R = decltype(r);
        std::optional<std::vector<R>> recs = DecodeRecords<R>(bytes);
        if (!recs)
            return 0;
        CodeChangesInRecords<R> changes(std::move(*recs), kind);
        for (const CodeSwap& s : swaps)
            if (changes.make(s, true) == CodeChangesInRecords<R>::Made::Made)
                out.made.emplace_back(s.from, s.to);
        if (changes.changed())
            out.bytes = EncodeRecords(std::move(changes).records());
        return 0;
    });
    return out;
}
} // namespace

CodeChangesTaken CodeChangesTakenByCopy(const QString& name, const QByteArray& put, const QByteArray& copy,
                                        const CodeSwaps& copyOwes, const CodeSwaps& owed,
                                        const std::vector<CodeChangeMade>& made)
{
    CodeChangesTaken out{put, {}};
    if (!CodeChangeFile(name))
        return out;
    // The changes made since the loss began are the last ones made, each owed to the file: made
    // once its entries are back, never here.
    CodeSwaps before;
    for (const CodeChangeMade& m : made)
        before.emplace_back(m.codes.from, m.codes.to);
    CodeSwaps later = owed;
    while (!before.empty() && !later.empty() && before.back() == later.back()) {
        before.pop_back();
        later.pop_back();
    }
    std::erase_if(before, [&later](const auto& s) { return std::find(later.begin(), later.end(), s) != later.end(); });
    for (size_t i = 0; i < before.size(); ++i) {
        const CodeSwap swap{before[i].first, before[i].second};
        // What follows this change is taken as known, so that a chain of changes is followed.
        CodeSwaps rest(before.begin() + qsizetype(i) + 1, before.end());
        rest.insert(rest.end(), owed.begin(), owed.end());
        const QByteArray underOld = recordsUnder(name, out.bytes, swap.from);
        if (underOld.isEmpty())
            continue;
        // Any of them the copy holds under the old code: the code stands for a security again.
        const std::optional<QByteArray> notHeld = EntriesLacking(name, underOld, copy, rest, copyOwes);
        if (!notHeld || notHeld->size() != underOld.size())
            continue;
        const std::optional<QByteArray> changed = withChange(name, out.bytes, swap);
        if (!changed)
            continue;
        const std::optional<QByteArray> lackedNow = EntriesLacking(name, copy, out.bytes, copyOwes, rest),
                                        lackedAfter = EntriesLacking(name, copy, *changed, copyOwes, rest);
        if (!lackedNow || !lackedAfter || lackedAfter->size() >= lackedNow->size())
            continue;
        out.bytes = *changed;
        out.made.push_back(before[i]);
    }
    return out;
}

CodeChangesTaken CodeChangesSinceCopy(const QString& name, const QByteArray& bytes, const QDateTime& taken,
                                      const std::vector<CodeChangeMade>& made, const CodeSwaps& owed)
{
    CodeChangesTaken out{bytes, {}};
    const bool list = name.compare(AsxCodesFile, Qt::CaseInsensitive) == 0;
    if ((!list && !CodeChangeFile(name)) || !taken.isValid())
        return out;
    // The record may name hundreds of changes, and the copy hold the codes of them all: they are
    // made in it together, the file decoded and sorted once.
    std::vector<CodeSwap> since;
    for (const CodeChangeMade& m : made)
        // The record keeps the second: a change of the copy's own second is taken as older than it.
        if (m.when > taken && std::find(owed.begin(), owed.end(), std::pair{m.codes.from, m.codes.to}) == owed.end())
            since.push_back(m.codes);
    if (!list)
        return withChangesHeld(name, bytes, since);
    if (std::optional<std::vector<AsxRecord>> listed = DecodeRecords<AsxRecord>(out.bytes)) {
        for (const CodeSwap& s : since)
            if (ChangeListedCode(*listed, s.from, s.to))
                out.made.emplace_back(s.from, s.to);
        if (!out.made.empty())
            out.bytes = EncodeRecords(*listed);
    }
    return out;
}

std::vector<CodeChangeMade> CodeChangesMadeIn(const QString& oneFolder, const QString& otherFolder)
{
    std::vector<CodeChangeMade> out = CodeChangesMade(oneFolder);
    for (const CodeChangeMade& m : CodeChangesMade(otherFolder))
        if (std::none_of(out.begin(), out.end(), [&m](const CodeChangeMade& o) { return o.codes == m.codes && o.when == m.when; }))
            out.push_back(m);
    std::stable_sort(out.begin(), out.end(), [](const CodeChangeMade& a, const CodeChangeMade& b) { return a.when < b.when; });
    return out;
}

namespace {
// A name for the damaged record's copy that nothing in the data folder holds yet.
QString damagedCopyName(const QString& dataPath)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = DamagedCodeChangesPrefix + stamp + QStringLiteral(".txt");
    for (int n = 2; files::exists(dataFile(dataPath, name)); ++n)
        name = DamagedCodeChangesPrefix + stamp + QStringLiteral("-%1.txt").arg(n);
    return name;
}
} // namespace

namespace {
// A file whose change was planned but could not be written (its folder read-only), as it stood
// then: while it stands so, owes the same, and its folder still may not be written, it is not read
// again to be tried, so that a file left out costs each later step no more than a file away.
struct Unwritable {
    std::vector<CodeSwap> swaps;
    struct stat st {};
    FileError error;
    QString folder;
};
QHash<QString, Unwritable>& unwritableFiles()
{
    static QHash<QString, Unwritable> files;
    return files;
}
QMutex& unwritableLock()
{
    static QMutex m;
    return m;
}
QString unwritableKey(const QString& path) { return QDir::cleanPath(path).toUpper(); }

bool sameState(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec
        && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// What was found of `path` when it was last tried, where it still holds.
std::optional<Unwritable> stillUnwritable(const QString& path, const std::vector<CodeSwap>& swaps)
{
    const QString key = unwritableKey(path);
    std::optional<Unwritable> was;
    {
        const QMutexLocker lock(&unwritableLock());
        if (const auto it = unwritableFiles().constFind(key); it != unwritableFiles().constEnd())
            was = *it;
    }
    if (!was)
        return std::nullopt;
    struct stat now {};
    const QString target = files::linkedFileOf(files::resolve(path));
    if (was->swaps != swaps || target.isEmpty() || ::stat(QFile::encodeName(target).constData(), &now) != 0
        || !sameState(now, was->st) || !files::mayWriteBeside(target)) {
        const QMutexLocker lock(&unwritableLock());
        unwritableFiles().remove(key);
        return std::nullopt;
    }
    return was;
}

void noteUnwritable(const QString& path, const std::vector<CodeSwap>& swaps, const FileError& error, const QString& folder)
{
    Unwritable u{swaps, {}, error, folder};
    const QString target = files::linkedFileOf(files::resolve(path));
    if (target.isEmpty() || ::stat(QFile::encodeName(target).constData(), &u.st) != 0)
        return;
    const QMutexLocker lock(&unwritableLock());
    unwritableFiles().insert(unwritableKey(path), u);
}

} // namespace

PendingCodeChangesMade MakePendingCodeChanges(const QString& dataPath)
{
    PendingCodeChangesMade result;
    if (dataPath.trimmed().isEmpty())
        return result;  // no data folder: nothing is kept of what its files owe
    // Its own reads are of the files it changes: not asked about again.
    const files::OwedChangesAside aside;
    PendingCodeChangesRecord record;
    if ((result.error = ReadPendingCodeChangesRecord(dataPath, record)))
        return result;
    const std::vector<PendingCodeChange>& pending = record.changes;
    if (pending.empty() && record.damaged.isEmpty())
        return result;
    files::FolderIndex dataFolder(dataPath);
    // Nothing is written from a read that took a file left out for one without the code; what
    // the reads of a command it is made in the midst of left out is that command's.
    files::AwayReads reads(files::AwayReads::RefuseOwnWrites);
    files::StagedFiles staged(dataPath);
    staged.describe(QStringLiteral("the code changes still to be made"));
    auto failed = [&result](const FileError& e) {
        result = {};
        result.error = e;
        return result;
    };
    // A damaged record is kept as it was, under a name of its own beside it, and its whole lines
    // go on: a line that is no change blocks neither the others nor any later change.
    if (!record.damaged.isEmpty()) {
        const QString kept = dataFile(dataPath, damagedCopyName(dataPath));
        if (FileError e = staged.stage(kept, record.bytes, files::AtLink::Replace))
            return failed(e);
        result.damagedKeptAs = kept;
        result.damaged = record.damaged;
        result.firstDamaged = record.firstDamaged;
    }
    std::vector<PendingCodeChange> kept;
    QStringList done;  // the files taken, by their name in capitals
    for (const PendingCodeChange& first : pending) {
        const QString key = first.file.toUpper();
        if (done.contains(key))
            continue;
        done << key;
        std::vector<PendingCodeChange> ofFile;
        std::vector<CodeSwap> swaps;
        for (const PendingCodeChange& c : pending)
            if (c.file.toUpper() == key) {
                ofFile.push_back(c);
                if (!c.held)  // the file set aside holds it already
                    swaps.push_back(c.codes);
            }
        // Found unable to take it before, and standing as it was: not read again.
        if (const std::optional<Unwritable> u = stillUnwritable(dataFile(dataPath, first.file), swaps)) {
            kept.insert(kept.end(), ofFile.begin(), ofFile.end());
            for (const PendingCodeChange& c : ofFile)
                result.unwritten.push_back({c, u->error, u->folder});
            continue;
        }
        // Lost outside the program: owed to the entries it lacks, whatever stands in its place now,
        // and made once they are back. One behind a link that is away is told as away.
        if (std::optional<files::LostFile> l = files::lossOf(dataFile(dataPath, first.file));
            l && (l->holdsNothing || l->writtenSince)) {
            kept.insert(kept.end(), ofFile.begin(), ofFile.end());
            for (const PendingCodeChange& c : ofFile)
                result.lost.push_back({c, *l});
            continue;
        }
        files::AwayReads one;
        std::optional<QByteArray> bytes;
        QString resolved;
        const FileError e = PlanCodeChanges(dataFile(dataPath, first.file), swaps, bytes, &resolved);
        if (const std::vector<files::LinkAway> away = one.take(); !away.empty()) {
            kept.insert(kept.end(), ofFile.begin(), ofFile.end());
            for (const PendingCodeChange& c : ofFile)
                result.stillAway.push_back({c, away.front()});
            continue;
        }
        // A file that cannot be read keeps its changes; every other file still gets its own.
        if (e) {
            kept.insert(kept.end(), ofFile.begin(), ofFile.end());
            for (const PendingCodeChange& c : ofFile)
                result.unread.push_back({c, e});
            continue;
        }
        // Not there (the user's link to it taken away): still owed, made once a file stands at
        // its name again. Only its portfolio's deletion takes it.
        if (resolved.isEmpty()) {
            kept.insert(kept.end(), ofFile.begin(), ofFile.end());
            result.missing.insert(result.missing.end(), ofFile.begin(), ofFile.end());
            continue;
        }
        // One file that cannot take its change (its folder back read-only) holds back no other.
        if (!bytes) {
            // A file made anew in its place is not the one the change is owed to: kept for that.
            if (std::any_of(ofFile.begin(), ofFile.end(), [](const PendingCodeChange& c) { return c.madeAnew; })) {
                kept.insert(kept.end(), ofFile.begin(), ofFile.end());
                continue;
            }
            // Nothing of the old code in it (an empty file that is no loss holds none): nothing to
            // make, and nothing said made.
            result.settled.insert(result.settled.end(), ofFile.begin(), ofFile.end());
            continue;
        }
        if (FileError s = staged.stage(resolved, *bytes)) {
            kept.insert(kept.end(), ofFile.begin(), ofFile.end());
            const QString written = files::linkedFileOf(resolved);
            const QString folder = QFileInfo(written.isEmpty() ? resolved : written).absolutePath();
            for (const PendingCodeChange& c : ofFile)
                result.unwritten.push_back({c, s, folder});
            noteUnwritable(dataFile(dataPath, first.file), swaps, s, folder);
            continue;
        }
        for (const PendingCodeChange& c : ofFile)
            (c.held ? result.settled : result.made).push_back(c);
    }
    // Where no file could take its change, nothing is put in place: a damaged record is set right
    // with the first change that stands.
    if (result.made.empty() && result.settled.empty() && !result.unwritten.empty()) {
        result.damagedKeptAs.clear();
        result.damaged.clear();
        result.firstDamaged = 0;
        return result;
    }
    // The record keeps the changes still to be made in the order they were made.
    std::vector<PendingCodeChange> left;
    for (const PendingCodeChange& c : pending)
        if (std::find(kept.begin(), kept.end(), c) != kept.end())
            left.push_back(c);
    if (left.size() == pending.size() && record.damaged.isEmpty())
        return result;  // nothing to make yet
    if (FileError e = StagePendingCodeChanges(dataPath, left, staged); e || (e = staged.commit()))
        return failed(e);
    return result;
}

ListMessage CodeChangeStillToBeMade(const QString& lead, const std::vector<files::LinkAway>& left)
{
    const bool one = left.size() == 1;
    return LeftOutRefusal(lead, left,
                          QStringLiteral("\nThe program changes ") + (one ? QStringLiteral("it ") : QStringLiteral("them "))
                              + OnceBack(left) + QStringLiteral(", at the first start, selection or command that finds ")
                              + (one ? QStringLiteral("it") : QStringLiteral("them")) + QStringLiteral(" there."));
}

namespace {
// Each change in the order made, with the files it was made in (or is still to be made in).
std::vector<std::pair<CodeSwap, QStringList>> byChange(const std::vector<PendingCodeChange>& changes)
{
    std::vector<std::pair<CodeSwap, QStringList>> out;
    for (const PendingCodeChange& c : changes) {
        auto it = std::find_if(out.begin(), out.end(), [&c](const auto& p) { return p.first == c.codes; });
        if (it == out.end())
            it = out.insert(out.end(), {c.codes, {}});
        it->second << c.file;
    }
    return out;
}

QString stillLead(const CodeSwap& codes)
{
    return QStringLiteral("The change of the code %1 to %2 is still to be made").arg(codes.from, codes.to);
}

void joinTold(ListMessage& told, const ListMessage& m)
{
    if (m.text.isEmpty())
        return;
    if (!told.text.isEmpty())
        told.text += QStringLiteral("\n\n");
    told = JoinListMessages(told, m);
}

// What a damaged record held that is no change, and how to go on.
ListMessage damagedTold(const QString& dataPath, const PendingCodeChangesMade& r)
{
    return MakeListMessage(QStringLiteral("The record of the code changes still to be made, %1, was damaged (line %2): it is "
                                          "kept as it was in %3. Its whole lines stay and are made as before; these lines "
                                          "could not be read as a change:\n")
                               .arg(QDir::toNativeSeparators(recordPath(dataPath)), QString::number(r.firstDamaged),
                                    QDir::toNativeSeparators(r.damagedKeptAs)),
                           r.damaged,
                           QStringLiteral("\nWhere one of them names the change of a code, make that change again with "
                                          "ASX Code Changed (Tools menu): it changes every file that still holds the old code."),
                           ListLayout::Lines);
}

// The changes still to be made in files that are not there now.
ListMessage missingTold(const QString& dataPath, const std::vector<PendingCodeChange>& all)
{
    ListMessage told;
    std::vector<PendingCodeChange> missing;
    QStringList setAside;  // files a restore set aside that hold what they are kept for
    for (const PendingCodeChange& c : all) {
        const QString shown = QDir::toNativeSeparators(dataFile(dataPath, c.file));
        if (!c.held)
            missing.push_back(c);
        else if (!setAside.contains(shown, Qt::CaseInsensitive))
            setAside << shown;
    }
    if (!setAside.isEmpty()) {
        const bool one = setAside.size() == 1;
        joinTold(told, MakeListMessage(QString(), setAside,
                                       one ? QStringLiteral(" is not there now (neither the file nor a link to it): Restore Data "
                                                            "From Backup set it aside, as the backup did not hold it (it was "
                                                            "away when the backup was made).\nThe program reads it once it is "
                                                            "back (brought back with Restore Data From Backup, from the folder "
                                                            "the restore set it aside in), at the first start, selection or "
                                                            "command that finds it; nothing makes a new file in its place till "
                                                            "then.")
                                           : QStringLiteral(" are not there now (neither the files nor links to them): Restore "
                                                            "Data From Backup set them aside, as the backup did not hold them "
                                                            "(they were away when the backup was made).\nThe program reads them "
                                                            "once they are back (brought back with Restore Data From Backup, "
                                                            "from the folder the restore set them aside in), at the first start, "
                                                            "selection or command that finds them; nothing makes new files in "
                                                            "their places till then.")));
    }
    for (const auto& [codes, names] : byChange(missing)) {
        QStringList paths;
        for (const QString& n : names)
            paths << QDir::toNativeSeparators(dataFile(dataPath, n));
        const bool one = paths.size() == 1;
        joinTold(told, MakeListMessage(stillLead(codes) + QStringLiteral(" in "), paths,
                                       (one ? QStringLiteral(", which is not there now (neither the file nor a link to it).")
                                            : QStringLiteral(", which are not there now (neither the files nor links to them)."))
                                           + QStringLiteral("\nThe program makes it once the file is back (the link to it put "
                                                            "back, or the file brought back with Restore Data From Backup), at "
                                                            "the first start, selection or command that finds it; nothing makes "
                                                            "a new file in its place till then.")));
    }
    return told;
}

// The changes still to be made in files that cannot be read now, each with why.
ListMessage unreadTold(const QString& dataPath, const std::vector<std::pair<PendingCodeChange, FileError>>& unread)
{
    ListMessage told;
    QStringList done;
    for (const auto& [c, e] : unread) {
        if (done.contains(c.file.toUpper()))
            continue;
        done << c.file.toUpper();
        std::vector<PendingCodeChange> ofFile;
        for (const auto& [o, oe] : unread)
            if (o.file.toUpper() == c.file.toUpper())
                ofFile.push_back(o);
        QStringList changes;
        for (const PendingCodeChange& o : ofFile)
            changes << QStringLiteral("%1 to %2").arg(o.codes.from, o.codes.to);
        joinTold(told, {QStringLiteral("The change of the code %1 is still to be made in %2, which cannot be read now: %3\nThe "
                                       "program makes it at the first start, selection or command that can read it; nothing is "
                                       "read from the file till then.")
                            .arg(changes.join(QStringLiteral(", then ")),
                                 QDir::toNativeSeparators(dataFile(dataPath, c.file)), e.description),
                        {}});
    }
    return told;
}

// What a file that can be read but cannot take its change owes, where it lies and what to do.
QString unwrittenText(const QString& changes, const QString& path, const PendingCodeChangesMade::Unwritten& u)
{
    return QStringLiteral("The change of the code %1 is still to be made in %2, which cannot be written now: %3\nIts "
                          "folder %4 cannot be written (a stick write-protected, a share or disk mounted read-only, or "
                          "full): make it writable, and the program makes the change at the first start, selection or "
                          "command that can write it; nothing is read from the file till then. Every other file is "
                          "changed as usual.")
        .arg(changes, QDir::toNativeSeparators(path), u.error.description, QDir::toNativeSeparators(u.folder));
}

// The changes still to be made in files that cannot be written now, each with why.
ListMessage unwrittenTold(const QString& dataPath, const std::vector<PendingCodeChangesMade::Unwritten>& unwritten)
{
    ListMessage told;
    QStringList done;
    for (const PendingCodeChangesMade::Unwritten& u : unwritten) {
        const QString key = u.change.file.toUpper();
        if (done.contains(key))
            continue;
        done << key;
        QStringList changes;
        for (const PendingCodeChangesMade::Unwritten& o : unwritten)
            if (o.change.file.toUpper() == key)
                changes << QStringLiteral("%1 to %2").arg(o.change.codes.from, o.change.codes.to);
        joinTold(told, {unwrittenText(changes.join(QStringLiteral(", then ")), dataFile(dataPath, u.change.file), u), {}});
    }
    return told;
}

// The record of `folder` put in place alone, as `record` holds it now.
FileError PutRecordInPlace(const QString& folder, const PendingCodeChangesRecord& record)
{
    files::StagedFiles staged(folder);
    staged.describe(QStringLiteral("the code changes still to be made"));
    if (FileError e = StagePendingCodeChanges(folder, record.changes, staged, record.damaged))
        return e;
    return staged.commit();
}

// The files a start or a selection finds not there, still owed a change: whether each is gone for
// good (Yes takes what it owes out of the record, so that a new file may be made in its place), or
// to be waited for (No, the default). What a No kept, by name in capitals; none for a Yes.
QStringList askWhetherGone(App& app, const ListMessage& told, const std::vector<PendingCodeChange>& files)
{
    QStringList names;
    for (const PendingCodeChange& c : files)
        if (!names.contains(c.file, Qt::CaseInsensitive))
            names << c.file;
    const bool one = names.size() == 1;
    const QString question =
        one ? QStringLiteral("\n\nIs it gone for good? Yes takes the change out of the record of "
                             "the changes still to be made, and a new file may then be made in its "
                             "place; No, the default, keeps it for the file once it is back.")
            : QStringLiteral("\n\nAre they gone for good? Yes takes the changes out of the record of "
                             "the changes still to be made, and new files may then be made in their "
                             "places; No, the default, keeps them for the files once they are back.");
    const ListMessage q{told.text + question, told.detail};
    if (app.prompter->detailedMessage(q.text, q.detail, ChangedTitle, MsgButtons::YesNoDefaultNo, MsgIcon::Question)
        != MsgAnswer::Yes) {
        QStringList kept;
        for (const QString& n : names)
            kept << n.toUpper();
        return kept;
    }
    const QString dataPath = app.settings.DataPath;
    const files::OwedChangesAside aside;
    PendingCodeChangesRecord record;
    FileError e = ReadPendingCodeChangesRecord(dataPath, record);
    if (!e) {
        std::erase_if(record.changes, [&files](const PendingCodeChange& c) {
            return std::any_of(files.begin(), files.end(), [&c](const PendingCodeChange& m) {
                return m.file.compare(c.file, Qt::CaseInsensitive) == 0;
            });
        });
        e = PutRecordInPlace(dataPath, record);
    }
    if (e)
        ShowNothingChanged(*app.prompter, e);
    return {};
}
} // namespace

PendingCodeChangesMade MakePendingCodeChanges(App& app, bool remind, int portfolio, bool tellUnread)
{
    const QString dataPath = app.settings.DataPath;
    const PendingCodeChangesMade r = MakePendingCodeChanges(dataPath);
    if (!app.prompter)
        return r;
    if (r.error) {
        if (remind)
            ShowNothingChanged(*app.prompter, r.error);
        return r;
    }
    ListMessage told, askGone;
    std::vector<PendingCodeChange> goneAsked;
    if (!r.made.empty()) {
        const auto made = byChange(r.made);
        QStringList lines;
        for (const auto& [codes, names] : made)
            lines << QStringLiteral("%1 to %2 in %3").arg(codes.from, codes.to, names.join(QStringLiteral(", ")));
        told = made.size() == 1 && made.front().second.size() == 1
                   ? ListMessage{QStringLiteral("The change of the code %1 to %2 has now been made in %3 too: the file can be "
                                                "read again.")
                                     .arg(made.front().first.from, made.front().first.to, made.front().second.first()),
                                 {}}
                   : MakeListMessage(QStringLiteral("The code changes still to be made have now been made: the files can be "
                                                    "read again.\n"),
                                     lines, QString(), ListLayout::Lines);
    }
    bool warn = !r.damaged.isEmpty();
    if (warn)
        joinTold(told, damagedTold(dataPath, r));
    // A selection tells of its portfolio's files; what this run has told of a file still to be
    // changed is not told again but at a start.
    auto toTell = [portfolio](const PendingCodeChange& c) { return portfolio == 0 || c.portfolio() == portfolio; };
    if (remind && portfolio == 0)
        app.codeChangesTold.clear();
    // A file that took what it owed (or held nothing of it) is a new matter if it owes again.
    for (const auto* taken : {&r.made, &r.settled})
        for (const PendingCodeChange& c : *taken)
            app.codeChangesTold.removeAll(c.file.toUpper());
    auto fresh = [&app](const PendingCodeChange& c) { return !app.codeChangesTold.contains(c.file.toUpper()); };
    auto noteTold = [&app](const PendingCodeChange& c) {
        if (!app.codeChangesTold.contains(c.file.toUpper()))
            app.codeChangesTold << c.file.toUpper();
    };
    // What the start's No kept is not asked again at the selection right after it, the start's own.
    QStringList keptAtStart;
    if (remind)
        keptAtStart = std::exchange(app.codeChangesKeptAtStart, {});
    if (portfolio == 0)
        keptAtStart.clear();
    auto askAgain = [&](const PendingCodeChange& c) {
        return toTell(c) && (fresh(c) || portfolio != 0) && !keptAtStart.contains(c.file.toUpper());
    };
    if (remind) {
        std::vector<PendingCodeChange> still;
        std::vector<files::LinkAway> links;
        for (const auto& [c, link] : r.stillAway)
            if (toTell(c) && fresh(c)) {
                still.push_back(c);
                links.push_back(link);
            }
        // Whether a file not there is gone for good is asked again at each later selection of its
        // portfolio: a No earlier leaves the user the Yes now, without a restart.
        std::vector<PendingCodeChange> missing;
        for (const PendingCodeChange& c : r.missing)
            if (askAgain(c))
                missing.push_back(c);
        for (const auto& [codes, names] : byChange(still)) {
            std::vector<files::LinkAway> of;
            for (size_t i = 0; i < still.size(); ++i)
                if (still[i].codes == codes)
                    of.push_back(links[i]);
            warn = true;
            joinTold(told, CodeChangeStillToBeMade(stillLead(codes) + QStringLiteral(": "), of));
        }
        if (!missing.empty()) {
            askGone = missingTold(dataPath, missing);
            goneAsked = missing;
        }
        for (const PendingCodeChange& c : still)
            noteTold(c);
        for (const PendingCodeChange& c : missing)
            noteTold(c);
    }
    if (remind || tellUnread) {
        std::vector<std::pair<PendingCodeChange, FileError>> unread;
        for (const auto& [c, e] : r.unread)
            if (toTell(c) && fresh(c))
                unread.push_back({c, e});
        if (!unread.empty()) {
            warn = true;
            joinTold(told, unreadTold(dataPath, unread));
        }
        for (const auto& [c, e] : unread)
            noteTold(c);
        std::vector<PendingCodeChangesMade::Unwritten> unwritten;
        for (const PendingCodeChangesMade::Unwritten& u : r.unwritten)
            if (toTell(u.change) && fresh(u.change))
                unwritten.push_back(u);
        if (!unwritten.empty()) {
            warn = true;
            joinTold(told, unwrittenTold(dataPath, unwritten));
        }
        for (const PendingCodeChangesMade::Unwritten& u : unwritten)
            noteTold(u.change);
    }
    if (!told.text.isEmpty())
        ShowListMessage(*app.prompter, told, ChangedTitle, MsgButtons::Ok, warn ? MsgIcon::Exclamation : MsgIcon::None);
    QStringList kept;
    if (!askGone.text.isEmpty())
        kept << askWhetherGone(app, askGone, goneAsked);
    if (remind && portfolio == 0)
        app.codeChangesKeptAtStart = kept;
    return r;
}

namespace {
// Whether the record stands in `folder`: one look, where nothing is owed the only one.
bool recordStandsIn(const QString& folder)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(recordPath(folder)).constData(), &st) == 0;
}

bool sameFolder(const QString& a, const QString& b)
{
    if (QDir::cleanPath(a) == QDir::cleanPath(b))
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

QString changesText(const std::vector<PendingCodeChange>& changes)
{
    QStringList out;
    for (const PendingCodeChange& c : changes)
        out << QStringLiteral("%1 to %2").arg(c.codes.from, c.codes.to);
    return out.join(QStringLiteral(", then "));
}

std::vector<PendingCodeChange> ofFile(const std::vector<PendingCodeChange>& changes, const QString& name)
{
    std::vector<PendingCodeChange> out;
    for (const PendingCodeChange& c : changes)
        if (c.file.compare(name, Qt::CaseInsensitive) == 0)
            out.push_back(c);
    return out;
}

// Whether `folder` is the data folder and a record of what its files owe stands there. Only the
// data folder's files: a backup's copies carry what they owe to where they go.
bool dataFolderWithRecord(App& app, const QString& folder)
{
    if (!recordStandsIn(folder))
        return false;
    const QString dataPath = app.settings.DataPath.trimmed();
    return !dataPath.isEmpty() && sameFolder(folder, files::resolve(dataPath));
}

// Whether `path` is a share, dividend or option file of the data folder while a record of what
// its files owe stands there: only then is there anything to guard.
bool mayOwe(App& app, const QString& path)
{
    const QFileInfo info(path);
    if (!CodeChangeFile(info.fileName()))
        return false;
    return dataFolderWithRecord(app, info.absolutePath());
}

// The files of the data folder `folder` still owed a change: a reader leaves each out while it is
// not there. One look where no record stands.
QStringList owedFilesOf(App& app, const QString& folder)
{
    if (!dataFolderWithRecord(app, folder))
        return {};
    PendingCodeChangesRecord record;
    if (ReadPendingCodeChangesRecord(folder, record))
        return {};
    QStringList out;
    for (const PendingCodeChange& c : record.changes)
        if (!out.contains(c.file, Qt::CaseInsensitive))
            out << c.file;
    return out;
}

// What the record of the folder of `path` owes it, read for a guard that would have the file
// `done` ("made", "read"); where the record cannot be read, the refusal that says so.
struct OwedToFile {
    QString name, folder, shown;
    PendingCodeChangesRecord record;
    std::vector<PendingCodeChange> owed;
};
FileError readOwedToFile(const QString& path, const QString& done, OwedToFile& o)
{
    const QFileInfo info(path);
    o.name = info.fileName();
    o.folder = info.absolutePath();
    o.shown = QDir::toNativeSeparators(path);
    if (FileError e = ReadPendingCodeChangesRecord(o.folder, o.record))
        return FileError(e.number,
                         QStringLiteral("%1 is not %2: whether a code change is still to be made in it cannot be told, "
                                        "as the record of them cannot be read. %3")
                             .arg(o.shown, done, e.description),
                         path);
    o.owed = ofFile(o.record.changes, o.name);
    return {};
}

// A file made where a file still owed a change is not there would be taken for it: refused, naming
// the change and how to go on. The user's word that the file behind a link is new marks the
// change as owed to the file it was, not to the one made now. A file lost outside the program is
// no such place: what is entered into it is kept with the loss, and the change waits for the
// entries it lacks (PendingCodeChangesMade::lost).
FileError guardMake(const QString& path, bool usersWord)
{
    // Only where nothing stands at its name: a file holding records (or a link to one) is written
    // as it is, and its next read makes the change; an empty one that is no loss holds nothing of
    // the old code, and one that is lost stays lost, whatever is written into it.
    if (struct stat st {}; !usersWord && ::lstat(QFile::encodeName(path).constData(), &st) == 0)
        return {};
    else if (!usersWord && errno != ENOENT)
        return {};
    OwedToFile o;
    if (FileError e = readOwedToFile(path, QStringLiteral("made"), o))
        return e;
    const QString &name = o.name, &folder = o.folder, &shown = o.shown;
    PendingCodeChangesRecord& record = o.record;
    const std::vector<PendingCodeChange>& owed = o.owed;
    if (owed.empty() || (!usersWord && files::lossOf(path)))
        return {};
    const bool madeAnewAll = std::all_of(owed.begin(), owed.end(), [](const PendingCodeChange& c) { return c.madeAnew; });
    const bool heldAll = std::all_of(owed.begin(), owed.end(), [](const PendingCodeChange& c) { return c.held; });
    if (!usersWord && heldAll)
        return FileError(FileErr::LeftOut,
                         QStringLiteral("%1 is not made: Restore Data From Backup set it aside, as the backup did not hold it "
                                        "(it was away when the backup was made), and the program waits for it. A file made in "
                                        "its place would be taken for it.\nBring it back with Restore Data From Backup, from "
                                        "the folder the restore set it aside in, and do this again; if it is gone for good, "
                                        "say so when the program asks, at the next start or selection of its portfolio.")
                             .arg(shown),
                         path);
    if (!usersWord)
        return FileError(FileErr::LeftOut,
                         QStringLiteral("%1 is not made: the change of the code %2 is still to be made in it, and it is not "
                                        "there now (neither the file nor a link to it). A file made in its place would "
                                        "never take that change, and the file itself would stay under the old code once "
                                        "back.\nPut the link to it back, or bring it back with Restore Data From Backup, "
                                        "and do this again; if it is gone for good, say so when the program asks, at the "
                                        "next start or selection of its portfolio.")
                             .arg(shown, changesText(owed)),
                         path);
    if (madeAnewAll)
        return {};
    for (PendingCodeChange& c : record.changes)
        if (c.file.compare(name, Qt::CaseInsensitive) == 0)
            c.madeAnew = true;
    return PutRecordInPlace(folder, record);
}

FileError guardRead(App& app, const QString& path)
{
    OwedToFile o;
    if (FileError e = readOwedToFile(path, QStringLiteral("read"), o))
        return e;
    const QString &name = o.name, &folder = o.folder, &shown = o.shown;
    const PendingCodeChangesRecord& record = o.record;
    const std::vector<PendingCodeChange>& owed = o.owed;
    if (owed.empty() && record.damaged.isEmpty())
        return {};
    const PendingCodeChangesMade r = MakePendingCodeChanges(app, false, 0, false);
    // One that cannot take its change now is left out, as a file away is: named, with its folder
    // and the way on, never read as empty.
    auto leftOut = [&path](const QString& folder, const FileError& e) {
        files::LinkAway l{path, path, folder, false, false, true, true, e.reason.isEmpty() ? e.description : e.reason};
        files::AwayReads::noteLeftOut(l);
        return UnreadBehindLink(l);
    };
    // The changes could not be put in place (the data folder full, or read-only): none is made.
    if (r.error)
        return owed.empty() ? FileError(r.error.number,
                                        QStringLiteral("%1 is not read: the code changes still to be made cannot be made now. %2")
                                            .arg(shown, r.error.description),
                                        path)
                            : leftOut(QFileInfo(r.error.path.isEmpty() ? folder : r.error.path).absolutePath(), r.error);
    for (const auto& [c, e] : r.unread)
        if (c.file.compare(name, Qt::CaseInsensitive) == 0)
            return leftOut(QString(), e);
    for (const PendingCodeChangesMade::Unwritten& u : r.unwritten)
        if (u.change.file.compare(name, Qt::CaseInsensitive) == 0)
            return leftOut(u.folder, u.error);
    // Made now; or away, not there, or lost (waiting for the entries it lacks), which the read
    // itself finds and tells.
    return {};
}
} // namespace

void LetOwedChangesGo(const QString& dataPath, const QStringList& paths)
{
    if (dataPath.trimmed().isEmpty() || !recordStandsIn(dataPath))
        return;
    const QString data = files::resolve(dataPath.trimmed());
    QStringList names;
    for (const QString& p : paths) {
        const QFileInfo fi(p);
        if (CodeChangeFile(fi.fileName()) && sameFolder(fi.absolutePath(), data))
            names << fi.fileName();
    }
    if (names.isEmpty())
        return;
    const files::OwedChangesAside aside;
    PendingCodeChangesRecord record;
    if (ReadPendingCodeChangesRecord(dataPath, record))
        return;  // told where it is next read
    const size_t before = record.changes.size();
    std::erase_if(record.changes,
                  [&names](const PendingCodeChange& c) { return names.contains(c.file, Qt::CaseInsensitive); });
    // Not put in place: still owed, and the file not there is asked about at a selection.
    if (record.changes.size() != before)
        (void)PutRecordInPlace(dataPath, record);
}

PendingCodeChangeGuard::PendingCodeChangeGuard(App& app)
    : previous_(files::setOwedChangeGuard([&app](const QString& path, files::OwedAsk ask) {
          if (!mayOwe(app, path))
              return FileError{};
          return ask == files::OwedAsk::Read ? guardRead(app, path) : guardMake(path, ask == files::OwedAsk::MadeNew);
      }))
    , previousLook_(files::setOwedFilesLook([&app](const QString& folder) { return owedFilesOf(app, folder); }))
{
}

PendingCodeChangeGuard::~PendingCodeChangeGuard()
{
    files::setOwedFilesLook(std::move(previousLook_));
    files::setOwedChangeGuard(std::move(previous_));
}

namespace {
void addOnce(std::vector<PendingCodeChange>& to, const PendingCodeChange& c)
{
    if (std::none_of(to.begin(), to.end(), [&c](const PendingCodeChange& o) {
            return o.codes == c.codes && o.file.compare(c.file, Qt::CaseInsensitive) == 0;
        }))
        to.push_back(c);
}

void addDamagedOnce(QStringList& to, const QStringList& lines)
{
    for (const QString& line : lines) {
        const QString plain = line.startsWith(CarriedMark) ? line.mid(CarriedMark.size()) : line;
        if (!to.contains(plain) && !to.contains(CarriedMark + plain))
            to << line;
    }
}
} // namespace

FileError CodeChangesAfterCopy(const CodeChangesCopied& copy, std::vector<PendingCodeChange>& after,
                               QStringList& damaged, bool& changed)
{
    after.clear();
    damaged.clear();
    changed = false;
    PendingCodeChangesRecord from, to;
    if (FileError e = ReadPendingCodeChangesRecord(copy.from, from))
        return e;
    if (FileError e = ReadPendingCodeChangesRecord(copy.to, to))
        return e;
    if (from.changes.empty() && from.damaged.isEmpty() && to.changes.empty() && to.damaged.isEmpty())
        return {};
    auto namesOf = [](const QStringList& paths) {
        QStringList out;
        for (const QString& p : paths)
            out << QFileInfo(p).fileName();
        return out;
    };
    auto among = [](const QStringList& names, const QString& file) { return names.contains(file, Qt::CaseInsensitive); };
    const QStringList replaced = namesOf(copy.replaced);
    const QStringList gone = replaced + namesOf(copy.removed);
    // A whole restore takes each portfolio it copies or takes files of as the backup holds it.
    QSet<int> taken;
    if (copy.intoData && copy.whole)
        for (const QString& n : gone)
            if (const int p = PortfolioOfFile(n); p > 0)
                taken << p;
    // A file a whole restore takes out that the backup does not hold (it was away when the backup
    // was made) is set aside as the data folder held it, its changes made: brought back, it owes
    // what the data folder owed it, never again what the backup owed a copy it does not hold.
    const QStringList removed = namesOf(copy.removed);
    auto setAsideWhole = [&](const QString& file) {
        return copy.intoData && copy.whole && among(removed, file) && !among(replaced, file);
    };
    for (const PendingCodeChange& d : to.changes)
        if ((!among(gone, d.file) && !taken.contains(d.portfolio())) || setAsideWhole(d.file))
            after.push_back(d);
    for (const PendingCodeChange& s : from.changes)
        if (among(replaced, s.file) || (taken.contains(s.portfolio()) && !setAsideWhole(s.file)))
            addOnce(after, s);
    // Where the data folder owed such a file nothing, what the backup owed it is kept as held: the
    // portfolio waits for the file (its reports leave it out till it is back), and nothing is made
    // in it again.
    for (const PendingCodeChange& s : from.changes)
        if (setAsideWhole(s.file) && taken.contains(s.portfolio())
            && std::none_of(to.changes.begin(), to.changes.end(),
                            [&s](const PendingCodeChange& d) { return d.file.compare(s.file, Qt::CaseInsensitive) == 0; })) {
            PendingCodeChange held = s;
            held.held = true;
            held.madeAnew = false;
            addOnce(after, held);
        }
    if (copy.intoData && !copy.whole) {
        // The file restored alone is the data folder's file of an earlier time: what the data
        // folder owed it, made since beside a code list that stays, it owes still.
        for (const PendingCodeChange& d : to.changes)
            if (among(replaced, d.file))
                addOnce(after, d);
    }
    // What the data folder owes is owed beside the code list it was made in: a backup that takes
    // that list (or has none to take) takes it too.
    const bool listTaken = among(replaced, AsxCodesFile) || !files::exists(dataFile(copy.from, AsxCodesFile));
    if (!copy.intoData && copy.whole && listTaken) {
        // The copies a backup leaves as they were (a portfolio held back with a file away) are
        // older than the data folder's files: each owes what the data folder owes any file of
        // its portfolio, after what it owed already.
        for (const PendingCodeChange& s : from.changes) {
            if (among(replaced, s.file))
                continue;
            addOnce(after, s);
            const PortfolioFileNames f = PortfolioFiles(s.portfolio(), false);
            for (const QString& name : {f.eqy, f.div, f.opt, EqtFileFor(f.eqy)})
                if (!among(gone, name) && files::exists(dataFile(copy.to, name)))
                    addOnce(after, {name, s.codes});
        }
    }
    addDamagedOnce(damaged, to.damaged);
    addDamagedOnce(damaged, from.damaged);
    const QByteArray bytes = after.empty() && damaged.isEmpty() ? QByteArray() : recordBytes(after, damaged);
    changed = to.there ? bytes.isEmpty() || bytes != to.bytes : !bytes.isEmpty();
    return {};
}

namespace {
// The destination's record of the changes made as the copy leaves it: each line of the source's it
// lacks put in among its own by its time, each line once, none of its own lost; nullopt where it
// stays as it is. A backup keeps every change any data folder it copied made (it is the last line);
// only a whole restore brings changes into the data folder, with the files it takes. A record that
// cannot be read is passed over, as it only ever tells.
std::optional<QByteArray> madeRecordAfterCopy(const CodeChangesCopied& copy)
{
    if (copy.intoData && !copy.whole)
        return std::nullopt;
    FileError err;
    const std::optional<QByteArray> from = files::readAllIfThere(madeRecordPath(copy.from), &err);
    if (err || !from)
        return std::nullopt;
    const std::optional<QByteArray> to = files::readAllIfThere(madeRecordPath(copy.to), &err);
    if (err)
        return std::nullopt;
    QStringList lines = to ? wholeLines(*to) : QStringList();
    bool added = false;
    for (const QString& line : wholeLines(*from)) {
        const std::optional<CodeChangeMade> made = madeLine(line);
        if (!made || lines.contains(line))
            continue;
        const auto later = std::find_if(lines.begin(), lines.end(), [&made](const QString& l) {
            const std::optional<CodeChangeMade> m = madeLine(l);
            return m && m->when > made->when;
        });
        lines.insert(later, line);
        added = true;
    }
    if (!added)
        return std::nullopt;
    return cp1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
} // namespace

bool CodeChangesChangedBy(const CodeChangesCopied& copy)
{
    std::vector<PendingCodeChange> after;
    QStringList damaged;
    bool changed = false;
    return CodeChangesAfterCopy(copy, after, damaged, changed) || changed || madeRecordAfterCopy(copy);
}

FileError StageCodeChangesOfCopy(const CodeChangesCopied& copy, files::StagedFiles& staged)
{
    if (const std::optional<QByteArray> made = madeRecordAfterCopy(copy))
        if (FileError e = staged.stage(madeRecordPath(copy.to), *made))
            return e;
    std::vector<PendingCodeChange> after;
    QStringList damaged;
    bool changed = false;
    if (FileError e = CodeChangesAfterCopy(copy, after, damaged, changed); e || !changed)
        return e;
    return StagePendingCodeChanges(copy.to, after, staged, damaged);
}

namespace {
template <class R>
FileError codesHeldIn(const QString& path, QSet<QString>& codes)
{
    std::vector<R> recs;
    if (FileError e = RecordFile<R>(path).readAll(recs))
        return e;
    for (const R& r : recs)
        codes << UpperCode(r.Code.trimmed());
    return {};
}

} // namespace

QSet<QString> CodesListed(const QString& folder)
{
    QSet<QString> out;
    std::vector<AsxRecord> list;
    if (!ReadAsxCodeList(folder, list))
        for (const AsxRecord& r : list)
            out << UpperCode(r.Code.trimmed());
    return out;
}

QSet<QString> CodesHeld(const QString& name, const QByteArray& bytes)
{
    QSet<QString> out;
    if (!CodeChangeFile(name))
        return out;
    byKind(name, [&](auto r, std::optional<SortKind>) {
        for (const auto& x : DecodeRecords<decltype(r)>(bytes).value_or(std::vector<decltype(r)>{}))
            out << UpperCode(x.Code.trimmed());
        return 0;
    });
    return out;
}

void TellCodesNotListed(App& app, const QString& name, const std::function<bool(const QString&)>& among,
                        const QString& how, const QString& why)
{
    if (!CodeChangeFile(name) || !app.prompter)
        return;
    const QString path = dataFile(app.settings.DataPath, name);
    QSet<QString> held;
    if (byKind(name, [&](auto r, std::optional<SortKind>) { return codesHeldIn<decltype(r)>(path, held); }))
        return;  // what cannot be read is told by whatever reads it
    const QSet<QString> listedNow = CodesListed(app.settings.DataPath);
    QStringList gone;
    for (const QString& c : held)
        if (!c.isEmpty() && among(c) && !listedNow.contains(c))
            gone << c;
    if (gone.isEmpty())
        return;
    std::sort(gone.begin(), gone.end());
    const bool one = gone.size() == 1;
    ShowListMessage(*app.prompter,
                    MakeListMessage(QDir::toNativeSeparators(path) + QLatin1Char(' ') + how
                                        + (one ? QStringLiteral(" holds the code ") : QStringLiteral(" holds the codes ")),
                                    gone,
                                    QStringLiteral(", which the code list no longer holds") + why
                                        + (one ? QStringLiteral(": its holdings show no name, class or price.")
                                               : QStringLiteral(": their holdings show no name, class or price."))
                                        + QStringLiteral("\nIf a code was changed since, make that change again with ASX "
                                                         "Code Changed (Tools menu): it changes every file that still holds "
                                                         "the old code.")),
                    ChangedTitle, MsgButtons::Ok, MsgIcon::Exclamation);
}

void AfterFileRestored(App& app, const QString& fromFolder, const QString& name)
{
    MakePendingCodeChanges(app, false);
    if (!CodeChangeFile(name) || !app.prompter)
        return;
    const QSet<QString> listedThen = CodesListed(fromFolder);
    if (listedThen.isEmpty())
        return;
    TellCodesNotListed(
        app, name, [&listedThen](const QString& c) { return listedThen.contains(c); }, QStringLiteral("brought back"),
        QStringLiteral(" (it did beside the copy brought back)"));
}

} // namespace vemo
