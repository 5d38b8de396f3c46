#pragma once
// Deposit and property records laid out like the table they stand for, and a portfolio whose
// ledgers the windows open.
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/Sheet.h"
#include "support/PortfolioFixture.h"
#include "support/QStringPrint.h"
#include "support/RecordFixtures.h"
#include <QStringList>
#include <vector>

namespace vemo::testing {

inline Money m(double v) { return Money::fromDouble(v).value(); }

// One deposit transaction: code, date, type, details, deposit, interest, costs, GST, rate, months.
inline DepRecord dep(const char* code, const char* date, const char* type, const char* details,
                     double deposit, double interest = 0, double costs = 0, double gst = 0,
                     float rate = 0, std::int16_t months = 0)
{
    DepRecord r;
    r.Code = QString::fromLatin1(code);
    r.TranDate = QString::fromLatin1(date);
    r.TranType = QString::fromLatin1(type);
    r.Details = QString::fromLatin1(details);
    r.DepAmount = m(deposit);
    r.IntReceived = m(interest);
    r.DepCosts = m(costs);
    r.GSTPaid = m(gst);
    r.IntRate = rate;
    r.PeriodMths = months;
    return r;
}

// One property transaction: code, date, type, details, then the amount of its kind
// (A purchase, X sale, E expense, R rent) and its GST.
inline ProRecord pro(const char* code, const char* date, const char* type, const char* details,
                     double amount, double gst = 0, double loan = 0)
{
    ProRecord r;
    r.Code = QString::fromLatin1(code);
    r.TranDate = QString::fromLatin1(date);
    r.TranType = QString::fromLatin1(type);
    r.Details = QString::fromLatin1(details);
    switch (type[0]) {
    case 'A': r.PurchasePrice = m(amount); break;
    case 'X': r.SalePrice = m(amount); break;
    case 'E': r.Expense = m(amount); break;
    case 'R': r.RentReceived = m(amount); break;
    default: break;
    }
    r.GSTPaid = m(gst);
    r.LoanAmount = m(loan);
    return r;
}

inline MiscRecord misc(const char* code, const char* name)
{
    MiscRecord r;
    r.Code = QString::fromLatin1(code);
    r.SecName = QString::fromLatin1(name);
    return r;
}

} // namespace vemo::testing

// Portfolio 3 "Growth" on 30 June 2004, with its deposit and property files in the data folder.
class LedgerFixture : public PortfolioFixture {
protected:
    LedgerFixture()
    {
        selectState(3, "Growth");
        app.today = [] { return QDate(2004, 6, 30); };
        app.print.Font1Name = "DejaVu Sans";
        app.print.Font1Size = "9";
        app.print.Font2Name = "DejaVu Sans";
        app.print.Font2Size = "8";
    }
    void deposits(const std::vector<vemo::DepRecord>& recs) { vemo::testing::writeRecords(path("DORI3.DEP"), recs); }
    void property(const std::vector<vemo::ProRecord>& recs) { vemo::testing::writeRecords(path("DORI3.PRO"), recs); }
    void names(const std::vector<vemo::MiscRecord>& recs) { vemo::testing::writeRecords(path(vemo::MiscCodesFile), recs); }
    // What the report commands and the list chooser leave for the window: its mode and period.
    void show(const char* mode, const char* from = nullptr, const char* to = nullptr)
    {
        app.report.DepMode = QString::fromLatin1(mode);
        app.report.AllTrans = from == nullptr;
        app.report.RangeFrom = from ? QString::fromLatin1(from) : QString();
        app.report.RangeTo = to ? QString::fromLatin1(to) : QString();
    }
    // The texts of column `col` that hold `word` (any case), top to bottom: the total rows.
    static QStringList textsHolding(const vemo::Sheet& grid, int col, const QString& word)
    {
        QStringList out;
        for (int r = 1; r <= grid.maxRow(); ++r)
            if (grid.textRC(r, col).contains(word, Qt::CaseInsensitive))
                out << grid.textRC(r, col);
        return out;
    }
};
