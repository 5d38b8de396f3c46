#pragma once
// Files behind the user's links into a folder that is away (a synced folder not yet mounted, a
// stick, a share): the question of a start or a selection that finds such links, and the notice
// of a command whose reads left such files out. Never read as empty in silence.
#include "core/FileIO.h"
#include "core/ListMessage.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace vemo {

class Prompter;

struct App;
struct SettingsState;

// The folders whose links a start and a selection look at: the data, market-values and
// program folders, where the program reads its files.
QStringList FoldersReadFrom(const SettingsState& s);

// The question over `links`: the folders that cannot be reached and the links that lead into
// them, a few in the text and all in the detail, with what Retry, Go On and Cancel do; Cancel
// stops the program at the start, and leaves the selection as it was at a selection.
ListMessage LinksAwayQuestion(const std::vector<files::LinkAway>& links, bool atStart);

// The question that follows Go On where files of `links` are not in folders that are there:
// whether they are new, never made (Yes makes each, empty, where its link leads; No, the
// default, waits for them).
ListMessage NewFilesQuestion(const std::vector<files::LinkAway>& links);

// Asks NewFilesQuestion of the files of `links` not in folders that are there, titled `title`,
// and makes each new on Yes; whether the answer was Yes and each was made.
bool AskWhetherNew(App& app, const std::vector<files::LinkAway>& links, const QString& title);

enum class AwayAnswer { NoneAway, Retry, GoOn, Cancel };
// Looks once at the links of FoldersReadFrom and asks about those that cannot reach their files,
// titled `title`, except those the user went on without already (App::foldersGoneOnWithout: the
// folder away, or the file not in a folder that is there) while they stay so; one seen back is
// forgotten there, and Go On adds those asked about, then asks NewFilesQuestion of the files not
// in folders that are there; of files gone on without that are still not in their folders, it
// asks NewFilesQuestion again (No the default). NoneAway when nothing but that was asked.
// With `portfolio` (a selection's), the links of another portfolio's own files (its record files,
// ledgers, holder numbers) are left to that portfolio's selection.
AwayAnswer AskAboutLinksAwayOnce(App& app, bool atStart, const QString& title, int portfolio = 0);
// The same, asked again after each Retry: GoOn, Cancel or NoneAway.
AwayAnswer AskAboutLinksAway(App& app, bool atStart, const QString& title, int portfolio = 0);

// The notice of what a command's reads left out: each file behind a link into a folder that is
// away, and those folders, a few in the text and all in the detail. Empty for none.
ListMessage LeftOutNotice(const std::vector<files::LinkAway>& left);
// Shows it, titled `title`, when there is anything to tell.
void TellLeftOut(App& app, const QString& title, const std::vector<files::LinkAway>& left);
// The files of `left` as what cannot be read now: "<link> cannot be read now, behind a link into
// <folder>, a folder that cannot be reached." or "3 files cannot be read now, behind links into a
// folder that cannot be reached (<folder>): <link>, ...", a few in the text and all, with the
// folders, in the detail. Empty for none.
ListMessage CannotBeReadNow(const std::vector<files::LinkAway>& left);
// The refusal of a write while the reads of a command left `left` out (FileErr::LeftOut): it
// names them, and that nothing is written from what was read without them.
FileError LeftOutError(const std::vector<files::LinkAway>& left);
// "once the folder is back" or "once the folders are back", of the folders `left` leads into;
// "once the file is there, or once you say it is new when the program asks (at a start, or at the
// next selection of a portfolio)" and the like where a folder is there without its file: the way
// forward the user has now.
QString OnceBack(const std::vector<files::LinkAway>& left);
// The heading of the folders `left` leads into, under the files a report's notes name:
// "Folder that cannot be reached:" and the like.
QString LeftOutFoldersHeading(const std::vector<files::LinkAway>& left);
// The folders that cannot be written now where files of `left` still owe a code change they
// cannot take (LinkAway::cannotTake), each once, and their heading under the files named.
QStringList UnwritableFolders(const std::vector<files::LinkAway>& left);
QString UnwritableFoldersHeading(const QStringList& folders);
// The refusal of a write through the user's link `l` to a file not in a folder that is there
// (FileErr::LeftOut): what cannot be read now, and that nothing is written through the link until
// the file is there or the user says it is new.
FileError NotWrittenThroughLink(const files::LinkAway& l);
// The error of a read of the file behind the user's link `l` that cannot reach it (LeftOut): what
// cannot be read now, and when it is read (the folder back; the file there, or said to be new
// when the program asks), in the description, and as the reason a settings file's message gives.
FileError UnreadBehindLink(const files::LinkAway& l);
// What the user can do now about the files of `left`, as a sentence: "Once the folder is back, "
// or "Once the file is there, or once you say it is new when the program asks (at a start, or at
// the next selection of a portfolio), " followed by `then` and a full stop.
QString WayForward(const std::vector<files::LinkAway>& left, const QString& then);
// LeftOutError of the file `path` where it is behind a link into a folder that is away: for a
// look that would take it for empty (the parcels a sale marks off, the contracts an expiry
// closes); none otherwise.
FileError LeftOutErrorOf(const QString& path);
// A command's own refusal: `lead`, what cannot be read now (CannotBeReadNow), then `tail`.
ListMessage LeftOutRefusal(const QString& lead, const std::vector<files::LinkAway>& left, const QString& tail);

// A portfolio that a command over several left as it was, and the files of it that cannot be
// read now.
struct PortfolioLeftOut {
    int number = 0;
    QString name;
    std::vector<files::LinkAway> files;
};
// What such a command says of them: each portfolio with its files (a few in the text, all in the
// detail), that it is left as it was, and "Once the folder is back, " + `again` + ".". Empty for none.
ListMessage PortfoliosLeftAsTheyWere(const std::vector<PortfolioLeftOut>& left, const QString& again);

// Whether a message that the file `path` holds no data is true: not where the file is left out
// (files::leftOutFile: behind a link into a folder that is away, or still owed a code change it
// cannot take now), which would tell the user it is empty. What is left out is
// named instead: by the command that gathers what its reads leave out (noted for it here), or
// now, with `title`, where none does.
bool NoDataIsTrue(Prompter* prompter, const QString& path, const QString& title);
// The copy that holds what a lost file lacks (LinkAway::copy, LostFile::copy), as the user finds
// it: "the backup's copy" (with "in <folder>" where `backupFolder` is known), "the copy set aside
// on 17/12/2026 10:31:05 in /home/u/vemowin/pfbak", or "no copy" (files::NoLossCopy). Every
// notice of a loss names its copy by this.
QString LostCopyName(const QString& copy, const QString& backupFolder = {});
// When the folder `aside` (files::SetAsideFolderPrefix, then the time) was set aside, as shown
// ("17/12/2026 10:31:05"); empty where its name carries no time.
QString SetAsideWhen(const QString& aside);
// Of files lost outside the program (LinkAway::lost) that a report or list leaves out: the heading
// of their names, and the way back, naming the copy that holds what each lacks.
QString LostLeftOutHeading(const std::vector<files::LinkAway>& lost);
QString LostWayBack(const std::vector<files::LinkAway>& lost);
// Of a portfolio's dividend headings whose settings file `juv` was lost (LinkAway::divHeadings):
// the line that says they are not read, and the way back.
QString DivHeadingsNotReadText(const files::LinkAway& juv);
// Of those lost and written since (LinkAway::writtenSince): the heading of their names.
QString LostWrittenSinceHeading(const std::vector<files::LinkAway>& since);
// The same of several files, those left out named together.
bool NoDataIsTrue(Prompter* prompter, const QStringList& paths, const QString& title);

} // namespace vemo
