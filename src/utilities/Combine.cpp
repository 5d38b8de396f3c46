#include "utilities/Combine.h"
#include "utilities/CodeChange.h"
#include "portfolio/ParcelNumbers.h"
#include "portfolio/PendingCodeChanges.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioList.h"
#include "portfolio/PortfolioLosses.h"
#include "portfolio/LostFiles.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/LeftEmpty.h"
#include "core/FolderIndex.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/FileHelpers.h"
#include "core/ListMessage.h"
#include "core/ShellServices.h"
#include <algorithm>

namespace vemo {

namespace {

// The live records of one kind of every source, in source order, as stored bytes; for the
// share files the parcels renumbered across the sources.
template <class R>
FileError gather(const QString& dataPath, const std::vector<int>& sources, const QString& ext, QByteArray& out)
{
    std::vector<R> all;
    std::vector<int> groups;
    for (size_t p = 0; p < sources.size(); ++p) {
        const QString path = dataFile(dataPath, portfolioFileName(sources[p], ext));
        FileError there;
        if (!files::fileToRead(path, &there)) {
            if (there)
                return there;  // never combined as a portfolio without that file
            continue;
        }
        std::vector<R> recs;
        if (FileError e = RecordFile<R>(path).readAll(recs))
            return e;
        for (const R& r : recs)
            if (!isMarkedDeleted(r.RecStatus)) {
                all.push_back(r);
                groups.push_back(int(p));
            }
    }
    if constexpr (std::is_same_v<R, EqyRecord>)
        if (!RenumberParcels(all, groups))
            return TooManyParcels(dataFile(dataPath, portfolioFileName(sources.front(), ext)));
    out = EncodeRecords(all);
    return {};
}

struct Kind {
    const char* ext;
    SortKind sort;
    FileError (*gather)(const QString&, const std::vector<int>&, const QString&, QByteArray&);
};
const Kind Kinds[] = {
    {"EQY", SortKind::Equities, &gather<EqyRecord>}, {"DIV", SortKind::Dividends, &gather<DivRecord>},
    {"OPT", SortKind::Options, &gather<OptRecord>},  {"PRO", SortKind::Property, &gather<ProRecord>},
    {"DEP", SortKind::Deposits, &gather<DepRecord>},
};

} // namespace

QString CombineListEntry(int n, const QString& name)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + QLatin1Char('\t') + name.trimmed();
}

int CombineEntryNumber(const QString& entry)
{
    if (!entry.contains(QLatin1Char('\t')))
        return 0;
    bool ok = false;
    const int n = entry.left(2).trimmed().toInt(&ok);
    return ok && n >= 1 && n <= MaxPortfolios ? n : 0;
}

QString CombineEntryName(const QString& entry)
{
    const qsizetype tab = entry.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : entry.mid(tab + 1);
}

QStringList CombinePortfolioEntries(const QString& dataPath, FileError* err)
{
    QStringList out;
    if (err)
        *err = {};
    const QString path = dataFile(dataPath, PFHeadFile);
    FileError there;
    if (!files::fileToRead(path, &there)) {
        if (err)
            *err = there;
        return out;
    }
    const RegisterData reg = ReadRegister(dataPath);
    if (err)
        *err = reg.error;
    for (int n = 1; n <= std::min<qint64>(reg.recordCount, MaxPortfolios); ++n)
        if (!reg.names[size_t(n)].isEmpty())
            out << CombineListEntry(n, reg.names[size_t(n)]);
    return out;
}

QString CombineQuestion(const std::vector<int>& sources, int dest)
{
    QString text = QStringLiteral("Combine Portfolios :\n");
    for (int n : sources)
        text += QString::number(n) + QStringLiteral(", ");
    return text + QStringLiteral("\nInto : \n") + QString::number(dest);
}

bool DestinationHasData(const QString& dataPath, int dest)
{
    files::FolderIndex dataFolder(dataPath);
    for (const Kind& k : Kinds)
        if (files::size(dataFile(dataPath, portfolioFileName(dest, QString::fromLatin1(k.ext)))) > 0)
            return true;
    return false;
}

QStringList DestinationLinks(const QString& dataPath, int dest)
{
    files::FolderIndex dataFolder(dataPath);
    QStringList places;
    for (const Kind& k : Kinds)
        places << dataFile(dataPath, portfolioFileName(dest, QString::fromLatin1(k.ext)));
    return LinksInPlaces(places);
}

CombineFilesResult CombineFiles(const QString& dataPath, const std::vector<int>& sources, int dest, const LossesLetGo* letGo)
{
    CombineFilesResult result;
    // The data folder is read at most once, however many portfolios are combined.
    files::FolderIndex dataFolder(dataPath);
    // A source's file behind a link into a folder that is away is no empty file: the destination
    // would lack it. Nothing is written from a read that left one out.
    files::AwayReads reads(files::AwayReads::RefuseWrites);
    files::StagedFiles staged(dataPath);
    staged.describe(QStringLiteral("the combining of portfolios into portfolio %1").arg(dest));
    for (const Kind& k : Kinds) {
        const QString ext = QString::fromLatin1(k.ext);
        QByteArray bytes;
        if ((result.error = k.gather(dataPath, sources, ext, bytes)))
            return result;
        SortRecordBytes(k.sort, bytes);
        // The destination is filled from the sources: a link in its place is replaced by name,
        // never written through (it may name a source's file). Each of its files is the
        // combine's own making, an empty one too.
        if ((result.error = staged.stageMade(dataFile(dataPath, portfolioFileName(dest, ext)), bytes, files::AtLink::Replace)))
            return result;
    }
    if (letGo)
        letGo->stageWith(staged);
    if ((result.error = staged.commit()))
        return result;
    result.written = staged.targets();
    return result;
}

bool CombineAsSelected(App& app, const std::vector<int>& sources, int dest)
{
    Prompter& ask = *app.prompter;
    if (std::find(sources.begin(), sources.end(), dest) != sources.end()) {
        ask.message(CombineDestinationRefused, CombineTitle);
        return false;
    }
    // A file an earlier code change could not read is given that change before it is copied.
    MakePendingCodeChanges(app, false);
    if (sources.size() < 2 || dest < 1 || dest > MaxPortfolios) {
        ask.message(QStringLiteral("Click at least two portfolios to combine, then COMBINE TO and the "
                                   "destination portfolio."),
                    CombineTitle);
        return false;
    }
    // A source's file lost outside the program would be combined without the entries it lacks; a
    // destination's, kept lost, would bring them back over the combination; the register, taken
    // without the names it lacks.
    std::vector<int> all = sources;
    all.push_back(dest);
    LossesLetGo letGo(app);
    if (!GoOnDespitePortfolioLosses(app, all, {dataFile(app.settings.DataPath, PFHeadFile)},
                                    QStringLiteral("The portfolios were not combined: "), CombineTitle, letGo))
        return false;
    if (ask.message(CombineQuestion(sources, dest), CombineTitle, MsgButtons::OkCancel) != MsgAnswer::Ok)
        return false;

    const QString dp = app.settings.DataPath;
    const RegisterData reg = ReadRegister(dp);
    const QString name = reg.names[size_t(dest)];
    if (name.isEmpty()) {
        ask.message(QStringLiteral("Portfolio must have a name to be selected "), CombineTitle);
        return false;
    }
    // A link in a destination file's place is named: the combination replaces it by name.
    const QStringList links = DestinationLinks(dp, dest);
    if (DestinationHasData(dp, dest) || !links.isEmpty()) {
        const ListMessage note = LinksReplacedNote(links);
        if (ask.detailedMessage(name + QStringLiteral("  contains data\nTHIS DATA WILL BE OVERWRITTEN\nContinue ?") + note.text,
                                note.detail, CombineTitle, MsgButtons::OkCancelDefaultCancel)
            != MsgAnswer::Ok)
            return false;
    }

    const QString panel = app.shell ? app.shell->statusPanel() : QString();
    CombineFilesResult r;
    {
        BusyPointer busy(app.shell);
        if (app.shell)
            app.shell->setStatusPanel(QStringLiteral("Combining Portfolios - Wait"));
        // The entries let go at the question go only with the combination.
        r = CombineFiles(dp, sources, dest, &letGo);
    }
    if (r.error) {
        if (app.shell)
            app.shell->setStatusPanel(panel);
        if (r.error.number == FileErr::LeftOut)
            ShowChangeFailed(ask, QStringLiteral("The portfolios were not combined: ") + r.error.description, r.error,
                             CombineTitle, MsgIcon::Exclamation);
        else
            ShowNothingChanged(ask, r.error);
        return false;
    }
    letGo.letGo();
    // The reports read the destination as the selected portfolio, whole.
    MakePortfolioCurrent(app, dest, name, reg.stopPcts[size_t(dest)]);
    ShowClosingMessage(ask, QStringLiteral("Files have been combined"), QStringLiteral("Combine Files"));
    if (app.shell)
        app.shell->enableMainMenus();
    app.hand.ModeCode = 0;
    return true;
}

} // namespace vemo
