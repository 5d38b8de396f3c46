// The history list window offscreen: its headings by list key, the turn between its sheets,
// the export of the sheet shown, the print command's font question, the missing printer font
// and files that cannot be read, driven with the scripted prompter.
#include "lists/ui/HistoryListWindow.h"
#include "lists/ui/ListWindows.h"
#include "lists/ui/PTranDialog.h"
#include "lists/TransListRows.h"
#include "print/ui/PrintVemoDialog.h"
#include "core/WindowNames.h"
#include "widgets/SheetView.h"
#include "widgets/WindowRegistry.h"
#include "support/GridTyping.h"
#include "support/QStringPrint.h"
#include "support/RecordingPrinter.h"
#include "support/TransListFixture.h"
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vemo;
using namespace vemo::testing;
using vemo::test::settle;

namespace {

class HistoryList : public TransListFixture {
protected:
    vemo::test::RecordingPrinter printer;

    HistoryList()
    {
        app.print.OpenDevice = [this] { return printer.device(); };
        app.hand.TranListKey = QStringLiteral("History");
        app.report.AllTrans = true;
        app.settings.Zoom = 100;
        EqyRecord sale = trade("ABC", "20040101", "S", 400, 2.50, 0, 0, 1000);
        sale.BuyDate = QStringLiteral("20030101");
        writeTrades({trade("ABC", "20030101", "B", 1000, 2.00, 0, 0, 2000, 600),
                     trade("ABC", "20030601", "B", 500, 2.20, 0, 0, 1100, 500), sale});
        writeDivs({dividend("B", "20040301", 11, 0), dividend("A", "20030801", 70, 30)});
    }

    std::unique_ptr<DataLstX> make()
    {
        auto w = std::make_unique<DataLstX>(app);
        w->resize(900, 500);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        settle();
        return w;
    }
    static QStringList column(const Sheet& s, int c)
    {
        QStringList out;
        for (int r = 2; r <= s.maxRow(); ++r)
            out << s.textRC(r, c);
        return out;
    }
    // Saves the sheet shown as comma-separated text under the name proposed; that name.
    QString exportShown(DataLstX& w)
    {
        app.settings.XLPath = dir.path() + "/";
        QString proposed;
        w.runSaveExl = [&](SaveExl& d) {
            d.setFolder(dir.path());
            d.Option1[1]->click();
            proposed = d.Text1->text();
            d.Command1->click();
        };
        w.dlExcel_Click();
        return proposed;
    }
    QString fileText(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

} // namespace

TEST_F(HistoryList, HistoryOpensOnTheTradingSheetAndTurnsToTheDividends)
{
    auto w = make();
    EXPECT_EQ(w->heading(), QString("TRADING TRANSACTIONS - Code/Date order"));
    EXPECT_EQ(w->notice(), QString("This report is for reconcilliation only. Items cannot be edited.\r\n"
                                   "To edit items display the TRANSACTION LIST."));
    EXPECT_EQ(w->shownSheet(), QString("Trading"));
    EXPECT_TRUE(w->trading()->isVisible());
    EXPECT_FALSE(w->dividends()->isVisible());
    EXPECT_FALSE(w->trading()->isEditable());
    EXPECT_EQ(w->trading()->currentIndex().row(), 1);
    EXPECT_EQ(w->trading()->currentIndex().column(), 4);
    EXPECT_TRUE(app.print.ListsOpen);
    const Sheet& t = w->trading()->sheet();
    EXPECT_EQ(column(t, 3), (QStringList{"1/1/03", "1/6/03", "1/1/04", " Total:", "TOTALS"}));
    EXPECT_EQ(t.textRC(5, 5), QString("1100"));
    EXPECT_EQ(t.textRC(5, 7), QString("1.9091"));
    EXPECT_EQ(t.textRC(5, 10), QString("2100.00"));
    EXPECT_EQ(t.textRC(6, 10), QString("2100.00"));
    // The dividends in the order of their file, a total after each code.
    EXPECT_EQ(column(w->dividends()->sheet(), 3), (QStringList{"1/3/04", " Total:", "1/8/03", " Total:", "TOTALS"}));
    // Nothing is written beside the data.
    EXPECT_FALSE(has("TEMP.WK3"));
    EXPECT_FALSE(has("TEMP.WK4"));

    w->dlShowDivs_Click();
    EXPECT_EQ(w->heading(), QString("DIVIDEND TRANSACTIONS"));
    EXPECT_EQ(w->action("dlShowDivs")->text(), QString("&Show Trading"));
    EXPECT_EQ(w->shownSheet(), QString("Dividends"));
    EXPECT_TRUE(w->dividends()->isVisible());
    EXPECT_FALSE(w->trading()->isVisible());
    EXPECT_EQ(w->dividends()->currentIndex().column(), 4);
    w->dlShowDivs_Click();
    EXPECT_EQ(w->heading(), QString("TRADING TRANSACTIONS - Code/Date order"));
    EXPECT_EQ(w->action("dlShowDivs")->text(), QString("&Show Dividends"));
    EXPECT_TRUE(w->trading()->isVisible());
    EXPECT_TRUE(prompter.shown.isEmpty());

    EXPECT_TRUE(w->close());
    EXPECT_FALSE(app.print.ListsOpen);
    EXPECT_EQ(w->shownSheet(), QString());
}

TEST_F(HistoryList, HeadingsFollowTheKeyTheListWasBuiltWith)
{
    struct Case {
        const char* key;
        const char* trading;
        const char* dividends;
    };
    for (const Case& c : {Case{"ByBroker", "TRADING TRANSACTIONS - by Broker", "DIVIDEND TRANSACTIONS"},
                          Case{"DateSeq", "TRADING TRANSACTIONS - Date sequence", "DIVIDEND TRANSACTIONS - Date sequence"}}) {
        app.hand.TranListKey = QString::fromLatin1(c.key);
        auto w = make();
        EXPECT_EQ(w->heading(), QString::fromLatin1(c.trading));
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.trading));  // the caption was empty
        // A later command's key does not change the list open.
        app.hand.TranListKey = QStringLiteral("History");
        w->dlShowDivs_Click();
        EXPECT_EQ(w->heading(), QString::fromLatin1(c.dividends));
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.dividends));
        w->dlShowDivs_Click();
        EXPECT_EQ(w->heading(), QString::fromLatin1(c.trading));
        EXPECT_EQ(w->listKey(), QString::fromLatin1(c.key));
    }
}

TEST_F(HistoryList, DateOrderForAPeriodListsBothSheetsInDateOrder)
{
    app.hand.TranListKey = QStringLiteral("DateSeq");
    app.report.AllTrans = false;
    app.report.RangeFrom = QStringLiteral("20030701");
    app.report.RangeTo = QStringLiteral("20040630");
    auto w = make();
    EXPECT_EQ(column(w->trading()->sheet(), 3), (QStringList{"1/1/04", "TOTALS"}));
    EXPECT_EQ(column(w->trading()->sheet(), 1), (QStringList{"3", ""}));
    EXPECT_EQ(column(w->dividends()->sheet(), 3), (QStringList{"1/8/03", "1/3/04", "TOTALS"}));
    EXPECT_EQ(column(w->dividends()->sheet(), 2), (QStringList{"A     ", "B     ", ""}));
}

TEST_F(HistoryList, ExportWritesTheSheetShownUnderItsOwnName)
{
    auto w = make();
    EXPECT_EQ(exportShown(*w), QString("HTrsn3.csv"));
    EXPECT_TRUE(fileText("HTrsn3.csv").contains("Buy/Sell"));
    w->dlShowDivs_Click();
    EXPECT_EQ(exportShown(*w), QString("HDiv3.csv"));
    const QString divs = fileText("HDiv3.csv");
    EXPECT_TRUE(divs.contains("Div Rcd"));
    EXPECT_FALSE(divs.contains("Buy/Sell"));
}

TEST_F(HistoryList, PrintAsksAboutTheFontSizeAndACancelKeepsTheMenusBlocked)
{
    auto w = make();
    shell.menusEnabled = false;
    w->runPTran = [](PTran& p) {
        EXPECT_FALSE(p.Check3->isEnabled());
        p.Command1_Click();
    };
    app.print.Font2Size = QStringLiteral("10");
    prompter.answers = {MsgAnswer::Yes};
    vemo::test::onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w->dlPrint_Click();
    ASSERT_EQ(prompter.messages(), QStringList{"You have selected a Font size of 10. This report is best printed "
                                               "with a Font size of 9\r\nDo you wish to change the fontsize to 9 ?"});
    EXPECT_EQ(prompter.lastMessage()->title, QString("Font 2"));
    EXPECT_EQ(app.print.Font2Size, QString("9"));

    // Size 0 becomes 8 without a word.
    prompter.shown.clear();
    app.print.Font2Size = QStringLiteral("0");
    vemo::test::onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w->dlPrint_Click();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(app.print.Font2Size, QString("8"));

    // The print dialog cancelled: no question, and the menus stay with the list.
    app.print.Font2Size = QStringLiteral("12");
    vemo::test::onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    });
    w->dlPrint_Click();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_FALSE(shell.menusEnabled);
    EXPECT_EQ(app.repStyle.RepStyle, 0);
}

TEST_F(HistoryList, PrintPrintsBothSheetsAndPrintSpecialHeadsThemByTheList)
{
    AsxRecord abc;
    abc.Code = QStringLiteral("ABC");
    abc.SecName = QStringLiteral("ABACUS LIMITED");
    writeRecords(path(QStringLiteral("ASXCodes.lst")), std::vector<AsxRecord>{abc});
    app.pf.PFName = QStringLiteral("Family");
    app.print.PrnMarginLines = 2;
    app.print.Font2Size = QStringLiteral("10");
    prompter.answers = {MsgAnswer::Yes};
    auto w = make();
    w->runPTran = [](PTran& p) { p.Command1_Click(); };
    vemo::test::onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w->dlPrint_Click();
    const vemo::test::PrintRecord& rec = printer.record;
    EXPECT_EQ(rec.jobs, 1);
    ASSERT_EQ(rec.pages, 2);
    const QString title = QStringLiteral("TRANSACTION HISTORY - Code/Date ");
    ASSERT_NE(rec.first(title), nullptr);
    EXPECT_EQ(rec.lineOf(*rec.first(title)), (QStringList{title, "Page   1"}));
    ASSERT_NE(rec.first("ABC  ABACUS LIMITED"), nullptr);
    EXPECT_EQ(rec.first("ABC  ABACUS LIMITED")->page, 1);
    // The answer Yes printed the history at 9 points.
    EXPECT_EQ(rec.first("ABC  ABACUS LIMITED")->font.pointSizeF(), 9);
    // ABC's total: 1100 units held, costs 2100.00 at 1.9091 a unit.
    const auto* total = rec.first(" Total:");
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->font.bold() && total->font.italic());
    EXPECT_TRUE(rec.lineOf(*total).contains("2100.00"));
    ASSERT_NE(rec.first("DIVIDENDS RECEIVED"), nullptr);
    EXPECT_EQ(rec.first("DIVIDENDS RECEIVED")->page, 2);
    EXPECT_EQ(rec.count("Page   2"), 1);
    EXPECT_EQ(rec.count("Vemo Investor Software"), 2);

    // The grid print: both sheets, each headed by the list's order.
    printer.record.clear();
    vemo::test::onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w->dtPSpec_Click();
    EXPECT_EQ(rec.jobs, 1);
    ASSERT_NE(rec.first("Family  EQUITIES - Code/Date"), nullptr);
    ASSERT_NE(rec.first("Family  DIVIDENDS - Code/Date"), nullptr);
    EXPECT_LT(rec.first("Family  EQUITIES - Code/Date")->page, rec.first("Family  DIVIDENDS - Code/Date")->page);
    EXPECT_TRUE(rec.first("Family  DIVIDENDS - Code/Date")->font.underline());
}

TEST_F(HistoryList, PrintSpecialOfADateOrderListNamesItsPeriod)
{
    app.hand.TranListKey = QStringLiteral("DateSeq");
    app.report.AllTrans = false;
    app.report.RangeFrom = QStringLiteral("20030701");
    app.report.RangeTo = QStringLiteral("20040630");
    app.pf.PFName = QStringLiteral("Family");
    auto w = make();
    // A later period dialog does not change the list's titles.
    app.report.RangeFrom = QStringLiteral("19990101");
    app.hand.TranListKey = QStringLiteral("History");
    vemo::test::onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w->dtPSpec_Click();
    const auto* heading = printer.record.first("Family  DIVIDENDS - Date Sequence (1/7/03 to 30/6/04)");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->font.bold());
    EXPECT_TRUE(heading->font.underline());
    EXPECT_EQ(printer.record.count("Family  EQUITIES - Date Sequence (1/7/03 to 30/6/04)"), 1);
}

TEST_F(HistoryList, WithoutPrinterFontTwoNothingIsLoaded)
{
    app.print.Font2Name.clear();
    auto w = make();
    EXPECT_EQ(prompter.messages(), QStringList{"Fonts have not been selected"});
    EXPECT_EQ(prompter.lastMessage()->title, QString("Fonts"));
    EXPECT_EQ(shell.opened, QStringList{Win::PFonts});
    EXPECT_EQ(app.hand.ModeCode, 9);
    EXPECT_EQ(w->trading()->sheet().maxRow(), 0);
    EXPECT_TRUE(w->close());
}

TEST_F(HistoryList, DividendsWithoutTradesAndATradeFileThatCannotBeRead)
{
    writeTrades({});
    {
        auto w = make();
        EXPECT_EQ(prompter.messages(), QStringList{"No trading data for Growth Fund"});
        EXPECT_EQ(column(w->trading()->sheet(), 3), (QStringList{" Total:", "TOTALS"}));
        EXPECT_EQ(w->dividends()->sheet().maxRow(), 6);
    }
    // A partial record at the end: the file is named, its sheet keeps its headings only, and
    // the dividends are listed all the same.
    prompter.shown.clear();
    QFile f(eqyPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100, ' '));
    f.close();
    auto w = make();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("DORI3.EQY")) << prompter.messages()[0].toStdString();
    EXPECT_EQ(w->trading()->sheet().maxRow(), 1);
    EXPECT_EQ(w->dividends()->sheet().maxRow(), 6);
}

TEST_F(HistoryList, ADividendFileOfPartialLengthIsNamedInEachOrder)
{
    QFile f(divPath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(QByteArray(60, ' '));
    f.close();
    for (const char* key : {"History", "DateSeq"}) {
        SCOPED_TRACE(key);
        prompter.shown.clear();
        app.hand.TranListKey = QString::fromLatin1(key);
        auto w = make();
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.messages()[0].contains("DORI3.DIV")) << prompter.messages()[0].toStdString();
        // The dividends keep their headings only; the trades are listed all the same.
        EXPECT_EQ(w->dividends()->sheet().maxRow(), 1);
        EXPECT_GT(w->trading()->sheet().maxRow(), 3);
    }
}

TEST_F(HistoryList, RegisteredToHoldTheMenusAsDatalstX)
{
    WindowRegistry registry;
    registerListWindows(registry);
    ASSERT_TRUE(registry.hasWindow(Win::DataLstX));
    const WindowTraits t = registry.traits(Win::DataLstX);
    EXPECT_EQ(t.help, TransListHelp);
    EXPECT_EQ(t.menus, WindowTraits::Menus::Blocked);
    EXPECT_TRUE(t.actForm);
    EXPECT_EQ(t.actFormAs, Win::DatalstXActForm);
}

// A list reads through the same step as the reports: with the dividend file the user's link
// into a synced folder not mounted, the history told "No Dividend data" and listed totals of
// nothing, as if the portfolio had never been paid one. The dividend sheet, and its export,
// name the file and the folder, show its total as not read and mark it in a row of its own;
// the trades stand unmarked, and the notice comes once.
TEST_F(HistoryList, ADividendFileBehindALinkIntoAFolderAwayIsNamedInItsSheetNotToldAsEmpty)
{
    const QString sync = dir.path() + "/Sync/vemo";
    ASSERT_TRUE(QFile::remove(divPath()));
    ASSERT_TRUE(QFile::link(sync + "/DORI3.DIV", divPath()));
    auto w = make();
    ASSERT_EQ(prompter.messages().size(), 1) << prompter.messages().join("\n").toStdString();
    EXPECT_TRUE(prompter.messages()[0].startsWith("Left out, as it cannot be read now: "));
    EXPECT_TRUE(prompter.shown[0].detail.startsWith("Files left out:\n" + divPath() + "\n"));
    auto notes = [](const Sheet& s) {
        QStringList out;
        for (int r = 1; r <= s.maxRow(); ++r)
            if (s.isNoteRow(r))
                for (int c = 1; c <= s.maxCol(); ++c)
                    if (!s.textRC(r, c).isEmpty())
                        out << s.textRC(r, c);
        return out;
    };
    const QStringList named = {"1 file left out of the total above",
                               "Left out, as it cannot be read now (neither shown nor counted in any total):",
                               QDir::toNativeSeparators(divPath()), "Folder that cannot be reached:",
                               QDir::toNativeSeparators(sync)};
    const Sheet& divs = w->dividends()->sheet();
    EXPECT_EQ(notes(divs), named);
    // Its total, not known, and under it the mark in a row of its own.
    EXPECT_EQ(divs.textRC(2, 3), "TOTALS");
    for (int c = DivCol::Received; c <= DivCol::WithTax; ++c)
        EXPECT_EQ(divs.textRC(2, c), "not read");
    EXPECT_TRUE(divs.isMarkRow(3));
    EXPECT_TRUE(notes(w->trading()->sheet()).isEmpty());
    w->dlShowDivs_Click();
    exportShown(*w);
    const QString text = fileText("HDiv3.csv");
    for (const QString& line : named)
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    EXPECT_TRUE(text.contains("not read"));
}
