#include "portfolio/PortfolioFiles.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "core/FolderIndex.h"
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

namespace vemo {

QString portfolioFileName(int n, const QString& extension)
{
    return QStringLiteral("DORI%1.%2").arg(n).arg(extension);
}

QString OwnLastBankKey(int n) { return QStringLiteral("%1LastBank").arg(n); }

PortfolioFileNames PortfolioFiles(int n, bool limitBanks)
{
    PortfolioFileNames f;
    f.eqy = portfolioFileName(n, QStringLiteral("EQY"));
    f.div = portfolioFileName(n, QStringLiteral("DIV"));
    f.pro = portfolioFileName(n, QStringLiteral("PRO"));
    f.dep = portfolioFileName(n, QStringLiteral("DEP"));
    f.opt = portfolioFileName(n, QStringLiteral("OPT"));
    f.adj = portfolioFileName(n, QStringLiteral("ADJ"));
    f.bank = limitBanks ? QStringLiteral("BankList.Dat") : portfolioFileName(n, QStringLiteral("BNK"));
    return f;
}

namespace {
// A portfolio's own ledgers are Bank<n>.b<k>; Bank<n>.dat is the ledger of account n of the one
// shared bank list and belongs to no portfolio.
QRegularExpression PortfolioLedgerName(int n)
{
    return QRegularExpression(QStringLiteral("^Bank%1\\.b\\d+$").arg(n), QRegularExpression::CaseInsensitiveOption);
}
} // namespace

int PortfolioOfFile(const QString& name)
{
    static const QRegularExpression own(QStringLiteral("^(?:DORI(\\d+)\\.(?:EQY|DIV|OPT|DEP|PRO|BNK|SRN|ADJ)|HIN(\\d+)\\.dat|"
                                                       "Bank(\\d+)\\.b\\d+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = own.match(name);
    if (!m.hasMatch())
        return 0;
    for (int i = 1; i <= 3; ++i)
        if (m.capturedLength(i) > 0)
            return m.captured(i).toInt();
    return 0;
}

bool SharedBankFile(const QString& name)
{
    static const QRegularExpression shared(QStringLiteral("^(?:BankList|Bank\\d+)\\.Dat$"), QRegularExpression::CaseInsensitiveOption);
    return shared.match(name).hasMatch();
}

QStringList PortfolioBankLedgers(const QString& dataPath, int n)
{
    const QRegularExpression re = PortfolioLedgerName(n);
    QStringList out;
    for (const QString& path : MatchFiles(dataFile(dataPath, QStringLiteral("Bank%1.*").arg(n))))
        if (re.match(QFileInfo(path).fileName()).hasMatch())
            out << path;
    return out;
}

namespace {

// The most accounts a bank accounts list holds: the ledgers a portfolio's number may name.
constexpr int MostBankAccounts = 200;

// A file of the target slot, or a link at its name whatever the link names (nothing, a
// folder): the link is one of the slot's names, and goes with them.
bool TargetNameTaken(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

} // namespace

// Every name of portfolio m's files that the program reads as that portfolio's and that is
// taken (TargetNameTaken): its record files and adjustment log, its bank accounts list and
// ledgers where each portfolio has its own, its holder reference and identification numbers;
// and any other name of each in another letter case. Full paths, as the names stand. The names
// are found in the one reading of the data folder, and only an entry that stands is looked at,
// once: a portfolio may have 200 ledgers, most of them missing.
QStringList PortfolioNamesTaken(const QString& dp, int m, bool ownBanks)
{
    files::FolderIndex index(dp);
    const files::FolderNames& entries = index.names();
    QStringList out;
    auto add = [&](const QString& entry) {
        const QString p = dataFile(index.folder(), entry);
        if (!out.contains(p, Qt::CaseSensitive) && TargetNameTaken(p))
            out << p;
    };
    // Each name as the program reads it first, then its other names in another case.
    auto addNamed = [&](const QString& name) {
        for (const QString& entry : entries.matching(name))
            add(entry);
    };
    for (const char* ext : {"EQY", "DIV", "PRO", "DEP", "OPT", "ADJ"})
        addNamed(portfolioFileName(m, QLatin1String(ext)));
    if (ownBanks) {
        addNamed(portfolioFileName(m, QStringLiteral("BNK")));
        for (int k = 1; k <= MostBankAccounts; ++k)
            addNamed(QStringLiteral("Bank%1.b%2").arg(m).arg(k));
    }
    addNamed(portfolioFileName(m, QStringLiteral("SRN")));
    addNamed(QStringLiteral("HIN%1.dat").arg(m));
    if (ownBanks) {
        // Ledgers of any other number too, as the deletion of the portfolio's files takes them.
        const QRegularExpression ledger = PortfolioLedgerName(m);
        const QString lead = QStringLiteral("Bank%1.b").arg(m);
        QStringList others;
        for (const QString& entry : entries.all())
            if (entry.startsWith(lead, Qt::CaseInsensitive) && ledger.match(entry).hasMatch())
                others << entry;
        std::sort(others.begin(), others.end());
        for (const QString& entry : std::as_const(others))
            add(entry);
    }
    return out;
}

QStringList PortfolioTransactionFiles(const QString& dp, int n, bool ownBanks)
{
    static const QRegularExpression notRead(QStringLiteral("\\.(?:ADJ|SRN)$|^HIN"), QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString& p : PortfolioNamesTaken(dp, n, ownBanks))
        if (!notRead.match(QFileInfo(p).fileName()).hasMatch())
            out << p;
    return out;
}

bool OrdinaryFileAt(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(files::resolve(path)).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QList<int> PortfoliosWithFile(const QString& dataPath, const QString& ext, int maxNumber)
{
    static const QRegularExpression re(QStringLiteral("^DORI(\\d{1,2})\\.([A-Za-z]{3})$"),
                                       QRegularExpression::CaseInsensitiveOption);
    QList<int> out;
    for (const QString& path : MatchFiles(dataFile(dataPath, QStringLiteral("DORI*.") + ext))) {
        const auto m = re.match(QFileInfo(path).fileName());
        if (!m.hasMatch() || m.captured(2).compare(ext, Qt::CaseInsensitive) != 0)
            continue;
        const int n = m.captured(1).toInt();
        if (n >= 1 && n <= maxNumber)
            out << n;
    }
    return out;
}

} // namespace vemo
