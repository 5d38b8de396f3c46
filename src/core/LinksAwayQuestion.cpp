/*
 * Builds the questions, notices and errors shown when files behind links cannot be reached, are
 * lost, or still owe a code change, and acts on the answers. The asking path runs from
 * AskAboutLinksAway through LinksAwayQuestion to AskWhetherNew; what the user goes on without is
 * kept in app.foldersGoneOnWithout, so that the next round does not ask the same thing twice. The
 * telling path sorts the files by their LinkAway flags: awayList words those away or owed,
 * lostNotice those lost, and the FileError makers build on CannotBeReadNow. Texts may show
 * shortened lists and paths, while the details carry them whole.
 */
#include "core/LinksAwayQuestion.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/Ini.h"
#include "core/LeftEmpty.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace vemo {

namespace {

// Keeps the order and any repeats, so the result still matches the list passed in, entry for
// entry.
QStringList nativePaths(const QStringList& paths)
{
    QStringList out;
    for (const QString& p : paths)
        out << QDir::toNativeSeparators(p);
    return out;
}

// Takes the place of the link itself, not of the file it leads to (`l.file`), as the link is the
// name under which the program reads the file.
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
    // An empty list adds neither heading nor blank line, so callers can pass lists that may be
    // empty and need not test them first.
    if (paths.isEmpty())
        return;
    // The blank line goes between two lists only: the first list added to an empty detail starts
    // at its top.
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

// Whether one, or each, of `links` leads into a folder that is there and holds other files, but
// not the one the link leads to: "cannot be reached" would not be true of it either.
bool anyNotInFolder(const std::vector<files::LinkAway>& links)
{
    return std::any_of(links.begin(), links.end(), [](const files::LinkAway& l) { return l.notInFolder; });
}
// std::all_of is true of an empty list, so the test for empty comes first; without it a list of no
// links would get the words "there but does not hold the file".
bool allNotInFolder(const std::vector<files::LinkAway>& links)
{
    return !links.empty() && std::all_of(links.begin(), links.end(), [](const files::LinkAway& l) { return l.notInFolder; });
}

// The files of `links` not there, no link in their place, still owed a code change; and the others,
// behind links.
bool anyOwed(const std::vector<files::LinkAway>& links)
{
    return std::any_of(links.begin(), links.end(), [](const files::LinkAway& l) { return l.owed; });
}
// Those of them not there (never one there that cannot take its change): asked whether gone for good.
bool anyOwedAway(const std::vector<files::LinkAway>& links)
{
    return std::any_of(links.begin(), links.end(), [](const files::LinkAway& l) { return l.owed && !l.cannotTake; });
}
// Those of them there but empty: asked whether empty for good.
bool anyOwedEmpty(const std::vector<files::LinkAway>& links)
{
    return std::any_of(links.begin(), links.end(), [](const files::LinkAway& l) { return l.owed && l.emptyFile; });
}
// As in allNotInFolder, an empty list must answer false here, or placeBack and awayList would word
// it as files that cannot take a change.
bool allCannotTake(const std::vector<files::LinkAway>& links)
{
    return !links.empty()
        && std::all_of(links.begin(), links.end(), [](const files::LinkAway& l) { return l.cannotTake; });
}
// Keeps the files that are neither owed nor lost, in their order. The wordings that speak of links
// and folders are built from this list, as an owed or lost file has no link to speak of.
std::vector<files::LinkAway> behindLinks(const std::vector<files::LinkAway>& links)
{
    std::vector<files::LinkAway> out;
    for (const files::LinkAway& l : links)
        if (!l.owed && !l.lost)
            out.push_back(l);
    return out;
}
// What such a file is (a change still to be made in it, or one a restore set aside holding it): the
// words of the record's own notice of it.
const QString OwedNotThere = QStringLiteral("not there now (neither the file nor a link to it), and the record of the code "
                                            "changes still to be made waits for it");

// What a file that stands but cannot take the code change it still owes is, in the same place.
QString owedWhat(const files::LinkAway& l)
{
    // The order of the tests matters: lost comes before the rest, then a file simply not there,
    // and only a file that stands but cannot take its change reaches the tests below. Among those,
    // empty is told before unreadable and unwritable.
    if (l.lost)
        return QStringLiteral("not there now, or empty, though the program did not remove or empty it: lost outside the "
                              "program (deleted by mistake, or cut by a sync tool)");
    if (!l.cannotTake)
        return OwedNotThere;
    if (l.emptyFile)
        return QStringLiteral("there, but empty (0 bytes: a download just begun, or a file kept online not brought down "
                              "yet), and still owes a code change, which nothing in it took");
    // The reason, when there is one, is put in brackets after the words; with none, no empty pair
    // of brackets is left behind.
    const QString why = l.why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(l.why);
    // For a file that cannot take its change, an empty `folder` means the file itself cannot be
    // read, and a filled one names the folder that cannot be written. placeBack tells the two
    // apart in the same way, so the two must be changed together.
    if (l.folder.isEmpty())
        return QStringLiteral("there, but still owes a code change, and cannot be read to take it") + why;
    return QStringLiteral("there, but still owes a code change that it cannot take now: its folder %1 cannot be written")
               .arg(ElideMiddle(QDir::toNativeSeparators(l.folder)))
        + why;
}

// What a start or a selection keeps of what the user went on without: a folder away, or a file
// not in a folder that is there, by the file itself (another file may come or go there).
QString goneOnKey(const files::LinkAway& l) { return l.notInFolder ? l.file : l.folder; }

// The number of the portfolio whose own file `name` is (DORI7.EQY, Bank7.b2, HIN7.dat), else 0.
int portfolioOfFile(const QString& name)
{
    // Compiled once, on the first call. The anchors make the whole name count, so DORI7.EQY.bak is
    // no portfolio's own file, and the case of the letters does not matter.
    static const QRegularExpression own(QStringLiteral("^(?:DORI(\\d+)\\.[A-Z0-9]{1,3}|BANK(\\d+)\\.B\\d+|HIN(\\d+)\\.DAT)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = own.match(name);
    if (!m.hasMatch())
        return 0;
    // Each alternative of the pattern has its own group and only the one that matched is filled:
    // Bank7.b2 leaves group 1 empty and gives 7 from group 2, HIN7.dat gives it from group 3.
    for (int i = 1; i <= 3; ++i)
        if (!m.captured(i).isEmpty())
            return m.captured(i).toInt();
    // 0 stands for a file that belongs to no one portfolio; askedWhen and AskAboutLinksAwayOnce
    // both rely on that meaning.
    return 0;
}

} // namespace

// A setting that is blank, or only spaces, names no folder and is skipped; the others are given
// trimmed. Two settings that name the same folder give it twice.
QStringList FoldersReadFrom(const SettingsState& s)
{
    QStringList out;
    for (const QString& f : {s.DataPath, s.ValuesPath, s.SysPath})
        if (!f.trimmed().isEmpty())
            out << f.trimmed();
    return out;
}

namespace {
// The question's words for links whose files are not in folders that are there.
ListMessage notInFolderQuestion(const std::vector<files::LinkAway>& links, bool atStart, const ListMessage& away)
{
    // `links` holds only those not in their folders; the links away for other reasons come already
    // worded in `away`, so the counts taken here do not include them.
    const QStringList folders = nativePaths(files::awayFolders(links));
    const bool oneFolder = folders.size() == 1;
    const bool oneLink = links.size() == 1;
    // An empty `away.text` means there are no other links to ask about, and this question stands
    // by itself.
    const bool alone = away.text.isEmpty();
    ListMessage m = MakeListMessage(!oneFolder ? QStringLiteral("These folders are there but do not hold the files yet: ")
                                    : oneLink  ? QStringLiteral("This folder is there but does not hold the file yet: ")
                                               : QStringLiteral("This folder is there but does not hold the files yet: "),
                                    folders, QString());
    m.text += MakeListMessage(oneLink ? QStringLiteral(" (where the link ") : QStringLiteral(" (where the links "), linksOf(links),
                              oneLink ? QStringLiteral(" leads: a sync not finished, or a file kept on another computer), so "
                                                       "it cannot be read now.")
                                      : QStringLiteral(" lead: a sync not finished, or files kept on another computer), so "
                                                       "they cannot be read now."))
                  .text;
    // "It" fits only when this one link is all the question is about. With one link here and two
    // more in `away`, oneLink is true but the choice covers three files, so the words must be
    // "them" and "one".
    const bool one = alone && oneLink;
    // Only the first line of the other question is kept. Its second line is its own "Choose Retry
    // ..." and would stand beside the choice written below, which covers both kinds of link at
    // once. LinksAwayQuestion must therefore keep its list on the first line and its choice after
    // the line break.
    QString text = alone ? m.text : away.text.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n') + m.text;
    // The words of %4 and %5 follow oneLink and not `one`, as they speak only of the links whose
    // files are not in their folders: AskWhetherNew asks about no others.
    text += QStringLiteral("\nChoose Retry once %1; Go On to go on without %2: each report and list that would read %3 "
                           "names it as left out, and nothing is written through %4 (you are then asked whether %5 new, "
                           "never made); or Cancel to %6.")
                .arg(alone ? (one ? QStringLiteral("it is there (a sync finished)") : QStringLiteral("they are there (a sync finished)"))
                           : QStringLiteral("the folders are back and hold the files"),
                     one ? QStringLiteral("it") : QStringLiteral("them"), one ? QStringLiteral("it") : QStringLiteral("one"),
                     oneLink ? QStringLiteral("the link") : QStringLiteral("the links"),
                     oneLink ? QStringLiteral("the file is") : QStringLiteral("the files are"),
                     atStart ? QStringLiteral("stop the program") : QStringLiteral("leave the selection as it was"));
    // The detail of the other links comes first and the two lists of these are added below it, in
    // the same order as in the text.
    ListMessage out{text, away.detail};
    addAwayList(out.detail, QStringLiteral("These folders are there but do not hold the files yet:"), folders);
    addAwayList(out.detail, QStringLiteral("These links lead to files not in them:"), linksOf(links));
    return out;
}
} // namespace

// Words the Retry, Go On or Cancel question. When some links lead to files not in folders that are
// there, the list is split and notInFolderQuestion joins both halves into one question, so the
// user answers once. `atStart` only changes what Cancel is said to do.
ListMessage LinksAwayQuestion(const std::vector<files::LinkAway>& all, bool atStart)
{
    if (anyNotInFolder(all)) {
        std::vector<files::LinkAway> away, notThere;
        for (const files::LinkAway& l : all)
            (l.notInFolder ? notThere : away).push_back(l);
        // The inner call gets only links without `notInFolder`, so it cannot split again and the
        // recursion ends after one step. Of three links with one not in its folder, two are worded
        // by the inner call and one by notInFolderQuestion; with none left over, an empty message
        // is passed instead.
        return notInFolderQuestion(notThere, atStart, away.empty() ? ListMessage{} : LinksAwayQuestion(away, atStart));
    }
    const std::vector<files::LinkAway>& links = all;
    const QStringList folders = nativePaths(files::awayFolders(links));
    const bool oneFolder = folders.size() == 1;
    const bool oneLink = links.size() == 1;
    // One folder that holds nothing is enough to widen the words for the whole list to "or hold
    // nothing", which stays true of the others as well.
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
    // The line break before "Choose" is relied on by notInFolderQuestion, which cuts this text
    // there. Folders and files are counted apart: two links into one folder give "once it is back"
    // but "go on without them".
    m.text += QStringLiteral("\nChoose Retry once %1 back (a synced folder mounted, a stick plugged in, a share "
                             "connected); Go On to go on without %2: each report and list that would read %3 names "
                             "it as left out, and nothing is saved there; or Cancel to %4.")
                  .arg(oneFolder ? QStringLiteral("it is") : QStringLiteral("they are"),
                       oneLink ? QStringLiteral("it") : QStringLiteral("them"),
                       oneLink ? QStringLiteral("it") : QStringLiteral("one"),
                       atStart ? QStringLiteral("stop the program") : QStringLiteral("leave the selection as it was"));
    // Whatever detail MakeListMessage made is replaced, so that the folders and the links stand
    // there under headings of their own.
    m.detail.clear();
    addAwayList(m.detail,
                empty ? QStringLiteral("These folders cannot be reached or hold nothing:")
                      : QStringLiteral("These folders cannot be reached:"),
                folders);
    addAwayList(m.detail, QStringLiteral("These links lead into them:"), linksOf(links));
    return m;
}

// Asks about the files at the far end of the links, as those are what a Yes makes; the detail
// pairs each with its link. The buttons used with this text default to No, and the wording says
// so, so the two must stay in step.
ListMessage NewFilesQuestion(const std::vector<files::LinkAway>& links)
{
    QStringList shown, lines;
    for (const files::LinkAway& l : links) {
        shown << QDir::toNativeSeparators(l.file);
        lines << QDir::toNativeSeparators(l.file) + QStringLiteral(" (where the link ") + QDir::toNativeSeparators(l.link)
                     + QStringLiteral(" leads)");
    }
    ListMessage m;
    // The question for one file also names its link, shortened in the text. For several files the
    // links would make the text too long to read, so they stand in the detail only.
    if (links.size() == 1) {
        m = MakeListMessage(QStringLiteral("Is "), shown,
                            QStringLiteral(" a new file, never made, where the link ")
                                + ElideMiddle(QDir::toNativeSeparators(links.front().link))
                                + QStringLiteral(" leads? Yes makes it there now, empty, and the program reads and writes it "
                                                 "from then on. No, the default, waits for it: choose No while a sync or "
                                                 "another computer may still bring it, as whatever is written into a file "
                                                 "made now is lost when that one arrives over it."));
    } else {
        m = MakeListMessage(QStringLiteral("Are these files new, never made: "), shown,
                            QStringLiteral("? Yes makes each of them now, empty, where its link leads, and the program "
                                           "reads and writes them from then on. No, the default, waits for them: choose No "
                                           "while a sync or another computer may still bring them, as whatever is written "
                                           "into files made now is lost when those arrive over them."));
    }
    m.detail.clear();
    addAwayList(m.detail, QStringLiteral("Files not there yet:"), lines);
    return m;
}

// Returns true only when the user said Yes and each file asked about was made. No, nothing to ask
// about, no prompter and a file that could not be made all give false.
bool AskWhetherNew(App& app, const std::vector<files::LinkAway>& links, const QString& title)
{
    // Only a file missing from a folder that is there can be made now. Links into folders that
    // cannot be reached are passed in as well and are dropped here, so callers need not sort them.
    std::vector<files::LinkAway> notThere;
    for (const files::LinkAway& l : links)
        if (l.notInFolder)
            notThere.push_back(l);
    // Without a prompter nobody can say Yes, so nothing is made.
    if (notThere.empty() || !app.prompter)
        return false;
    const ListMessage q = NewFilesQuestion(notThere);
    // Anything but a plain Yes counts as No, since a file made by mistake could later be
    // overwritten by the one a sync brings.
    if (app.prompter->detailedMessage(q.text, q.detail, title, MsgButtons::YesNoDefaultNo, MsgIcon::Question) != MsgAnswer::Yes)
        return false;
    bool made = true;
    // A failure is shown and the loop goes on, so one file that cannot be made does not keep the
    // others from being made. The call is given the link, not the file it leads to.
    for (const files::LinkAway& l : notThere)
        if (const FileError e = files::makeNewBehindLink(l.link)) {
            ShowFileError(*app.prompter, e);
            made = false;
        }
    return made;
}

namespace {
// For callers that go on in the same way whether or not the files were made.
void askWhetherNew(App& app, const std::vector<files::LinkAway>& links, const QString& title)
{
    (void)AskWhetherNew(app, links, title);
}
} // namespace

// One round of asking: look for links away, forget what has come back, drop what the user already
// went on without, then ask about the rest. The forgetting must come before the dropping, or a
// folder that came back and went away again would be passed over in silence. Retry is only
// reported here; AskAboutLinksAway does the looping.
AwayAnswer AskAboutLinksAwayOnce(App& app, bool atStart, const QString& title, int portfolio)
{
    std::vector<files::LinkAway> links = files::linksAway(FoldersReadFrom(app.settings));
    // A selection of one portfolio leaves out the own files of the others: for portfolio 3 a link
    // named DORI7.EQY is dropped, while DORI3.EQY and files of no one portfolio (number 0) stay.
    // The name of the link is tested, not that of the file behind it. With 0 or less nothing is
    // dropped.
    if (portfolio > 0)
        std::erase_if(links, [portfolio](const files::LinkAway& l) {
            const int of = portfolioOfFile(QFileInfo(l.link).fileName());
            return of != 0 && of != portfolio;
        });
    // The keys of what is away now, each once: several links into one unreachable folder share the
    // key of that folder, so going on without it covers them all.
    QStringList away;
    for (const files::LinkAway& l : links)
        if (!away.contains(goneOnKey(l)))
            away << goneOnKey(l);
    // A folder gone on without and back since is asked about again should it go away again; a
    // file gone on without and there since, should it go again.
    QStringList& goneOn = app.foldersGoneOnWithout;
    // Goes from the end to the front, as removeAt moves the later entries down; going forward, the
    // entry after each one removed would be skipped.
    for (qsizetype i = goneOn.size() - 1; i >= 0; --i)
        if (!away.contains(goneOn[i]))
            goneOn.removeAt(i);
    // A file gone on without that is still not in its folder is not asked about again, but
    // whether it is new is: a No earlier leaves the user the Yes now, without a restart.
    std::vector<files::LinkAway> stillToCome;
    // The test also gathers: a file missing from its folder is copied to stillToCome just before
    // it is taken out of `links`. A folder that cannot be reached is only dropped, as nothing can
    // be made in it.
    std::erase_if(links, [&goneOn, &stillToCome](const files::LinkAway& l) {
        if (!goneOn.contains(goneOnKey(l)))
            return false;
        if (l.notInFolder)
            stillToCome.push_back(l);
        return true;
    });
    // With no prompter there is no one to answer, and NoneAway is given whatever was found. The
    // list of what was gone on without has been brought up to date by then all the same.
    if (!app.prompter)
        return AwayAnswer::NoneAway;
    // Nothing new is away, but files passed over earlier may still be missing. AskWhetherNew shows
    // no question when stillToCome is empty, so the usual round ends without a message.
    if (links.empty()) {
        askWhetherNew(app, stillToCome, title);
        return AwayAnswer::NoneAway;
    }
    const ListMessage m = LinksAwayQuestion(links, atStart);
    switch (app.prompter->detailedMessage(m.text, m.detail, title, MsgButtons::RetryGoOnCancel, MsgIcon::Exclamation)) {
    // Nothing is remembered on Retry, so the next round looks at the folders afresh and asks again
    // about whatever is still away.
    case MsgAnswer::Retry: return AwayAnswer::Retry;
    case MsgAnswer::GoOn:
        // The keys are noted without repeats, so the next selection does not ask about the same
        // folders and files.
        for (const files::LinkAway& l : links)
            if (!goneOn.contains(goneOnKey(l)))
                goneOn << goneOnKey(l);
        // The files passed over earlier join those just gone on without, so that one question
        // about new files covers both.
        links.insert(links.end(), stillToCome.begin(), stillToCome.end());
        askWhetherNew(app, links, title);
        return AwayAnswer::GoOn;
    // Any answer other than Retry and Go On stops the start or the selection, a message closed
    // without a choice among them if the prompter reports it as such.
    default: return AwayAnswer::Cancel;
    }
}

// Each turn calls linksAway anew, so a folder mounted while the question stood is seen after
// Retry. The loop ends only with Go On, Cancel or nothing away, so NoneAway, GoOn and Cancel are
// the answers a caller gets.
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
    // The tests go from the narrowest case to the widest: all files missing from folders that are
    // there, then a mix, then folders out of reach. A mix needs at least two files, so it is
    // always worded in the plural.
    const bool oneFolder = files::awayFolders(left).size() == 1;
    const bool empty = anyHoldsNothing(left);
    if (allNotInFolder(left))
        return !many     ? QStringLiteral("a folder that is there but does not hold the file yet")
               : oneFolder ? QStringLiteral("a folder that is there but does not hold them yet")
                           : QStringLiteral("folders that are there but do not hold them yet");
    if (anyNotInFolder(left))
        return QStringLiteral("folders that cannot be reached or do not hold them yet");
    // Only the words for one file explain the empty folder with a disk or share not mounted. Those
    // for several are followed by the folders in brackets, as in "folders that cannot be reached
    // or hold nothing (A, B)", where a second pair would not read well.
    if (!many)
        return empty ? QStringLiteral("a folder that cannot be reached or holds nothing (a disk or share not mounted)")
                     : QStringLiteral("a folder that cannot be reached");
    return oneFolder ? (empty ? QStringLiteral("a folder that cannot be reached or holds nothing")
                              : QStringLiteral("a folder that cannot be reached"))
                     : (empty ? QStringLiteral("folders that cannot be reached or hold nothing")
                              : QStringLiteral("folders that cannot be reached"));
}

// Shortens each folder but leaves none out; the whole paths belong in the detail. The separators
// are left as they come, so callers pass native paths.
QString shownFolders(const QStringList& folders)
{
    QStringList shown;
    for (const QString& f : folders)
        shown << ElideMiddle(f);
    return shown.join(QStringLiteral(", "));
}

// Chosen in the same order as intoWords, so that the heading in a detail says the same as the text
// above it. These headings are in the plural even over one folder.
QString foldersHeading(const std::vector<files::LinkAway>& left)
{
    if (allNotInFolder(left))
        return QStringLiteral("Folders that are there but do not hold the files yet:");
    if (anyNotInFolder(left))
        return QStringLiteral("Folders that cannot be reached or do not hold the files yet:");
    return anyHoldsNothing(left) ? QStringLiteral("Folders that cannot be reached or hold nothing:")
                                 : QStringLiteral("Folders that cannot be reached:");
}
} // namespace

// Gives each folder once, compared after its separators are made native. A file that cannot be
// read has an empty `folder` and adds nothing, as there is no folder to name for it.
QStringList UnwritableFolders(const std::vector<files::LinkAway>& left)
{
    QStringList out;
    for (const files::LinkAway& l : left)
        if (l.cannotTake && !l.folder.isEmpty() && !out.contains(QDir::toNativeSeparators(l.folder)))
            out << QDir::toNativeSeparators(l.folder);
    return out;
}

// An empty list gets the plural heading, which does no harm in awayList, as addAwayList writes no
// heading over an empty list.
QString UnwritableFoldersHeading(const QStringList& folders)
{
    return folders.size() == 1 ? QStringLiteral("Folder that cannot be written now, where a file still owes a code change:")
                               : QStringLiteral("Folders that cannot be written now, where files still owe a code change:");
}

// Only files behind links count here: an owed or lost file in the list must change neither the
// number nor the kind of folder the heading speaks of. Unlike foldersHeading, this one has a
// singular for most of its cases.
QString LeftOutFoldersHeading(const std::vector<files::LinkAway>& all)
{
    const std::vector<files::LinkAway> left = behindLinks(all);
    const bool one = files::awayFolders(left).size() == 1;
    if (allNotInFolder(left))
        return one ? QStringLiteral("Folder that is there but does not hold the file yet:")
                   : QStringLiteral("Folders that are there but do not hold the files yet:");
    if (anyNotInFolder(left))
        return QStringLiteral("Folders that cannot be reached or do not hold the files yet:");
    if (anyHoldsNothing(left))
        return one ? QStringLiteral("Folder that cannot be reached or holds nothing (a disk or share not mounted):")
                   : QStringLiteral("Folders that cannot be reached or hold nothing (a disk or share not mounted):");
    return one ? QStringLiteral("Folder that cannot be reached:") : QStringLiteral("Folders that cannot be reached:");
}

namespace {
// Written in lower case and without a full stop, as it is set inside other sentences: in brackets
// by lostCopies and after a semicolon by LostWayBack.
const QString OwnCopyTaken = QStringLiteral("a copy of your own put back in its place is taken");

// The copies that hold what lost files lack: none at all; one named for all ("the backup's
// copy"); or each file with its own ("DORI3.EQY, the backup's copy; Bank3.b1, no copy (...)").
struct LostCopies {
    // True when not one of the files has a copy; `same` is then true as well and `text` is empty,
    // so callers test this first.
    bool none = false;
    // True when one name fits the copy of each file, and `text` is that name. When false, `text`
    // is a list of files with their copies and needs a sentence made for a list.
    bool same = false;
    QString text;
};
// Sorts the lost files into the three forms of LostCopies. placeBack and LostWayBack both word
// their advice from the result, so the notice and the way back name the same copies.
LostCopies lostCopies(const std::vector<files::LinkAway>& lost)
{
    const auto noCopy = [](const files::LinkAway& l) { return l.copy == files::NoLossCopy; };
    // An empty list also ends here, as std::all_of is true of it; that keeps front() below from
    // being called on an empty vector.
    if (std::all_of(lost.begin(), lost.end(), noCopy))
        return {true, true, {}};
    // Names are compared and not paths: two files set aside in the same folder have different
    // paths, but LostCopyName gives both the same words, so one name serves for all.
    const QString first = LostCopyName(lost.front().copy);
    if (std::all_of(lost.begin(), lost.end(), [&first](const files::LinkAway& l) { return LostCopyName(l.copy) == first; }))
        return {false, true, first};
    // The first few, so that a message of many files still fits the screen.
    constexpr qsizetype Shown = 3;
    QStringList each;
    for (const files::LinkAway& l : lost) {
        if (each.size() == Shown)
            break;
        // Both values are filled in by one call of arg, so a percent sign in a file name is not
        // taken for the place of the second value.
        each << QStringLiteral("%1, %2").arg(QFileInfo(l.link).fileName(),
                                             noCopy(l) ? QStringLiteral("no copy (%1)").arg(OwnCopyTaken) : LostCopyName(l.copy));
    }
    QString text = each.join(QStringLiteral("; "));
    // Of five lost files three are named and the text ends with "; and 2 more, ...". With three or
    // fewer nothing is added.
    if (const qsizetype more = qsizetype(lost.size()) - each.size(); more > 0)
        text += QStringLiteral("; and %1 more, each with its copy as the program told it when it was lost").arg(more);
    return {false, false, text};
}

// "once the folder is back", "once the file is there": when the files of `left` come back.
QString placeBack(const std::vector<files::LinkAway>& all)
{
    // What has to happen depends on the kind of file, tested in turn: all lost, all there but
    // unable to take their change, some still owed, and last only links into folders away. A mixed
    // list falls through to the first test that fits it, so the order of the tests decides its
    // words.
    if (std::all_of(all.begin(), all.end(), [](const files::LinkAway& l) { return l.lost; })) {
        const bool one = all.size() == 1;
        const LostCopies copies = lostCopies(all);
        if (copies.none)
            return one ? QStringLiteral("once your own copy is put in its place (no copy holds what it held)")
                       : QStringLiteral("once your own copies are put in their places (no copy holds what they held)");
        // One file has one copy name, so lostCopies has either none or `same` for it, and the form
        // with a list of copies is needed only for several.
        if (one)
            return QStringLiteral("once it is back (your own copy put in its place, or %1 brought back with Restore Data From "
                                  "Backup)")
                .arg(copies.text);
        return copies.same ? QStringLiteral("once they are back (your own copies put in their places, or each brought back "
                                            "from %1 with Restore Data From Backup)")
                                 .arg(copies.text)
                           : QStringLiteral("once they are back (your own copies put in their places, or each brought back "
                                            "with Restore Data From Backup from the copy that holds it: %1)")
                                 .arg(copies.text);
    }
    if (allCannotTake(all)) {
        // Several files may be held up for different reasons. One empty file among them is enough
        // for the words that ask for their records, as folders made writable would not help that
        // one.
        if (all.size() > 1)
            return anyOwedEmpty(all) ? QStringLiteral("once the files hold their records and can take the change")
                                     : QStringLiteral("once their folders can be written again and the files read");
        // Tested before the folder, as an empty file has to get its contents before it matters
        // whether its folder can be written.
        if (all.front().emptyFile)
            return QStringLiteral("once it holds its records (its download finished, or the file brought down from "
                                  "where it is kept online)");
        return all.front().folder.isEmpty()
                   ? QStringLiteral("once it can be read again (the disk or stick working again, or the file brought "
                                    "back with Restore Data From Backup)")
                   : QStringLiteral("once its folder can be written again (its write protection taken off, the share or "
                                    "disk mounted for writing, or room made on it)");
    }
    if (anyOwed(all)) {
        if (all.size() == 1)
            return QStringLiteral("once the file is back (the link to it put back, or the file brought back with Restore "
                                  "Data From Backup)");
        // When some of the files are behind links, folders have to come back too; when none is,
        // only the files themselves are waited for.
        return behindLinks(all).empty() ? QStringLiteral("once the files are back")
                                        : QStringLiteral("once the folders and the files are back");
    }
    const std::vector<files::LinkAway>& left = all;
    // The folder is there already in this case, so it is the file that is waited for, not the
    // folder.
    if (anyNotInFolder(left))
        return left.size() == 1 ? QStringLiteral("once the file is there") : QStringLiteral("once the files are there");
    return files::awayFolders(left).size() == 1 ? QStringLiteral("once the folder is back")
                                                 : QStringLiteral("once the folders are back");
}
// Declared ahead because OnceBack needs it here, while its body further down needs askedWhen. The
// default of `inBrackets` stands only here, as C++ does not let the definition give it again.
QString readOnce(const std::vector<files::LinkAway>& left, bool inBrackets = false);
} // namespace

QString OnceBack(const std::vector<files::LinkAway>& left) { return readOnce(left); }

namespace {
// The files of `left` in the one form of a message about them: one as `before` + the file +
// `behind` + its folder and what that is; several as `several` (taking their count, what their
// folders are and the folders) + a few of them; all of them and their folders in the detail.
// A file still owed a code change that is not there is `before` + the file + `notThere`; several
// files among which such a file is, `lead` (taking their count) and what they are.
ListMessage awayList(const std::vector<files::LinkAway>& left, const QString& before, const QString& behind,
                     const QString& several, const QString& notThere, const QString& lead)
{
    const QStringList folders = nativePaths(files::awayFolders(left));
    const std::vector<files::LinkAway> linked = behindLinks(left);
    ListMessage m;
    // One file that is not behind a link: there is no folder to name, so owedWhat says what is
    // wrong with it in place of the words about links.
    if (left.size() == 1 && linked.empty()) {
        m = MakeListMessage(before, linksOf(left), notThere + owedWhat(left.front()) + QLatin1Char('.'));
    } else if (allCannotTake(left)) {
        // Several files that are there but cannot take their change. The words in brackets list
        // the causes that may apply and add "empty" only when one of the files is.
        m = MakeListMessage(lead.arg(QString::number(left.size()))
                                + (anyOwedEmpty(left)
                                       ? QStringLiteral(", which are there but still owe a code change they cannot take now "
                                                        "(empty, their folders cannot be written, or they cannot be read): ")
                                       : QStringLiteral(", which are there but still owe a code change they cannot take now "
                                                        "(their folders cannot be written, or they cannot be read): ")),
                            linksOf(left), QStringLiteral("."));
    } else if (left.size() == 1) {
        // One file behind a link. Its folder is added after the list is made, so it is shortened
        // by itself and the link in front of it keeps its own room.
        m = MakeListMessage(before, linksOf(left), behind);
        m.text += ElideMiddle(folders.first()) + QStringLiteral(", ") + intoWords(left, false) + QLatin1Char('.');
    } else if (linked.empty() && std::all_of(left.begin(), left.end(), [](const files::LinkAway& l) { return l.lost; })) {
        // Files lost outside the program are told apart from those merely not there: nothing is
        // said of the record waiting for them, but that the program did not remove or empty them.
        m = MakeListMessage(lead.arg(QString::number(left.size()))
                                + QStringLiteral(", not there now, or empty, though the program did not remove or empty "
                                                 "them: lost outside the program: "),
                            linksOf(left), QStringLiteral("."));
    } else if (linked.empty()) {
        m = MakeListMessage(lead.arg(QString::number(left.size()))
                                + QStringLiteral(", not there now (neither the files nor links to them), and the record of "
                                                 "the code changes still to be made waits for them: "),
                            linksOf(left), QStringLiteral("."));
    } else if (anyOwed(left)) {
        // Owed files and files behind links together. The folders are described from `linked`
        // alone, as the owed files would give the wrong words for them. The two values are filled
        // into the words in brackets only; `lead` has taken its count before.
        m = MakeListMessage(lead.arg(QString::number(left.size()))
                                + (anyOwedAway(left)
                                       ? QStringLiteral(", behind links into %1 (%2), or not there now and waited for by the "
                                                        "record of the code changes: ")
                                       : QStringLiteral(", behind links into %1 (%2), or there but still owing a code change "
                                                        "they cannot take now: "))
                                      .arg(intoWords(linked, true), shownFolders(folders)),
                            linksOf(left), QStringLiteral("."));
    } else {
        // What is left is worded by `several`, which takes the count as %1, the kind of folder as
        // %2 and the folders as %3. The three are filled in one call, so a percent sign in a path
        // is left as it is.
        m = MakeListMessage(several.arg(QString::number(left.size()), intoWords(left, true), shownFolders(folders)),
                            linksOf(left), QStringLiteral("."));
    }
    // The detail is made anew with whole paths. Lists with nothing in them drop out in
    // addAwayList, so a message about links alone shows no heading for unwritable folders.
    m.detail.clear();
    addAwayList(m.detail, QStringLiteral("Files left out:"), linksOf(left));
    addAwayList(m.detail, foldersHeading(left), folders);
    addAwayList(m.detail, UnwritableFoldersHeading(UnwritableFolders(left)), UnwritableFolders(left));
    return m;
}
} // namespace

QString LostLeftOutHeading(const std::vector<files::LinkAway>& lost)
{
    return lost.size() == 1 ? QStringLiteral("Left out, as it was lost outside the program (not there, or emptied, though the "
                                             "program did not remove or empty it; neither shown nor counted in any total):")
                            : QStringLiteral("Left out, as they were lost outside the program (not there, or emptied, though the "
                                             "program did not remove or empty them; neither shown nor counted in any total):");
}

// Differs from LostLeftOutHeading in what is counted: these files have been written again, so the
// new entries are in the totals and only the earlier contents are missing.
QString LostWrittenSinceHeading(const std::vector<files::LinkAway>& since)
{
    return since.size() == 1 ? QStringLiteral("Lost outside the program and written since (what was entered since is "
                                              "counted; what it held before is neither shown nor counted in any total):")
                             : QStringLiteral("Lost outside the program and written since (what was entered since is "
                                              "counted; what they held before is neither shown nor counted in any total):");
}

// `copy` has three meanings: the mark NoLossCopy for none, an empty string for the backup's own
// copy, and otherwise the path of a copy set aside. `backupFolder` is used only for the backup's
// copy and may be empty, which leaves the folder out of the name.
QString LostCopyName(const QString& copy, const QString& backupFolder)
{
    if (copy == files::NoLossCopy)
        return QStringLiteral("no copy");
    if (copy.isEmpty())
        return backupFolder.isEmpty() ? QStringLiteral("the backup's copy")
                                      : QStringLiteral("the backup's copy in %1").arg(QDir::toNativeSeparators(backupFolder));
    // A copy set aside lies in a folder named for the time it was set aside, in the folder of
    // the copies it was set aside from.
    const QFileInfo at(copy);
    // The folder that directly holds the copy carries the time in its name. If the name has no
    // readable time, the whole path is shown instead, so the user can still find the copy.
    const QString when = SetAsideWhen(at.dir().dirName());
    if (when.isEmpty())
        return QStringLiteral("the copy %1").arg(QDir::toNativeSeparators(copy));
    // Two steps up: the path of the copy gives the folder set aside, and the path of that gives
    // the folder it lies in. For Copies/Aside/DORI3.EQY the name shown is that of Copies.
    return QStringLiteral("the copy set aside on %1 in %2")
        .arg(when, QDir::toNativeSeparators(QFileInfo(at.absolutePath()).absolutePath()));
}

// Gives an empty string for a name without the prefix or with no valid time after it, which
// callers take as "not a folder set aside".
QString SetAsideWhen(const QString& aside)
{
    // Reads exactly 15 characters after the prefix: 8 for the day, 1 dash and 6 for the time.
    // Anything behind them in the name is ignored; a shorter name gives an invalid time and so an
    // empty string.
    const QDateTime made = aside.startsWith(files::SetAsideFolderPrefix)
        ? QDateTime::fromString(aside.mid(files::SetAsideFolderPrefix.size(), 15), QStringLiteral("yyyyMMdd-HHmmss"))
        : QDateTime();
    return made.isValid() ? made.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

// Whole sentences on how to get the contents back, or nothing for an empty list. The words must
// keep to those of lostCopies: no copy at all, one name for all, or a list of files each with its
// own.
QString LostWayBack(const std::vector<files::LinkAway>& lost)
{
    if (lost.empty())
        return {};
    const LostCopies copies = lostCopies(lost);
    if (lost.size() == 1)
        return copies.none ? QStringLiteral("No copy holds what it held (the backup held none of it when it was lost); %1.").arg(OwnCopyTaken)
                           : QStringLiteral("Restore Data From Backup brings it back with Restore Selected File of %1.").arg(copies.text);
    if (copies.none)
        return QStringLiteral("No copy holds what they held (the backup held none of them when they were lost); a copy of "
                              "your own put back in the place of each is taken.");
    // In the second form `text` is a list such as "DORI3.EQY, the backup's copy; Bank3.b1, no copy
    // (...)", so it follows a colon and is not put into the sentence as a name.
    return copies.same ? QStringLiteral("Restore Data From Backup brings each back with Restore Selected File of %1.").arg(copies.text)
                       : QStringLiteral("Restore Data From Backup brings each back with Restore Selected File of the copy that "
                                        "holds it: %1.")
                             .arg(copies.text);
}

// The first sentence ends with a space because the way back follows on the same line. The path is
// filled into that first part only, before the rest is added.
QString DivHeadingsNotReadText(const files::LinkAway& juv)
{
    return QStringLiteral("Dividend headings not read: %1 was lost outside the program, and the headings and the "
                          "extended amounts switch it held are not read from it. ")
               .arg(QDir::toNativeSeparators(juv.link))
        + LostWayBack({juv});
}

namespace {
// The notice of files lost outside the program that a window's reads left out.
ListMessage lostNotice(const std::vector<files::LinkAway>& all)
{
    // Sorts the files into three kinds, each with its own words, and calls itself for a list of
    // fewer kinds until one is left. A file marked `divHeadings` goes there even if it has been
    // written since, as that mark is tested first.
    std::vector<files::LinkAway> lost, since, headings;
    for (const files::LinkAway& l : all)
        (l.divHeadings ? headings : l.writtenSince ? since : lost).push_back(l);
    if (!headings.empty()) {
        ListMessage m;
        m.text = DivHeadingsNotReadText(headings.front());
        if (lost.empty() && since.empty())
            return m;
        // The files without the headings mark are worded by a second call. It holds no
        // `divHeadings` file, so it cannot come back into this branch.
        std::vector<files::LinkAway> rest = lost;
        rest.insert(rest.end(), since.begin(), since.end());
        ListMessage more = lostNotice(rest);
        more.text.prepend(QStringLiteral("\n\n"));
        return JoinListMessages(m, more);
    }
    // Only files written since are left: what was entered since is counted, so this text does not
    // ask the user to open the window again.
    if (lost.empty()) {
        QStringList names;
        for (const files::LinkAway& l : since)
            names << QDir::toNativeSeparators(l.link);
        return MakeListMessage(QStringLiteral("Lost outside the program and written since: "), names,
                               QStringLiteral(".\nWhat was entered since is counted here; what %1 before is not. %2")
                                   .arg(since.size() == 1 ? QStringLiteral("it held") : QStringLiteral("they held"),
                                        LostWayBack(since)));
    }
    // Both kinds are there: each is worded by a call of its own, with the files left out wholly
    // before those written since and a blank line between them.
    if (!since.empty()) {
        ListMessage m = lostNotice(lost);
        ListMessage more = lostNotice(since);
        more.text.prepend(QStringLiteral("\n\n"));
        return JoinListMessages(m, more);
    }
    const bool one = lost.size() == 1;
    QStringList names;
    for (const files::LinkAway& l : lost)
        names << QDir::toNativeSeparators(l.link);
    // A file that is simply left out can be seen again only after it is brought back and the
    // window is read anew, so this form ends with the request to open it again.
    return MakeListMessage(one ? QStringLiteral("Left out, as it was lost outside the program: ")
                               : QStringLiteral("Left out, as they were lost outside the program: "),
                           names,
                           (one ? QStringLiteral(" is not there, or is empty, though the program did not remove or empty it.")
                                : QStringLiteral(" are not there, or are empty, though the program did not remove or empty them."))
                               + QStringLiteral("\nWhat %1 neither shown nor counted here. %2 Then open this again.")
                                     .arg(one ? QStringLiteral("it held is") : QStringLiteral("they held is"), LostWayBack(lost)));
}
} // namespace

// Lost files are taken out first, as they need a way to bring them back, while the others need
// only be waited for. With both kinds the lost ones follow below a blank line; with neither the
// message is empty.
ListMessage LeftOutNotice(const std::vector<files::LinkAway>& all)
{
    std::vector<files::LinkAway> left, lost;
    for (const files::LinkAway& l : all)
        (l.lost ? lost : left).push_back(l);
    if (left.empty())
        return lost.empty() ? ListMessage{} : lostNotice(lost);
    // The texts passed are the five patterns of awayList. Their placeholders must match its use:
    // the third takes three values, the last only the count, and the others none.
    ListMessage m = awayList(left, QStringLiteral("Left out, as it cannot be read now: "), QStringLiteral(", behind a link into "),
                             QStringLiteral("Left out, as they cannot be read now: %1 files behind links into %2 (%3): "),
                             QStringLiteral(", which is "), QStringLiteral("Left out, as they cannot be read now: %1 files"));
    // Speaks of the files in `left` only. The lost ones have their own sentence about what is not
    // counted, added below.
    m.text += QStringLiteral("\nWhat %1 neither shown nor counted here; %2, open this again.")
                  .arg(left.size() == 1 ? QStringLiteral("it holds is") : QStringLiteral("they hold is"), OnceBack(left));
    if (!lost.empty()) {
        ListMessage more = lostNotice(lost);
        more.text.prepend(QStringLiteral("\n\n"));
        return JoinListMessages(m, more);
    }
    return m;
}

// The same list as LeftOutNotice but as a plain statement, with nothing about totals, so that
// refusals and errors can add their own ending. `before` is empty, as the sentence starts with the
// file itself.
ListMessage CannotBeReadNow(const std::vector<files::LinkAway>& left)
{
    if (left.empty())
        return {};
    return awayList(left, QString(), QStringLiteral(" cannot be read now, behind a link into "),
                    QStringLiteral("%1 files cannot be read now, behind links into %2 (%3): "),
                    QStringLiteral(" cannot be read now: it is "), QStringLiteral("%1 files cannot be read now"));
}

namespace {
// When the program asks whether the files of `left` are new: every selection asks of the files of
// the folders it reads, but of a portfolio's own files only its own selection.
QString askedWhen(const std::vector<files::LinkAway>& left)
{
    // -1 means no file seen yet, 0 that the files are not all of one portfolio, and any other
    // value the one portfolio they belong to.
    int only = -1;
    // Both sides of the comparison go through cleanPath, so a doubled separator or a dot in one of
    // the paths does not hide that they are the same folder.
    const QString windows = QDir::cleanPath(GetWindowsFolder());
    for (const files::LinkAway& l : left) {
        // The settings folder holds the start's own settings, asked about by the start alone, and
        // the charting product's, which the program never makes.
        if (QDir::cleanPath(QFileInfo(l.link).absolutePath()) == windows)
            return QFileInfo(l.link).fileName().compare(QFileInfo(VemoIniFile()).fileName(), Qt::CaseInsensitive) == 0
                       && left.size() == 1
                ? QStringLiteral("at a start")
                : QString();
        const int of = portfolioOfFile(QFileInfo(l.link).fileName());
        // Once 0, it stays 0. DORI3.EQY and Bank3.b1 give 3 and then 3 again; DORI3.EQY and
        // DORI7.EQY give 3 and then 0, and a further DORI3.EQY does not bring the 3 back.
        only = only == -1 || only == of ? of : 0;
    }
    return only > 0 ? QStringLiteral("at a start, or at the next selection of portfolio %1").arg(only)
                    : QStringLiteral("at a start, or at the next selection of a portfolio");
}

// "once the folder is back", or of files not in folders that are there, "once the file is there,
// or once you say it is new when the program asks (...)".
QString readOnce(const std::vector<files::LinkAway>& left, bool inBrackets)
{
    // The time of the question matters only for files the user can settle by an answer: those
    // missing from a folder that is there, and those owed that are away or empty. For the rest
    // `when` stays empty and only their return is spoken of.
    const QString when = anyNotInFolder(left) || anyOwedAway(left) || anyOwedEmpty(left) ? askedWhen(left) : QString();
    if (when.isEmpty())
        return placeBack(left);
    const bool one = left.size() == 1;
    // A file still owed a change that is not there is never new: the user may say it is gone for
    // good; one there but empty, that it is empty for good.
    const QString word = anyNotInFolder(left) ? QStringLiteral("new")
                         : anyOwedAway(left)  ? QStringLiteral("gone for good")
                                              : QStringLiteral("empty for good");
    // With `inBrackets` the time follows a comma, for a text that may itself be set in brackets.
    // The word is the fourth value but stands before the third in the sentence. All four are
    // filled at once, so a percent sign in a path from placeBack is left alone.
    return (inBrackets ? QStringLiteral("%1, or once you say %2 %4 when the program asks, %3")
                       : QStringLiteral("%1, or once you say %2 %4 when the program asks (%3)"))
        .arg(placeBack(left), one ? QStringLiteral("it is") : QStringLiteral("they are"), when, word);
}
} // namespace

// Makes a sentence of its own from readOnce, which starts in lower case for use inside others.
// `then` goes in without a capital or a full stop, as both are supplied here.
QString WayForward(const std::vector<files::LinkAway>& left, const QString& then)
{
    QString s = readOnce(left);
    // Guards the first character, which an empty string does not have.
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s + QStringLiteral(", ") + then + QLatin1Char('.');
}

FileError UnreadBehindLink(const files::LinkAway& l)
{
    const std::vector<files::LinkAway> left{l};
    const ListMessage m = CannotBeReadNow(left);
    // The ending follows the state of the file, tested from the narrowest: empty, unable to take
    // its change, owed, and otherwise behind a link. Only the last speaks of the link, as an owed
    // file has none in its place.
    FileError e(FileErr::LeftOut,
                m.text + QLatin1Char(' ')
                    + WayForward(left, l.emptyFile    ? QStringLiteral("do this again")
                                       : l.cannotTake ? QStringLiteral("do this again: the change is made in it first, and "
                                                                     "then it is read")
                                       : l.owed     ? QStringLiteral("it is read; nothing is made in its place until then")
                                                    : QStringLiteral("it is read; nothing is written through the link until then")),
                l.link);
    e.detail = m.detail;
    // A short form for messages that give a reason beside a file, so it starts with "it" and does
    // not name the file. It passes true to readOnce to avoid brackets within brackets.
    e.reason = l.owed ? QStringLiteral("it is %1; it is read %2").arg(owedWhat(l), readOnce(left, true))
                      : QStringLiteral("it is behind a link into %1, %2; it is read %3")
                            .arg(ElideMiddle(QDir::toNativeSeparators(l.folder)), intoWords(left, false), readOnce(left, true));
    return e;
}

// Refuses a write after a read that left files out, as writing back what was read without them
// would lose their part. An empty list gives an empty FileError, so callers can pass on the result
// without testing the list.
FileError LeftOutError(const std::vector<files::LinkAway>& left)
{
    if (left.empty())
        return {};
    const ListMessage m = CannotBeReadNow(left);
    // Only the first link goes into the error as its path; the others are named by the text and
    // the detail.
    FileError e(FileErr::LeftOut,
                m.text
                    + (left.size() == 1 ? QStringLiteral(" Nothing is written from what was read without it. ")
                                        : QStringLiteral(" Nothing is written from what was read without them. "))
                    + WayForward(left, QStringLiteral("do this again")),
                left.front().link);
    e.detail = m.detail;
    return e;
}

// The user can settle this by saying the file is new only if the program will ask about it. When
// askedWhen gives nothing, the text therefore speaks of the file's return alone.
FileError NotWrittenThroughLink(const files::LinkAway& l)
{
    const ListMessage m = CannotBeReadNow({l});
    FileError e(FileErr::LeftOut,
                m.text
                    + (askedWhen({l}).isEmpty()
                           ? QStringLiteral(" Nothing is written through the link until the file is there.")
                           : QStringLiteral(" Nothing is written through the link until the file is there, or until you "
                                            "say it is new when the program asks about it (%1).")
                                 .arg(askedWhen({l}))),
                l.link);
    e.detail = m.detail;
    return e;
}

// Looks up the one name at the moment of the call and gives an empty FileError when no link away
// is found there.
FileError LeftOutErrorOf(const QString& path)
{
    if (std::optional<files::LinkAway> away = files::linkAwayAtName(path))
        return LeftOutError({*away});
    return {};
}


// Only the text is changed; the detail with the whole paths stays as CannotBeReadNow made it.
// `lead` and `tail` bring their own spaces, as none is added here.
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
    // The files of all the portfolios in one list, for the words about folders and for when they
    // are back; `lines` keeps which file belongs to which portfolio.
    std::vector<files::LinkAway> all;
    QStringList portfolios, lines;
    for (const PortfolioLeftOut& p : left) {
        // Both values are filled in by one call, so a portfolio name with a percent sign in it
        // does not swallow the number.
        const QString label = QStringLiteral("%1 (portfolio %2)").arg(p.name.trimmed(), QString::number(p.number));
        portfolios << label;
        lines << label + QStringLiteral(": ") + linksOf(p.files).join(QStringLiteral(", "));
        for (const files::LinkAway& l : p.files)
            all.push_back(l);
    }
    const QStringList folders = nativePaths(files::awayFolders(all));
    // The text starts with a space to follow the sentence before it, so its first letter is at
    // index 1: " once the folder is back, ..." becomes " Once the folder is back, ...".
    QString back = QStringLiteral(" ") + OnceBack(all) + QStringLiteral(", ") + again + QLatin1Char('.');
    back[1] = back[1].toUpper();
    ListMessage m;
    // For one portfolio the usual list of its files serves, with its name put in front, and the
    // detail of that list is kept.
    if (left.size() == 1) {
        m = LeftOutRefusal(ElideMiddle(portfolios.first()) + QStringLiteral(" is left as it was: "), all, back);
        return m;
    }
    m = MakeListMessage(QStringLiteral("%1 portfolios are left as they were, as files of theirs cannot be read now, "
                                       "behind links into %2 (%3): ")
                            .arg(QString::number(left.size()), intoWords(all, true), shownFolders(folders)),
                        portfolios, QStringLiteral(".") + back);
    // For several portfolios the detail is grouped by portfolio, one line for each with its files
    // after a colon, since a plain list of files would not show whose they are.
    m.detail.clear();
    addAwayList(m.detail, QStringLiteral("Portfolios left as they were, and their files that cannot be read now:"), lines);
    addAwayList(m.detail, foldersHeading(all), folders);
    return m;
}

// Only tells: there is nothing to choose and nothing is returned. An empty list or a missing
// prompter shows no message, so it can be called after any read.
void TellLeftOut(App& app, const QString& title, const std::vector<files::LinkAway>& left)
{
    if (left.empty() || !app.prompter)
        return;
    const ListMessage m = LeftOutNotice(left);
    app.prompter->detailedMessage(m.text, m.detail, title, MsgButtons::Ok, MsgIcon::Exclamation);
}

// The same test for one path; it goes through the list form so that both give the same answer and
// the same message.
bool NoDataIsTrue(Prompter* prompter, const QString& path, const QString& title)
{
    return NoDataIsTrue(prompter, QStringList{path}, title);
}

// Answers whether an empty result may be believed. True means that none of the paths was left out,
// so there really is no data; false means that a file was left out and "no data" must not be told
// to the user.
bool NoDataIsTrue(Prompter* prompter, const QStringList& paths, const QString& title)
{
    std::vector<files::LinkAway> left;
    for (const QString& path : paths)
        if (std::optional<files::LinkAway> away = files::leftOutFile(path))
            left.push_back(std::move(*away));
    if (left.empty())
        return true;
    // While reads are being gathered the files are only noted and no message is shown here, even
    // with a prompter. This must come before the prompter is used, or each read of a longer run
    // could stop for a message of its own.
    if (files::AwayReads::gathering()) {
        for (const files::LinkAway& l : left)
            files::AwayReads::noteLeftOut(l);
        return false;
    }
    // The answer does not depend on whether anyone could be told: without a prompter it is still
    // false, and the caller must not take the data as empty.
    if (prompter) {
        const ListMessage m = LeftOutNotice(left);
        prompter->detailedMessage(m.text, m.detail, title, MsgButtons::Ok, MsgIcon::Exclamation);
    }
    return false;
}

} // namespace vemo
