#include "core/LinksAwayQuestion.h"
#include "core/App.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace vemo {

namespace {

QStringList nativePaths(const QStringList& paths)
{
    QStringList out;
    for (const QString& p : paths)
        out << QDir::toNativeSeparators(p);
    return out;
}

QStringList linksOf(const std::vector<files::LinkAway>& links)
{
    QStringList out;
    for (const files::LinkAway& l : links)
        out << QDir::toNativeSeparators(l.link);
    return out;
}

// A list under its heading in a detail, each path whole.
void addAwayList(QString& detail, const QString& heading, const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    if (!detail.isEmpty())
        detail += QStringLiteral("\n\n");
    detail += heading + QLatin1Char('\n') + paths.join(QLatin1Char('\n'));
}

// Whether one of `links` leads into a folder that is there but holds nothing (a mount point with
// nothing mounted): the words then say so, as "cannot be reached" alone would not be true of it.
bool anyHoldsNothing(const std::vector<files::LinkAway>& links)
{
    return std::any_of(links.begin(), links.end(), [](const files::LinkAway& l) { return l.empty; });
}

// The number of the portfolio whose own file `name` is (DORI7.EQY, Bank7.b2, HIN7.dat), else 0.
int portfolioOfFile(const QString& name)
{
    static const QRegularExpression own(QStringLiteral("^(?:DORI(\\d+)\\.[A-Z0-9]{1,3}|BANK(\\d+)\\.B\\d+|HIN(\\d+)\\.DAT)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = own.match(name);
    if (!m.hasMatch())
        return 0;
    for (int i = 1; i <= 3; ++i)
        if (!m.captured(i).isEmpty())
            return m.captured(i).toInt();
    return 0;
}

} // namespace

QStringList FoldersReadFrom(const SettingsState& s)
{
    QStringList out;
    for (const QString& f : {s.DataPath, s.ValuesPath, s.SysPath})
        if (!f.trimmed().isEmpty())
            out << f.trimmed();
    return out;
}

ListMessage LinksAwayQuestion(const std::vector<files::LinkAway>& links, bool atStart)
{
    const QStringList folders = nativePaths(files::awayFolders(links));
    const bool oneFolder = folders.size() == 1;
    const bool oneLink = links.size() == 1;
    const bool empty = anyHoldsNothing(links);
    // The words of the start's wait for a folder of a change; a folder that is there but holds
    // nothing said as such.
    ListMessage m = MakeListMessage(
        empty ? (oneFolder ? QStringLiteral("This folder cannot be reached or holds nothing (a disk or share not mounted): ")
                           : QStringLiteral("These folders cannot be reached or hold nothing (a disk or share not mounted): "))
              : (oneFolder ? QStringLiteral("This folder cannot be reached: ") : QStringLiteral("These folders cannot be reached: ")),
        folders, QString());
    m.text += MakeListMessage(oneLink ? QStringLiteral(" (where the link ") : QStringLiteral(" (where the links "),
                              linksOf(links),
                              oneLink ? QStringLiteral(" leads), so the file behind it cannot be read now.")
                                      : QStringLiteral(" lead), so the files behind them cannot be read now."))
                  .text;
    m.text += QStringLiteral("\nChoose Retry once %1 back (a synced folder mounted, a stick plugged in, a share "
                             "connected); Go On to go on without %2: each report and list that would read %3 names "
                             "it as left out, and nothing is saved there; or Cancel to %4.")
                  .arg(oneFolder ? QStringLiteral("it is") : QStringLiteral("they are"),
                       oneLink ? QStringLiteral("it") : QStringLiteral("them"),
                       oneLink ? QStringLiteral("it") : QStringLiteral("one"),
                       atStart ? QStringLiteral("stop the program") : QStringLiteral("leave the selection as it was"));
    m.detail.clear();
    addAwayList(m.detail,
                empty ? QStringLiteral("These folders cannot be reached or hold nothing:")
                      : QStringLiteral("These folders cannot be reached:"),
                folders);
    addAwayList(m.detail, QStringLiteral("These links lead into them:"), linksOf(links));
    return m;
}

AwayAnswer AskAboutLinksAwayOnce(App& app, bool atStart, const QString& title, int portfolio)
{
    std::vector<files::LinkAway> links = files::linksAway(FoldersReadFrom(app.settings));
    if (portfolio > 0)
        std::erase_if(links, [portfolio](const files::LinkAway& l) {
            const int of = portfolioOfFile(QFileInfo(l.link).fileName());
            return of != 0 && of != portfolio;
        });
    const QStringList away = files::awayFolders(links);
    // A folder gone on without and back since is asked about again should it go away again.
    QStringList& goneOn = app.foldersGoneOnWithout;
    for (qsizetype i = goneOn.size() - 1; i >= 0; --i)
        if (!away.contains(goneOn[i]))
            goneOn.removeAt(i);
    std::erase_if(links, [&goneOn](const files::LinkAway& l) { return goneOn.contains(l.folder); });
    if (links.empty() || !app.prompter)
        return AwayAnswer::NoneAway;
    const ListMessage m = LinksAwayQuestion(links, atStart);
    switch (app.prompter->detailedMessage(m.text, m.detail, title, MsgButtons::RetryGoOnCancel, MsgIcon::Exclamation)) {
    case MsgAnswer::Retry: return AwayAnswer::Retry;
    case MsgAnswer::GoOn:
        for (const QString& f : files::awayFolders(links))
            if (!goneOn.contains(f))
                goneOn << f;
        return AwayAnswer::GoOn;
    default: return AwayAnswer::Cancel;
    }
}

AwayAnswer AskAboutLinksAway(App& app, bool atStart, const QString& title, int portfolio)
{
    for (;;)
        if (const AwayAnswer a = AskAboutLinksAwayOnce(app, atStart, title, portfolio); a != AwayAnswer::Retry)
            return a;
}

namespace {
// "a folder that cannot be reached" and the like, of the folders `left` leads into: of one file,
// or (`many`) of several.
QString intoWords(const std::vector<files::LinkAway>& left, bool many)
{
    const bool oneFolder = files::awayFolders(left).size() == 1;
    const bool empty = anyHoldsNothing(left);
    if (!many)
        return empty ? QStringLiteral("a folder that cannot be reached or holds nothing (a disk or share not mounted)")
                     : QStringLiteral("a folder that cannot be reached");
    return oneFolder ? (empty ? QStringLiteral("a folder that cannot be reached or holds nothing")
                              : QStringLiteral("a folder that cannot be reached"))
                     : (empty ? QStringLiteral("folders that cannot be reached or hold nothing")
                              : QStringLiteral("folders that cannot be reached"));
}

QString shownFolders(const QStringList& folders)
{
    QStringList shown;
    for (const QString& f : folders)
        shown << ElideMiddle(f);
    return shown.join(QStringLiteral(", "));
}

QString foldersHeading(const std::vector<files::LinkAway>& left)
{
    return anyHoldsNothing(left) ? QStringLiteral("Folders that cannot be reached or hold nothing:")
                                 : QStringLiteral("Folders that cannot be reached:");
}
} // namespace

QString OnceBack(const std::vector<files::LinkAway>& left)
{
    return files::awayFolders(left).size() == 1 ? QStringLiteral("once the folder is back")
                                                 : QStringLiteral("once the folders are back");
}

namespace {
// The files of `left` in the one form of a message about them: one as `before` + the file +
// `behind` + its folder and what that is; several as `several` (taking their count, what their
// folders are and the folders) + a few of them; all of them and their folders in the detail.
ListMessage awayList(const std::vector<files::LinkAway>& left, const QString& before, const QString& behind,
                     const QString& several)
{
    const QStringList folders = nativePaths(files::awayFolders(left));
    ListMessage m;
    if (left.size() == 1) {
        m = MakeListMessage(before, linksOf(left), behind);
        m.text += ElideMiddle(folders.first()) + QStringLiteral(", ") + intoWords(left, false) + QLatin1Char('.');
    } else {
        m = MakeListMessage(several.arg(QString::number(left.size()), intoWords(left, true), shownFolders(folders)),
                            linksOf(left), QStringLiteral("."));
    }
    m.detail.clear();
    addAwayList(m.detail, QStringLiteral("Files left out:"), linksOf(left));
    addAwayList(m.detail, foldersHeading(left), folders);
    return m;
}
} // namespace

ListMessage LeftOutNotice(const std::vector<files::LinkAway>& left)
{
    if (left.empty())
        return {};
    ListMessage m = awayList(left, QStringLiteral("Left out, as it cannot be read now: "), QStringLiteral(", behind a link into "),
                             QStringLiteral("Left out, as they cannot be read now: %1 files behind links into %2 (%3): "));
    m.text += QStringLiteral("\nWhat %1 neither shown nor counted here; %2, open this again.")
                  .arg(left.size() == 1 ? QStringLiteral("it holds is") : QStringLiteral("they hold is"), OnceBack(left));
    return m;
}

ListMessage CannotBeReadNow(const std::vector<files::LinkAway>& left)
{
    if (left.empty())
        return {};
    return awayList(left, QString(), QStringLiteral(" cannot be read now, behind a link into "),
                    QStringLiteral("%1 files cannot be read now, behind links into %2 (%3): "));
}

FileError LeftOutError(const std::vector<files::LinkAway>& left)
{
    if (left.empty())
        return {};
    const ListMessage m = CannotBeReadNow(left);
    FileError e(FileErr::LeftOut,
                m.text
                    + (left.size() == 1 ? QStringLiteral(" Nothing is written from what was read without it.")
                                        : QStringLiteral(" Nothing is written from what was read without them.")),
                left.front().link);
    e.detail = m.detail;
    return e;
}

FileError LeftOutErrorOf(const QString& path)
{
    if (std::optional<files::LinkAway> away = files::linkAwayAtName(path))
        return LeftOutError({*away});
    return {};
}


ListMessage LeftOutRefusal(const QString& lead, const std::vector<files::LinkAway>& left, const QString& tail)
{
    ListMessage m = CannotBeReadNow(left);
    m.text = lead + m.text + tail;
    return m;
}

ListMessage PortfoliosLeftAsTheyWere(const std::vector<PortfolioLeftOut>& left, const QString& again)
{
    if (left.empty())
        return {};
    std::vector<files::LinkAway> all;
    QStringList portfolios, lines;
    for (const PortfolioLeftOut& p : left) {
        const QString label = QStringLiteral("%1 (portfolio %2)").arg(p.name.trimmed(), QString::number(p.number));
        portfolios << label;
        lines << label + QStringLiteral(": ") + linksOf(p.files).join(QStringLiteral(", "));
        for (const files::LinkAway& l : p.files)
            all.push_back(l);
    }
    const QStringList folders = nativePaths(files::awayFolders(all));
    QString back = QStringLiteral(" ") + OnceBack(all) + QStringLiteral(", ") + again + QLatin1Char('.');
    back[1] = back[1].toUpper();
    ListMessage m;
    if (left.size() == 1) {
        m = LeftOutRefusal(ElideMiddle(portfolios.first()) + QStringLiteral(" is left as it was: "), all, back);
        return m;
    }
    m = MakeListMessage(QStringLiteral("%1 portfolios are left as they were, as files of theirs cannot be read now, "
                                       "behind links into %2 (%3): ")
                            .arg(QString::number(left.size()), intoWords(all, true), shownFolders(folders)),
                        portfolios, QStringLiteral(".") + back);
    m.detail.clear();
    addAwayList(m.detail, QStringLiteral("Portfolios left as they were, and their files that cannot be read now:"), lines);
    addAwayList(m.detail, foldersHeading(all), folders);
    return m;
}

void TellLeftOut(App& app, const QString& title, const std::vector<files::LinkAway>& left)
{
    if (left.empty() || !app.prompter)
        return;
    const ListMessage m = LeftOutNotice(left);
    app.prompter->detailedMessage(m.text, m.detail, title, MsgButtons::Ok, MsgIcon::Exclamation);
}

bool NoDataIsTrue(Prompter* prompter, const QString& path, const QString& title)
{
    return NoDataIsTrue(prompter, QStringList{path}, title);
}

bool NoDataIsTrue(Prompter* prompter, const QStringList& paths, const QString& title)
{
    std::vector<files::LinkAway> left;
    QStringList named;
    for (const QString& path : paths)
        if (!path.trimmed().isEmpty())
            if (std::optional<files::LinkAway> away = files::linkAway(path)) {
                left.push_back(std::move(*away));
                named << path;
            }
    if (left.empty())
        return true;
    if (files::AwayReads::gathering()) {
        for (const QString& path : std::as_const(named))
            files::AwayReads::noteMissing(path);
        return false;
    }
    if (prompter) {
        const ListMessage m = LeftOutNotice(left);
        prompter->detailedMessage(m.text, m.detail, title, MsgButtons::Ok, MsgIcon::Exclamation);
    }
    return false;
}

} // namespace vemo
