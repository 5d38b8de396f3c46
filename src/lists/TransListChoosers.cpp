/*
 * Supports the choice of a transaction list: which window shows it, whether the portfolio has
 * anything to list, which period is wanted and which codes occur. Files are found by joining the
 * data folder with the trimmed names held in the current portfolio. Messages go through the app's
 * prompter, which may be null; the functions then still return their result. An accepted date
 * range is not returned but stored in the app's report context.
 */
#include "lists/TransListChoosers.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/LinksAwayQuestion.h"
#include "core/WindowNames.h"
#include <QSet>

namespace vemo {

QString ListWindowOf(ListKind kind)
{
    switch (kind) {
    case ListKind::EquitiesAndDividends: return Win::DataList;
    case ListKind::Options: return Win::OptTrans;
    case ListKind::Deposits: return Win::Deposits;
    case ListKind::Property: return Win::Property;
    }
    return {};
}

bool HasListTransactions(App& app, ListKind kind)
{
    const CurrentPortfolio& pf = app.pf;
    QStringList looked;  // the files looked at, as paths
    // A blank file name counts as no data and stays off `looked`, so only real paths reach the
    // check behind the message.
    auto has = [&](const QString& file) {
        if (file.trimmed().isEmpty())
            return false;
        looked << dataFile(app.settings.DataPath, file.trimmed());
        return FileHasData(looked.last());
    };
    bool found = false;
    QString name;
    switch (kind) {
    case ListKind::EquitiesAndDividends:
        found = has(pf.EqyFile);
        // The call stands before `||` so that the dividend file is looked at even when the trading
        // file holds data; either one is enough.
        found = has(pf.DivFile) || found;
        name = QStringLiteral("TRADING or DIVIDEND");
        break;
    case ListKind::Options:
        found = has(pf.OptFile);
        name = QStringLiteral("PUT and CALL OPTIONS");
        break;
    case ListKind::Deposits:
        found = has(pf.DepFile);
        name = QStringLiteral("DEPOSIT");
        break;
    case ListKind::Property:
        found = has(pf.ProFile);
        name = QStringLiteral("PROPERTY");
        break;
    }
    // A file behind a link into a folder that is away is not known to hold none: it is named.
    if (!found && NoDataIsTrue(app.prompter, looked, QStringLiteral("Transactions")) && app.prompter)
        app.prompter->message(QStringLiteral("There are no ") + name + QStringLiteral(" transactions for this portfolio"),
                              QStringLiteral("Transactions"));
    // Stays false even where the message was held back.
    return found;
}

// Stores nothing unless both dates parse. The finish is not parsed after a bad start, so two bad
// dates report box 1; `badBox` may be null and is left untouched on success.
bool TakeDateRange(App& app, const QString& start, const QString& finish, int* badBox)
{
    const auto from = ParseTypedDate(start);
    const auto to = from ? ParseTypedDate(finish) : std::nullopt;
    if (!from || !to) {
        if (badBox)
            *badBox = from ? 2 : 1;
        if (app.prompter)
            app.prompter->message(QStringLiteral("Date range invalid"), QStringLiteral("Date Range"));
        return false;
    }
    ReportContext& rc = app.report;
    rc.DateFrom = FormatDmy(*from);
    rc.DateTo = FormatDmy(*to);
    // Converted from the texts stored just above, so those must be set first.
    rc.RangeFrom = DateDmyToYmd(rc.DateFrom);
    rc.RangeTo = DateDmyToYmd(rc.DateTo);
    return true;
}

// Codes are compared trimmed but with case, so "abc" and "ABC" both stay in the list, and the
// sort, which ignores case, brings them together. A code found in both files appears once.
PortfolioCodes CodesOfPortfolio(App& app)
{
    PortfolioCodes out;
    QSet<QString> seen;
    auto add = [&](const QString& code) {
        const QString c = code.trimmed();
        if (!seen.contains(c)) {
            seen.insert(c);
            out.codes << c;
        }
    };
    const QString data = app.settings.DataPath;
    // If the count fails, it becomes 0 and the file's records are not gone through. If the reading
    // fails later, the count and the codes gathered so far are kept.
    auto scan = [&](const auto& file, qint64& count) {
        if (FileError e = file.count(count)) {
            count = 0;
            if (app.prompter)
                ShowFileError(*app.prompter, e);
            return;
        }
        if (FileError e = file.forEach([&](const auto& rec, qint64) { add(rec.Code.toString()); }); e && app.prompter)
            ShowFileError(*app.prompter, e);
    };
    scan(RecordFile<EqyRecord>(dataFile(data, app.pf.EqyFile.trimmed())), out.eqyCount);
    scan(RecordFile<DivRecord>(dataFile(data, app.pf.DivFile.trimmed())), out.divCount);
    out.codes.sort(Qt::CaseInsensitive);
    // A file whose count failed is also 0 here, so NoDataIsTrue has its say before the portfolio
    // is declared empty.
    if (out.eqyCount == 0 && out.divCount == 0 && app.prompter
        && NoDataIsTrue(app.prompter, {dataFile(data, app.pf.EqyFile.trimmed()), dataFile(data, app.pf.DivFile.trimmed())},
                        QStringLiteral("Equity Transactions")))
        app.prompter->message(QStringLiteral("There are no Equity Trading or Dividend transactions for this portfolio"),
                              QStringLiteral("Equity Transactions"));
    return out;
}

} // namespace vemo
