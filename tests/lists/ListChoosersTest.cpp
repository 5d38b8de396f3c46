// What the two choosers decide: whether a kind of list has transactions, the period typed,
// and the codes offered.
#include "lists/TransListChoosers.h"
#include "core/WindowNames.h"
#include "support/TransListFixture.h"

using namespace vemo;
using namespace vemo::testing;

namespace {
class ListChoosers : public TransListFixture {};
} // namespace

TEST_F(ListChoosers, EachKindLooksAtItsOwnFile)
{
    writeTrades({});
    writeDivs({dividend("AAA", "20040301", 1, 0)});
    // An empty share file with dividends still opens the list.
    EXPECT_TRUE(HasListTransactions(app, ListKind::EquitiesAndDividends));
    EXPECT_TRUE(prompter.shown.isEmpty());
    struct Case {
        ListKind kind;
        const char* name;
        const char* file;
    } cases[] = {{ListKind::Options, "PUT and CALL OPTIONS", "DORI3.OPT"}, {ListKind::Deposits, "DEPOSIT", "DORI3.DEP"},
                 {ListKind::Property, "PROPERTY", "DORI3.PRO"}, {ListKind::EquitiesAndDividends, "TRADING or DIVIDEND", "DORI3.EQY"}};
    const QString away = dir.file("Sync/vemo");  // a synced folder not mounted
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        if (c.kind == ListKind::EquitiesAndDividends) {
            QFile::remove(divPath());
            QFile::remove(eqyPath());
        }
        EXPECT_FALSE(HasListTransactions(app, c.kind));
        EXPECT_EQ(prompter.messages(),
                  QStringList{QStringLiteral("There are no %1 transactions for this portfolio").arg(c.name)});
        EXPECT_EQ(prompter.lastMessage()->title, QString("Transactions"));
        // Behind a link into that folder the file is not known to hold none: it is named.
        const QString link = path(QString::fromLatin1(c.file));
        ASSERT_TRUE(QFile::link(away + "/" + c.file, link));
        prompter.clear();
        EXPECT_FALSE(HasListTransactions(app, c.kind));
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_TRUE(prompter.shown[0].text.startsWith("Left out, as it cannot be read now: " + link + ", behind a link into "))
            << prompter.shown[0].text.toStdString();
        ASSERT_TRUE(QFile::remove(link));
    }
    EXPECT_EQ(ListWindowOf(ListKind::Property), Win::Property);
}

TEST_F(ListChoosers, APeriodIsTwoRealDates)
{
    ASSERT_TRUE(TakeDateRange(app, " 1/7/2003", "30/6/04"));
    EXPECT_EQ(app.report.RangeFrom, QString("20030701"));
    EXPECT_EQ(app.report.RangeTo, QString("20040630"));
    EXPECT_EQ(app.report.DateFrom, QString("01/07/2003"));
    EXPECT_EQ(app.report.DateTo, QString("30/06/2004"));
    // A start after the finish is taken as it is.
    EXPECT_TRUE(TakeDateRange(app, "1/7/04", "1/1/04"));
    EXPECT_TRUE(prompter.shown.isEmpty());

    struct Case {
        const char* start;
        const char* finish;
        int bad;
    } cases[] = {{"", "30/6/04", 1}, {"1/7/03", " ", 2}, {"31/2/04", "30/6/04", 1}, {"1/7/03", "June", 2}};
    for (const Case& c : cases) {
        prompter.clear();
        int bad = 0;
        EXPECT_FALSE(TakeDateRange(app, c.start, c.finish, &bad)) << c.start << c.finish;
        EXPECT_EQ(bad, c.bad);
        EXPECT_EQ(prompter.messages(), QStringList{"Date range invalid"});
        EXPECT_EQ(prompter.lastMessage()->title, QString("Date Range"));
    }
    EXPECT_EQ(app.report.RangeFrom, QString("20040701"));  // unchanged by a refusal
}

TEST_F(ListChoosers, CodesOfBothFilesOnceInOrder)
{
    writeTrades({trade("BHP", "20040101", "B", 1, 1, 0, 0, 1), trade("BHP", "20040201", "B", 1, 1, 0, 0, 1),
                 trade("WOW", "20040101", "B", 1, 1, 0, 0, 1)});
    writeDivs({dividend("AMP", "20040301", 1, 0), dividend("BHP", "20040301", 1, 0), dividend("CSL", "20040301", 1, 0)});
    const PortfolioCodes codes = CodesOfPortfolio(app);
    EXPECT_EQ(codes.codes, (QStringList{"AMP", "BHP", "CSL", "WOW"}));
    EXPECT_EQ(codes.eqyCount, 3);
    EXPECT_EQ(codes.divCount, 3);
    EXPECT_TRUE(prompter.shown.isEmpty());

    writeTrades({});
    writeDivs({});
    EXPECT_TRUE(CodesOfPortfolio(app).codes.isEmpty());
    EXPECT_EQ(prompter.messages(), QStringList{"There are no Equity Trading or Dividend transactions for this portfolio"});
    EXPECT_EQ(prompter.lastMessage()->title, QString("Equity Transactions"));
}
