#include "portfolio/Duplicate.h"
#include "portfolio/DivHeadings.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/RecordFile.h"
#include "core/CommitJournal.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/FolderIndex.h"
#include "core/Ini.h"
#include "core/ListMessage.h"
#include "core/Format.h"
#include "core/ShellServices.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <vector>
#include <sys/stat.h>

namespace vemo {

namespace {
const QString DupTitle = QStringLiteral("Duplicate Portfolio");
const QString DupAskTitle = QStringLiteral("Duplicate");

// A file of the target slot, or a link at its name whatever the link names (nothing, a
// folder): the link is one of the slot's names, and goes with them.
bool TargetNameTaken(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(files::resolve(path)).constData(), &st) == 0
        && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}
} // namespace

QStringList FreePortfolioSlots(const QString& dataPath)
{
    QStringList out;
    const RegisterData reg = ReadRegister(dataPath);
    if (reg.error || reg.damaged || reg.recordCount < 1 || reg.recordCount > MaxPortfolios)
        return out;
    for (int i = 1; i <= reg.recordCount; ++i)
        if (reg.names[size_t(i)].isEmpty())
            out << NumText(i);
    return out;
}

QString DuplicateInstructions()
{
    return QStringLiteral("   This procedure allows you to make a duplicate copy of the     CURRENTLY "
                          "SELECTED PORTFOLIO.\n\n    1. Select a portfolio number from the list of "
                          "free portfolios.\n    2. Click DUPLICATE");
}

bool DuplicatePortfolio(App& app, const QString& chosen)
{
    const CurrentPortfolio& pf = app.pf;
    const QString dp = app.settings.DataPath;
    for (const QString* s : {&pf.PFName, &pf.EqyFile, &pf.DivFile, &pf.ProFile, &pf.DepFile, &pf.OptFile, &chosen})
        if (s->trimmed().isEmpty()) {
            app.prompter->message(QStringLiteral("Cannot duplicate. Make sure a portfolio is selected"), DupTitle);
            return false;
        }

    const int m = CInt(Val(chosen)).value_or(0);
    const RegisterData reg = ReadRegister(dp);
    // Only a slot that is free in the register now can take the copy.
    if (m < 1 || m > MaxPortfolios || reg.error || reg.damaged || m > reg.recordCount
        || !reg.names[size_t(m)].isEmpty() || m == pf.number()) {
        app.prompter->message(QStringLiteral("Free portfolio selected is not valid"),
                              QStringLiteral("Duplicate portfolio"));
        return false;
    }

    // The data folder is read at most once for all the files asked about below.
    files::FolderIndex dataFolder(dp);
    const QStringList exts = {"EQY", "DIV", "PRO", "DEP", "OPT", "ADJ"};
    QStringList targetsFound;
    for (const QString& e : exts) {
        const QString t = dataFile(dp, portfolioFileName(m, e));
        if (TargetNameTaken(t))
            targetsFound << t;
    }
    // What is copied: the source files that exist, onto the target's names.
    struct Copy {
        QString from, to;
    };
    std::vector<Copy> plan;
    auto add = [&](const QString& from, const QString& to) {
        if (FileExists(dataFile(dp, from)))
            plan.push_back({dataFile(dp, from), dataFile(dp, to)});
    };
    const QStringList sources = {pf.EqyFile.trimmed(), pf.DivFile.trimmed(), pf.ProFile.trimmed(),
                                 pf.DepFile.trimmed(), pf.OptFile.trimmed()};
    for (int i = 0; i < sources.size(); ++i)
        add(sources[i], portfolioFileName(m, exts[i]));
    add(pf.PFAdjFile.trimmed().isEmpty() ? portfolioFileName(pf.number(), QStringLiteral("ADJ")) : pf.PFAdjFile.trimmed(),
        portfolioFileName(m, QStringLiteral("ADJ")));
    const int n = pf.number();
    if (app.settings.BankON && !app.settings.LimitBanks) {
        add(portfolioFileName(n, QStringLiteral("BNK")), portfolioFileName(m, QStringLiteral("BNK")));
        const int banks = app.settings.Banks;
        if (banks > 0 && banks <= 200)
            for (int k = 1; k <= banks; ++k)
                add(QStringLiteral("Bank%1.b%2").arg(n).arg(k), QStringLiteral("Bank%1.b%2").arg(m).arg(k));
    }

    // The slot is filled from the source's files: a link in a target's place is replaced by
    // name, never written through (it may name another portfolio's file), and the question names it.
    QStringList places = targetsFound;
    for (const Copy& c : plan)
        if (!places.contains(c.to, Qt::CaseInsensitive))
            places << c.to;
    const QStringList links = LinksInPlaces(places);
    if (!targetsFound.isEmpty() || !links.isEmpty()) {
        const ListMessage note = LinksReplacedNote(links);
        const QString question = QStringLiteral("There are data files existing for portfolio no ") + NumText(m)
            + QStringLiteral("\nDo you want to overwrite this data ?") + note.text;
        if (app.prompter->detailedMessage(question, note.detail, DupAskTitle, MsgButtons::YesNoDefaultNo,
                                          MsgIcon::Question)
            != MsgAnswer::Yes)
            return false;
    }

    if (!app.prompter->askYesNo(pf.PFName + QStringLiteral("  (") + pf.PFNum + QStringLiteral(") \nMake duplicate copy in portfolio ")
                                    + NumText(m) + QStringLiteral("\n\nIs this correct ?"),
                                DupAskTitle))
        return true;

    if (app.shell)
        app.shell->setBusy(true);
    auto done = [&] {
        if (app.shell)
            app.shell->setBusy(false);
        return true;
    };

    // A failure changes no file.
    auto fail = [&](const QString& what, const FileError& e) {
        ShowChangeFailed(*app.prompter, what + QStringLiteral("\n") + e.description, e, DupTitle, MsgIcon::Exclamation);
        return done();
    };

    // The target's files that its source does not have are removed, and the copies, the
    // register's record of the copy and its dividend headings put in place, together: a stop
    // between them would leave the copy with a file of the portfolio it replaced.
    files::StagedFiles staged(dp);
    staged.describe(QStringLiteral("the duplicate of portfolio %1 made in portfolio %2").arg(n).arg(m));
    for (const QString& t : targetsFound) {
        if (std::any_of(plan.begin(), plan.end(), [&t](const Copy& c) {
                return QFileInfo(c.to).fileName().compare(QFileInfo(t).fileName(), Qt::CaseInsensitive) == 0;
            }))
            continue;  // its copy takes its place
        if (FileError e = staged.stageRemoval(t))
            return fail(QStringLiteral("The portfolio was not duplicated: %1, which its source does not have, could not be removed.")
                            .arg(QDir::toNativeSeparators(files::resolve(t))),
                        e);
    }
    // A link at a target's name is replaced by name, what it names left as it is; a folder or
    // the like there is refused, named.
    for (const Copy& c : plan) {
        FileError e;
        const QByteArray bytes = files::readAll(c.from, &e);
        if (!e)
            e = staged.stage(files::resolve(c.to), bytes, files::AtLink::Replace);
        if (e.number == FileErr::NotAFile) {
            ShowChangeFailed(*app.prompter,
                             QStringLiteral("The portfolio was not duplicated: %1 is not a file (a folder or something else "
                                            "that is not a file stands in its place), and it is left as it is.")
                                 .arg(QDir::toNativeSeparators(e.path)),
                             e, DupTitle, MsgIcon::Exclamation);
            return done();
        }
        if (e)
            return fail(QStringLiteral("The portfolio was not duplicated: %1 could not be copied.")
                            .arg(QDir::toNativeSeparators(files::resolve(c.from))),
                        e);
    }
    const QString copyName = (pf.PFName.trimmed() + QStringLiteral(" (COPY)")).left(39);
    std::vector<PFHeadRecord> recs;
    FileError regError = RegisterWithChangedRecord(dp, m, [&](PFHeadRecord& r) {
        r.PortName = copyName;
        r.EqyFileName = portfolioFileName(m, QStringLiteral("EQY"));
        r.DivFileName = portfolioFileName(m, QStringLiteral("DIV"));
        r.StopPct = 0;
    }, recs);
    if (!regError)
        regError = staged.stage(RecordFile<PFHeadRecord>(dataFile(dp, PFHeadFile)).resolvedPath(), EncodeRecords(recs));
    if (regError)
        return fail(QStringLiteral("The portfolio was not duplicated: the portfolio register could not be written."), regError);
    // The copy's dividend headings, in the same change: without them its dividend totals would
    // add every extended amount.
    FileError juvError;
    const std::optional<QByteArray> juv = WithDivHeadings(dp, m, pf.ExtDivHeads, &juvError);
    if (juv)
        juvError = staged.stage(files::resolve(JuvIniFile(dp)), *juv);
    if (juvError)
        return fail(QStringLiteral("The portfolio was not duplicated: its dividend headings could not be written."), juvError);
    if (FileError e = staged.commit())
        return fail(QStringLiteral("The portfolio was not duplicated."), e);

    done();
    app.prompter->message(QStringLiteral("Portfolio Duplicated"), DupTitle);
    return true;
}

} // namespace vemo
