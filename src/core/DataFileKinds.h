#pragma once
// The program's own data files, a row a kind: how the program names it, which folder it is kept
// in, what a user calls it and its entries, how long a record is, and how the entries of two
// copies of it come together. The record of files left empty or lost, the notice of a loss, the
// backup's and the restore's questions and the lists of copies all read this one table, so that
// a kind added here is known to each of them.
#include <QString>
#include <QStringList>

namespace vemo {

// The record lengths of the kinds, as their codecs write them (each codec's own is held to these).
namespace DataFileLength {
constexpr int Eqy = 192, Div = 160, Opt = 212, Dep = 96, Pro = 128;
constexpr int Account = 160, Posting = 64, Srn = 48, Register = 62;
constexpr int Asx = 104, Misc = 64, AsxDat = 101, Index = 12, Name = 62;
} // namespace DataFileLength

// The folder the program reads a kind from.
enum class DataFolder { Data, Program };

// How a kind's entries are told apart and come together (entries of two copies, each once).
enum class DataEntries {
    Trades, Dividends, Options, Deposits, Property,  // a portfolio's transaction records
    Postings,                                        // a bank ledger, in the order posted
    Records,                                         // a list of fixed-length records, one entry each
    Accounts,                                        // a bank accounts list: an entry a slot, numbered as its ledger
    Register,                                        // the portfolio list: an entry a named slot
    Settings,                                        // JUV.ini: a portfolio's dividend headings an entry
    Lines,                                           // a text file: an entry a line that is not blank
};

struct DataFileKind {
    const char* pattern;   // the whole name, any letter case; "(\\d+)" the portfolio's number
    const char* spelling;  // the program's own spelling: %1 the number, %2 a ledger's number
    DataFolder folder;
    const char *what, *one, *many;  // "trades file", "trade", "trades"
    int length;                     // of a record; 0 for a file of lines or settings
    DataEntries form;
    int rank;       // the order a list of files names them in
    bool shared;    // read by every portfolio (no portfolio's own)
};

// The kind of a data file by its name (no folder); null for a name the program does not give a
// data file of its own (its work files, the temporary files, another program's).
const DataFileKind* DataFileKindOf(const QString& name);
// The number of the portfolio whose own file `name` is (DORI7.EQY, Bank7.b2, HIN7.dat); 0 for any other.
int DataFilePortfolio(const QString& name);
// Of a bank ledger: the account slot it is the ledger of (Bank7.b2: 2; Bank3.Dat, one for every
// portfolio: 3) and the list that fills that slot (DORI7.BNK; BankList.Dat). 0 and empty for any
// other name.
struct LedgerSlot {
    int slot = 0;
    QString list;
};
LedgerSlot BankLedgerSlot(const QString& name);
// The files whose entries name the rows of the list `name` by their place (HIN7.dat: DORI7.EQY and
// DORI7.OPT, whose trades and options name their holder numbers so); none for any other name.
QStringList RowsNamedBy(const QString& name);
// The program's own spelling of a data file's name ("DORI7.EQY" for "dori7.eqy"); empty for another name.
QString DataFileSpelling(const QString& name);
// "5 trades", "1 bank account": a count of a kind's entries.
QString EntriesCount(const DataFileKind& kind, qint64 n);

} // namespace vemo
