#pragma once
// Values windows hand to each other, and the report context set by menus and dialogs.
#include "core/BankPick.h"
#include "core/CodePick.h"
#include "core/HinPick.h"
#include "core/FileIO.h"
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace vemo {

namespace files {
class StagedFiles;
}

// The market-value update: what the update dialog hands to the reader of its source.
struct PriceUpdateState {
    QString MVSource;             // "TXT", "KBA", "VM3", "ORV", "TRV" or "MET"
    bool ParticularDate = false;  // prices of a particular date, not the latest (FromEntry 9)
    QString DateFrom;             // that date as yyyymmdd; "" for the latest prices
    bool HasOptionCodes = false;  // a code to price came from an option file

    // The price file chosen in the text file set-up or the service file window.
    QString PriceFilePath;
    QString PriceFileName;
    // Text price files: "Comma", "Tab", "SpcFile" or "JD" (empty until a set-up has been
    // handed over), the fields per line, the code and price fields (from 1), the divisor of
    // the prices (0: none) and the price date typed.
    QString TextLayout;
    int FieldCount = 0;
    int CodeColumn = 0;
    int PriceColumn = 0;
    double PriceFactor = 0;
    QDate TextDate;
    // Service files: the layout code of the chosen file.
    int ServiceLayout = 0;
    // The MetaStock data folder confirmed in the set-up dialog: it becomes MetPath only
    // once a folder list has been built from it, so the list and MetPath always agree.
    QString MetPathChosen;
};

struct HandOver {
    int ModeCode = 0;          // why a window was opened; a dialog returns its result itself
    QString FileRet;           // a file name from a dialog, "NOGOOD" when cancelled
    QString CodeSought;        // code pick-list: the code looked for, trimmed, upper case
    int CodeListRow = 0;       // code pick-list: record number of CodeSought, 0 when absent
    bool FromEntry = false;    // code pick-list opened by a transaction window
    bool FromLedger = false;   // code pick-list opened by the deposits or property list
    // The receiver of the next code pick-list opened; the list takes it when it opens.
    CodePickTarget PickTarget;
    QString PickCode;          // code pick-list and add-a-code dialog: the code
    QString PickName;          // ... its name
    QString PickClass;         // ... its industry class, "000"
    QString PickClassName;     // ... the name of that class
    int SubMode = 0;           // add-a-code dialog: 1 share code, 2 miscellaneous code, 4 option code;
                               // 999: the price list editor was loaded by the market-value update
    int CurRow = 0;            // a grid row handed over
    QString ActForm;           // the list, report or entry window now active
    QString HelpID = QStringLiteral("99");
    QString TranListKey;       // kind of history list: "History", "ByBroker", "DateSeq", ...
    bool NoSortBox = false;    // the caller shows its own progress
    bool EntryOpen = false;    // the entry window is open
    int PickNo = 0;
    // The settings files told in this run as standing but unreadable, where only how something
    // looks depended on them (told once each).
    QStringList SettingsUnreadTold;
    // The deposits files whose entries posted by an earlier version the user was told of in
    // this run (told once, when the portfolio is selected).
    QStringList EarlierDepositsTold;
    // The deposits files found with nothing to ask or turn, each with the stamp of the files
    // that search read: not searched again until one of them changes.
    QHash<QString, QByteArray> EarlierDepositsClean;
    // The bank window's save of a ledger cleared to a balance forward: the ledger's new
    // content, which the deposit entries' tie-keeping puts in place together with the deposits
    // files it changes, and how that went.
    struct FoldedLedgerSave {
        int account = 0;
        QString path;
        QByteArray bytes;
        bool handled = false;  // the procedure ran; `error` tells how it went
        FileError error;
        // Files left out of the search for the ties, none of which could be kept without them.
        std::vector<files::LinkAway> tiesNotKept;
    };
    FoldedLedgerSave FoldedLedger;
    // The deletion of a portfolio's data files where one bank list serves every portfolio (or
    // their replacement by a duplicate of another portfolio): the postings of its deposit
    // entries that an earlier version made, turned in the ledgers staged with the deletion
    // (`staged`); and how that went.
    struct RemovedPortfolioDeposits {
        int portfolio = 0;
        int replacedBy = 0;  // the portfolio a duplicate copies into it; 0 for a deletion
        files::StagedFiles* staged = nullptr;
        bool handled = false;    // the procedure ran
        bool cancelled = false;  // the user cancelled its question: nothing is to be deleted
        qint64 turned = 0;       // entries whose postings are turned
        FileError error;
    };
    RemovedPortfolioDeposits RemovedDeposits;
    // A duplicate made where one bank list serves every portfolio: the source's deposit entries
    // an earlier version posted, asked about and turned before the copy is made, so that the
    // copy counts them as its source does. `proceed` is false where they were not (the user
    // said no, or a file failed, told): nothing is to be duplicated.
    struct SourceDepositsTurning {
        bool handled = false;  // the procedure ran
        bool proceed = true;
    };
    SourceDepositsTurning SourceDeposits;
    bool Closing = false;      // the main window has begun to close

    // Source and destination folders of backup and restore; CallerTag also tells the
    // holder-number and reference-number lists who opened them.
    QString CallerTag;
    QString CopyToPath;

    // The bank account chosen last (1..Banks) and, while its ledger opens, that account's
    // number, name and type (the first three texts).
    int LastBank = 0;
    QStringList BankNames;
    // The receiver of the next bank accounts list opened as a picker; the list takes it.
    BankPickTarget BankTarget;
    // The holder-number list: the caller's present row (its box or cell, trimmed) and the
    // receiver of the next list opened as a picker; the S.R.N list's receiver likewise.
    QString BrokerHINText;
    HinPickTarget HinTarget;
    SrnPickTarget SrnTarget;
    // The broker windows opened from a holder-number row: that row (0..5), its broker code and
    // H.I.N. (trimmed, upper case), and the list that takes a code back.
    int BrokerRow = 0;
    QString BrokerCode;
    QString BrokerLine;
    BrokerCodeTarget BrokerTarget;

    PriceUpdateState PriceUpdate;
    // The automatic price list has been tried in this run.
    bool AutoMVDone = false;

    // Size in twips that list and report windows give themselves inside the main window.
    float ChildHeight = 0;
    float ChildWidth = 0;
};

// The as-at copies of the last recalculation: the bare names of those it built (empty for
// the others), the portfolio they belong to and their date.
struct AsAtCopies {
    QString TempEqyFile, TempDivFile, TempDepFile, TempProFile;
    int portfolio = 0;
    QString asAtDate;  // yyyymmdd
};

struct ReportContext {
    QString RepKey;
    bool AllTrans = false;
    QString RangeFrom;  // yyyymmdd
    QString RangeTo;    // yyyymmdd
    QString DateFrom;   // the period as typed, rewritten dd/mm/yyyy
    QString DateTo;
    QString RepDate;    // the report date as the report shows it, d/m/yy
    bool UseCurrent = false;

    // Which of the revaluation, performance, valuation or holdings reports is asked for.
    bool RepReval = false;
    bool RepPerform = false;
    bool RepValue = false;
    bool RepHoldings = false;
    bool ByCode = false;   // the report is limited to one code
    QString DepMode;       // "R": the deposits or property window opens as a report
    AsAtCopies AsAt;       // set by RecalcPortfolio
};

} // namespace vemo
