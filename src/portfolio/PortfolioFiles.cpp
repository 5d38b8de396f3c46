#include "portfolio/PortfolioFiles.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

namespace vemo {

QString portfolioFileName(int n, const QString& extension)
{
    return QStringLiteral("DORI%1.%2").arg(n).arg(extension);
}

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

QStringList PortfolioBankLedgers(const QString& dataPath, int n)
{
    // A portfolio's own ledgers are Bank<n>.b<k>; Bank<n>.dat is the ledger of account n of
    // the one shared bank list and belongs to no portfolio.
    const QRegularExpression re(QStringLiteral("^Bank%1\\.b\\d+$").arg(n),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString& path : MatchFiles(dataFile(dataPath, QStringLiteral("Bank%1.*").arg(n))))
        if (re.match(QFileInfo(path).fileName()).hasMatch())
            out << path;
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
