#include "reports/BankReport.h"
#include "reports/PositionCells.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/RecordFile.h"
#include "reflists/BankLedger.h"
#include "print/ReportStyles.h"
#include "core/FolderIndex.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/LeftOutRows.h"
#include "core/Format.h"
#include <vector>

namespace vemo {

namespace {

constexpr int FirstSlotColumn = 4;

class BankBuilder {
public:
    explicit BankBuilder(PositionReport& rep)
        : rep_(rep), s_(rep.SS1), dataPath_(rep.app.settings.DataPath), slots_(BankSlots(rep.app.settings))
    {
    }

    void run();

private:
    FileError perPortfolio();
    FileError shared();
    // The records of a list, at most Banks of them; with `pad`, a list with records is
    // filled up to Banks with blank slots.
    FileError readList(const QString& name, std::vector<BankListRecord>& accounts, bool pad);
    // The balance of a ledger; nullopt when the ledger does not exist, or (`away` set) when it
    // is behind a link into a folder that is away.
    FileError balance(const QString& ledgerName, std::optional<Money>& out, bool& away);
    void putBalance(int row, int col, Money m);
    void grandTotal();

    PositionReport& rep_;
    Sheet& s_;
    const QString dataPath_;
    const int slots_;
    Money grand_;
    int read_ = 0, unread_ = 0;  // ledgers read, and left out behind links into a folder away
};

void BankBuilder::run()
{
    const int columns = 3 + slots_;
    const bool limitBanks = rep_.app.settings.LimitBanks;
    s_.setMaxCol(columns);
    for (int c = FirstSlotColumn; c <= columns; ++c) {
        s_.setColHidden(c, false);
        s_.setColText(c, limitBanks ? QString() : QStringLiteral("Bank ") + StrNumber(double(c - 3)));
    }
    // The data folder is read at most once, however many lists and ledgers are read.
    files::FolderIndex dataFolder(dataPath_);
    if (FileError e = limitBanks ? shared() : perPortfolio())
        return BuildFailed(rep_, e);
    grandTotal();
}

FileError BankBuilder::perPortfolio()
{
    struct Portfolio {
        int number;
        QString name;
    };
    std::vector<Portfolio> named;
    FileError e = RecordFile<PFHeadRecord>(dataFile(dataPath_, PFHeadFile)).forEach([&](const PFHeadRecord& r, qint64 n) {
        if (n > MaxPortfolios)
            return false;
        if (!r.PortName.isBlank())
            named.push_back({int(n), r.PortName.trimmed()});
        return true;
    });
    if (e)
        return e;
    // The first portfolio takes the row the set-up left, each later one a row of its own.
    int row = s_.maxRow();
    for (size_t i = 0; i < named.size(); ++i) {
        if (i > 0)
            s_.setMaxRow(++row);
        s_.setText(row, 1, named[i].name);
        s_.setText(row, 2, NumText(named[i].number));
    }
    ApplyReportFonts(s_, rep_.look(), 1, ReportElement::BodyText);
    for (size_t i = 0; i < named.size(); ++i) {
        const int r = int(i) + 1;
        const int n = named[i].number;
        ApplyReportFonts(s_, rep_.look(), r, ReportElement::BodyText);
        std::vector<BankListRecord> accounts;
        const QString list = *BankListFileName(false, n);
        if ((e = readList(list, accounts, true)))
            return e;
        // The row totals the portfolio's ledgers, as its list names them.
        QStringList sources{dataFile(dataPath_, list)};
        Money total;
        int read = 0, unread = 0;
        if (accounts.empty() && IsLeftOut(sources.first())) {
            ++unread;  // its accounts are not known, never none
            ++unread_;
        }
        for (int k = 1; k <= int(accounts.size()); ++k) {
            const BankListRecord& a = accounts[size_t(k - 1)];
            if (a.AccountName.isBlank() && a.AccountType.isBlank())
                continue;  // an empty slot
            std::optional<Money> b;
            bool away = false;
            const QString ledger = *BankLedgerFileName(false, n, k);
            sources << dataFile(dataPath_, ledger);
            if ((e = balance(ledger, b, away)))
                return e;
            if (away) {
                s_.setText(r, k + 3, NotReadText);
                ++unread;
            }
            if (!b)
                continue;
            ++read;
            putBalance(r, k + 3, *b);
            total += *b;
        }
        s_.setTotalsRow(r, sources);
        if (unread > 0 && read == 0) {
            s_.setText(r, 3, NotReadText);  // no balance of the portfolio could be read
        } else if (!total.isZero()) {
            putBalance(r, 3, total);
            grand_ += total;
        }
    }
    return {};
}

FileError BankBuilder::shared()
{
    std::vector<BankListRecord> accounts;
    if (FileError e = readList(*BankListFileName(true, 0), accounts, false))
        return e;
    if (accounts.empty() && IsLeftOut(dataFile(dataPath_, *BankListFileName(true, 0))))
        ++unread_;  // the accounts are not known, never none
    for (int k = 1; k <= int(accounts.size()); ++k) {
        const BankListRecord& a = accounts[size_t(k - 1)];
        std::optional<Money> b;
        bool away = false;
        if (FileError e = balance(*BankLedgerFileName(true, 0, k), b, away))
            return e;
        if (!b && !away)
            continue;
        // The row the set-up left stays empty; the accounts follow it.
        const int row = rep_.appendRow(ReportElement::BodyText);
        s_.setText(row, 1, a.AccountName.trimmed() + QStringLiteral("   ") + a.AccountType.trimmed());
        s_.setText(row, 2, NumText(k));
        if (!b) {
            s_.setText(row, 3, NotReadText);
            continue;
        }
        putBalance(row, 3, *b);
        grand_ += *b;
    }
    return {};
}

FileError BankBuilder::readList(const QString& name, std::vector<BankListRecord>& accounts, bool pad)
{
    if (FileError e = RecordFile<BankListRecord>(dataFile(dataPath_, name)).readAll(accounts))
        return e;
    if (!accounts.empty() && (pad || accounts.size() > size_t(slots_)))
        accounts.resize(size_t(slots_));
    return {};
}

FileError BankBuilder::balance(const QString& ledgerName, std::optional<Money>& out, bool& away)
{
    out.reset();
    const QString path = dataFile(dataPath_, ledgerName);
    if (!FileExists(path)) {
        away = files::AwayReads::isNoted(path);
        unread_ += away ? 1 : 0;
        return {};
    }
    ++read_;
    Money b;
    const FileError e = RecordFile<BankTxRecord>(path).forEach([&](const BankTxRecord& p, qint64) {
        if (!isMarkedDeleted(p.RecStatus))
            b = NextBalance(b, p.Debit, p.Credit);
    });
    if (!e)
        out = b;
    return e;
}

void BankBuilder::putBalance(int row, int col, Money m)
{
    PutAmount(s_, row, col, m, SignedAmountFormat);
    if (m.raw() < 0)
        MarkCells(rep_, row, col, col, ReportColour::DarkRed);
}

void BankBuilder::grandTotal()
{
    // Every balance is from a ledger left out: the total is missing, not 0.
    const bool missing = unread_ > 0 && read_ == 0;
    if (grand_.isZero() && !missing)
        return;
    const int row = rep_.appendRow(ReportElement::OverallTotals, 2);
    s_.setText(row, 1, QStringLiteral("Grand Total - All Portfolios"));
    s_.setTotalsRow(row);  // of every file the report reads
    if (missing)
        s_.setText(row, 3, NotReadText);
    else
        putBalance(row, 3, grand_);
}

} // namespace

void ShowBanks(PositionReport& rep)
{
    BankBuilder(rep).run();
}

} // namespace vemo
