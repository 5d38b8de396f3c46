#pragma once
// A data folder of portfolios for one test: the register and data files built from records,
// and an App wired to a scripted prompter and a fake shell.
#include "portfolio/PortfolioFiles.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "core/App.h"
#include "core/LeftEmpty.h"
#include "portfolio/PendingCodeChanges.h"
#include "portfolio/LostFiles.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/RecordFixtures.h"
#include "support/SelectedPortfolio.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>
#include <QDir>
#include <map>

class PortfolioFixture : public ::testing::Test {
protected:
    TestFolder dir;
    vemo::ScriptedPrompter prompter;
    vemo::FakeShell shell;
    vemo::App app;
    vemo::PendingCodeChangeGuard owedChanges{app};  // as the program runs
    vemo::LossRules losses{app};

    PortfolioFixture()
    {
        app.settings.DataPath = dir.path() + QStringLiteral("/");
        app.prompter = &prompter;
        app.shell = &shell;
        (void)vemo::files::takePutBack();  // an earlier test's copies put back are not this one's to tell
    }

    QString path(const QString& name) const { return dir.file(name); }
    bool has(const QString& name) const { return QFile::exists(path(name)); }
    qint64 sizeOf(const QString& name) const { return QFileInfo(path(name)).size(); }

    // A register of `records` slots with the given names and stop percentages.
    void writeRegister(const std::map<int, QString>& names, int records = 99,
                       const std::map<int, std::int16_t>& stops = {})
    {
        std::vector<vemo::PFHeadRecord> recs(static_cast<size_t>(records));
        for (const auto& [n, name] : names) {
            recs[size_t(n - 1)].PortName = name;
            recs[size_t(n - 1)].EqyFileName = vemo::portfolioFileName(n, "EQY");
            recs[size_t(n - 1)].DivFileName = vemo::portfolioFileName(n, "DIV");
        }
        for (const auto& [n, s] : stops)
            recs[size_t(n - 1)].StopPct = s;
        vemo::testing::writeRecords(path("PFHEAD.JUV"), recs);
    }
    // A data folder of portfolios 1 to `count`, each with its record files and six ledgers (a few
    // bytes each), named "Portfolio n"; the names for writeRegister.
    std::map<int, QString> layPortfolios(int count)
    {
        std::map<int, QString> names;
        for (int n = 1; n <= count; ++n) {
            names[n] = QStringLiteral("Portfolio %1").arg(n);
            for (const char* ext : {"EQY", "DIV", "PRO", "DEP", "OPT", "ADJ", "BNK"})
                dir.write(QStringLiteral("DORI%1.%2").arg(n).arg(ext), "data");
            for (int k = 1; k <= 6; ++k)
                dir.write(QStringLiteral("Bank%1.b%2").arg(n).arg(k), "ledger");
        }
        return names;
    }
    std::vector<vemo::PFHeadRecord> readRegister() const
    {
        return vemo::testing::readRecords<vemo::PFHeadRecord>(path("PFHEAD.JUV"));
    }

    static vemo::EqyRecord buy(const QString& code, const QString& date, int units)
    {
        vemo::EqyRecord r;
        r.Code = code;
        r.TranDate = date;
        r.TranType = QStringLiteral("B");
        r.Units = r.Holding = vemo::Money::fromInt(units);
        return r;
    }

    // The current portfolio as SELECT leaves it for portfolio n.
    void selectState(int n, const QString& name) { vemo::testing::selectPortfolio(app, n, name); }
};
