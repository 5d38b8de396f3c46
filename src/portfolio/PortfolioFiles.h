#pragma once
// The names of a portfolio's data files, and which portfolios have files in the data folder.
#include <QList>
#include <QString>
#include <QStringList>

namespace vemo {

// A file name of portfolio n: n in decimal digits, no leading zeros ("EQY" -> "DORI7.EQY").
QString portfolioFileName(int n, const QString& extension);

// The JUV.ini section and key of the last bank account chosen in portfolio n's own bank accounts
// list (each portfolio with a list of its own): a setting of that portfolio alone.
inline const QString JuvBankSection = QStringLiteral("JUVBank");
QString OwnLastBankKey(int n);

// The data-file names of portfolio n, without folder.
struct PortfolioFileNames {
    QString eqy, div, pro, dep, opt, bank, adj;
};
PortfolioFileNames PortfolioFiles(int n, bool limitBanks);

// The ledger files of portfolio n's own bank accounts ("Bank7.b1", "Bank7.b12", ...) that
// exist in the data folder; full paths. Never the shared ledgers of one common bank list.
QStringList PortfolioBankLedgers(const QString& dataPath, int n);

// An ordinary file stands at `path` (its name in any letter case) itself, not a link: what a
// link there names is the file it names, and stays when the link goes.
bool OrdinaryFileAt(const QString& path);

// Every name of portfolio `n`'s files that the program reads as that portfolio's and that is
// taken by a file or a link (whatever the link names): its record files and adjustment log, its
// bank accounts list and ledgers where each portfolio has its own (`ownBanks`), its holder
// reference and identification numbers; and any other name of each in another letter case.
// Full paths, as the names stand.
QStringList PortfolioNamesTaken(const QString& dataPath, int n, bool ownBanks);

// Of those names, the files a command that reads portfolio `n`'s transactions whole reads (the
// clearance, a duplicate): its five record files and, where each portfolio has its own bank
// accounts (`ownBanks`), its list and ledgers. (The ledgers of the one list every portfolio
// shares are read by the search for deposit entries an earlier version posted, which names them
// itself.) Full paths, as the names stand (a link too, whatever it names), from the one reading
// of the data folder.
QStringList PortfolioTransactionFiles(const QString& dataPath, int n, bool ownBanks);

// The portfolio whose own file `name` is, in any letter case: a file DORI<n>.<ext> of its record
// files, bank list, holder numbers and adjustments, HIN<n>.dat, or a ledger Bank<n>.b<k> of its
// own bank list: n. 0 for any other name.
int PortfolioOfFile(const QString& name);
// A file of the one bank list every portfolio shares: BankList.Dat, or a ledger Bank<k>.Dat.
bool SharedBankFile(const QString& name);

// The numbers (1 to `maxNumber`) of the portfolios that have a file DORI<n>.<ext> in the data
// folder, whatever the letter case of its name.
QList<int> PortfoliosWithFile(const QString& dataPath, const QString& ext, int maxNumber);

} // namespace vemo
