/*
 * Checks how a start-month index and a day become a financial year, and how the window for
 * choosing that index shows and stores it. A table drives the calculation with fixed days, and the
 * next test goes through an App whose clock is replaced. The window tests change the setting
 * through the combo box or before the window is built, then read FinYear back from the ini once
 * the window was closed or its button clicked.
 */
#include "shell/DefFYDialog.h"
#include "core/WindowNames.h"
#include "core/FinancialYear.h"
#include "core/Ini.h"
#include "support/SettingsEnv.h"
#include "support/StoredSettings.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// The month is a combo box index that starts at July, so the calendar month is (index + 6) % 12 +
// 1: 0 gives 7, 6 gives 1 and 8 gives 3.
struct FyCase {
    int month;
    QDate today;
    const char *from, *to, *lastFrom, *lastTo;
};

} // namespace

TEST(FinancialYearTest, YearsByStartMonthAndDay)
{
    const FyCase cases[] = {
        // July to June: the last day of June still belongs to the year that ends then.
        {0, {2004, 6, 30}, "01/07/2003", "30/06/2004", "01/07/2002", "30/06/2003"},
        {0, {2004, 7, 1}, "01/07/2004", "30/06/2005", "01/07/2003", "30/06/2004"},
        {0, {2004, 1, 15}, "01/07/2003", "30/06/2004", "01/07/2002", "30/06/2003"},
        {6, {2004, 1, 1}, "01/01/2004", "31/12/2004", "01/01/2003", "31/12/2003"},
        {6, {2004, 12, 31}, "01/01/2004", "31/12/2004", "01/01/2003", "31/12/2003"},
        // March to February: 29 February where the year has it, also for the last year.
        {8, {2004, 3, 15}, "01/03/2004", "28/02/2005", "01/03/2003", "29/02/2004"},
        {8, {2004, 2, 10}, "01/03/2003", "29/02/2004", "01/03/2002", "28/02/2003"},
        {7, {2005, 1, 31}, "01/02/2004", "31/01/2005", "01/02/2003", "31/01/2004"},
        {7, {2005, 2, 1}, "01/02/2005", "31/01/2006", "01/02/2004", "31/01/2005"},
        {11, {2004, 5, 31}, "01/06/2003", "31/05/2004", "01/06/2002", "31/05/2003"},
        {3, {2004, 10, 1}, "01/10/2004", "30/09/2005", "01/10/2003", "30/09/2004"},
        // A month index out of range counts as July to June.
        {12, {2004, 6, 30}, "01/07/2003", "30/06/2004", "01/07/2002", "30/06/2003"},
        {-1, {2004, 7, 1}, "01/07/2004", "30/06/2005", "01/07/2003", "30/06/2004"},
    };
    for (const auto& c : cases) {
        const FinancialYearDates d = FinancialYearFor(c.month, c.today);
        // Names the row in a failure message, since all rows share the same four checks.
        const QString where = QStringLiteral("month %1 on %2").arg(c.month).arg(c.today.toString(Qt::ISODate));
        EXPECT_EQ(d.FYFrom, QLatin1String(c.from)) << where.toStdString();
        EXPECT_EQ(d.FYTo, QLatin1String(c.to)) << where.toStdString();
        EXPECT_EQ(d.LastFYFrom, QLatin1String(c.lastFrom)) << where.toStdString();
        EXPECT_EQ(d.LastFYTo, QLatin1String(c.lastTo)) << where.toStdString();
    }
}

TEST(FinancialYearTest, GetFinancialYearUsesTheAppClockAndSetsLastYear)
{
    App app;
    // Fixes the clock at 15 March 2004, just inside a year that starts in March, so the year
    // before it ends on a leap day.
    app.today = [] { return QDate(2004, 3, 15); };
    app.settings.FYStartMonth = 8;
    QString from, to;
    GetFinancialYear(app, from, to);
    EXPECT_EQ(from, "01/03/2004");
    EXPECT_EQ(to, "28/02/2005");
    // Only the current year comes back through the two arguments; the year before is left in the
    // settings.
    EXPECT_EQ(app.settings.LastFYTo, "29/02/2004");
    // The label drops leading zeros and the century: 01/03/2003 becomes 1/3/03.
    EXPECT_EQ(FinancialYearLabel(app.settings.LastFYFrom, app.settings.LastFYTo), "1/3/03 to 29/2/04");
}

TEST(FinancialYearTest, WindowShowsTheYearsAndStoresTheChoiceHoweverClosed)
{
    SettingsEnv env;
    // Set before the window is built, because the window takes its combo row and labels from it.
    env.app.settings.FYStartMonth = 0;
    {
        DefFYDialog dlg(env.app);
        EXPECT_EQ(dlg.objectName(), Win::DefFY);
        EXPECT_EQ(dlg.windowTitle(), "Define Financial Year");
        ASSERT_EQ(dlg.Combo1->count(), 12);
        EXPECT_EQ(dlg.Combo1->itemText(6), "January to December");
        // The test clock must lie in the first half of 2004: both this year and the January to
        // December 2004 one below contain it.
        EXPECT_EQ(dlg.Label1->text(), "1/7/03 to 30/6/04");
        EXPECT_EQ(dlg.Label2->text(), "1/7/02 to 30/6/03");

        dlg.Combo1->setCurrentIndex(6);  // takes effect at once
        EXPECT_EQ(env.app.settings.FYStartMonth, 6);
        EXPECT_EQ(env.app.settings.FYFrom, "01/01/2004");
        EXPECT_EQ(dlg.Label1->text(), "1/1/04 to 31/12/04");
        dlg.show();
        dlg.close();  // the close box saves too
    }
    EXPECT_EQ(ReadVemoIni("JUVDefault", "FinYear"), "6");

    // Differs from the 6 stored above, so the last read can only pass if the button wrote it.
    env.app.settings.FYStartMonth = 9;
    DefFYDialog dlg(env.app);
    EXPECT_EQ(dlg.Combo1->currentIndex(), 9);
    dlg.Command1->click();
    EXPECT_EQ(ReadVemoIni("JUVDefault", "FinYear"), "9");
}

TEST(FinancialYearTest, WindowMendsAnOutOfRangeMonth)
{
    SettingsEnv env;
    // Indexes run from 0 to 11. 14 is not wrapped round to 2 but falls back to 0, in the combo box
    // and in the setting, before anything is clicked.
    env.app.settings.FYStartMonth = 14;
    DefFYDialog dlg(env.app);
    EXPECT_EQ(dlg.Combo1->currentIndex(), 0);
    EXPECT_EQ(env.app.settings.FYStartMonth, 0);
    dlg.Command1->click();
    EXPECT_EQ(ReadVemoIni("JUVDefault", "FinYear"), "0");
}
