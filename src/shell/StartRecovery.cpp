/*
 * Turns the result of recovering an interrupted change of files into messages, and asks the
 * questions of a start that come before the data is used. RecoverInterruptedChange makes the first
 * attempt and hands its result on; AskAboutDataAtStart takes that result, asks about watched
 * folders that show nothing, lets AskAboutInterruptedChange deal with a failed recovery, then
 * reviews the changes set aside earlier and the links away. The text builders share small helpers
 * and describe a CommitRecovery, while the changes to files are made by the calls into files::. A
 * false from either asking function means that the start must not go on to the data.
 */
#include "shell/StartRecovery.h"
#include "core/App.h"
#include "core/LinksAwayQuestion.h"
#include "core/ListMessage.h"
#include "core/FileIO.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/WatchedFolders.h"
#include "shell/SettingsLoader.h"
#include "portfolio/Records.h"
#include "core/MainCaption.h"
#include "core/Prompter.h"
#include <QDir>
#include <QMap>
#include <algorithm>
#include <csignal>

namespace vemo {

namespace {

// A list of the detail under its heading, each path with its folder, so that a backup's file
// is not taken for the portfolio's.
void addList(QString& detail, const QString& heading, const QStringList& paths)
{
    // An empty list adds nothing, not even its heading, so callers pass their lists without
    // checking them first.
    if (paths.isEmpty())
        return;
    // The blank line goes between two sections only, so the detail does not begin with one.
    if (!detail.isEmpty())
        detail += QStringLiteral("\n\n");
    detail += heading;
    for (const QString& p : paths)
        detail += QLatin1Char('\n') + QDir::toNativeSeparators(p);
}

QString countOf(qsizetype n, const QString& one, const QString& many)
{
    // With "file" and "files", 1 gives "1 file", 3 gives "3 files" and 0 gives "0 files".
    return n == 1 ? QStringLiteral("1 ") + one : QStringLiteral("%1 ").arg(n) + many;
}

QString filesCount(qsizetype n) { return countOf(n, QStringLiteral("file"), QStringLiteral("files")); }

// A folder that is there but empty stands in for a disk or share not mounted: it is said so,
// not only as one that cannot be reached, since the user sees it there.
bool anyStandsEmpty(const QStringList& folders)
{
    // One such folder is enough to change the wording for the whole list, which is why the texts
    // say "cannot be reached or hold nothing" of them together.
    return std::any_of(folders.begin(), folders.end(), [](const QString& f) { return files::folderShowsNothing(f); });
}

QString folderNames(const QStringList& folders)
{
    // Shortened names for the running text; addMixLists puts the same folders whole into the
    // detail.
    QStringList out;
    for (const QString& f : folders)
        out << ElideMiddle(QDir::toNativeSeparators(f));
    return out.join(QStringLiteral(", "));
}

// "several files", or "one file" for a change of one (a journal that cannot be read tells none).
bool oneFile(const files::CommitRecovery& r) { return r.files.size() == 1; }

QString changeOf(const files::CommitRecovery& r)
{
    // A count of 0 also gives "several files": nothing is known then, and the wording must not
    // claim a single file.
    return oneFile(r) ? QStringLiteral("one file") : QStringLiteral("several files");
}

// "its files stay as they are", of one file or of several.
QString filesStay(const files::CommitRecovery& r)
{
    return oneFile(r) ? QStringLiteral("its file stays as it is") : QStringLiteral("its files stay as they are");
}

// How the change was left: by a stop, or by a failed undo that the user was told of then.
QString recoveryHead(const files::CommitRecovery& r)
{
    // The leading space and the brackets belong to the inserted piece, so a change without a name
    // leaves neither empty brackets nor a double space in the sentence.
    const QString what = r.change.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.change);
    if (r.undoFailed)
        return oneFile(r) ? QStringLiteral("A change of one file%1 failed, and its file could not be put back then.").arg(what)
                          : QStringLiteral("A change of several files%1 failed, and its files could not all be put back then.").arg(what);
    return QStringLiteral("The program was stopped while it was changing %1%2.")
        .arg(oneFile(r) ? QStringLiteral("a file") : QStringLiteral("several files"), what);
}

// Which files hold the new content and which the old, and the folders not seen, in a few words.
QString mixText(const files::CommitRecovery& r)
{
    // Each group of files or folders adds one part and an empty group adds none, so the result is
    // empty when there is nothing to tell, and callers test for that. Two new files and one old
    // give "2 files hold the new content; 1 file holds the old content". No full stop is added,
    // since each caller ends the sentence in its own way.
    QStringList parts;
    auto hold = [](qsizetype n) { return n == 1 ? QStringLiteral(" holds") : QStringLiteral(" hold"); };
    if (!r.newFiles.isEmpty())
        parts << filesCount(r.newFiles.size()) + hold(r.newFiles.size()) + QStringLiteral(" the new content");
    if (!r.oldFiles.isEmpty())
        parts << filesCount(r.oldFiles.size()) + hold(r.oldFiles.size()) + QStringLiteral(" the old content");
    if (!r.removedFiles.isEmpty())
        parts << filesCount(r.removedFiles.size())
                + (r.removedFiles.size() == 1 ? QStringLiteral(" that the change removes is gone")
                                              : QStringLiteral(" that the change removes are gone"));
    if (!r.changed.isEmpty()) {
        // Named, a few here and all in the detail: the user has to look at each.
        QStringList names;
        for (const QString& f : r.changed)
            names << QDir::toNativeSeparators(f);
        // Only the text of the list message is used; its own detail can be dropped because
        // addMixLists writes the whole list there.
        parts << MakeListMessage(r.changed.size() == 1
                                     ? QStringLiteral("this file holds neither its old content nor its new, having been "
                                                      "changed since by something else, and is left as it is: ")
                                     : QStringLiteral("these files hold neither their old content nor their new, having "
                                                      "been changed since by something else, and are left as they are: "),
                                 names, QString())
                     .text;
    }
    if (!r.unreachable.isEmpty()) {
        const bool empty = anyStandsEmpty(r.unreachable);
        // Four wordings: one folder or more, and with or without a folder among them that shows
        // nothing.
        parts << (r.unreachable.size() == 1
                      ? (empty ? QStringLiteral("this folder cannot be reached or holds nothing (a disk or share not mounted): ")
                               : QStringLiteral("this folder cannot be reached: "))
                      : (empty ? QStringLiteral("these folders cannot be reached or hold nothing (a disk or share not mounted): ")
                               : QStringLiteral("these folders cannot be reached: ")))
                + folderNames(r.unreachable);
        // The user's own links into it: what is to be connected again (a share, a stick).
        if (!r.awayLinks.isEmpty()) {
            QStringList links;
            for (const QString& l : r.awayLinks)
                links << QDir::toNativeSeparators(l);
            // Joined to the part just added instead of becoming a part of its own, so the links
            // stand in brackets right after the folders they lead into. last() is valid here
            // because that part was pushed a few lines above.
            parts.last() += MakeListMessage(r.awayLinks.size() == 1 ? QStringLiteral(" (where the link ")
                                                                    : QStringLiteral(" (where the links "),
                                            links,
                                            r.awayLinks.size() == 1 ? QStringLiteral(" leads)") : QStringLiteral(" lead)"))
                                .text;
        }
    }
    if (!r.unwritable.isEmpty())
        parts << (r.unwritable.size() == 1 ? QStringLiteral("this folder could not be written: ")
                                           : QStringLiteral("these folders could not be written: "))
                + folderNames(r.unwritable);
    return parts.join(QStringLiteral("; "));
}

// What could not be done: the first on a line of the text, all of them in the detail whenever
// the text does not hold them whole.
void addProblems(RecoveryMessage& m, const files::CommitRecovery& r)
{
    if (r.problems.isEmpty())
        return;
    // The opening line break puts the problem on a new line under the text so far, so call this
    // after the main sentence is complete and before any line that is to stand below the problem.
    const ListMessage list = MakeListMessage(QStringLiteral("\n"), r.problems, {}, ListLayout::Lines, 1);
    m.text += list.text;
    if (!list.detail.isEmpty())
        addList(m.detail, QStringLiteral("What could not be done:"), r.problems);
}

// A change finished or undone whose record could not be removed: a later save or start removes
// it, and only a start before then finds the change again.
QString recordLeftText(const files::CommitRecovery& r)
{
    // Empty when the record was cleared, so callers can append the result without a test.
    if (!r.journalLeft)
        return {};
    return QStringLiteral("\nIts record could not be cleared now; a later save or start clears it, and a start "
                          "before then may tell of this change again.");
}

void addMixLists(QString& detail, const files::CommitRecovery& r)
{
    // The order of the groups is that of mixText, so the counts in the text and the full paths in
    // the detail can be read side by side. A group added to one needs its place in the other.
    addList(detail, QStringLiteral("These files hold the new content:"), r.newFiles);
    addList(detail, QStringLiteral("These files hold the old content:"), r.oldFiles);
    addList(detail, QStringLiteral("These files, which the change removes, are gone:"), r.removedFiles);
    addList(detail, QStringLiteral("These files hold neither their old content nor their new (changed since):"), r.changed);
    addList(detail,
            anyStandsEmpty(r.unreachable) ? QStringLiteral("These folders cannot be reached or hold nothing:")
                                          : QStringLiteral("These folders cannot be reached:"),
            r.unreachable);
    addList(detail, QStringLiteral("These links lead into them:"), r.awayLinks);
    addList(detail, QStringLiteral("These folders could not be written:"), r.unwritable);
}

// Why a set-aside leaves copies where they are: "cannot be reached", "could not be written" or both.
QString leftWhy(const files::CommitRecovery& r)
{
    // With both lists empty this still says "cannot be reached". A caller that shows the reason in
    // its text has to check first that one of them is filled, as the Failed case of
    // StartRecoveryText does.
    return r.unwritable.isEmpty()    ? QStringLiteral("cannot be reached")
        : r.unreachable.isEmpty()    ? QStringLiteral("could not be written")
                                     : QStringLiteral("cannot be reached or written");
}

// The heading of the copies a set-aside left where they were, by why they were.
QString leftHeading(const files::CommitRecovery& r)
{
    // Built even when no copy was left in place; addList then drops the heading with the empty
    // list.
    return QStringLiteral("Copies left where they are, in folders that %1:").arg(leftWhy(r));
}

} // namespace

// A write past the process's file size limit raises SIGXFSZ, which ends the process by default.
// Once the signal is ignored, such a write fails with an error instead, so the code that is
// changing files gets the chance to handle it. The setting holds for the whole process and has to
// be made before the writes it is meant for. Where the signal does not exist, this does nothing.
void IgnoreFileSizeSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// Builds one message for each outcome: the text is the short account, the detail the full lists.
// An outcome of Nothing gives an empty text, and callers test for that before they show a box.
// AskAboutInterruptedChange builds the message anew after each try, so it has to follow from the
// result passed in and from nothing remembered.
RecoveryMessage StartRecoveryText(const files::CommitRecovery& r)
{
    using Outcome = files::CommitRecovery::Outcome;
    const QString what = r.change.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.change);
    // Closes a sentence that points to the lists, so a case that uses it also fills the detail.
    const QString listed = QStringLiteral(", listed in the details.");
    RecoveryMessage m;
    switch (r.outcome) {
    case Outcome::Nothing:
        return {};
    case Outcome::Completed:
        // Three files of a change named "save", after a stop, read: "The program was stopped while
        // it was changing several files (save). The change has now been completed: 3 files
        // changed, listed in the details."
        m.text = recoveryHead(r) + QStringLiteral(" The change has now been completed: ") + filesCount(r.files.size())
            + QStringLiteral(" changed") + listed + recordLeftText(r);
        addList(m.detail, QStringLiteral("Files changed:"), r.files);
        addProblems(m, r);
        return m;
    case Outcome::AlreadyComplete:
        // Nothing was stopped or done now (the journal's removal may have failed after a save
        // that was reported done): only what is true.
        m.text = QStringLiteral("A change of %1%2 was complete: %3 its new content. ")
                     .arg(changeOf(r), what, oneFile(r) ? QStringLiteral("the file holds") : QStringLiteral("every file holds"))
            + (r.journalLeft ? QString() : QStringLiteral("Its record, left behind, has now been cleared. "))
            + filesCount(r.files.size()) + QStringLiteral(" changed") + listed + recordLeftText(r);
        addList(m.detail, QStringLiteral("Files changed:"), r.files);
        addProblems(m, r);
        return m;
    case Outcome::Undone:
        // An undo that failed in an earlier run and has worked now arrives here too; recoveryHead
        // then opens with that earlier failure instead of a stop.
        m.text = recoveryHead(r)
            + QStringLiteral(" The change could not be completed and has been undone; %1 before it: ")
                  .arg(oneFile(r) ? QStringLiteral("this file is as it was") : QStringLiteral("these files are as they were"))
            + filesCount(r.files.size()) + listed + recordLeftText(r);
        addList(m.detail, QStringLiteral("Files as they were before the change:"), r.files);
        addProblems(m, r);
        return m;
    case Outcome::Damaged:
        m.text = recoveryHead(r)
            + QStringLiteral(" Its record cannot be used, so no file has been changed now; check the last changes "
                             "made.");
        addProblems(m, r);
        // Comes after the problems, so that the kept copies get a line of their own below them.
        // Without copies the line is left out, and with it the pointer to the details.
        if (!r.setAside.isEmpty())
            m.text += QStringLiteral("\nThe copies the change had made are kept in a folder of their own beside "
                                     "them: ")
                + countOf(r.setAside.size(), QStringLiteral("copy"), QStringLiteral("copies")) + listed;
        addList(m.detail, QStringLiteral("The copies the change had made are kept:"), r.setAside);
        return m;
    case Outcome::SetAside: {
        // Where its record and copies are, as they are: moved beside the files, or some or all
        // of them left where they were, in folders that cannot be reached or written.
        const QString kept = r.keptFolder.isEmpty() ? QString() : QStringLiteral(", %1").arg(r.keptFolder);
        // All three values go into one arg() call, which fills the places in a single pass. With
        // chained calls, a "%1" inside the change's name would be taken for a place and swallow
        // the next value.
        m.text = QStringLiteral("The change of %1%2 has been set aside: %3, ").arg(changeOf(r), what, filesStay(r));
        // Three cases: every copy was moved; none was, so only the record has a folder of its own,
        // in the data folder; or some were moved and others left. Each names keptFolder when it is
        // known, and says nothing of it otherwise.
        if (r.leftInPlace.isEmpty())
            m.text += QStringLiteral("and its record and the copies it had made are kept in a folder of their own "
                                     "beside them%1.").arg(kept);
        else if (r.setAside.isEmpty())
            m.text += QStringLiteral("its record is kept in a folder of its own in the data folder%1, and the copies "
                                     "it had made are left where they are.").arg(kept);
        else
            m.text += QStringLiteral("and its record and the copies that could be moved are kept in a folder of their "
                                     "own beside them%1; the other copies are left where they are.").arg(kept);
        const QString mix = mixText(r);
        // Leaving out the mix alone would read as if nothing were mixed. With no file placed on
        // any side and a problem reported, the text says instead that it is not known which files
        // hold what.
        if (r.newFiles.isEmpty() && r.oldFiles.isEmpty() && r.removedFiles.isEmpty() && !r.problems.isEmpty())
            m.text += QStringLiteral("\nIts record could not be read, so which files hold the new content is not "
                                     "known.");
        // A file in a folder that cannot be reached is not sorted into new or old, so the bracket
        // is added whenever there is such a folder.
        if (!mix.isEmpty())
            m.text += QStringLiteral("\nWhat stays mixed: ") + mix
                + (r.unreachable.isEmpty() ? QStringLiteral(".")
                                           : QStringLiteral(" (files there may hold either, and the copies there are "
                                                            "left where they are)."));
        if (!r.lostOld.isEmpty()) {
            // Named, a few here and all in the detail: no copy of what they held is kept.
            QStringList names;
            for (const QString& f : r.lostOld)
                names << QDir::toNativeSeparators(f);
            m.text += MakeListMessage(r.lostOld.size() == 1
                                          ? QStringLiteral("\nThe old content of this file, which the change had kept, is "
                                                           "gone, its copy removed since, and could not be kept: ")
                                          : QStringLiteral("\nThe old content of these files, which the change had kept, is "
                                                           "gone, their copies removed since, and could not be kept: "),
                                      names, QStringLiteral("."))
                          .text;
        }
        m.text += QStringLiteral("\nCheck the last changes made before going on.");
        addMixLists(m.detail, r);
        addList(m.detail, QStringLiteral("Files whose old content is gone:"), r.lostOld);
        addList(m.detail, QStringLiteral("Copies kept:"), r.setAside);
        addList(m.detail, leftHeading(r), r.leftInPlace);
        return m;
    }
    case Outcome::Failed: {
        // A set-aside begun, now or at an earlier start, is carried on by Retry and by a start.
        if (!r.keptFolder.isEmpty())
            m.text = QStringLiteral("The change of %1%2 is being set aside, as chosen: %3, but not all of its "
                                    "copies could be moved into %4 beside them now, and no data will be read until "
                                    "they are.")
                         .arg(changeOf(r), what, filesStay(r), r.keptFolder);
        else
            m.text = recoveryHead(r)
                + QStringLiteral(" The change could be neither finished nor undone now, and no data will be read until "
                                 "it is.");
        addProblems(m, r);
        // mixText begins in lower case because other callers put it after a colon. Here it is a
        // sentence of its own, so the first letter is raised and a full stop added; a text that
        // begins with a number, such as "2 files hold", is unchanged by toUpper().
        if (const QString mix = mixText(r); !mix.isEmpty())
            m.text += QLatin1Char('\n') + mix.left(1).toUpper() + mix.mid(1) + QLatin1Char('.');
        // Set Aside leaves the copies of the folders named above where they are.
        const QString left = r.unreachable.isEmpty() && r.unwritable.isEmpty()
            ? QString()
            : QStringLiteral(" (those in folders that %1 are left where they are)").arg(leftWhy(r));
        // Explains the three buttons that AskAboutInterruptedChange offers with this text, so the
        // two have to be changed together.
        m.text += QStringLiteral("\nChoose Retry to try again; Set Aside to go on with the files as they are, the "
                                 "change's record and copies kept in a folder of their own%1; or Cancel to stop the "
                                 "program and keep every file as it is, for the next start to try again.")
                      .arg(left);
        addMixLists(m.detail, r);
        addList(m.detail, QStringLiteral("Copies moved aside so far:"), r.setAside);
        return m;
    }
    }
    // Every case above returns, so only a value outside them gets here. The switch has no default,
    // which lets a compiler warn when a new outcome is not handled.
    return {};
}

// Describes a change set aside earlier in one of three ways, tested in this order: something is
// unread, so nothing can be offered; all is read but no way leads on; or at least one way is open.
// A change that is already whole has no wording here, because ReviewSetAsideChanges settles it
// before it asks for this text.
RecoveryMessage SetAsideReviewText(const files::SetAsideReview& rv)
{
    const files::CommitRecovery& r = rv.state;
    const QString what = r.change.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.change);
    RecoveryMessage m;
    // Left without a full stop, since each branch below goes on from it with a comma, a colon or a
    // stop.
    m.text = QStringLiteral("A change of %1%2 was set aside while a folder of it could not be reached or written, and "
                            "every folder of it can be reached again")
                 .arg(changeOf(r), what);
    const QString mix = mixText(r);
    if (!rv.unread.isEmpty()) {
        m.text += QStringLiteral(", but what its files or copies hold cannot be read now.");
        addProblems(m, r);
        m.text += QStringLiteral("\nNo file has been changed, and its copies stay kept, listed in the details; the next "
                                 "start looks at it again.");
    } else if (!rv.canFinish && !rv.canUndo) {
        m.text += QStringLiteral(", but it can be neither completed nor undone from its kept copies");
        if (!mix.isEmpty())
            m.text += QStringLiteral(": ") + mix;
        m.text += QStringLiteral(".");
        addProblems(m, r);
        // The promise in the last sentence is kept by the caller, which settles the change with
        // SettleWay::Leave after showing this.
        m.text += QStringLiteral("\nNo file has been changed, and its copies stay kept, listed in the details, for the "
                                 "files to be put right by hand. This is not told again.");
    } else {
        if (!mix.isEmpty())
            m.text += QStringLiteral(": ") + mix;
        m.text += QStringLiteral(".");
        addProblems(m, r);
        // Only the open ways are named. If the change can be finished but not undone, the line
        // reads "Choose Finish to complete the change ...; or Later to leave the files as they are
        // ...".
        QStringList ways;
        if (rv.canFinish)
            ways << QStringLiteral("Finish to complete the change from its kept copies, every file then holding its new "
                                   "content");
        if (rv.canUndo)
            ways << QStringLiteral("Undo to put every file back as it was before the change, from its kept copies");
        ways << QStringLiteral("or Later to leave the files as they are, its copies kept, and be asked again at the next "
                               "start.");
        m.text += QStringLiteral("\nChoose ") + ways.join(QStringLiteral("; "));
    }
    addMixLists(m.detail, r);
    addList(m.detail, QStringLiteral("Copies kept:"), r.setAside);
    return m;
}

// Tells what settling a set-aside came to. wasWhole says that the review had found the change
// complete already, so the text says it "was complete" and not that it "has now been completed",
// although the outcome may be Completed in both cases.
RecoveryMessage SetAsideSettledText(const files::CommitRecovery& r, bool wasWhole)
{
    using Outcome = files::CommitRecovery::Outcome;
    const QString what = r.change.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.change);
    RecoveryMessage m;
    // Tested before wasWhole, so that a complete change whose copies could not be cleared is not
    // told as cleared.
    if (r.outcome != Outcome::Completed && r.outcome != Outcome::Undone) {
        m.text = QStringLiteral("The change of %1%2 set aside earlier could not be cleared now; a later start tries "
                                "again. No file has been changed.")
                     .arg(changeOf(r), what);
        addProblems(m, r);
        return m;
    }
    if (wasWhole)
        m.text = QStringLiteral("The change of %1%2 set aside earlier was complete: %3 its new content")
                     .arg(changeOf(r), what,
                          oneFile(r) ? QStringLiteral("its file holds") : QStringLiteral("every file holds"));
    else if (r.outcome == Outcome::Completed)
        m.text = QStringLiteral("The change of %1%2 set aside earlier has now been completed: %3 its new content")
                     .arg(changeOf(r), what,
                          oneFile(r) ? QStringLiteral("its file holds") : QStringLiteral("every file holds"));
    else
        m.text = QStringLiteral("The change of %1%2 set aside earlier has now been undone: %3 before it")
                     .arg(changeOf(r), what,
                          oneFile(r) ? QStringLiteral("its file is as it was") : QStringLiteral("every file is as it was"));
    // The sentences above stop short because this line ends them, either with the copies removed
    // or with the word that a later start removes the rest.
    m.text += r.journalLeft ? QStringLiteral(". Some of its copies could not be removed now; a later start removes them.")
                            : QStringLiteral(", and its kept copies have been removed.");
    addList(m.detail, QStringLiteral("Files:"), r.files);
    addProblems(m, r);
    return m;
}

namespace {

// The folders that go with the data folder into the calls that recover, set aside, review and
// settle a change. They are trimmed here as DataPath is by the callers, so that stray spaces in a
// setting do not name a different folder.
QStringList recoveryFolders(const SettingsState& s) { return {s.ValuesPath.trimmed(), s.PFBakPath.trimmed()}; }

} // namespace

// Takes the changes set aside earlier one at a time, the first whose kept name is not in `later`,
// until none is left. Each turn has to settle the change, put it into `later`, or ask about it
// again with the problems met; a turn that did none of these would repeat without end. The list
// belongs to the caller, so what was put off stays put off when this is called again in the same
// start.
void ReviewSetAsideChanges(App& app, QStringList& later)
{
    const QString data = app.settings.DataPath.trimmed();
    const QStringList others = recoveryFolders(app.settings);
    // Without a prompter nothing is settled, not even a change that is already complete, since
    // each step here is told to the user.
    if (data.isEmpty() || !app.prompter)
        return;
    QMap<QString, QStringList> failures;  // what the last try of a set-aside could not do
    for (;;) {
        // Read afresh on every turn, because the turn before may have settled a change or altered
        // what is kept of it.
        const std::vector<files::SetAsideReview> reviews = files::reviewSetAsides(data, others);
        const auto next = std::find_if(reviews.begin(), reviews.end(),
                                       [&later](const files::SetAsideReview& rv) { return !later.contains(rv.kept); });
        if (next == reviews.end())
            return;
        files::SetAsideReview rv = *next;
        // The problems of the last try come first, since addProblems shows the first one in the
        // text and leaves the rest to the detail. A change not tried yet has no entry, and value()
        // then gives an empty list.
        rv.state.problems = failures.value(rv.kept) + rv.state.problems;
        if (rv.whole) {
            // Complete already: its copies go, as a start clears a journal it finds complete.
            const files::CommitRecovery r = files::settleSetAside(data, others, rv.kept, files::SettleWay::Finish);
            const RecoveryMessage done = SetAsideSettledText(r, true);
            app.prompter->detailedMessage(done.text, done.detail, ProgramName, MsgButtons::Ok);
            // Whatever is left of it would be found by the next review, so it is put off to keep
            // the loop from telling it again at once.
            if (r.outcome != files::CommitRecovery::Outcome::Completed || r.journalLeft)
                later << rv.kept;
            continue;
        }
        const RecoveryMessage m = SetAsideReviewText(rv);
        if (!rv.unread.isEmpty()) {
            // Told, and looked at again at the next start: a read that failed settles nothing.
            app.prompter->detailedMessage(m.text, m.detail, ProgramName, MsgButtons::Ok, MsgIcon::Exclamation);
            later << rv.kept;
            continue;
        }
        if (!rv.canFinish && !rv.canUndo) {
            app.prompter->detailedMessage(m.text, m.detail, ProgramName, MsgButtons::Ok, MsgIcon::Exclamation);
            // Done after the message, not before it: a stop between the two can then only lead to
            // the change being told twice, not to its never being told.
            const files::CommitRecovery left = files::settleSetAside(data, others, rv.kept, files::SettleWay::Leave);
            if (!left.problems.isEmpty() || left.outcome != files::CommitRecovery::Outcome::SetAside)
                later << rv.kept;  // told now; the next start tells it again
            continue;
        }
        const MsgAnswer a =
            app.prompter->detailedMessage(m.text, m.detail, ProgramName, MsgButtons::FinishUndoLater, MsgIcon::Exclamation);
        // Every answer but Finish and Undo counts as Later, so files are changed only on a plain
        // choice.
        if (a != MsgAnswer::Finish && a != MsgAnswer::Undo) {
            later << rv.kept;
            continue;
        }
        const files::CommitRecovery r = files::settleSetAside(
            data, others, rv.kept, a == MsgAnswer::Finish ? files::SettleWay::Finish : files::SettleWay::Undo);
        using Outcome = files::CommitRecovery::Outcome;
        if (r.outcome == Outcome::Completed || r.outcome == Outcome::Undone) {
            const RecoveryMessage done = SetAsideSettledText(r, false);
            app.prompter->detailedMessage(done.text, done.detail, ProgramName, MsgButtons::Ok);
            // The change itself is settled, but remains that could not be removed would bring it
            // back in the next review, so it is put off for this start.
            if (r.journalLeft)
                later << rv.kept;
            continue;
        }
        // Put off without a message, since the same question could otherwise come straight back
        // with nothing new to say.
        if (r.outcome == Outcome::Nothing) {
            later << rv.kept;
            continue;
        }
        // Asked again, with what could not be done: every file's content is still kept.
        failures[rv.kept] = r.problems;
    }
}

namespace {

// What AskAboutFolderAway needs to know of one folder, so that the same steps serve both the
// portfolios and the price lists.
struct WatchedFolder {
    // Also the key of the record of the folder last seen holding its data; each kind is remembered
    // apart.
    WatchedData what;
    QString path;  // as the settings name it
    QString text;  // the question, %1 the folder
};

// A folder that held its data at an earlier start and shows none now (a mount point with its
// share or stick not there, a synced folder not yet synced) is named before anything reads it
// as a folder of nothing, or makes a new file there.
AwayAnswer AskAboutFolderAway(App& app, const WatchedFolder& w)
{
    // Brought into one form, because it is compared with the recorded path below: "/data/" and
    // "/data" both become "/data".
    const QString folder = QDir::cleanPath(w.path.trimmed());
    if (folder.isEmpty())
        return AwayAnswer::NoneAway;
    const FolderLook look = LookAtWatchedFolder(w.what, folder);
    if (look.holds) {
        // This record is what lets a later start tell a folder that has lost its data from one
        // that never had any.
        if (look.keep)
            NoteFolderHolding(w.what, folder);
        return AwayAnswer::NoneAway;
    }
    // A record that cannot be read is never taken for none: the start cannot tell whether the
    // folder is away, and ends, told.
    FileError unread;
    const QString held = FolderLastHolding(w.what, &unread);
    if (unread) {
        TellSettingsUnreadAtStart(app, unread);
        return AwayAnswer::Cancel;
    }
    // Asks only about the very folder that was recorded. If the record says "/mnt/a" and the
    // settings now name "/mnt/b", an empty "/mnt/b" passes without a question, as a folder newly
    // chosen would. Without a prompter the start goes on as well.
    if (held != folder || !app.prompter)
        return AwayAnswer::NoneAway;
    const QString shown = QDir::toNativeSeparators(folder);
    switch (app.prompter->detailedMessage(w.text.arg(ElideMiddle(shown)), QStringLiteral("The folder:\n") + shown,
                                          ProgramName, MsgButtons::RetryGoOnCancel, MsgIcon::Exclamation)) {
    case MsgAnswer::Retry: return AwayAnswer::Retry;
    case MsgAnswer::GoOn:
        // Without the record the next start finds nothing to compare and does not ask; it is made
        // again once the folder holds its data.
        ForgetFolderHolding(w.what);
        return AwayAnswer::GoOn;
    default: return AwayAnswer::Cancel;
    }
}

WatchedFolder dataFolderWatch(const SettingsState& s)
{
    // The file name is put in here, but %1 stays open until AskAboutFolderAway fills in the
    // folder.
    return {WatchedData::Portfolios, s.DataPath,
            QStringLiteral("The data folder %1 holds no list of portfolios (") + PFHeadFile
                + QStringLiteral("), though it held one at an earlier start: it may be on a disk or share that is not "
                                 "mounted, or a synced folder not yet there.\nChoose Retry once it is back; Go On to "
                                 "start with the folder as it is, showing no portfolios (not asked again until it "
                                 "holds a list again); or Cancel to stop the program.")};
}

WatchedFolder priceFolderWatch(const SettingsState& s)
{
    return {WatchedData::PriceLists, s.ValuesPath,
            QStringLiteral("The price list folder %1 holds nothing, though it held price lists at an earlier start: it "
                           "may be on a disk or share that is not mounted, or a synced folder not yet there.\nChoose "
                           "Retry once it is back; Go On to start with the folder as it is, offering no price lists "
                           "(not asked again until it holds one again); or Cancel to stop the program.")};
}

} // namespace

// Runs the questions of a start in a fixed order and returns false as soon as one of them ends it.
// The folders come first, so that a Retry for the interrupted change, and the review of those set
// aside, can find a disk or share that the user has connected meanwhile. `recovered` is the result
// of the attempt already made by RecoverInterruptedChange.
bool AskAboutDataAtStart(App& app, const files::CommitRecovery& recovered)
{
    // Each folder has its own loop: Retry looks at the same one again, while an answer to go on,
    // or nothing being away, moves to the next.
    for (WatchedFolder (*watch)(const SettingsState&) : {dataFolderWatch, priceFolderWatch})
        for (;;) {
            // Built from the settings on each try, so a path that has changed since the last one
            // is taken up.
            const AwayAnswer a = AskAboutFolderAway(app, watch(app.settings));
            if (a == AwayAnswer::Cancel)
                return false;
            if (a != AwayAnswer::Retry)
                break;
        }
    if (!AskAboutInterruptedChange(app, recovered))
        return false;
    // Kept outside the loop, so that a Retry about the links does not ask again about changes the
    // user has put off.
    QStringList later;
    for (;;) {
        // Repeated after a Retry, which continues the enclosing loop: links that lead somewhere
        // again may bring back a folder that a set-aside change was waiting for.
        ReviewSetAsideChanges(app, later);
        switch (AskAboutLinksAwayOnce(app, true, ProgramName)) {
        case AwayAnswer::Retry: continue;
        case AwayAnswer::Cancel: return false;
        default: return true;
        }
    }
}

// Makes the first attempt without asking anything. A failure is not told here but returned for
// AskAboutInterruptedChange, which has choices to offer with it; the other outcomes are told now,
// and that function passes over them in silence.
files::CommitRecovery RecoverInterruptedChange(App& app)
{
    const SettingsState& s = app.settings;
    const files::CommitRecovery r = files::recoverCommit(s.DataPath.trimmed(), recoveryFolders(s));
    if (r.outcome != files::CommitRecovery::Outcome::Failed)
        if (const RecoveryMessage m = StartRecoveryText(r); !m.text.isEmpty() && app.prompter)
            app.prompter->detailedMessage(m.text, m.detail, ProgramName, MsgButtons::Ok);
    return r;
}

// Asks until the change is finished, undone or set aside, and returns true when the start may go
// on. `r` is taken by value because each try replaces it with its own result. Cancel or a missing
// prompter gives false, and the files are then left for the next start to deal with.
bool AskAboutInterruptedChange(App& app, files::CommitRecovery r)
{
    using Outcome = files::CommitRecovery::Outcome;
    if (r.outcome != Outcome::Failed)
        return true;  // told as it was done
    const SettingsState& s = app.settings;
    const QString data = s.DataPath.trimmed();
    const QStringList others = recoveryFolders(s);
    while (r.outcome == Outcome::Failed) {
        // Without an answer the data is not used.
        if (!app.prompter)
            return false;
        const RecoveryMessage m = StartRecoveryText(r);
        switch (app.prompter->detailedMessage(m.text, m.detail, ProgramName, MsgButtons::RetrySetAsideCancel,
                                              MsgIcon::Exclamation)) {
        case MsgAnswer::Retry: r = files::recoverCommit(data, others); break;
        // Setting aside can fail too. The loop then asks again, with the wording for a set-aside
        // already begun if keptFolder is filled.
        case MsgAnswer::SetAside: r = files::setAsideCommit(data, others); break;
        default: return false;
        }
    }
    // Tells the result that the user's choice led to. The prompter needs no check here: the
    // outcome was Failed on entry, so the loop has run at least once and tested it.
    if (const RecoveryMessage m = StartRecoveryText(r); !m.text.isEmpty())
        app.prompter->detailedMessage(m.text, m.detail, ProgramName, MsgButtons::Ok);
    return true;
}

} // namespace vemo
