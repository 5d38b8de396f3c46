/*
 * Carries out the main menu's commands, starting from the control name that run() is given. run()
 * asks whether the command's windows are registered, makes pending code changes for commands other
 * than the portfolio list, then calls the handler from its table or passes the name on to
 * ReportCommands. A typical handler goes through the MenuChecks preconditions, writes hand-over
 * values into app_.hand or app_.report, and opens a window by name through the shell. Those values
 * are shared state that stays set between commands, so they have to be written before the window
 * opens. A check that fails tells the user itself, except free(), which answers silently, and the
 * handler then just returns.
 */
#include "shell/MenuCommands.h"
#include "portfolio/PendingCodeChanges.h"
#include "core/App.h"
#include "shell/MenuTree.h"
#include "shell/ReportCommands.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "core/WindowSetup.h"
#include <QWidget>
#include "widgets/WindowRegistry.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "core/Format.h"
#include "core/Launch.h"
#include "core/LinksAwayQuestion.h"
#include "core/SettingsStore.h"
#include "core/SettingsUnread.h"
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <map>

namespace vemo {

namespace {

const QString kPortfolioMustBeSelected = QStringLiteral("Portfolio must be selected");
const QString kAPortfolioMustBeSelected = QStringLiteral("A Portfolio must be selected");
// Serves as the message title for most of the transaction commands and the HIN command, not just
// for the update itself.
const QString kPortfolioUpdate = QStringLiteral("Portfolio Update");

// A folder path as the backup and restore commands name it in their message: without its
// trailing separator, unless it is a bare drive.
QString folderWithoutLastChar(const QString& path)
{
    // Works on a copy, so the caller's path keeps its blanks and separator. Trailing blanks go
    // first, because otherwise the chop below would take a blank instead of the separator: "D:/pf/
    // " becomes "D:/pf/" and then "D:/pf".
    QString p = path;
    while (p.endsWith(QLatin1Char(' ')))
        p.chop(1);
    // A bare drive such as "D:" and a path of one character such as "/" are returned whole, since
    // cutting them would leave a different folder or none. An empty path also ends here.
    if (p.endsWith(QLatin1Char(':')) || p.size() <= 1)
        return p;
    // The last character is dropped without looking at what it is, so the path has to arrive with
    // its trailing separator.
    p.chop(1);
    return p;
}

bool folderExists(const QString& folder)
{
    // A blank setting names no folder, so it is answered before the path is resolved.
    if (folder.trimmed().isEmpty())
        return false;
    return QFileInfo(files::resolve(folder)).isDir();
}

} // namespace

// Looks at both files before telling anything, because which message is right depends on the pair.
// The result says only which kinds have records; a file that is away counts as not found, so any()
// stops the command when neither kind could be read.
TransactionsFound HasTransactions(App& app)
{
    TransactionsFound found;
    const QString data = app.settings.DataPath;
    const QString eqy = dataFile(data, app.pf.EqyFile.trimmed()), div = dataFile(data, app.pf.DivFile.trimmed());
    found.trading = FileHasRecords(eqy);
    found.dividends = FileHasRecords(div);
    // A file behind a link into a folder that is away is not known to hold none: it is named,
    // once. Where the command goes on, the window it opens reads the file and names it there,
    // so it is not told here as well; where nothing opens, here, both files in one message.
    QStringList away;
    // True when the file gave no records, has a file name, and lies behind a link that is away;
    // the path is then also added to the list. A file that was found or has no name is never
    // looked up as a link.
    const auto isAway = [&away](bool found, const QString& path) {
        if (found || QFileInfo(path).fileName().trimmed().isEmpty() || !files::linkAway(path))
            return false;
        away << path;
        return true;
    };
    // Both calls are made before the message below, so that the list already holds both paths and
    // one message can name them together.
    const bool tradingAway = isAway(found.trading, eqy), dividendsAway = isAway(found.dividends, div);
    // With trading records found and the dividend file away, nothing is told here and the command
    // goes on. With neither found and one away, that one is named here and the other gets its
    // plain "There are no" message below.
    if (!found.any() && !away.isEmpty())
        NoDataIsTrue(app.prompter, away, QStringLiteral("Transactions"));
    if (!found.trading && !tradingAway && app.prompter)
        app.prompter->info(QStringLiteral("There are no TRADING transactions for this portfolio"),
                           QStringLiteral("Transactions"));
    if (!found.dividends && !dividendsAway && app.prompter)
        app.prompter->info(QStringLiteral("There are no DIVIDEND transactions for this portfolio"),
                           QStringLiteral("Transactions"));
    return found;
}

bool FileHasRecords(const QString& path)
{
    // A path with no file name part, such as one ending in a slash, counts as having no records,
    // and the disk is not asked about it.
    if (QFileInfo(path).fileName().trimmed().isEmpty())
        return false;
    return FileHasData(path);
}

int HelpTopic(const QString& helpId)
{
    // " 12 " gives 12, while "", "0" and "12a" give 99.
    const QString t = helpId.trimmed();
    if (t.isEmpty() || t == QLatin1String("0"))
        return 99;
    // toInt returns 0 for text it cannot read, so the flag is what tells a bad number from a real
    // value.
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : 99;
}

QString CommsProgramPath(const App& app, FileError* err)
{
    // The program folder's "vemocomm" is the default given to the lookup. The caller must pass a
    // real err, because it is read on the next line without a null test.
    const QString path = GetSetting(CommsProgramKey, dataFile(app.settings.SysPath, QStringLiteral("vemocomm")), err);
    // After a failed read the path may be just the default, so it is replaced by an empty one;
    // callers test err first and start nothing.
    return *err ? QString() : path;
}

QString SnapshotProgramPath(const App& app, FileError* err)
{
    // Works as CommsProgramPath does, with its own key and default name, and needs a real err in
    // the same way.
    const QString path = GetSetting(SnapshotProgramKey, dataFile(app.settings.SysPath, QStringLiteral("snapshot")), err);
    return *err ? QString() : path;
}

// ---- shared checks ----

void MenuChecks::refuseWithList(const QString& title)
{
    // Tells the user first and opens the portfolio list afterwards, so the reason is known before
    // the list appears. The command that asked is not resumed after a choice; the user picks it
    // again.
    app_.prompter->beep();
    app_.prompter->info(kPortfolioMustBeSelected, title);
    app_.shell->openWindow(Win::PFSel);
}

bool MenuChecks::portfolio(const QString& title)
{
    const auto& pf = app_.pf;
    // All three are trimmed, so a name or file made of blanks counts as not set. Commands that go
    // on to read the transaction files rely on this having passed.
    if (!pf.PFName.trimmed().isEmpty() && !pf.EqyFile.trimmed().isEmpty()
        && !pf.DivFile.trimmed().isEmpty())
        return true;
    refuseWithList(title);
    return false;
}

bool MenuChecks::optionsPortfolio(const QString& title)
{
    // The equity and dividend files are not looked at, so a portfolio with just an option file can
    // use the option commands.
    if (!app_.pf.OptFile.trimmed().isEmpty() && !app_.pf.PFName.trimmed().isEmpty())
        return true;
    refuseWithList(title);
    return false;
}

bool MenuChecks::name(const QString& text, const QString& title, bool showList)
{
    // Looks at the name alone, so it says nothing about whether the portfolio's files are set.
    // Commands that need those use portfolio() instead.
    if (!app_.pf.PFName.isEmpty())
        return true;
    app_.prompter->beep();
    app_.prompter->info(text, title);
    if (showList)
        app_.shell->openWindow(Win::PFSel);
    return false;
}

bool MenuChecks::font(int which)
{
    // Any value other than 1 means font 2, which is also the default argument.
    const QString& fontName = which == 1 ? app_.print.Font1Name : app_.print.Font2Name;
    const QString& fontSize = which == 1 ? app_.print.Font1Size : app_.print.Font2Size;
    // The size is kept as text, and one that reads as zero counts as not chosen even when a font
    // name is there.
    if (!fontName.trimmed().isEmpty() && Val(fontSize) != 0)
        return true;
    app_.prompter->info(QStringLiteral("Fonts have not been selected"),
                        which == 1 ? QStringLiteral("Font 1") : QStringLiteral("Font 2"));
    app_.shell->openWindow(Win::PFonts);
    return false;
}

bool MenuChecks::free() const
{
    // Tells the user nothing, unlike the other checks, so a command refused here simply does not
    // react.
    return app_.hand.ActForm.isEmpty();
}

bool MenuChecks::transactions()
{
    // One kind of transaction is enough to go on. The check may still have told the user that the
    // other kind is missing.
    return HasTransactions(app_).any();
}

bool MenuChecks::optionsFile()
{
    // optionList() runs optionsPortfolio() before this, so the file name is not blank here.
    const QString path = dataFile(app_.settings.DataPath, app_.pf.OptFile.trimmed());
    // Behind a link into a folder that is away it is not known, never missing: it is named.
    if (!NoDataIsTrue(app_.prompter, path, QStringLiteral("Options Transactions")))
        return false;
    // Opening the file creates it empty when it is missing; the option lists expect one.
    if (!FileExists(path))
        files::append(path, QByteArray());
    // A file just created holds no bytes, so the first use on a new portfolio still answers false
    // and the list does not open.
    return FileHasData(path);
}

// ---- the commands ----

MenuCommands::MenuCommands(App& app, const WindowRegistry& registry, MenuHost& host)
    : app_(app), registry_(registry), host_(host), check_(app)
{
}

bool MenuCommands::isAvailable(const QString& item) const
{
    // An unknown name gives a null definition and so answers false, the same as a known item with
    // a window or procedure unregistered. run() tells the two apart by looking the name up again.
    const MenuItemDef* def = findMenuItem(item);
    return def && registry_.hasAll(def->needs);
}

// Returns true for a known item even when it does nothing because its windows are missing, so the
// result means that the name was recognised, not that a window opened.
bool MenuCommands::run(const QString& item)
{
    using Handler = void (MenuCommands::*)();
    // Built once, on the first call. A new command needs its entry here as well as its menu
    // definition, since without the definition isAvailable() stops it before the table is
    // searched.
    static const std::map<QString, Handler> handlers{
        {"mnuSelPort", &MenuCommands::mnuSelPort_Click},
        {"mnuASX", &MenuCommands::mnuASX_Click},
        {"mnuMiscCodes", &MenuCommands::mnuMiscCodes_Click},
        {"mnuIndCls", &MenuCommands::mnuIndCls_Click},
        {"mnuBanklist", &MenuCommands::mnuBanklist_Click},
        {"mnuSRNLst", &MenuCommands::mnuSRNLst_Click},
        {"mnuHIN", &MenuCommands::mnuHIN_Click},
        {"mnuBrok", &MenuCommands::mnuBrok_Click},
        {"mnuDPaths", &MenuCommands::mnuDPaths_Click},
        {"mnuPage", &MenuCommands::mnuPage_Click},
        {"mnuPrinter", &MenuCommands::mnuPrinter_Click},
        {"mnuBU", &MenuCommands::mnuBU_Click},
        {"mnuRd", &MenuCommands::mnuRd_Click},
        {"mnuExit", &MenuCommands::mnuExit_Click},
        {"mnuUpdate", &MenuCommands::mnuUpdate_Click},
        {"mnPCOp", &MenuCommands::mnPCOp_Click},
        {"mnuTransList", &MenuCommands::mnuTransList_Click},
        {"mnuTransCode", &MenuCommands::mnuTransCode_Click},
        {"mnuTransBrok", &MenuCommands::mnuTransBrok_Click},
        {"mnuTransDate", &MenuCommands::mnuTransDate_Click},
        {"mnuTransHist", &MenuCommands::mnuTransHist_Click},
        {"dlOCO", &MenuCommands::dlOCO_Click},
        {"mnuSTODO", &MenuCommands::mnuSTODO_Click},
        {"mnuTransSort", &MenuCommands::mnuTransSort_Click},
        {"mnuAdj", &MenuCommands::mnuAdj_Click},
        {"mnFindInv", &MenuCommands::mnFindInv_Click},
        {"mnuCPF", &MenuCommands::mnuCPF_Click},
        {"mnuCombine", &MenuCommands::mnuCombine_Click},
        {"pmDupPF", &MenuCommands::pmDupPF_Click},
        {"mnuASXChgd", &MenuCommands::mnuASXChgd_Click},
        {"mnuEOY", &MenuCommands::mnuEOY_Click},
        {"mnuFiles", &MenuCommands::mnuFiles_Click},
        {"mnuPref", &MenuCommands::mnuPref_Click},
        {"mnuNewMV", &MenuCommands::mnuNewMV_Click},
        {"mnTMV", &MenuCommands::mnTMV_Click},
        {"mnRMV", &MenuCommands::mnRMV_Click},
        {"mnSMV", &MenuCommands::mnSMV_Click},
        {"mnSMML", &MenuCommands::mnSMML_Click},
        {"mnuIndNos", &MenuCommands::mnuIndNos_Click},
        {"mnuAddIndex", &MenuCommands::mnuAddIndex_Click},
        {"mnuOrx", &MenuCommands::mnuOrx_Click},
        {"msSnap", &MenuCommands::msSnap_Click},
        {"mnuHplCon", &MenuCommands::mnuHplCon_Click},
        {"mnuAVemo", &MenuCommands::mnuAVemo_Click},
    };
    // A command whose windows are not built yet does nothing (its menu item is disabled).
    if (!isAvailable(item))
        return findMenuItem(item) != nullptr;
    // A code change an earlier command could not make in a file whose folder was away is made
    // before any command reads that file. The portfolio list reads none: the SELECT makes what
    // its portfolio's files owe, and tells it after the user's choice, where a notice as the list
    // opens would take the keys typed for the list and leave the earlier portfolio highlighted.
    if (item != QLatin1String("mnuSelPort"))
        MakePendingCodeChanges(app_, false);
    // A known name that is not in the table is taken as a report, and ReportCommands decides the
    // result.
    auto it = handlers.find(item);
    if (it != handlers.end()) {
        (this->*(it->second))();
        return true;
    }
    ReportCommands reports(app_);
    return reports.run(item);
}

// File

void MenuCommands::mnuSelPort_Click()
{
    if (!check_.free())
        return;
    app_.shell->openWindow(Win::PFSel);
}

void MenuCommands::mnuASX_Click()
{
    if (!check_.free())
        return;
    // This command and mnuMiscCodes_Click open the same window, so RepKey must be written first;
    // it is what differs between "ASXList" and "Miscodes".
    app_.report.RepKey = QStringLiteral("ASXList");
    app_.hand.NoSortBox = true;
    app_.shell->openWindow(Win::ASXList);
}

void MenuCommands::mnuMiscCodes_Click()
{
    app_.report.RepKey = QStringLiteral("Miscodes");
    app_.shell->openWindow(Win::ASXList);
}

void MenuCommands::mnuIndCls_Click()
{
    app_.shell->openWindow(Win::ReportGPS);
    app_.shell->openWindow(Win::IndClassJUV);
}

void MenuCommands::mnuBanklist_Click()
{
    // The portfolio is checked before free(), so the user hears about a missing portfolio even
    // while another window holds ActForm.
    if (!check_.name(kAPortfolioMustBeSelected, QStringLiteral("Bank List")))
        return;
    if (!check_.free())
        return;
    app_.shell->openWindow(Win::BankList);
}

void MenuCommands::mnuSRNLst_Click()
{
    // Backup and restore leave a folder path in CallerTag. It is emptied here so that this window
    // is not opened with that value.
    app_.hand.CallerTag.clear();
    if (!check_.name(kAPortfolioMustBeSelected, QStringLiteral("S.R.N List")))
        return;
    app_.shell->openWindow(Win::SRNO);
}

void MenuCommands::mnuHIN_Click()
{
    if (!check_.portfolio(kPortfolioUpdate))
        return;
    app_.shell->openWindow(Win::BrokerH);
}

void MenuCommands::mnuBrok_Click() { app_.shell->openWindow(Win::Broker3); }
void MenuCommands::mnuDPaths_Click() { app_.shell->openWindow(Win::PFPath); }
void MenuCommands::mnuPage_Click() { app_.shell->openWindow(Win::JUVPage); }

void MenuCommands::mnuPrinter_Click()
{
    // Cancelling the print dialog leaves the menus and the fonts window as they were.
    if (!host_.printerSetup())
        return;
    // While lists are open the menus keep their present state.
    if (!app_.print.ListsOpen)
        app_.shell->enableMainMenus();
    if (app_.shell->isWindowLoaded(Win::PFonts))
        app_.shell->unloadWindow(Win::PFonts);
}

void MenuCommands::mnuBU_Click()
{
    // Copies from the data folder to the backup folder; restore passes the same two the other way
    // round, and mixing them up would overwrite the wrong side.
    openCopyWindow(app_.settings.DataPath, app_.settings.PFBakPath, QStringLiteral("Backup"),
                   QStringLiteral("BACKUP"), 0xFFFFFF);
}

void MenuCommands::mnuRd_Click()
{
    openCopyWindow(app_.settings.PFBakPath, app_.settings.DataPath, QStringLiteral("Restore"),
                   QStringLiteral("RESTORE"), 0xFFFFC0);  // pale yellow
}

// Backup and restore share one window; only the direction, texts and colour differ.
void MenuCommands::openCopyWindow(const QString& from, const QString& to, const QString& verb,
                                  const QString& heading, unsigned background)
{
    // The window gets the paths as they stand in the settings, separator included. The shortened
    // form below serves for the folder check and its message.
    app_.hand.CallerTag = from;
    app_.hand.CopyToPath = to;
    // The copy works on full paths; only the source folder's presence is checked here.
    const QString folder = folderWithoutLastChar(from);
    // With a source of "D:/pf/" that is not there, the message reads " Directory D:/pf not found"
    // and the copy window is never loaded.
    if (!folderExists(folder)) {
        app_.prompter->info(QStringLiteral(" Directory ") + folder + QStringLiteral(" not found"),
                            QStringLiteral("Backup directory "));
        app_.shell->enableMainMenus();
        return;
    }
    // The window is loaded before it is opened so that its direction, heading and colour are in
    // place when it shows. A window without the CopyWindowSetup interface gives null and keeps its
    // own texts.
    if (auto* setup = dynamic_cast<CopyWindowSetup*>(app_.shell->loadWindow(Win::PFBak)))
        setup->setDirection(verb, heading, background);
    app_.shell->disableMainMenusFor(Win::PFBak);
    app_.shell->openWindow(Win::PFBak);
}

void MenuCommands::mnuExit_Click() { host_.exitProgram(); }

// Transactions

void MenuCommands::openEntryWindow(const QString& window, const QString& title)
{
    // The window is loaded first, while the shell is marked busy, and opened last. Both the busy
    // state and the progress box are undone within this method, so an early return added here must
    // undo them too.
    app_.shell->setBusy(true);
    app_.shell->loadWindow(window);
    ProgressBox& box = app_.shell->taskBox();
    box.start(title, QStringLiteral("Loading Files - Wait"));
    // Lets the progress box be painted; the code does not get back to the event loop before the
    // box is closed.
    app_.shell->processEvents();
    box.close();
    app_.shell->disableMainMenusFor(window);
    app_.shell->openWindow(window);
    app_.shell->setBusy(false);
}

void MenuCommands::mnuUpdate_Click()
{
    // Asked first, so that while another window holds ActForm no message appears and no portfolio
    // list opens on top of it.
    if (!check_.free())
        return;
    if (!check_.portfolio(kPortfolioUpdate))
        return;
    openEntryWindow(Win::PFData, QStringLiteral("Data Entry"));
}

void MenuCommands::mnPCOp_Click()
{
    if (!check_.optionsPortfolio(QStringLiteral("Options Update")))
        return;
    openEntryWindow(Win::OptData, QStringLiteral("Options Data Entry"));
}

void MenuCommands::mnuTransList_Click()
{
    // The checks run from left to right and stop at the first failure, so the user gets one
    // refusal at a time.
    if (!check_.free() || !check_.portfolio(kPortfolioUpdate) || !check_.font())
        return;
    app_.shell->openWindow(Win::TLType);
}

void MenuCommands::mnuTransCode_Click()
{
    // transactions() comes last because it reads the files that portfolio() has shown to be named,
    // and because its messages would be pointless if the command stopped for a missing font.
    if (!check_.portfolio(kPortfolioUpdate) || !check_.font() || !check_.transactions())
        return;
    app_.shell->openWindow(Win::TranCode);
}

void MenuCommands::mnuTransBrok_Click()
{
    if (!check_.portfolio(kPortfolioUpdate) || !check_.font() || !check_.transactions())
        return;
    // The broker list and the history list share the window DataLstX; this key, "ByBroker" or
    // "History", is what sets them apart.
    app_.hand.TranListKey = QStringLiteral("ByBroker");
    app_.shell->openWindow(Win::DataLstX);
}

void MenuCommands::mnuTransDate_Click()
{
    if (!check_.portfolio(kPortfolioUpdate) || !check_.font() || !check_.transactions())
        return;
    // THType is shared with the two option lists, which put "OptCodeSeq" or "OptDateSeq" in the
    // same key, so it has to be written on each use.
    app_.hand.TranListKey = QStringLiteral("DateSeq");
    app_.shell->openWindow(Win::THType);
}

void MenuCommands::mnuTransHist_Click()
{
    if (!check_.name(kAPortfolioMustBeSelected, QStringLiteral("Current Status")) || !check_.font()
        || !check_.transactions())
        return;
    app_.hand.TranListKey = QStringLiteral("History");
    app_.shell->openWindow(Win::DataLstX);
}

void MenuCommands::optionList(const QString& key)
{
    // The order matters: optionsFile() may create the file, and that must not happen before
    // optionsPortfolio() has made sure a file name is set.
    if (!check_.optionsPortfolio(kPortfolioUpdate) || !check_.font() || !check_.optionsFile())
        return;
    app_.hand.TranListKey = key;
    app_.shell->openWindow(Win::THType);
}

void MenuCommands::dlOCO_Click() { optionList(QStringLiteral("OptCodeSeq")); }
void MenuCommands::mnuSTODO_Click() { optionList(QStringLiteral("OptDateSeq")); }

void MenuCommands::mnuTransSort_Click()
{
    if (!check_.portfolio(kPortfolioUpdate))
        return;
    // Set for the length of the sorts and put back to false below. A return added in between would
    // leave it set for later commands.
    app_.hand.NoSortBox = true;
    ProgressBox& box = app_.shell->taskBox();
    box.start(QStringLiteral("SORT"), QStringLiteral("Sorting  -  WAIT"));
    bool all = true;
    // A file behind a link into a folder that is away reads as none to sort: it was not sorted.
    files::AwayReads reads;
    // A failed sort does not stop the ones after it, so each file still gets its turn.
    for (const QString& sort : {Win::SortEquities, Win::SortDividends, Win::SortOptions,
                                Win::SortDeposits, Win::SortProperty}) {
        // Starts as true, so a procedure that does not write to the flag counts as done; only one
        // that sets it to false spoils the total.
        bool done = true;
        registry_.run(sort, app_, &done);
        all = all && done;
    }
    app_.hand.NoSortBox = false;
    box.close();
    // Taken after the last sort, so that the files left out of all five are told in one go.
    const std::vector<files::LinkAway> left = reads.take();
    TellLeftOut(app_, QStringLiteral("SORT"), left);
    // A sort that found its file away can still report itself done. If four files are sorted and
    // one is away, left holds an entry, all becomes false, and the completed message is not shown.
    all = all && left.empty();
    // Each sort that failed or was refused has told so; only a sort of every file is done. A link
    // a sort replaced by name is told either way.
    if (all)
        ShowClosingMessage(*app_.prompter, QStringLiteral("SORTING COMPLETED "), QStringLiteral("SORT"));
    else
        ShowLinksReplaced(*app_.prompter, QStringLiteral("SORT"));
}

void MenuCommands::mnuAdj_Click()
{
    if (!check_.portfolio(kPortfolioUpdate))
        return;
    app_.shell->openWindow(Win::Adjust);
}

void MenuCommands::mnFindInv_Click()
{
    if (!check_.free())
        return;
    app_.shell->openWindow(Win::FindInv);
}

// Tools

void MenuCommands::mnuCPF_Click()
{
    const QString q =
        QStringLiteral("This procedure checks all portfolios and adds industry classifications, "
                       "as listed in the ASX codes list, to the transactions. ")
        + QLatin1Char('\n') + QStringLiteral(" Do you wish to continue ?");
    // Any answer other than Yes leaves the transactions untouched.
    if (app_.prompter->message(q, QStringLiteral("Check Portfolios"), MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return;
    registry_.run(Win::CheckPortfolioFiles, app_);
}

void MenuCommands::mnuCombine_Click()
{
    // The menus are held while the question is open. Both ways out then call disableMainMenusFor()
    // with the window they open.
    app_.shell->disableMainMenus();
    const QString q =
        QStringLiteral("Use this procedure to combine selected portfolios into one for viewing.")
        + QStringLiteral("\n\n")
        + QStringLiteral("Have you already created a portfoilo to use as the combined portfolio? ");
    if (app_.prompter->message(q, QStringLiteral("Combine Portfolios"), MsgButtons::YesNo)
        == MsgAnswer::Yes) {
        // ModeCode is shared by several windows, and mnuNewMV_Click also writes 4 into it, so a
        // value has meaning only together with the window opened next.
        app_.hand.ModeCode = 4;
        app_.shell->disableMainMenusFor(Win::Combine);
        app_.shell->openWindow(Win::Combine);
        return;
    }
    app_.prompter->info(QStringLiteral("Create a portfolio and select it."), QStringLiteral("Portfolio"));
    // Must be set before the list opens, since it is what marks this use of the list as the first
    // step of a combine.
    app_.hand.ModeCode = 6;
    // The list opens the combine window after SELECT; closed without one, the menus return.
    app_.shell->disableMainMenusFor(Win::PFSel);
    app_.shell->openWindow(Win::PFSel);
}

void MenuCommands::pmDupPF_Click()
{
    if (!check_.name(QStringLiteral("No Portfolio Selected") + QLatin1Char('\n')
                         + QStringLiteral("The portfolio you wish to duplicate must be selected"),
                     QStringLiteral("Duplicate Portfolio")))
        return;
    // The name has been checked by now, so clearing the flag does not affect the test above;
    // PFName itself is left in place.
    app_.pf.PFSelected = false;
    // The portfolio list is closed and pending events are handled before the copy window opens, so
    // the two are not on screen together.
    app_.shell->unloadWindow(Win::PFSel);
    app_.shell->processEvents();
    app_.shell->openWindow(Win::PFCopy);
}

void MenuCommands::mnuASXChgd_Click() { app_.shell->openWindow(Win::CodeChg); }

void MenuCommands::mnuEOY_Click()
{
    const QString q = QStringLiteral("You should either make a BACKUP or a DUPLICATE of this "
                                     "Portfolio before proceeding.")
        + QLatin1Char('\n') + QStringLiteral("Do you want to continue?");
    // The clearance removes records from the files at once: Enter keeps them.
    if (!app_.prompter->askToDiscard(q, QStringLiteral("End of Year Clearance"), MsgIcon::None))
        return;
    registry_.run(Win::ClearEndOfYear, app_);
}

void MenuCommands::mnuFiles_Click() { app_.shell->openWindow(Win::PFFiles); }
void MenuCommands::mnuPref_Click() { app_.shell->openWindow(Win::Pref); }

// Market values and capital gains

void MenuCommands::mnuNewMV_Click()
{
    if (!check_.free())
        return;
    // Both values are written on each use because other commands leave their own ModeCode behind.
    app_.report.RepReval = false;
    app_.hand.ModeCode = 4;
    app_.shell->openWindow(Win::MVUpdat1);
}

void MenuCommands::mnTMV_Click()
{
    app_.hand.ModeCode = 0;
    app_.shell->openWindow(Win::MPrice);
}

void MenuCommands::mnRMV_Click()
{
    app_.hand.ModeCode = 66;
    // Here the window is opened first and switched to delete mode through the pointer that
    // openWindow returns. If the window lacks the MarketValueFilesSetup interface, the cast gives
    // null and the instruction text is not set.
    if (auto* setup = dynamic_cast<MarketValueFilesSetup*>(app_.shell->openWindow(Win::MVSel)))
        setup->setDeleteMode(
            QStringLiteral("Select the file that you want to remove then click Delete File."));
}

void MenuCommands::mnSMV_Click() { app_.shell->openWindow(Win::StaticMV); }

void MenuCommands::mnSMML_Click()
{
    // Cancel ends the command before the folder dialog is shown, so the existing list stays as it
    // is.
    if (app_.prompter->message(
            QStringLiteral("Only needed to be used if your market values are obtained from "
                           "Metastock data."),
            QStringLiteral("Metastock Data"), MsgButtons::OkCancel)
        != MsgAnswer::Ok)
        return;
    // The list is rebuilt once the folder dialog is confirmed.
    if (app_.shell->openWindowModal(Win::SMPath) == ModalResult::Accepted)
        registry_.run(Win::BuildMsFileList, app_);
}

void MenuCommands::mnuIndNos_Click() { app_.shell->openWindow(Win::IndexNos); }
void MenuCommands::mnuAddIndex_Click() { app_.shell->openWindow(Win::IndexUp); }

// Communications and help

void MenuCommands::runMakerProgram(const QString& program, const QStringList& args,
                                   const QString& folder, const QString& title)
{
    // A relative name is refused even if such a file exists, because it would be looked up from
    // the current folder and could mean a different program from one start to the next. isFile()
    // also turns away a folder and an empty path.
    if (!QFileInfo(program).isAbsolute() || !QFileInfo(program).isFile()) {
        app_.prompter->info(QStringLiteral("The program ") + program
                                + QStringLiteral(" cannot be found."),
                            title, MsgIcon::Exclamation);
        return;
    }
    // The busy state covers the whole run of the other program, and is taken back before any
    // message is shown.
    app_.shell->setBusy(true);
    const LaunchResult r = RunProgramAndWait(program, args, folder);
    app_.shell->setBusy(false);
    // Only a failure to start is reported; how the program ended is not looked at here.
    if (!r.started)
        app_.prompter->info(QStringLiteral("The program ") + program
                                + QStringLiteral(" could not be started. ") + r.error,
                            title, MsgIcon::Exclamation);
}

void MenuCommands::mnuOrx_Click()
{
    const QString title = QStringLiteral("VEMO Data Download");
    FileError unread;
    const QString program = CommsProgramPath(app_, &unread);
    // Unread settings are told apart from a missing program: the path is empty in this case, and
    // runMakerProgram would otherwise report a program with no name as not found.
    if (unread)
        TellSettingsUnread(app_, unread, QStringLiteral(": the program to start is not known, and none is started."), title);
    else
        runMakerProgram(program, {QStringLiteral("JUV")}, QString(), title);
}

void MenuCommands::msSnap_Click()
{
    FileError unread;
    const QString program = SnapshotProgramPath(app_, &unread);
    if (unread) {
        TellSettingsUnread(app_, unread, QStringLiteral(": the program to start is not known, and none is started."),
                           QStringLiteral("Snapshot"));
        return;
    }
    // A reference, so the OrxDLPath chosen below is written into the application's settings and is
    // still there after this command.
    auto& s = app_.settings;
    // The program "drive" is the folder that holds vemowin/ (the program folder's parent).
    QString root = s.SysPath;
    // The trailing slash has to go first, because path() would otherwise only strip the slash:
    // "/opt/vemowin/" gives "/opt/vemowin", while "/opt/vemowin" gives the wanted parent "/opt".
    if (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    root = QFileInfo(root).path();
    const QString dl = s.DLPath.trimmed();
    // Letter case is ignored in the comparison. A download path that matches neither folder leaves
    // OrxDLPath at its earlier value.
    if (dl.compare(dataFile(root, QStringLiteral("VEMOWIN/DOWNLOAD/OUT/")), Qt::CaseInsensitive) == 0)
        s.OrxDLPath = dataFile(root, QStringLiteral("vemowin/download/"));
    else if (dl.compare(dataFile(root, QStringLiteral("ORVIX/ASCII/")), Qt::CaseInsensitive) == 0)
        s.OrxDLPath = dataFile(root, QStringLiteral("orvix/"));
    // The snapshot program runs in that folder; our own current folder is left alone.
    QString folder = s.OrxDLPath.trimmed();
    // The length test keeps a lone "/" from being cut down to nothing.
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // With no download folder set, the program runs in the program folder.
    if (folder.isEmpty())
        folder = s.SysPath;
    runMakerProgram(program, {}, folder, QStringLiteral("Snapshot"));
}

// HelpID is text, and HelpTopic turns an empty or unreadable one into topic 99, so the host is
// always given a number.
void MenuCommands::mnuHplCon_Click() { host_.showHelp(HelpTopic(app_.hand.HelpID)); }

void MenuCommands::mnuAVemo_Click() { app_.shell->openWindow(Win::AbtVemo); }

} // namespace vemo
