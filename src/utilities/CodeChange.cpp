#include "utilities/CodeChange.h"
#include "utilities/ParcelNumbers.h"
#include "marketvalues/PriceLists.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/FolderIndex.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/Cp1252.h"
#include "core/FileHelpers.h"
#include "core/ListMessage.h"
#include "core/ShellServices.h"
#include <QFileInfo>
#include <type_traits>

namespace vemo {

namespace {

constexpr int CodeWidth = 6;
constexpr int FilesListed = 15;

// The parcels of the new code: those it had and those changed to it, numbered apart.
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

// A file's content to be, as the program reads its name.
struct Planned {
    QString path;
    QByteArray bytes;
};

// Plans the change in one transaction file: read whole, codes changed, sorted.
template <class R>
FileError changeRecordFile(const QString& path, SortKind kind, const QString& from, const QString& to,
                           std::vector<Planned>& planned)
{
    const RecordFile<R> file(path);
    FileError there;
    if (!files::fileToRead(path, &there))
        return there;  // none to change, or one that cannot be read: never passed over as none
    std::vector<R> recs;
    if (FileError e = file.readAll(recs))
        return e;
    std::vector<int> changed(recs.size(), 0);
    bool newCodeHeld = false;
    int count = 0;
    for (size_t i = 0; i < recs.size(); ++i) {
        // An option buy-back names the code it cancels; the lists group it by that code.
        if constexpr (std::is_same_v<R, OptRecord>)
            if (UpperCode(recs[i].CancelsCode.trimmed()) == from) {
                recs[i].CancelsCode = to;
                ++count;
            }
        const QString code = UpperCode(recs[i].Code.trimmed());
        newCodeHeld = newCodeHeld || code == to;
        if (code != from)
            continue;
        recs[i].Code = to;
        changed[i] = 1;
        ++count;
    }
    if (count == 0)
        return {};
    if constexpr (std::is_same_v<R, EqyRecord>)
        if (newCodeHeld && !renumberMerged(recs, changed, to))
            return TooManyParcels(file.resolvedPath());
    QByteArray bytes = EncodeRecords(recs);
    SortRecordBytes(kind, bytes);
    planned.push_back({file.resolvedPath(), std::move(bytes)});
    return {};
}

FileError changeCodeList(const QString& dataPath, const QString& from, const QString& to,
                         files::StagedFiles& staged, QStringList& changedFiles)
{
    const QString path = dataFile(dataPath, AsxCodesFile);
    FileError there;
    if (!files::fileToRead(path, &there))
        return there;
    std::vector<AsxRecord> list;
    if (FileError e = ReadAsxCodeList(dataPath, list))
        return e;
    auto codeOf = [](const AsxRecord& r) { return UpperCode(r.Code.trimmed()); };
    const auto old = std::find_if(list.begin(), list.end(), [&](const AsxRecord& r) { return codeOf(r) == from; });
    if (old == list.end())
        return {};
    // One entry per code: where the new code is listed already, that entry stays.
    if (std::any_of(list.begin(), list.end(), [&](const AsxRecord& r) { return codeOf(r) == to; }))
        list.erase(old);
    else
        old->Code = to;
    SortCodeRecords(list);
    const QString resolved = files::resolve(path);
    if (FileError e = staged.stage(resolved, EncodeRecords(list)))
        return e;
    changedFiles << resolved;
    return {};
}

bool isControlOrBlank(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control || c.unicode() < 0x20; }

} // namespace

QString CodeChangeExplanation()
{
    return QStringList{QStringLiteral("Use this procedure if the ASX code of a company"),
                       QStringLiteral("is changed to another code. "),
                       QString(),
                       QStringLiteral(" The system will change all references to"),
                       QStringLiteral("that code to the new code"),
                       QStringLiteral("1.  In all portfolios        "),
                       QStringLiteral("2.  ASX List                 "),
                       QStringLiteral(" 3.  Market Values Lists")}
        .join(QLatin1Char('\n'));
}

QString CodeEntryRefusal(const QString& code)
{
    if (code.size() > CodeWidth)
        return QStringLiteral("An ASX code has at most six characters: ") + code;
    for (QChar c : code)
        if (isControlOrBlank(c) || c == QLatin1Char(',') || c == QLatin1Char('"'))
            return QStringLiteral("An ASX code cannot hold blanks, commas, quotes or control characters: ") + code;
    if (!cp1252::canEncode(code))
        return QStringLiteral("An ASX code cannot hold characters the data files cannot store: ") + code;
    return {};
}

CodeEntryCheck CheckCodeEntries(const QString& oldText, const QString& newText)
{
    CodeEntryCheck c;
    c.oldCode = UpperCode(oldText.trimmed());
    c.newCode = UpperCode(newText.trimmed());
    auto refuse = [&](const QString& message, int focus) {
        c.message = message;
        c.focus = focus;
        return c;
    };
    if (c.oldCode.isEmpty())
        return refuse(QStringLiteral("OLD ASX code must be entered"), 1);
    if (c.newCode.isEmpty())
        return refuse(QStringLiteral("NEW ASX code must be entered"), 2);
    if (const QString r = CodeEntryRefusal(c.oldCode); !r.isEmpty())
        return refuse(r, 1);
    if (const QString r = CodeEntryRefusal(c.newCode); !r.isEmpty())
        return refuse(r, 2);
    if (c.oldCode == c.newCode)
        return refuse(QStringLiteral("Old and New codes cannot be the same"), 1);
    return c;
}

CodeChangeResult ChangeSecurityCode(const QString& dataPath, const QString& valuesPath,
                                    const QString& oldCode, const QString& newCode,
                                    const std::function<void(const QString&)>& phase)
{
    CodeChangeResult result;
    const QString from = UpperCode(oldCode.trimmed());
    const QString to = UpperCode(newCode.trimmed());
    auto tell = [&](const char* name) {
        if (phase)
            phase(QString::fromLatin1(name));
    };
    // The data folder is read at most once, however many portfolios' files are changed.
    files::FolderIndex dataFolder(dataPath);
    // Nothing is written from a read that left out a file behind a link into a folder that is
    // away; a portfolio such a file is of is left whole as it was, and named.
    files::AwayReads reads(files::AwayReads::RefuseWrites);
    files::StagedFiles staged(dataPath);
    staged.describe(QStringLiteral("the change of the code %1 to %2").arg(from, to));
    QStringList changed;
    auto fail = [&](const FileError& e) {
        result.error = e;
        return result;
    };

    tell("Changing Portfolios");
    std::vector<PFHeadRecord> reg;
    if (FileError e = RecordFile<PFHeadRecord>(dataFile(dataPath, PFHeadFile)).readAll(reg))
        return fail(e);
    for (int n = 1; n <= std::min<int>(int(reg.size()), MaxPortfolios); ++n) {
        if (reg[size_t(n - 1)].PortName.isBlank())
            continue;  // an unnamed portfolio is not visited, whatever files it has
        const PortfolioFileNames f = PortfolioFiles(n, false);
        std::vector<Planned> planned;
        files::AwayReads one;
        if (FileError e = changeRecordFile<EqyRecord>(dataFile(dataPath, f.eqy), SortKind::Equities, from, to, planned))
            return fail(e);
        if (FileError e = changeRecordFile<DivRecord>(dataFile(dataPath, f.div), SortKind::Dividends, from, to, planned))
            return fail(e);
        if (FileError e = changeRecordFile<OptRecord>(dataFile(dataPath, f.opt), SortKind::Options, from, to, planned))
            return fail(e);
        if (!one.noted().empty()) {
            result.leftOut.push_back({n, reg[size_t(n - 1)].PortName.trimmed(), one.take()});
            continue;
        }
        for (const Planned& p : planned) {
            if (FileError e = staged.stage(p.path, p.bytes))
                return fail(e);
            changed << p.path;
        }
    }

    tell("Changing ASX List");
    if (FileError e = changeCodeList(dataPath, from, to, staged, changed))
        return fail(e);

    tell("Changing Market Value Lists");
    std::vector<PriceListChange> lists;
    if (FileError e = PlanCodeChangeInMarketValueLists(valuesPath, from, to, lists))
        return fail(e);
    for (const PriceListChange& l : lists) {
        if (FileError e = staged.stage(l.path, l.content))
            return fail(e);
        changed << l.path;
    }

    if (FileError e = staged.commit())
        return fail(e);
    result.changedFiles = changed;
    return result;
}

QString CodeChangeNotSorted(const QStringList& unsorted, bool changed)
{
    const bool one = unsorted.size() == 1;
    return (changed ? QStringLiteral("The code has been changed") : QStringLiteral("The files have been checked"))
        + QStringLiteral(", but the sort of the selected portfolio's ")
        + (one ? QStringLiteral("file ") : QStringLiteral("files ")) + unsorted.join(QStringLiteral(", "))
        + QStringLiteral(" failed (told before). Sort Transactions sorts ") + (one ? QStringLiteral("it") : QStringLiteral("them"))
        + QStringLiteral(" once that is mended.");
}

bool MakeChanges(App& app, const QString& oldCode, const QString& newCode,
                 const std::function<void(const QString&)>& phase)
{
    const CodeChangeResult r = [&] {
        BusyPointer busy(app.shell);
        return ChangeSecurityCode(app.settings.DataPath, app.settings.ValuesPath, oldCode, newCode, phase);
    }();
    if (r.error) {
        ShowNothingChanged(*app.prompter, r.error);
        if (app.shell)
            app.shell->enableMainMenus();
        return false;
    }

    // The selected portfolio's files are sorted as after every change; those just rewritten
    // are sorted already. A sort that failed has told why; the change is then not told done.
    using Sort = FileError (*)(App&);
    const std::pair<QString, Sort> sorts[] = {{app.pf.EqyFile, &SortEquities}, {app.pf.DivFile, &SortDividends},
                                              {app.pf.OptFile, &SortOptions}, {app.pf.DepFile, &SortDeposits},
                                              {app.pf.ProFile, &SortProperty}};
    QStringList unsorted;
    // A portfolio left as it was is not sorted either.
    const bool left = std::any_of(r.leftOut.begin(), r.leftOut.end(),
                                  [&app](const PortfolioLeftOut& p) { return p.number == app.pf.number(); });
    for (const auto& [name, sort] : sorts) {
        if (name.trimmed().isEmpty() || left)
            continue;
        if (!r.changedFiles.contains(files::resolve(dataFile(app.settings.DataPath, name.trimmed()))) && sort(app))
            unsorted << name.trimmed();
    }

    // Done only where every portfolio was changed; one left as it was is named.
    const bool changed = !r.changedFiles.isEmpty();
    ListMessage head{unsorted.isEmpty() ? CodeChangeDone : CodeChangeNotSorted(unsorted, changed), {}};
    if (!r.leftOut.empty()) {
        if (unsorted.isEmpty())
            head.text = changed ? QStringLiteral("The code has been changed, but not in every portfolio.")
                                : QStringLiteral("The files have been checked, but not those of every portfolio.");
        head.text += QLatin1Char('\n');
        head = JoinListMessages(head, PortfoliosLeftAsTheyWere(r.leftOut, QStringLiteral("change the code again")));
    }
    const MsgIcon icon = unsorted.isEmpty() && r.leftOut.empty() ? MsgIcon::None : MsgIcon::Exclamation;
    if (!changed) {
        head.text += (r.leftOut.empty() ? QStringLiteral("\n\nNo file held the code ")
                                        : QStringLiteral("\n\nNo other file held the code "))
            + UpperCode(oldCode.trimmed());
        ShowListMessage(*app.prompter, JoinListMessages(head, LinksReplacedByCommand()), CodeChangedTitle, MsgButtons::Ok, icon);
    } else {
        QStringList names;
        for (const QString& f : std::as_const(r.changedFiles))
            names << QFileInfo(f).fileName();
        ShowListMessage(*app.prompter,
                        JoinListMessages(JoinListMessages(head, MakeListMessage(QStringLiteral("\n\nFiles changed:\n"), names,
                                                                                QString(), ListLayout::Lines, FilesListed)),
                                         LinksReplacedByCommand()),
                        CodeChangedTitle, MsgButtons::Ok, icon);
    }
    if (app.shell)
        app.shell->enableMainMenus();
    return true;
}

} // namespace vemo
