/*
 * Turns the selected portfolio's number and the settings into display texts: six names looked up
 * in the data folder, and a bank ledger range composed from the numbers alone.
 */
#include "portfolio/PortfolioFileList.h"
#include "portfolio/PortfolioRegister.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include <QFileInfo>

namespace vemo {

PFFileListContent PortfolioFileList(const App& app)
{
    PFFileListContent c;
    c.folder = app.settings.DataPath.trimmed();
    // The folder is already set and still shows; the file names stay empty.
    if (app.pf.PFName.trimmed().isEmpty()) {
        c.caption = QStringLiteral("NO PORTFOLIO SELECTED");
        return c;
    }
    c.caption = app.pf.PFName.trimmed();
    // A blank left here would end up inside the names built below.
    const QString n = app.pf.PFNum.trimmed();
    // Names are case-sensitive here: a file shows as it is on disk, a missing one as the
    // program creates it.
    const auto onDisk = [&](const char* ext) {
        const QString name = QStringLiteral("DORI") + n + QLatin1Char('.') + QLatin1String(ext);
        return QFileInfo(files::resolve(dataFile(c.folder, name))).fileName();
    };
    c.eqy = onDisk("EQY");
    c.div = onDisk("DIV");
    c.pro = onDisk("PRO");
    c.dep = onDisk("DEP");
    c.opt = onDisk("OPT");
    c.adj = onDisk("ADJ");
    // Shared ledgers carry only the account number; a portfolio's own carry both: portfolio 7 with
    // Banks 20 gives "Bank7.b1 to .b20".
    if (app.settings.LimitBanks)
        c.banks = QStringLiteral("Bank1 to") + NumText(app.settings.Banks) + QStringLiteral(".dat");
    else
        c.banks = QStringLiteral("Bank") + n + QStringLiteral(".b1 to .b") + QString::number(app.settings.Banks);
    return c;
}

} // namespace vemo
