/*
 * Gathers the paths of all files the given portfolios depend on, adds them to the caller's own,
 * and leaves the question and its answer to GoOnDespiteLosses.
 */
#include "portfolio/PortfolioLosses.h"
#include "portfolio/LostFiles.h"
#include "portfolio/PortfolioFiles.h"
#include "core/App.h"
#include "core/FileIO.h"

namespace vemo {

bool GoOnDespitePortfolioLosses(App& app, const std::vector<int>& portfolios, const QStringList& more,
                                const QString& lead, const QString& title, LossesLetGo& letGo)
{
    const QString dp = app.settings.DataPath;
    const bool ownBanks = !app.settings.LimitBanks;
    // Taken once before the loop, so that each portfolio is matched against the same list of
    // losses.
    const std::vector<files::LostFile> known = CurrentLosses(app);
    QStringList paths = more;
    for (const int n : portfolios) {
        paths << PortfolioTransactionFiles(dp, n, ownBanks);
        const PortfolioFileNames f = PortfolioFiles(n, !ownBanks);
        for (const QString& name : {f.eqy, f.div, f.pro, f.dep, f.opt, f.adj})
            paths << dataFile(dp, name);
        // With LimitBanks set, the bank list is not the portfolio's own and is not added here.
        if (ownBanks)
            paths << dataFile(dp, f.bank);
        for (const files::LostFile& l : known)
            if (PortfolioOfFile(l.name) == n)
                paths << l.path;
    }
    return GoOnDespiteLosses(app, paths, lead, title, letGo);
}

} // namespace vemo
