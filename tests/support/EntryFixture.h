/*
 * Prepares an app with a portfolio selected and a fixed date, then lets tests compare what the
 * entry code wrote. The readers load the DORI3 files anew on each call, so they show the disk at
 * that moment and not an earlier copy. The static builders make instalment records in memory
 * without writing them.
 */
#pragma once
// Portfolio 3 selected in a fresh data folder, for the entry logic and the entry window.
#include "support/PortfolioFixture.h"
#include "reflists/BankLedger.h"
#include "core/Format.h"

class EntryFixture : public PortfolioFixture {
protected:
    EntryFixture()
    {
        selectState(3, QStringLiteral("Growth"));
        app.settings.Banks = 10;
        // A fixed day keeps results that depend on the current date the same on every run.
        app.today = [] { return QDate(2024, 3, 15); };
    }

    static vemo::Money M(const char* text) { return vemo::ValMoney(QString::fromLatin1(text)); }

    std::vector<vemo::EqyRecord> equities() const { return vemo::testing::readRecords<vemo::EqyRecord>(path("DORI3.EQY")); }
    std::vector<vemo::DivRecord> dividends() const { return vemo::testing::readRecords<vemo::DivRecord>(path("DORI3.DIV")); }
    std::vector<vemo::DepRecord> deposits() const { return vemo::testing::readRecords<vemo::DepRecord>(path("DORI3.DEP")); }
    std::vector<vemo::ProRecord> properties() const { return vemo::testing::readRecords<vemo::ProRecord>(path("DORI3.PRO")); }
    std::vector<vemo::BankTxRecord> ledger(const QString& name) const
    {
        std::vector<vemo::BankTxRecord> out;
        vemo::ReadBankLedger(path(name), out);
        return out;
    }
    // An initial instalment purchase ("1") of `units` held.
    static vemo::EqyRecord initial(const QString& code, const QString& date, int units, std::int16_t seq = 1)
    {
        // buy() fills the common fields; the assignments after it turn the purchase into an
        // instalment one, so they must follow it.
        vemo::EqyRecord r = buy(code, date, units);
        r.TranType = QStringLiteral("1");
        r.InstFlag = QStringLiteral("I");
        r.SeqNo = seq;
        return r;
    }
    static vemo::EqyRecord instalment(const QString& code, const QString& type, const QString& buyDate,
                                      std::int16_t seq)
    {
        // Starts from a purchase of 0 units dated 20240101, then sets 100 units directly. The
        // caller's buyDate goes only into BuyDate.
        vemo::EqyRecord r = buy(code, QStringLiteral("20240101"), 0);
        r.TranType = type;
        r.BuyDate = buyDate;
        r.SeqNo = seq;
        r.Units = vemo::Money::fromInt(100);
        r.InstFlag = QStringLiteral("I");
        return r;
    }
};
