#include "portfolio/LostFiles.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/Records.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "core/LeftEmpty.h"
#include "core/ListMessage.h"
#include <QFileInfo>
#include <QLocale>
#include <optional>
#include <tuple>

namespace vemo {

namespace {

// The backup folder's file of `name`, where there is a backup folder other than the data folder.
QString backupCopy(const App& app, const QString& name)
{
    const QString bak = app.settings.PFBakPath.trimmed(), data = app.settings.DataPath.trimmed();
    if (bak.isEmpty() || QFileInfo(bak).canonicalFilePath() == QFileInfo(data).canonicalFilePath())
        return {};
    return files::resolve(dataFile(bak, name));
}

// "5 trades": what the backup's copy of `name` holds of records `length` long; empty where it
// holds none.
QString backupHolds(const App& app, const QString& name, qint64 length, const QString& one, const QString& many)
{
    const QString copy = backupCopy(app, name);
    const qint64 size = copy.isEmpty() ? -1 : files::size(copy);
    if (size <= 0)
        return {};
    const QLocale english(QLocale::English);
    if (size % length != 0)
        return english.toString(size) + QStringLiteral(" bytes");
    const qint64 n = size / length;
    return english.toString(n) + QLatin1Char(' ') + (n == 1 ? one : many);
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
                                          "is entered meanwhile; Backup all files sets the backup's copy aside before it "
                                          "copies %2.");

} // namespace

void TellPortfolioFilesGone(App& app, const std::vector<std::pair<int, QString>>& portfolios, const QString& title)
{
    if (!app.prompter)
        return;
    const QString dp = app.settings.DataPath;
    QStringList lines;
    for (const auto& [n, name] : portfolios)
        for (const auto& [ext, what, length, one, many] :
             {std::tuple{QStringLiteral("EQY"), QStringLiteral("trades file"), qint64(EqyRecord::Length), QStringLiteral("trade"),
                         QStringLiteral("trades")},
              std::tuple{QStringLiteral("DIV"), QStringLiteral("dividends file"), qint64(DivRecord::Length),
                         QStringLiteral("dividend"), QStringLiteral("dividends")}}) {
            const QString file = portfolioFileName(n, ext);
            const QString path = files::resolve(dataFile(dp, file));
            // Only a file plainly not there: one away (behind a link, or owed a code change) is no
            // loss, and is told as such where it is read. The record is looked at first: a selection
            // of a portfolio with a file away or left out looks no further.
            FileError err;
            if (!files::foundLost(path) || files::fileToRead(path, &err, nullptr, files::AwayLink::Unread) || err)
                continue;
            const QString held = backupHolds(app, file, length, one, many);
            if (held.isEmpty() || !files::noteFoundLost(path))
                continue;  // nothing to bring back, or told before
            lines << QStringLiteral("%1 (portfolio %2): the %3 %4; the backup's copy holds %5").arg(name).arg(n).arg(what, file, held);
        }
    if (lines.isEmpty())
        return;
    const bool one = lines.size() == 1;
    ShowListMessage(*app.prompter,
                    MakeListMessage(one ? QStringLiteral("This file of the data folder is not there, though the program did not "
                                                         "remove it, and the backup's copy of it holds data:\n")
                                        : QStringLiteral("These files of the data folder are not there, though the program did "
                                                         "not remove them, and the backup's copies of them hold data:\n"),
                                    lines,
                                    QStringLiteral("\n\n")
                                        + (one ? QStringLiteral("It may have been deleted outside the program (by mistake, or "
                                                                "by a sync tool). The program makes it again, empty, where it "
                                                                "needs it: what is saved into it holds only what is entered "
                                                                "from now on. ")
                                                     + RestoreWay.arg(QStringLiteral("it"), QStringLiteral("it"))
                                               : QStringLiteral("They may have been deleted outside the program (by mistake, "
                                                                "or by a sync tool). The program makes each again, empty, "
                                                                "where it needs it: what is saved into it holds only what is "
                                                                "entered from now on. ")
                                                     + RestoreWay.arg(QStringLiteral("each"), QStringLiteral("one"))),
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
    app.prompter->message(found.arg(QFileInfo(path).fileName(), why, way) + RestoreWay.arg(QStringLiteral("it"), QStringLiteral("the list")),
                          title, MsgButtons::Ok, MsgIcon::Exclamation);
}

} // namespace vemo
