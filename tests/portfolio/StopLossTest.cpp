// The stop-loss percentage of the selected portfolio.
#include "portfolio/StopLoss.h"
#include "support/PortfolioFixture.h"

using namespace vemo;

namespace {
FileError registerUnread;  // the register reads whole in these cases
} // namespace

namespace {
class StopLoss : public PortfolioFixture {};
} // namespace

TEST_F(StopLoss, EntriesAreRoundedAndSavedInTheCurrentPortfoliosRecord)
{
    // Both portfolios bear the same name but have different percentages, so a look-up by name
    // alone would find 3 instead of -10.
    writeRegister({{2, "Growth"}, {5, "Growth"}}, 99, {{2, 3}, {5, -10}});
    selectState(5, "Growth");
    // The portfolio selected, not the first one of the same name.
    EXPECT_EQ(StopLossText(app, &registerUnread), "-10");

    // Halves go to the even number: 7.5 gives 8, but 6.5 gives 6. A blank entry counts as 0.
    const struct {
        QString text;
        int saved;
    } cases[] = {{"-12.6", -13}, {"7.5", 8}, {"6.5", 6}, {"", 0}, {" 0", 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SaveStopLoss(app, c.text)) << c.text.toStdString();
        EXPECT_EQ(app.pf.StopLossPct, c.saved);
        // Portfolio n lies at index n - 1, so [4] is portfolio 5 and [1] is portfolio 2, which
        // must keep its 3.
        EXPECT_EQ(readRegister()[4].StopPct, c.saved) << c.text.toStdString();
    }
    EXPECT_EQ(readRegister()[1].StopPct, 3);
    EXPECT_TRUE(prompter.messages().isEmpty());
    SaveStopLoss(app, "0");
    // Zero is shown with a leading blank, a form that SaveStopLoss also accepts back, as the last
    // case above shows.
    EXPECT_EQ(StopLossText(app, &registerUnread), " 0");
}

TEST_F(StopLoss, BadEntriesAreRefused)
{
    writeRegister({{5, "Growth"}}, 99, {{5, -10}});
    selectState(5, "Growth");
    app.pf.StopLossPct = -10;
    // The first is no number; the second is one, but too large to be taken.
    for (const QString& t : {QStringLiteral("abc"), QStringLiteral("40000")}) {
        prompter.clear();
        EXPECT_FALSE(SaveStopLoss(app, t));
        EXPECT_EQ(prompter.shown.first().kind, PromptRecord::Beep);
        EXPECT_EQ(readRegister()[4].StopPct, -10);
        EXPECT_EQ(app.pf.StopLossPct, -10);
    }
}

TEST_F(StopLoss, WithoutARegisterRecordOnlyTheSharedValueChanges)
{
    writeRegister({{2, "Other"}}, 4);
    selectState(5, "Growth");
    const QByteArray before = dir.read("PFHEAD.JUV");
    EXPECT_EQ(StopLossText(app, &registerUnread), "");
    // Saving still succeeds without a record for portfolio 5; the register must stay the same byte
    // for byte.
    EXPECT_TRUE(SaveStopLoss(app, "12"));
    EXPECT_EQ(app.pf.StopLossPct, 12);
    EXPECT_EQ(dir.read("PFHEAD.JUV"), before);
}

TEST_F(StopLoss, DamagedRegisterIsNotWritten)
{
    writeRegister({{5, "Growth"}});
    // One byte too many, so the register is not a whole number of records.
    const QByteArray bytes = dir.read("PFHEAD.JUV") + "x";
    dir.write("PFHEAD.JUV", bytes);
    selectState(5, "Growth");
    EXPECT_FALSE(SaveStopLoss(app, "5"));
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    EXPECT_EQ(dir.read("PFHEAD.JUV"), bytes);
}
