#pragma once
// Portfolio 3 "Growth Fund" with its share and dividend files built from small records, and
// the two lists of the transaction list window over them.
#include "lists/TransLists.h"
#include "core/Format.h"
#include "support/PortfolioFixture.h"
#include <memory>

namespace vemo::testing {

inline Money money(double v) { return Money::fromDoubleOrZero(v); }

// A trade as the entry window writes one: units, unit price, charges (brokerage and duty),
// GST and the total.
inline EqyRecord trade(const char* code, const char* date, const char* type, double units,
                       double price, double charges, double gst, double total, double holding = 0)
{
    EqyRecord r;
    r.Code = QString::fromLatin1(code);
    r.TranDate = QString::fromLatin1(date);
    r.TranType = QString::fromLatin1(type);
    r.Units = money(units);
    r.UnitPrice = float(price);
    r.Charges = money(charges);
    r.GSTPaid = money(gst);
    r.TotalCost = money(total);
    r.Holding = money(holding);
    r.AvePrice = units != 0 ? float(total / units) : 0.f;
    return r;
}

} // namespace vemo::testing

class TransListFixture : public PortfolioFixture {
protected:
    vemo::Sheet trading, divs;
    std::unique_ptr<vemo::TransLists> lists;
    int recalcAnswer = 0;
    vemo::AskRecalculation ask = [this] { return recalcAnswer; };

    TransListFixture()
    {
        selectState(3, QStringLiteral("Growth Fund"));
        app.print.Font1Name = QStringLiteral("DejaVu Sans");
        app.print.Font1Size = QStringLiteral("9");
        app.print.Font2Name = QStringLiteral("DejaVu Sans");
        app.print.Font2Size = QStringLiteral("9");
        const vemo::PriceFormats f = vemo::SetPriceFormats(false);
        app.settings.PriceFmt2 = f.PriceFmt2;
        app.settings.PriceFmt4 = f.PriceFmt4;
        app.settings.PriceFmtNeg = f.PriceFmtNeg;
        for (int k = 0; k < 6; ++k)
            app.pf.ExtDivHeads[size_t(k)] = {QStringLiteral("Ext%1").arg(k + 1), 1};
    }

    QString eqyPath() const { return path(QStringLiteral("DORI3.EQY")); }
    QString divPath() const { return path(QStringLiteral("DORI3.DIV")); }
    void writeTrades(const std::vector<vemo::EqyRecord>& r) { vemo::testing::writeRecords(eqyPath(), r); }
    void writeDivs(const std::vector<vemo::DivRecord>& r) { vemo::testing::writeRecords(divPath(), r); }

    vemo::ListLook look() const
    {
        vemo::ListLook l;
        l.rowFont.name = QStringLiteral("DejaVu Sans");
        l.rowFont.size = 9;
        l.headingFont = l.rowFont;
        for (int k = 0; k < 6; ++k)
            l.extCounts[k] = app.pf.ExtDivHeads[size_t(k)].flag == 1;
        l.PriceFmt2 = app.settings.PriceFmt2;
        l.PriceFmt4 = app.settings.PriceFmt4;
        l.PriceFmtNeg = app.settings.PriceFmtNeg;
        return l;
    }

    // The lists as the window opens them: headings, then both files listed.
    void open(vemo::ListScope scope = {})
    {
        const vemo::ListLook l = look();
        vemo::SetUpTradingHeadings(trading, l);
        QString ext[6];
        for (int k = 0; k < 6; ++k)
            ext[k] = app.pf.ExtDivHeads[size_t(k)].heading;
        vemo::SetUpDividendHeadings(divs, l, ext);
        lists = std::make_unique<vemo::TransLists>(app, trading, divs, scope, l);
        lists->load();
    }

    // An edit typed into a cell as the window runs it: start, check, store, recalculate.
    // False when the edit was refused at its start or its end.
    bool edit(vemo::ListGrid g, int row, int col, const QString& typed)
    {
        vemo::Sheet& s = g == vemo::ListGrid::Trading ? trading : divs;
        if (!lists->startEdit(g, row, col))
            return false;
        QString text = typed;
        if (!lists->checkEdit(g, row, col, text))
            return false;
        vemo::storeEditedText(s, row, col, text);
        lists->editEnded(g, row, col, ask);
        return true;
    }
    bool editTrade(int row, int col, const QString& typed) { return edit(vemo::ListGrid::Trading, row, col, typed); }
    bool editDiv(int row, int col, const QString& typed) { return edit(vemo::ListGrid::Dividends, row, col, typed); }

    // The texts of columns `cols` of a row, for compact comparisons.
    static QStringList rowTexts(const vemo::Sheet& s, int row, std::initializer_list<int> cols)
    {
        QStringList out;
        for (int c : cols)
            out << s.textRC(row, c);
        return out;
    }
};
