#include "portfolio/LostFiles.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/Records.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "core/LeftEmpty.h"
#include "core/ListMessage.h"
#include "core/Ini.h"
#include "portfolio/DivHeadings.h"
#include <algorithm>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <optional>
#include <tuple>

namespace vemo {

namespace {

// The backup folder, where there is one other than the data folder.
QString backupFolder(const App& app)
{
    const QString bak = app.settings.PFBakPath.trimmed(), data = app.settings.DataPath.trimmed();
    if (bak.isEmpty() || QFileInfo(bak).canonicalFilePath() == QFileInfo(data).canonicalFilePath())
        return {};
    return files::resolve(bak);
}

// The backup folder's file of `name`, where there is a backup folder other than the data folder.
QString backupCopy(const App& app, const QString& name)
{
    const QString bak = backupFolder(app);
    return bak.isEmpty() ? QString() : files::resolve(dataFile(bak, name));
}

// "5 trades": what the backup's copy of `name` holds of records `length` long, in whole records
// (never bytes), or of lines where `length` is 0 (a file of text); empty where it holds none.
QString backupHolds(const App& app, const QString& name, qint64 length, const QString& one, const QString& many)
{
    const QString copy = backupCopy(app, name);
    const qint64 size = copy.isEmpty() ? -1 : files::size(copy);
    if (size <= 0)
        return {};
    const QLocale english(QLocale::English);
    qint64 n = 0;
    if (length > 0) {
        n = size / length;
    } else {
        FileError err;
        const std::optional<QByteArray> text = files::readAllIfThere(copy, &err);
        if (!text || text->trimmed().isEmpty())
            return {};
        n = text->count('\n') + (text->endsWith('\n') ? 0 : 1);
    }
    if (n == 0)
        return QStringLiteral("part of one ") + one;
    return english.toString(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

// A portfolio's own file by its name: what it is and what its records are, in the user's words.
struct FileKind {
    QString what, one, many;
    qint64 length = 0;
    int rank = 0;  // the order the notice names them in
};
std::optional<FileKind> kindOf(const QString& name, int n)
{
    // The bank files' records as the ledgers keep them (reflists/BankLedger.h).
    constexpr qint64 PostingLength = 64, AccountLength = 160, SrnLength = 48;
    const QString lead = QStringLiteral("DORI%1.").arg(n);
    if (name.startsWith(lead, Qt::CaseInsensitive)) {
        const QString ext = name.mid(lead.size()).toUpper();
        if (ext == QLatin1String("EQY"))
            return FileKind{QStringLiteral("trades file"), QStringLiteral("trade"), QStringLiteral("trades"), EqyRecord::Length, 0};
        if (ext == QLatin1String("DIV"))
            return FileKind{QStringLiteral("dividends file"), QStringLiteral("dividend"), QStringLiteral("dividends"),
                            DivRecord::Length, 1};
        if (ext == QLatin1String("OPT"))
            return FileKind{QStringLiteral("options file"), QStringLiteral("option trade"), QStringLiteral("option trades"),
                            OptRecord::Length, 2};
        if (ext == QLatin1String("DEP"))
            return FileKind{QStringLiteral("deposits file"), QStringLiteral("deposit"), QStringLiteral("deposits"),
                            DepRecord::Length, 3};
        if (ext == QLatin1String("PRO"))
            return FileKind{QStringLiteral("property file"), QStringLiteral("property entry"),
                            QStringLiteral("property entries"), ProRecord::Length, 4};
        if (ext == QLatin1String("BNK"))
            return FileKind{QStringLiteral("bank accounts list"), QStringLiteral("bank account"),
                            QStringLiteral("bank accounts"), AccountLength, 5};
        if (ext == QLatin1String("SRN"))
            return FileKind{QStringLiteral("holder reference numbers list"), QStringLiteral("holder reference number"),
                            QStringLiteral("holder reference numbers"), SrnLength, 7};
        if (ext == QLatin1String("ADJ"))
            return FileKind{QStringLiteral("adjustment log"), QStringLiteral("line"), QStringLiteral("lines"), 0, 8};
        return std::nullopt;
    }
    if (name.compare(QStringLiteral("HIN%1.dat").arg(n), Qt::CaseInsensitive) == 0)
        return FileKind{QStringLiteral("holder-number file"), QStringLiteral("line"), QStringLiteral("lines"), 0, 9};
    if (name.startsWith(QStringLiteral("Bank%1.b").arg(n), Qt::CaseInsensitive)
        && QStringView(name).mid(QStringLiteral("Bank%1.b").arg(n).size()).toInt() > 0)
        return FileKind{QStringLiteral("bank ledger"), QStringLiteral("posting"), QStringLiteral("postings"), PostingLength, 6};
    return std::nullopt;
}

// Whether the data folder's `path` is lost as a start or a selection tells it: not there or empty,
// though the program did not remove or empty it, and neither away nor owed a code change (each
// told as such where it is read).
bool lostToTell(const QString& path)
{
    if (!files::foundLost(path))
        return false;
    FileError err;
    qint64 size = 0;
    const bool there = files::fileToRead(path, &err, &size, files::AwayLink::Unread);
    return !err && (!there || size == 0);
}

// The portfolios the backup's list names.
int namedInBackup(const App& app)
{
    const QString copy = backupCopy(app, PFHeadFile);
    FileError err;
    const std::optional<QByteArray> bytes = copy.isEmpty() ? std::nullopt : files::readAllIfThere(copy, &err);
    int n = 0;
    for (qsizetype at = 0; bytes && at + PFHeadRecord::Length <= bytes->size(); at += PFHeadRecord::Length)
        if (!PFHeadRecord::decode(QByteArrayView(*bytes).sliced(at, PFHeadRecord::Length)).PortName.isBlank())
            ++n;
    return n;
}

const QString RestoreWay = QStringLiteral("Restore Data From Backup brings %1 back with Restore Selected File, keeping what "
                                          "is entered meanwhile (of an options or property file, naming it to type again); "
                                          "Backup all files sets the backup's copy aside before it copies %2.");
const QString ListRestoreWay = QStringLiteral("Restore Data From Backup brings it back with Restore Selected File, keeping "
                                              "every name typed meanwhile; Backup all files sets the backup's copy aside "
                                              "before it copies the list.");

} // namespace

void TellPortfolioFilesGone(App& app, const std::vector<std::pair<int, QString>>& portfolios, const QString& title)
{
    if (!app.prompter)
        return;
    const QString dp = app.settings.DataPath;
    // The backup folder is read once, whatever the count of portfolios: only a file whose copy
    // there holds data is told.
    const QString bak = backupFolder(app);
    const QStringList backed = bak.isEmpty() ? QStringList() : files::listFolder(bak).names;
    QStringList lines;
    for (const auto& [n, name] : portfolios) {
        QStringList own;
        for (const QString& b : backed)
            if (kindOf(b, n))
                own << b;
        std::sort(own.begin(), own.end(), [n = n](const QString& a, const QString& b) {
            const int ra = kindOf(a, n)->rank, rb = kindOf(b, n)->rank;
            return ra != rb ? ra < rb : a.compare(b, Qt::CaseInsensitive) < 0;
        });
        for (const QString& file : std::as_const(own)) {
            const FileKind kind = *kindOf(file, n);
            const QString path = files::resolve(dataFile(dp, file));
            // The record is looked at first: a selection of a portfolio with nothing lost looks no
            // further.
            if (!lostToTell(path))
                continue;
            const QString held = backupHolds(app, file, kind.length, kind.one, kind.many);
            if (held.isEmpty() || !files::noteFoundLost(path))
                continue;  // nothing to bring back, or told before
            lines << QStringLiteral("%1 (portfolio %2): the %3 %4; the backup's copy holds %5")
                         .arg(name)
                         .arg(n)
                         .arg(kind.what, QFileInfo(path).fileName(), held);
        }
    }
    // The shared bank accounts list and its ledgers, which every portfolio posts to.
    if (app.settings.LimitBanks) {
        static const QRegularExpression shared(QStringLiteral("^(?:BankList\\.dat|Bank\\d+\\.Dat)$"),
                                               QRegularExpression::CaseInsensitiveOption);
        QStringList sharedFiles;
        for (const QString& b : backed)
            if (shared.match(b).hasMatch())
                sharedFiles << b;
        std::sort(sharedFiles.begin(), sharedFiles.end(), [](const QString& a, const QString& b) {
            const bool la = a.startsWith(QStringLiteral("BankList"), Qt::CaseInsensitive);
            const bool lb = b.startsWith(QStringLiteral("BankList"), Qt::CaseInsensitive);
            return la != lb ? la : a.compare(b, Qt::CaseInsensitive) < 0;
        });
        for (const QString& file : std::as_const(sharedFiles)) {
            const QString path = files::resolve(dataFile(dp, file));
            if (!lostToTell(path))
                continue;
            const bool list = file.startsWith(QStringLiteral("BankList"), Qt::CaseInsensitive);
            const QString held = list ? backupHolds(app, file, 160, QStringLiteral("bank account"), QStringLiteral("bank accounts"))
                                      : backupHolds(app, file, 64, QStringLiteral("posting"), QStringLiteral("postings"));
            if (held.isEmpty() || !files::noteFoundLost(path))
                continue;
            lines << (list ? QStringLiteral("The shared bank accounts list %1; the backup's copy holds %2")
                           : QStringLiteral("The bank ledger %1 of the shared bank accounts; the backup's copy holds %2"))
                             .arg(QFileInfo(path).fileName(), held);
        }
    }
    // The lists every portfolio reads (codes, brokers, index numbers, names, fixed values): a
    // holding, a broker or an indexed gain would otherwise go unpriced or unnamed untold.
    struct SharedList {
        const char *name, *what, *one, *many;
        qint64 length;  // of a record; 0: a line of text
    };
    static const SharedList sharedLists[] = {
        {"ASXCodes.lst", "security code list", "code", "codes", AsxRecord::Length},
        {"MisCodes.DAT", "other codes list", "code", "codes", MiscRecord::Length},
        {"brokers.dat", "brokers list", "broker", "brokers", 0},
        {"Indexnos.dat", "index numbers list", "index number", "index numbers", 12},
        {"VemoName.Mas", "security names list", "name", "names", 62},
        {"StaticMV.dat", "fixed values list", "fixed value", "fixed values", 0},  // one "CODE,amount" a line
    };
    for (const SharedList& l : sharedLists) {
        const QString want = QLatin1String(l.name);
        for (const QString& file : std::as_const(backed)) {
            if (file.compare(want, Qt::CaseInsensitive) != 0)
                continue;
            const QString path = files::resolve(dataFile(dp, file));
            if (!lostToTell(path))
                continue;
            const QString held =
                backupHolds(app, file, l.length, QLatin1String(l.one), QLatin1String(l.many));
            if (!held.isEmpty() && files::noteFoundLost(path))
                lines << QStringLiteral("The %1 %2; the backup's copy holds %3")
                             .arg(QLatin1String(l.what), QFileInfo(path).fileName(), held);
        }
    }
    // The settings of every portfolio: its dividend headings.
    const QString juv = files::resolve(JuvIniFile(dp));
    QString headings;
    if (backed.contains(QFileInfo(juv).fileName(), Qt::CaseInsensitive) && lostToTell(juv)) {
        const ini::File copy(backupCopy(app, QFileInfo(juv).fileName()));
        int named = 0;
        for (int k = 1; k <= MaxPortfolios; ++k)
            if (copy.value(DivHeadingsSection(k), QStringLiteral("Div0")) != IniUnknown)
                ++named;
        if (named > 0 && files::noteFoundLost(juv)) {
            lines << QStringLiteral("The settings file %1; the backup's copy holds the dividend headings of %2")
                         .arg(QFileInfo(juv).fileName(),
                              named == 1 ? QStringLiteral("1 portfolio") : QStringLiteral("%1 portfolios").arg(named));
            // What the headings made anew mean for the portfolio selected: a dividend's extended
            // columns are counted only where the setting says so.
            if (portfolios.size() == 1) {
                const int n = portfolios.front().first;
                const bool extended = copy.value(DivHeadingsSection(n), QStringLiteral("Extended")).toInt() != 0;
                headings = QStringLiteral("\n\nUntil it is brought back, the dividend headings of portfolio %1 read as "
                                          "\"unnamed\"")
                               .arg(n)
                    + (extended ? QStringLiteral(", and its extended dividend columns, on in the backup's copy, are off: a "
                                                 "dividend entered now is totalled without them.")
                                : QStringLiteral("."));
            }
        }
    }
    if (lines.isEmpty())
        return;
    const bool one = lines.size() == 1;
    ShowListMessage(*app.prompter,
                    MakeListMessage(one ? QStringLiteral("This file of the data folder is not there or is empty, though the "
                                                         "program did not remove or empty it, and the backup's copy of it "
                                                         "holds data:\n")
                                        : QStringLiteral("These files of the data folder are not there or are empty, though "
                                                         "the program did not remove or empty them, and the backup's copies "
                                                         "of them hold data:\n"),
                                    lines,
                                    QStringLiteral("\n\n")
                                        + (one ? QStringLiteral("It may have been deleted or cut outside the program (by "
                                                                "mistake, or by a sync tool). Until it is back, every report "
                                                                "and list marks what it leaves out of it, and what is saved "
                                                                "into it holds only what is entered from now on. ")
                                                     + RestoreWay.arg(QStringLiteral("it"), QStringLiteral("it"))
                                               : QStringLiteral("They may have been deleted or cut outside the program (by "
                                                                "mistake, or by a sync tool). Until each is back, every report "
                                                                "and list marks what it leaves out of it, and what is saved "
                                                                "into it holds only what is entered from now on. ")
                                                     + RestoreWay.arg(QStringLiteral("each"), QStringLiteral("one")))
                                        + QStringLiteral(" A copy of your own put back in its place is taken as it is.")
                                        + headings,
                                    ListLayout::Lines),
                    title, MsgButtons::Ok, MsgIcon::Exclamation);
}

void TellListCut(App& app, bool filesBeside, const QString& title)
{
    const QString path = files::resolve(dataFile(app.settings.DataPath, PFHeadFile));
    if (!app.prompter || files::size(path) > 0 || !files::foundLost(path))
        return;
    const int named = namedInBackup(app);
    if (!filesBeside && named == 0)
        return;
    const std::optional<files::Loss> loss = files::noteFoundLost(path);
    if (!loss)
        return;
    // Found missing (and made again, empty, by the start that read it) or cut: told as it was found.
    const bool missing = loss == files::Loss::Missing;
    const QString why = QStringLiteral(", though the program did not %1%2")
                            .arg(missing ? QStringLiteral("remove it") : QStringLiteral("leave it so"),
                                 filesBeside ? QStringLiteral(" and the folder holds files of portfolios") : QString());
    const QString way = named > 0 ? QStringLiteral("The backup's copy names %1: ")
                                        .arg(named == 1 ? QStringLiteral("1 portfolio") : QStringLiteral("%1 portfolios").arg(named))
                                  : QString();
    const QString found =
        missing ? QStringLiteral("The portfolio list %1 was not in the data folder%2: it may have been deleted outside the "
                                 "program (by mistake, or by a sync tool). The program made it again, empty, and it names no "
                                 "portfolio now.\n\n%3")
                : QStringLiteral("The portfolio list %1 in the data folder is empty%2: it may have been cut or deleted outside "
                                 "the program, and it names no portfolio now.\n\n%3");
    app.prompter->message(found.arg(QFileInfo(path).fileName(), why, way) + ListRestoreWay,
                          title, MsgButtons::Ok, MsgIcon::Exclamation);
}

} // namespace vemo
