// The commands that go over every portfolio's files read the data folder once, whatever the
// number of portfolios and however their files are named (in another case, or missing): each
// look-up of a file not there as written once read the whole folder again.
#include "utilities/CodeChange.h"
#include "utilities/Combine.h"
#include "utilities/PortfolioSearch.h"
#include "portfolio/CodesHeld.h"
#include "portfolio/VersionCheck.h"
#include "support/FolderReadings.h"
#include "UtilityFixture.h"
#include <functional>
#include <numeric>

using namespace vemo;
using vemo::testing::writeRecords;

namespace {

class EveryPortfolio : public UtilityFixture {
protected:
    // `named` portfolios named in the register; each third has its share file in lower case,
    // each third none, and each its dividend file in lower case.
    void portfolios(int named)
    {
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(path(f));
        std::map<int, QString> names;
        for (int n = 1; n <= named; ++n) {
            names[n] = QStringLiteral("Portfolio %1").arg(n);
            const QString eqy = QStringLiteral("DORI%1.EQY").arg(n);
            if (n % 3 != 0)
                writeRecords<EqyRecord>(path(n % 3 == 1 ? eqy.toLower() : eqy),
                                        {parcel("ABC", "20040105", 1, 100), parcel("XYZ", "20040106", 1, 50)});
            writeRecords<DivRecord>(path(QStringLiteral("dori%1.div").arg(n)), {});
        }
        writeRegister(names);
    }
};

} // namespace

TEST_F(EveryPortfolio, EachCommandReadsTheDataFolderOnceWhateverTheNumber)
{
    const std::pair<const char*, std::function<void(int)>> commands[] = {
        {"the search of every portfolio",
         [&](int named) { EXPECT_EQ(SearchPortfolios(app.settings.DataPath, "ABC", {}).rows.size(), size_t(named - named / 3)); }},
        {"the code change", [&](int) { EXPECT_FALSE(ChangeSecurityCode(app.settings.DataPath, valuesPath, "XYZ", "XYY", {}).error); }},
        {"the combining of every portfolio into the last",
         [&](int) {
             std::vector<int> sources(98);
             std::iota(sources.begin(), sources.end(), 1);
             EXPECT_FALSE(CombineFiles(app.settings.DataPath, sources, 99).error);
         }},
        {"the look at the combining's destination", [&](int) { EXPECT_FALSE(DestinationHasData(app.settings.DataPath, 99)); }},
        {"the codes held", [&](int) { EXPECT_EQ(BuildPortfolioCodeList(app, -1, -1, 0).codes.size(), 2); }},
        {"the check of every portfolio's files", [&](int) { CheckPortfolioFiles(app); }},
    };
    for (const auto& [what, run] : commands) {
        SCOPED_TRACE(what);
        for (const int named : {12, 99}) {
            portfolios(named);
            vemo::testing::FolderReadings readings;
            run(named);
            EXPECT_EQ(readings.of(dir.path()), 1) << named << " portfolios";
        }
    }
}
