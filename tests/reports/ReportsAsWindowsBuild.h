#pragma once
// Each report built by key as its window builds it, in the report style in force: a position
// report priced at 5/7/04 from 05JUL04.mv, a period report from 1/7/03 (01JUL03.mv) to 5/7/04
// (05JUL04.mv) with every transaction.
#include "reports/BankReport.h"
#include "reports/CapitalGains.h"
#include "reports/ClassicStatus.h"
#include "reports/EquityStatus.h"
#include "reports/GstReport.h"
#include "reports/Holdings.h"
#include "reports/Income.h"
#include "reports/OptionsStatus.h"
#include "reports/Performance.h"
#include "reports/PeriodReport.h"
#include "reports/PositionReportKeys.h"
#include "reports/TransReport.h"
#include "reports/Valuation.h"
#include "core/App.h"
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace vemo::testing {

inline bool IsPeriodReportKey(const QString& key)
{
    return QStringList{"Holdings", "Reval", "Perform", "PFIncome", "RealCG", "PStatusClsc"}.contains(key);
}

// Into the report's own grid, set up, built and finished for the key.
inline void BuildPositionReport(App& app, PositionReport& rep, const QString& key)
{
    app.report.RepKey = key;
    rep.MVFile = "05JUL04.mv";
    rep.RepDate = "5/7/04";
    rep.PriceDateYmd = "20040705";
    rep.gains = {.IndexNo = 123.4f, .BrokeragePct = 2, .TaxDednPct = Money::fromInt(50), .WithLosses = false};
    const std::map<QString, std::function<void(PositionReport&)>> builders = {
        {"CStatus", ShowEQYStatus}, {"OptStat", ShowOptStatus}, {"Value", ShowValue},
        {"ValueInd", ShowValue},    {"HowMuch", ShowHowMuch},   {"TransRep", ShowTrans},
        {"GSTRep", ShowGSTReport},  {"BankRep", ShowBanks}};
    const PositionReportKey* k = FindPositionReportKey(key);
    ASSERT_NE(k, nullptr);
    rep.RepKey = k->key;
    SetUpPositionGrid(rep, *k, HeadingsFor(*k, rep.RepDate, app.settings.TaxDednPct, app.settings.LimitBanks));
    rep.caption = PositionCaption(*k, rep.RepDate);
    builders.at(key)(rep);
    FinishPositionGrid(rep, *k);
}

// Into `sheet` (from row 1), every section of the key.
inline void BuildPeriodReport(App& app, Sheet& sheet, PeriodReport& period, const QString& key)
{
    ReportContext& rc = app.report;
    rc.RepKey = key;
    rc.RepReval = key == "Reval";
    rc.RepPerform = key == "Perform";
    rc.RepHoldings = key == "Holdings" || key == "Reval";
    rc.AllTrans = true;
    rc.RepDate = "5/7/04";
    period = PeriodReport{};
    period.BeginPriceFile = "01JUL03.mv";
    period.BeginPriceDate = "1/7/03";
    period.BeginPriceYmd = "20030701";
    period.EndPriceFile = "05JUL04.mv";
    period.EndPriceDate = "5/7/04";
    sheet.setMaxRow(1);
    PeriodReportBuild b{app, sheet, period};
    const std::map<QString, PeriodReportBuilder> builders = {
        {"Holdings", ShowCurrHold}, {"Reval", ShowCurrHold},        {"Perform", ShowPerform},
        {"PFIncome", ShowPFIncome}, {"RealCG", [](PeriodReportBuild& b) { ShowRealCapGain(b); }},
        {"PStatusClsc", [](PeriodReportBuild& b) { ShowClassicStatus(b); }}};
    builders.at(key)(b);
}

} // namespace vemo::testing
