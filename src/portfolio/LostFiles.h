#pragma once
// Data files lost outside the program (LeftEmpty.h) in a user's words: told once, with the copy
// that holds what each lacks and the way back; asked whether their entries may go; and the one
// refusal of every command that copies, combines or clears a whole portfolio while one of its
// files is lost.
#include "core/FileIO.h"
#include "core/LeftEmpty.h"
#include "core/ListMessage.h"
#include <QString>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace vemo {

struct App;
namespace files {
class StagedFiles;
}

// Every loss of the data folder and of the program folder not yet told, told in one message
// titled `title`: each file by its portfolio and kind, what it holds now, where its entries are and
// what that copy holds (in entries, never bytes), and the way back. Yes (the default, and Esc)
// keeps each marked lost till its entries are back; No lets them go, the files taken as they
// stand. With `look`, the two folders are looked at first as a start or a selection looks
// (files::findLosses): a file the program knew holding entries found missing or empty is lost now.
// A selection's look (`portfolio`) looks at that portfolio's files and the shared ones only: the
// start's look has seen the rest, and any other meeting of a loss is told as it comes.
// Without `tell`, the losses found, and the copies put back, are left to the next look (a
// selection's tells every loss not yet told), none told by a notice in between.
// A look at both folders that tells (a start's, `again`) asks again of each loss told before whose
// entries no copy holds: kept with Enter, it would otherwise stay marked for good.
void TellLosses(App& app, const QString& title, bool look = true, int portfolio = 0, bool tell = true, bool again = true);
// The start's look at every file of both folders, what it finds told before the main window and
// its portfolio list come: the list tells nothing as it loads, where a notice would take the keys
// typed for it. While one lives (the start opening its list), the list looks no more.
class StartLook {
public:
    explicit StartLook(App& app);
    ~StartLook();
    StartLook(const StartLook&) = delete;
    StartLook& operator=(const StartLook&) = delete;
};
// The portfolio list's look as it loads, what it finds left to the SELECT (TellLosses without
// `tell`); none while a StartLook lives, which has just looked.
void LookAsTheListLoads(App& app, const QString& title);

// The losses of both folders as they stand, looking at no file that is not lost yet.
std::vector<files::LostFile> CurrentLosses(const App& app);
// The path of the copy that holds what the loss `l` lacks: the earlier copy set aside for it, or
// the backup folder's file of its name (in any letter case); empty where there is no backup folder.
QString LossCopyPath(const App& app, const files::LostFile& l);
// "the backup's copy", "the copy set aside on 17/12/2026 10:31:05 in /home/u/vemowin/pfbak":
// the copy that holds what a loss lacks, as the user finds it.
QString LossCopyName(const App& app, const files::LostFile& l);
// "the backup's copy holds 5 trades (...)", "no copy of it is in the backup folder": that copy and
// what it holds.
QString LossCopyHolds(const App& app, const files::LostFile& l);
// What a lost file holding entries holds, after "holds ": what was typed into it since, or a copy
// of the user's put back that lacks some entries, with what was typed since brought in.
inline const QString LossHoldsSince = QStringLiteral("only what was entered or put back since it was lost");

// Every loss of both folders as it stands after a command (a backup, a restore): each file with the
// copy that holds what it lacks and what that holds, and the way back; empty where none stands.
ListMessage LossesStanding(const App& app);

// The entries of lost files the user let go at a command's question (GoOnDespiteLosses): while it
// lives the files are read as they stand, and their losses end only with the command's own change
// (stageWith, then letGo once it stands); a command cancelled, or whose change fails, leaves every
// loss as it was.
class LossesLetGo {
public:
    explicit LossesLetGo(App& app) : app_(app) {}
    LossesLetGo(const LossesLetGo&) = delete;
    LossesLetGo& operator=(const LossesLetGo&) = delete;
    // Their losses end with `staged`'s change, whole or not at all; letGo() follows once it stands.
    // Nothing where they were let go already.
    void stageWith(files::StagedFiles& staged) const;
    // Their losses end now (where the change staged has not ended them), with what a code change
    // still owed them: called once the command's change stands. False where the record could not
    // be written: they stay lost. Once; a later call answers the same.
    bool letGo();
    // The same for those among `paths` alone (the files a change of a command of several writes,
    // any letter case): the others stay lost till a change that writes them lets them go, so that
    // a later part cancelled leaves its files' losses as they were.
    void stageWith(files::StagedFiles& staged, const QStringList& paths) const;
    bool letGo(const QStringList& paths);

private:
    friend bool GoOnDespiteLosses(App&, const QStringList&, const QString&, const QString&, LossesLetGo&);
    std::vector<files::LostFile> among(const QStringList& paths) const;
    App& app_;
    std::vector<files::LostFile> lost_;
    files::LettingGo reading_;
    std::optional<bool> done_;
};

// The losses among `paths` (files a command is to copy, combine or clear), and the refusal of the
// command (`lead`: "The portfolio was not duplicated: "), naming each lost file, where its entries
// are and the way back; then the question whether their entries may go (No, the default, keeps
// them lost and the command refused). True where none is lost, or the user let them all go: the
// command goes on, and lets them go in `letGo` with its own confirmation.
bool GoOnDespiteLosses(App& app, const QStringList& paths, const QString& lead, const QString& title, LossesLetGo& letGo);
// The same for a command that asks nothing after it: let go at once.
bool GoOnDespiteLosses(App& app, const QStringList& paths, const QString& lead, const QString& title);

// While one lives, the program's rules of losses hold for `app`: a loss met by any command is told
// once the command is done (TellLosses, on the event loop, once no command's reads are gathered
// and no box or modal window is open), and a copy of the user's put back in
// a lost file's place takes the code changes made since it was made (CodeChangesTakenByCopy) and
// what was entered since (MergeEntries), and stays lost for the entries it lacks that the copy
// holding them holds. Set by the program for its run.
class LossRules {
public:
    explicit LossRules(App& app);
    ~LossRules();
    LossRules(const LossRules&) = delete;
    LossRules& operator=(const LossRules&) = delete;

private:
    std::unique_ptr<QObject> context_;  // the notices waiting go with it
    files::LossMet previousMet_;
    files::SinceMerge previousMerge_;
    files::LossLacking previousLacking_;
    files::BackupFolderOf previousBackup_;
    files::PutBackCodes previousCodes_;
};

} // namespace vemo
