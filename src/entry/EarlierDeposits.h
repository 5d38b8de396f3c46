#pragma once
// Deposit entries that an earlier version posted to a bank account by its own rule: money
// placed in a deposit as money into the bank, a withdrawal as money out of it, and interest
// paid into a bank counted in the deposit as well. Such a bank and deposit together hold the
// money twice.
//
// Every record this version writes says how it was posted (DepositPostingOf); an earlier
// version's says nothing. Three steps, each apart:
// - The search finds (EarlierDepositSearch.cpp). An earlier entry's ledger line is its own
//   beyond doubt only by an exact tie: the line its entry made (code, date, amount and kind, on
//   the side the earlier rule posted it), never one this version's rule made or one already
//   turned, and never one that another entry, of any portfolio on the same bank list, could
//   own as well. Entries and lines that share one such tie in one account are alike, so each
//   entry takes one while there are lines enough. An entry the user answered takes a line of
//   the account answered first. An earlier entry with no tie is undecided wherever a ledger
//   could still hold its posting (a line of its kind no entry ties, a Balance Forward of any
//   date), and taken as not posted without a word only where none could.
// - The questions ask (EarlierDepositQuestions.cpp): every undecided entry in one window, each
//   answer proposed from what the ledgers hold and editable; OK takes them all, Cancel none.
// - The turning applies (EarlierDepositTurning.cpp): a tied line changes sides; whatever else
//   was answered is turned by a correction of its own (the Balance Forward of the account
//   answered, or a posting added), so that no answer moves another entry's money. The answers
//   and the turning are worked out whole first, shown in the figures they change, and written
//   together on Yes, or not at all.
#include "entry/BankPostings.h"
#include "portfolio/Records.h"
#include "reflists/BankLedger.h"
#include "core/FileIO.h"
#include "core/ListMessage.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vemo {

struct App;

// ---- What the search finds

// One entry posted by an earlier version's rule, to be turned.
struct EarlierDepositPosting {
    int portfolio = 0;       // its number
    DepRecord record;        // as stored, so that a change since the search is seen
    qint64 recordNo = 0;     // in the deposits file, from 1
    int account = 0;
    QString ledger;          // the ledger of `account`; empty where it has none (closed since)
    // Its Deposit column went through the bank with it (DepositAmountPostedByRule, or its line
    // found): turning it changes the bank by twice that.
    bool deposit = false;
    // The ledger holds nothing of its posting: neither its line nor a Balance Forward that may
    // hold it, and nothing dated before it (an account opened since in a closed one's place).
    // Like a ledger gone, it takes no turning.
    bool unheld = false;
    // No turning posts anything for it: its bank's ledger is gone, or holds nothing of it.
    bool postsNothing() const { return ledger.isEmpty() || unheld; }
    // Where a placement's or withdrawal's posting stands: its own line, tied; else, where it
    // may have been folded, the account's Balance Forward; else neither, and turning it adds a
    // posting of twice its amount. The postings of interest and costs change nothing when turned.
    qint64 lineNo = 0;       // from 1; 0 for none
    BankTxRecord line;
    qint64 foldNo = 0;
    BankTxRecord fold;
};

// Of an entry of interest and costs, the one whose posting was found when the other's was not.
enum class TiedPart { None, Interest, Costs };

// A ledger's Balance Forward, by its account and date.
struct FoldSeen {
    int account = 0;
    FixedText<8> date;
};

// An entry of an earlier version of which the files cannot tell whether it was posted, nor
// where; with what the ledgers hold that could be its posting.
struct UndecidedDeposit {
    DepRecord record;
    qint64 recordNo = 0;
    int portfolio = 0;
    // Interest and costs of which one has its posting, in the ledger of `tiedTo`, and the other
    // none: the other may have been typed in since, and never posted.
    TiedPart tied = TiedPart::None;
    int tiedTo = 0;
    // A line of its kind, on the side the earlier rule posted it, that no entry ties beyond
    // doubt and that shares two of its code, date and amount: the first of `likeCount` that
    // share the same two. None for a balance carried forward (its entries are not named).
    int likeCount = 0;
    int likeAccount = 0;
    Money likeAmount;
    // The ledgers holding a Balance Forward that a posting of it may be folded into, by its date
    // (earlier::foldMayHold): the one account, 0 for none, -1 for several.
    int foldAccount = 0;
    // Another entry ties the same line exactly (of this portfolio or another on the list).
    bool shared = false;
    // Its type changed in the deposits window once its account was known (askAgain).
    bool askedAgain = false;
    // Its Deposit column went through a bank with it, where it was posted (as for
    // EarlierDepositPosting::deposit), or may have (an interest and costs record holding nothing
    // else, retyped in an earlier version): what the window asks how much of went through.
    bool deposit = false;
    // Every ledger's Balance Forward, of any date, shared by the entries of one search.
    std::shared_ptr<const std::vector<FoldSeen>> folds;
};

struct EarlierDepositSearch {
    std::vector<EarlierDepositPosting> found;  // in the order of the deposits file
    std::vector<UndecidedDeposit> undecided;   // likewise
    FileError error;  // a file that could not be read; nothing found then
    // The files it reads that are behind links into a folder that is away (the error is then
    // LeftOut): neither an empty deposits file nor a closed account.
    std::vector<files::LinkAway> leftOut;
};

// The posting the earlier version made of a deposit or withdrawal record: a placement as a
// credit of its amount, a withdrawal as a debit, rounded as postings are.
EntryPosting EarlierWayPosting(const DepRecord& r);

// The entries of the current portfolio posted the earlier way, and those the files cannot
// tell about; with `code`, only that deposit's. Reads the portfolio's deposits file (or takes
// its records from `deposits`, as a change is to leave them), its ledgers and, where the
// ledgers are shared by every portfolio, the other portfolios' deposits files, each once.
EarlierDepositSearch FindEarlierDepositPostings(const App& app, const QString& code = {},
                                                const QByteArray* deposits = nullptr);

// The money the earlier way left in the banks: the placements found less the withdrawals, of
// those whose ledgers still hold it.
Money EarlierPostedBalance(const std::vector<EarlierDepositPosting>& found);

// Of the entries found, those only the search tied to their postings (their records say
// nothing of how they were posted).
std::vector<const EarlierDepositPosting*> TiedBySearchAlone(const std::vector<EarlierDepositPosting>& found);

// What answers book that no ledger line shows: of an entry answered as posted to an account, the
// part that came from no bank (below 0: went to none); of a balance carried forward answered as
// posted to an account, what the deposit holds beside what was placed (interest it earned and
// kept; below 0, costs it paid) and what it carries beyond what the deposit holds (interest a
// bank holds; below 0, costs a bank paid); of a balance carried forward answered as posted to
// none, what the deposit holds beyond it (below 0: short of it), through no bank.
struct BookedApart {
    DepRecord record;  // as asked about
    bool deposit = false;  // its Deposit column went through the bank (UndecidedDeposit::deposit)
    size_t row = 0;     // among those asked about
    Money noBank;
    Money interestOut;  // of a balance carried forward: what leaves the deposit as interest a bank holds
                        // (below 0: what comes back into it as costs a bank paid)
    Money kept;         // of a balance carried forward: what the deposit kept beside what was placed
};
// "TD1 B/Fwd 10,250.00 on 30/06/2004: as answered, 250.00 kept in the deposit through no bank
// account, as interest it earned".
QString BookedApartLine(const BookedApart& b);

// The entries found, one a line, each with what turning it books ("TD1 placed 1,000.00 on
// 15/01/2004, bank account 1: its posting turned, 2,000.00 out of the bank"), then what the
// answers before it booked that no ledger line shows (BookedApartLine); those asked about ("TD1
// interest 250.00 on 30/06/2004").
QStringList EarlierDepositLines(const std::vector<EarlierDepositPosting>& found,
                                const std::vector<BookedApart>& apart = {});
QStringList UndecidedDepositLines(const std::vector<UndecidedDeposit>& undecided);

// ---- What the user is asked

// What the user says of an undecided entry: the account an earlier version posted it to, 0 for
// none. Of a placement or withdrawal, how much of it went through that account (its own
// amount, unless its posting says less); the rest came from, or went to, no bank account. Of a
// "B/Fwd" record (entries a clearance carried forward), how much of its amount was placed from
// that account (less what was withdrawn to it) and how much the deposit holds; the rest was
// interest paid into a bank less costs paid from one, which the bank holds.
struct DepositAnswer {
    int account = 0;
    Money placed;
    Money held;
};

// The one window of every undecided entry: the entry, its date and amount, what the ledgers
// hold that could be its posting, and the answers proposed; OK takes every answer, once each
// is one the entry can take, and keeps nothing: the caller shows what they do before it writes
// them. The answers in the order of `undecided`; nothing on Cancel. Where `typed` holds a row's
// cells for each entry (as a window before took them), they are shown in place of the
// proposals; it takes the cells as typed at OK. The keyboard starts in row `startRow`, where
// one is given.
std::optional<std::vector<DepositAnswer>> AskDepositAnswers(App& app, const std::vector<UndecidedDeposit>& undecided,
                                                           const QString& lead, const QString& cancelNote,
                                                           QList<QStringList>* typed = nullptr, int startRow = -1);

// Of `answers` to `undecided`, what each books that no ledger line shows (none for an entry
// answered as posted to no account, which stays as it is), the largest first.
std::vector<BookedApart> BookedThroughNoBank(const std::vector<UndecidedDeposit>& undecided,
                                             const std::vector<DepositAnswer>& answers);

// Before a withdrawal from `code` takes back the earlier way what entries only the search tied
// put into the bank (`tied`), names them and asks; where the withdrawal asked about entries the
// files cannot tell about (`answered`: what their answers book that no ledger line shows), it
// asks whatever it takes back, naming what the answers book. False on Cancel.
bool ConfirmEarlierWayWithdrawal(App& app, const QString& code, const std::vector<const EarlierDepositPosting*>& tied,
                                 const std::vector<BookedApart>* answered = nullptr);

// ---- What is applied

// The deposits file's records as read and with the answers written in, for a change that puts
// them in place together with more (a withdrawal the answers were asked for).
struct AnsweredDeposits {
    QString path;
    QByteArray asRead;
    QByteArray answered;
};
// Without `keepRest`, a record partly posted keeps the part through the bank and nothing more
// is added: the records stand at their numbers (for entries deleted, whose rest goes with them).
FileError AnswerDeposits(const App& app, const std::vector<UndecidedDeposit>& undecided,
                         const std::vector<DepositAnswer>& answers, AnsweredDeposits& out, bool keepRest = true);
// The same of the deposits file `path` (of any portfolio).
FileError AnswerDepositFile(const QString& path, const std::vector<UndecidedDeposit>& undecided,
                            const std::vector<DepositAnswer>& answers, AnsweredDeposits& out, bool keepRest);
// The answered records in place of `bytes`, the file's records read again for the change;
// refused when they are no longer what was answered.
FileError PutAnswered(QByteArray& bytes, const QString& path, const AnsweredDeposits& a);

// Writes the answers into the records, so that no one asks again: posted to an account by
// the earlier rule, or not posted. A record of which only part went through the account keeps
// that part, and a second one the rest, not posted. Refuses, changing nothing, when the file
// no longer holds what was found.
FileError KeepDepositAnswers(const App& app, const std::vector<UndecidedDeposit>& undecided,
                             const std::vector<DepositAnswer>& answers);

// The change that the answers to what the files cannot tell and the turning of every entry then
// found make together, worked out whole before any file is written: the deposits file as read
// and as it is to be, what it changes in each ledger, what it turns, what the answers book that
// no ledger line shows, and the figures a user knows (each bank account's balance, the
// deposits' total) now and after.
struct EarlierDepositChange {
    struct File {
        QString path;  // as the program reads it
        QByteArray asRead, after;
    };
    // A ledger is not held: the change keeps what the turning writes over it and adds after it,
    // its balance before and after, and its length and a 64-bit hash of its content as read,
    // which it must still have when the change is put in place; its content to be is made then,
    // from the ledger read again, one ledger at a time. Holding every ledger of a change as
    // read, and as it is to be, made the turning of ten large ledgers several times slower.
    struct Ledger {
        QString path;  // as the program reads it
        int account = 0;
        qint64 size = 0;           // bytes, as read
        std::size_t content = 0;   // a hash of its content as read
        Money balanceNow, balanceAfter;
        std::map<qint64, QByteArray> written;  // by record number (from 1): the record to be
        QByteArray added;                      // postings added after the last
        bool changes = false;                  // its content to be differs from what was read
        // Its content to be: the ledger read again, refused where it no longer holds what was
        // read, with `written` and `added` in it.
        FileError contentToBe(QByteArray& out) const;
    };
    File deposits;
    std::vector<Ledger> ledgers;  // those it changes, by account
    std::vector<EarlierDepositPosting> found;  // turned, in the records as answered
    std::vector<BookedApart> apart;            // the largest first
    Money heldNow, heldAfter;
};
// Of `search` (of the current portfolio, as the files stand) and `answers` to its undecided
// entries, in their order. Refused when a file no longer holds what was found.
FileError PlanEarlierDepositChange(const App& app, const EarlierDepositSearch& search,
                                   const std::vector<DepositAnswer>& answers, EarlierDepositChange& out);
// The ledgers the turning of `found` changes, and what it changes in each.
FileError TurnedLedgerFiles(const std::vector<EarlierDepositPosting>& found, std::vector<EarlierDepositChange::Ledger>& out);
// Each of those ledgers' balance now and after, a line each ("Bank account 1: 30,000.00 now,
// 10,000.00 after").
QStringList BankFigureLines(const std::vector<EarlierDepositChange::Ledger>& ledgers);
// Stages it in `staged`; refused, staging nothing more, when a file no longer holds what was read.
FileError StageEarlierDepositChange(const EarlierDepositChange& change, files::StagedFiles& staged);
// Puts it in place, every file together or none.
FileError PutEarlierDepositChange(const App& app, const EarlierDepositChange& change);
// What it does, as the question before it shows it: each bank account's balance now and after,
// the deposits' now and after, and what the answers book that no ledger line shows, the largest
// first; then the entries turned, each with what turning it books.
ListMessage EarlierDepositChangeMessage(const EarlierDepositChange& change, const QString& before,
                                        const QString& after);

// How the upgrade of the current portfolio's earlier deposit entries asks: the window's lead and
// what its Cancel leaves; the question's lead, and its end where the window was shown (No there
// brings the window back with the answers as typed), where the answers turn nothing, and where
// the window was not shown.
struct EarlierDepositAsking {
    QString windowLead, cancelNote;
    QString questionLead;
    QString askAfterWindow, askAnswersOnly, askAlone;
    MsgButtons buttons = MsgButtons::YesNo;
};
enum class EarlierDepositOutcome {
    Nothing,    // nothing to ask or turn
    Done,       // confirmed and put in place
    Declined,   // No at the question, nothing having been asked
    Cancelled,  // Cancel in the window
    Stopped,    // Cancel at the question (where it offers one)
    Failed,     // a file could not be read or written: told, nothing changed
};
// Asks about the undecided entries of `search`, shows what the answers and the turning of what
// is then found do, and puts them in place on Yes; nothing is written before. No after the
// window brings it back with the answers as typed, to correct, the keyboard in the row that
// books the most. `done` takes the change put in place.
EarlierDepositOutcome AskAndTurnEarlierDeposits(App& app, const EarlierDepositSearch& search,
                                                const EarlierDepositAsking& asking,
                                                EarlierDepositChange* done = nullptr);

// Duplicate onto one bank list shared by every portfolio (`app.hand.SourceDeposits`): the
// current portfolio's earlier deposit entries are asked about and turned first, so that the
// copy counts them as its source does; the outcome is handed back there.
void TurnSourceDepositsBeforeCopy(App& app);

// Turns every one found: a tied posting changes sides, a Balance Forward that may hold one
// changes by twice its amount (or a posting of that is added where neither is found), and
// each record says it is posted this version's way; the deposits file and every ledger put in
// place together, or none of them. Refuses, changing nothing, when a file no longer holds
// what was found.
FileError TurnEarlierDepositPostings(const App& app, const std::vector<EarlierDepositPosting>& found);
// The ledgers' side of that turning alone, staged in `staged`: for entries whose records go
// (their rows deleted), so that each bank stands as it does for an entry of this version deleted.
FileError StageTurnedPostings(const std::vector<EarlierDepositPosting>& found, files::StagedFiles& staged);

// Deposit entries of `portfolio` deleted (`deleted`: their numbers in its deposits file, which
// still holds them; every one where null) whose postings an earlier version made and no one has
// turned: what turning each books, found in the files as they stand. Those the files cannot tell
// about are asked first (after `lead`; `cancelNote` says what Cancel leaves). Entries of
// interest and costs are none of them: both rules post those alike.
struct DeletedDeposits {
    std::vector<EarlierDepositPosting> found;
    FileError error;  // a file that could not be read
    bool cancelled = false;
    bool asked = false;  // the window of questions was answered
};
DeletedDeposits TurningOfDeletedDeposits(App& app, int portfolio, const std::vector<qint64>* deleted,
                                         const QString& lead, const QString& cancelNote);
// Of those, what the search alone can tell, asking nothing: the entries found, and those it
// would ask about.
struct DeletedDepositsSeen {
    std::vector<EarlierDepositPosting> found;
    std::vector<UndecidedDeposit> undecided;
    FileError error;
};
DeletedDepositsSeen SeeDeletedDeposits(const App& app, int portfolio, const std::vector<qint64>* deleted);

// The deletion of a portfolio's data files where one bank list serves every portfolio
// (`app.hand.RemovedDeposits`): the shared ledgers' postings of its deposit entries that an
// earlier version made and no one has turned are turned in the deletion's change, so that they
// do not outlive its entries; the outcome is handed back there.
void TurnRemovedPortfolioDeposits(App& app);

// Marks a record posted the earlier way to `account`; `deposit` says its Deposit column went
// through the bank with it (EarlierDepositPosting::deposit), which an "I" record then says too.
void MarkPostedEarlierWay(DepRecord& r, int account, bool deposit);

// Writes into a deposits file's `bytes` (read from `path`) that each of `found` was posted the
// earlier way to the account found. Refuses, changing nothing, when the bytes no longer hold
// what was found.
FileError KeepEarlierWayAccounts(QByteArray& bytes, const QString& path,
                                 const std::vector<const EarlierDepositPosting*>& found);

// Before the postings of a ledger of `account` are folded into a Balance Forward (the bank
// window's To Balance Fwd), the earlier version's entries of the portfolios it serves that
// those postings tie say so: posted to `account` the earlier way. Turned later, the Balance
// Forward changes for them. Changes no figure; the deposits files changed are put in place
// together, and with them the ledger's new content when `ledgerPath` names it. Where a ledger
// or deposits file the search reads is behind a link into a folder that is away, any line may
// be another entry's as well, so no tie is beyond doubt: none is kept, the ledger is put in
// place all the same (it needs nothing of them), and the files are named in `notKept` (with no
// ledger to put in place, the search's refusal is returned).
FileError KeepEarlierDepositTies(const App& app, int account, const QString& ledgerPath = {},
                                 const QByteArray& ledgerBytes = {},
                                 std::vector<files::LinkAway>* notKept = nullptr);

// The bank window's save of a folded ledger handed over in `app.hand.FoldedLedger`: the ties
// kept and the ledger written in one change; the outcome is handed back there.
void SaveFoldedLedger(App& app);

// An entry marked as posted the earlier way and not yet turned whose money is edited
// (`asRead` as the file holds it, `edited` as it is to be saved): what its posting moved is
// what the record held when marked, so the record keeps that, marked as before, and the
// difference becomes an entry of its own, posted to no bank account. A change of type leaves
// nothing the posting tells: the record loses its mark and is asked about again.
struct EarlierWayEdit {
    DepRecord posted;               // `edited` with the money as posted, or without its mark
    std::optional<DepRecord> rest;  // the difference, posted to no bank account
    QString line;                   // as the question before saving names it
    bool fits = true;               // false when a difference is beyond what an amount holds
};
// Nullopt when `asRead` is not so marked or none of its money changed.
std::optional<EarlierWayEdit> SplitEarlierWayEdit(const DepRecord& asRead, const DepRecord& edited);

// A record whose type is changed in the deposits window (`asRead` as the file holds it, `edited`
// as it is to be saved) and which no split keeps (SplitEarlierWayEdit): what its posting moved
// stays as it was. An earlier version's record, of which the files say nothing, is marked to be
// asked again and read by its columns (`line` names it for the question before saving); one
// posted this version's way keeps whether its interest and costs went through the bank.
// Nullopt where the type is unchanged or nothing needs keeping.
struct RetypedPosting {
    DepRecord record;
    QString line;
};
std::optional<RetypedPosting> KeepPostingOfRetyped(const DepRecord& asRead, const DepRecord& edited);

// ---- At the selection of a portfolio

// When the user has not been told in this run, and the portfolio's files have changed since
// it was last found clean: asks about the entries the files cannot tell about, then names
// those posted the earlier way and offers to turn them; says whether they were turned, or
// that nothing changed and why.
void OfferToTurnEarlierDepositPostings(App& app);

// Where a change to the deposits file leaves a question for later: the next selection of the
// current portfolio looks at its entries again, even where this run has told of them already.
void AskAgainAtNextSelection(App& app);

// The questions' title.
inline const QString EarlierDepositsTitle = QStringLiteral("Deposits Posted The Earlier Way");

} // namespace vemo
