#include "portfolio/PendingCodeChanges.h"
#include "portfolio/OldRecords.h"
#include "portfolio/ParcelNumbers.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/Cp1252.h"
#include "core/FileHelpers.h"
#include "core/FolderIndex.h"
#include "core/LinksAwayQuestion.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <type_traits>

namespace vemo {

namespace {

const QString ChangedTitle = QStringLiteral("Code Changed");

QString recordPath(const QString& dataPath) { return dataFile(dataPath, PendingCodeChangesFile); }

FileError damagedRecord(const QString& path, int line)
{
    return {FileErr::BadFileFormat,
            QStringLiteral("The record of the code changes still to be made, %1, is damaged (line %2).").arg(path).arg(line), path};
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

// The parcels of the new code: those the file held and those changed to it, numbered apart.
bool renumberMerged(std::vector<EqyRecord>& recs, const std::vector<int>& changed, const QString& to)
{
    std::vector<size_t> at;
    std::vector<EqyRecord> merged;
    std::vector<int> groups;
    for (size_t i = 0; i < recs.size(); ++i)
        if (UpperCode(recs[i].Code.trimmed()) == to) {
            at.push_back(i);
            merged.push_back(recs[i]);
            groups.push_back(changed[i]);
        }
    if (!RenumberParcels(merged, groups))
        return false;
    for (size_t k = 0; k < at.size(); ++k)
        recs[at[k]] = merged[k];
    return true;
}

// An earlier version's share records are numbered as the share records they become.
bool renumberMerged(std::vector<OldEqtRecord>& recs, const std::vector<int>& changed, const QString& to)
{
    std::vector<EqyRecord> as(recs.size());
    for (size_t i = 0; i < recs.size(); ++i) {
        as[i].Code = recs[i].Code.toString();
        as[i].TranDate = recs[i].TranDate.toString();
        as[i].TranType = recs[i].TranType.toString();
        as[i].BuyDate = recs[i].BuyDate.toString();
        as[i].SeqNo = recs[i].SeqNo;
    }
    if (!renumberMerged(as, changed, to))
        return false;
    for (size_t i = 0; i < recs.size(); ++i)
        recs[i].SeqNo = as[i].SeqNo;
    return true;
}

// `kind` sorts the file after each change; an earlier version's file keeps its order, as its
// conversion reads it.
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
    for (const CodeSwap& s : swaps) {
        std::vector<int> changed(recs.size(), 0);
        bool newCodeHeld = false;
        int count = 0;
        for (size_t i = 0; i < recs.size(); ++i) {
            // An option buy-back names the code it cancels; the lists group it by that code.
            if constexpr (std::is_same_v<R, OptRecord>)
                if (UpperCode(recs[i].CancelsCode.trimmed()) == s.from) {
                    recs[i].CancelsCode = s.to;
                    ++count;
                }
            const QString code = UpperCode(recs[i].Code.trimmed());
            newCodeHeld = newCodeHeld || code == s.to;
            if (code != s.from)
                continue;
            recs[i].Code = s.to;
            changed[i] = 1;
            ++count;
        }
        if (count == 0)
            continue;
        changedAny = true;
        if constexpr (std::is_same_v<R, EqyRecord> || std::is_same_v<R, OldEqtRecord>)
            if (newCodeHeld && !renumberMerged(recs, changed, s.to))
                return TooManyParcels(file.resolvedPath());
        if (!kind)
            continue;
        // Each change finds the file as the one before it left it: sorted (the sort drops
        // records marked deleted).
        QByteArray sorted = EncodeRecords(recs);
        SortRecordBytes(*kind, sorted);
        recs.resize(size_t(sorted.size() / R::Length));
        for (size_t i = 0; i < recs.size(); ++i)
            reccodec::decodeFrom(sorted.constData() + qsizetype(i) * R::Length, recs[i]);
    }
    if (changedAny)
        bytes = EncodeRecords(recs);
    return {};
}

QString extensionOf(const QString& name) { return QFileInfo(name).suffix().toUpper(); }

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
    const QString ext = extensionOf(path);
    if (ext == QLatin1String("EQY"))
        return planIn<EqyRecord>(path, SortKind::Equities, swaps, bytes, resolved);
    if (ext == QLatin1String("DIV"))
        return planIn<DivRecord>(path, SortKind::Dividends, swaps, bytes, resolved);
    if (ext == QLatin1String("EQT"))
        return planIn<OldEqtRecord>(path, std::nullopt, swaps, bytes, resolved);
    return planIn<OptRecord>(path, SortKind::Options, swaps, bytes, resolved);
}

FileError ReadPendingCodeChanges(const QString& dataPath, std::vector<PendingCodeChange>& out)
{
    out.clear();
    const QString path = recordPath(dataPath);
    FileError err;
    const std::optional<QByteArray> bytes = files::readAllIfThere(path, &err);
    if (err || !bytes)
        return err;
    const QStringList lines = QString::fromLatin1(*bytes).split(QStringLiteral("\r\n"));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty() && i == lines.size() - 1)
            break;  // the last line's end
        const QStringList f = lines[i].split(QLatin1Char(','));
        if (f.size() != 3 || !CodeChangeFile(f[0]) || !plainCode(f[1]) || !plainCode(f[2]) || f[1] == f[2]) {
            out.clear();
            return damagedRecord(path, i + 1);
        }
        out.push_back({f[0], {f[1], f[2]}});
    }
    return {};
}

FileError StagePendingCodeChanges(const QString& dataPath, const std::vector<PendingCodeChange>& changes,
                                  files::StagedFiles& staged)
{
    const QString path = recordPath(dataPath);
    if (changes.empty())
        return staged.stageRemoval(path);
    QByteArray bytes;
    for (const PendingCodeChange& c : changes)
        bytes += (c.file + QLatin1Char(',') + c.codes.from + QLatin1Char(',') + c.codes.to + QStringLiteral("\r\n")).toLatin1();
    return staged.stage(path, bytes);
}

PendingCodeChangesMade MakePendingCodeChanges(const QString& dataPath)
{
    PendingCodeChangesMade result;
    std::vector<PendingCodeChange> pending;
    if ((result.error = ReadPendingCodeChanges(dataPath, pending)) || pending.empty())
        return result;
    files::FolderIndex dataFolder(dataPath);
    // Nothing is written from a read that took a file left out for one without the code.
    files::AwayReads reads(files::AwayReads::RefuseWrites);
    files::StagedFiles staged(dataPath);
    staged.describe(QStringLiteral("the code changes still to be made"));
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
                swaps.push_back(c.codes);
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
        if (e) {
            result.error = e;
            result.stillAway.clear();
            return result;
        }
        if (resolved.isEmpty())
            continue;  // no file there: nothing to change, as for a change made at once
        if (bytes)
            if (FileError s = staged.stage(resolved, *bytes)) {
                result.error = s;
                result.stillAway.clear();
                return result;
            }
        result.made.insert(result.made.end(), ofFile.begin(), ofFile.end());
    }
    // The record keeps the changes still to be made in the order they were made.
    std::vector<PendingCodeChange> left;
    for (const PendingCodeChange& c : pending)
        if (std::find(kept.begin(), kept.end(), c) != kept.end())
            left.push_back(c);
    if (left.size() == pending.size())
        return result;  // nothing to make yet
    if (FileError e = StagePendingCodeChanges(dataPath, left, staged); e || (e = staged.commit())) {
        result.error = e;
        result.made.clear();
        result.stillAway.clear();
    }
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

void MakePendingCodeChanges(App& app, bool remind, int portfolio)
{
    const PendingCodeChangesMade r = MakePendingCodeChanges(app.settings.DataPath);
    if (!app.prompter)
        return;
    if (r.error) {
        if (remind)
            ShowNothingChanged(*app.prompter, r.error);
        return;
    }
    // Each change in the order made, with the files it was made in (or is still to be made in).
    auto byChange = [](const std::vector<PendingCodeChange>& changes) {
        std::vector<std::pair<CodeSwap, QStringList>> out;
        for (const PendingCodeChange& c : changes) {
            auto it = std::find_if(out.begin(), out.end(), [&c](const auto& p) { return p.first == c.codes; });
            if (it == out.end())
                it = out.insert(out.end(), {c.codes, {}});
            it->second << c.file;
        }
        return out;
    };
    ListMessage told;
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
    bool reminded = false;
    if (remind) {
        std::vector<PendingCodeChange> still;
        std::vector<files::LinkAway> links;
        if (portfolio == 0)
            app.codeChangesTold.clear();
        for (const auto& [c, link] : r.stillAway)
            if (portfolio == 0 || (c.portfolio() == portfolio && !app.codeChangesTold.contains(c.file.toUpper()))) {
                still.push_back(c);
                links.push_back(link);
            }
        for (const PendingCodeChange& c : still)
            if (!app.codeChangesTold.contains(c.file.toUpper()))
                app.codeChangesTold << c.file.toUpper();
        for (const auto& [codes, names] : byChange(still)) {
            std::vector<files::LinkAway> of;
            for (size_t i = 0; i < still.size(); ++i)
                if (still[i].codes == codes)
                    of.push_back(links[i]);
            reminded = true;
            const ListMessage m = CodeChangeStillToBeMade(
                QStringLiteral("The change of the code %1 to %2 is still to be made: ").arg(codes.from, codes.to), of);
            if (!told.text.isEmpty())
                told.text += QStringLiteral("\n\n");
            told = JoinListMessages(told, m);
        }
    }
    if (!told.text.isEmpty())
        ShowListMessage(*app.prompter, told, ChangedTitle, MsgButtons::Ok, reminded ? MsgIcon::Exclamation : MsgIcon::None);
}

} // namespace vemo
