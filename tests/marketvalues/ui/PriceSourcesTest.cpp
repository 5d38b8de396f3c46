// The price sources as the user meets them: the previous trading day's list built by the
// chooser once per run, the update from the charting files, a text file through its set-up
// window, a service file through its window, MetaStock folders through the folder set-up
// and the calendar, and the set-up dialogs of MetaStock and of the service's folders.
#include "marketvalues/ui/InMainFixture.h"
#include "marketvalues/ui/MPriceWindow.h"
#include "marketvalues/ui/MVOrvixDialog.h"
#include "marketvalues/ui/MVSelDialog.h"
#include "marketvalues/ui/MVTextWindow.h"
#include "marketvalues/ui/OrxPathDialog.h"
#include "marketvalues/ui/SMPathDialog.h"
#include "marketvalues/ui/SelectDateDialog.h"
#include "marketvalues/AutoPriceList.h"
#include "marketvalues/ServiceFiles.h"
#include "core/Ini.h"
#include "core/ListMessage.h"
#include "widgets/ChildWindow.h"
#include "widgets/FolderTree.h"
#include "widgets/SheetView.h"
#include "widgets/TaskBox.h"
#include "support/IoFaults.h"
#include "support/Keyboard.h"
#include "support/ReadCuts.h"
#include "support/ShownWhole.h"
#include "../ChartFixture.h"
#include "../MetaStockFixture.h"
#include "support/StoredSettings.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>

using namespace vemo;
using vemo::test::InMain;

namespace {

struct Sources : InMain {
    Sources()
    {
        app().settings.ChtDataPath = root + "data/";
        DeleteSetting(MVDateKey);
        DeleteSetting("mvOrx");
        DeleteSetting("mvOrxPath");
    }
    ~Sources() override
    {
        DeleteSetting(MVDateKey);
        DeleteSetting("mvOrx");
        DeleteSetting("mvOrxPath");
    }
    void write(const QString& name, const QByteArray& bytes) const { vemo::test::writeFile(root + name, bytes); }
    QByteArray read(const QString& name) const
    {
        QFile f(root + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    // The text file's set-up window, opened from the update dialog, showing `folder`.
    MVText* openTextSetUp(const QString& folder)
    {
        MVUpdat1* u = openUpdate();
        if (!u)
            return nullptr;
        u->Option1->click();
        settle();
        auto* t = loaded<MVText>(Win::MVText);
        if (t) {
            t->setFolder(folder);
            settle();
        }
        return t;
    }
    // A service's output folder of one day, a price file and a file of another kind, beside a
    // fixed value for NAB.
    void serviceFolder()
    {
        portfolios();
        write("pfdata/StaticMV.dat", "NAB,30.5\r\n");
        write("orvix/out/05JAN04.ASX", "BHP,x,1,2,3,250,100\r\nNAB,x,1,2,3,3100,1\r\n");
        write("orvix/out/05JAN04.D12", "BHP,1\r\n");
        app().settings.OrxInPath = root + "orvix/in/";
        app().settings.OrxOutPath = root + "orvix/out/";
    }
    QStringList rows() const
    {
        auto* list = loaded<MPrice>(Win::MPrice);
        QStringList out;
        if (!list)
            return out;
        const Sheet& s = list->grid()->sheet();
        for (int r = 1; r <= s.maxRow(); ++r)
            out << s.textRC(r, 1) + "|" + s.textRC(r, 2);
        return out;
    }
    // Chooses a source in the update dialog, and the particular date `day` when given, and
    // presses Update.
    void update(int source, const QString& day = {})
    {
        MVUpdat1* u = openUpdate();
        ASSERT_NE(u, nullptr);
        ASSERT_TRUE(u->sourceOption(source)->isEnabled());
        u->sourceOption(source)->click();  // the source chosen already stays chosen
        settle();
        ASSERT_EQ(u->selectedSource(), source);
        if (!day.isEmpty()) {
            u->Option7->click();
            u->Text1->setText(day);
        }
        u->Command1->click();
        settle();
    }
    // The update from the maker's charting files (BHP's file as `bhp`, AMP's closing at 3 on
    // 15/03/2024), of the latest prices or of the day `day`, leaves BHP unpriced and tells
    // `told` in its one box, and is incomplete.
    void chartUpdateIncomplete(const QByteArray& bhp, const QString& told, const QString& day = {})
    {
        portfolios();
        write("vemochart", "");
        write("data/BHP.wdt", bhp);
        write("data/AMP.wdt", vemo::test::wdtBytes({{"20240315", 3}}));
        if (!main)
            start();
        update(3, day);
        EXPECT_EQ(rows(), QStringList({"AMP|3.00", "BHP|", "NAB|", "TLS|"}));
        ASSERT_EQ(env.prompter.shown.size(), 1);
        EXPECT_EQ(vemo::testing::WholeText(env.prompter.shown[0]), told);
        TaskBox* box = main->taskBoxController().window();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->label1()->text(), "Market Values Update incomplete");
        box->command1()->click();
        main->unloadWindow(Win::MPrice);
    }
};

} // namespace

TEST_F(Sources, TheChartingFilesPriceTheEmptyCellsAndDateTheList)
{
    portfolios();
    write("vemochart", "");
    write("pfdata/StaticMV.dat", "NAB,30.5\r\n");
    // BHP's newest close is 0: the day before is taken. AMP's close is of the newest day used.
    write("data/BHP.wdt", vemo::test::wdtBytes({{"20031231", 9}, {"20040102", 1.1f}, {"20040105", 0}}));
    write("data/AMP.wdt", vemo::test::wdtBytes({{"20040105", 3}}));
    write("data/NAB.wdt", vemo::test::wdtBytes({{"20040105", 99}}));
    start();
    update(3);
    EXPECT_FALSE(main->isWindowLoaded(Win::MVUpdat1));
    auto* list = loaded<MPrice>(Win::MPrice);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rows(), QStringList({"AMP|3.00", "BHP|1.10", "NAB|30.50", "TLS|"}));  // a fixed value is not looked up
    EXPECT_EQ(list->windowTitle(), "Market Prices 05Jan04");
    EXPECT_EQ(GetSetting(MarketValuesKey), "3");
    closeWindow(list);
    settle();
    EXPECT_EQ(read("pfvals/05Jan04.mv"), "AMP,3.00\r\nBHP,1.10\r\nNAB,30.50\r\nTLS,\r\n");
}

TEST_F(Sources, NoPriceAnywhereClosesTheListWithoutSavingIt)
{
    portfolios();
    write("vemochart", "");
    start();
    update(3);
    ASSERT_NE(env.prompter.lastMessage(), nullptr);
    EXPECT_EQ(env.prompter.lastMessage()->text, "No data found ");
    EXPECT_EQ(env.prompter.lastMessage()->title, "");
    EXPECT_FALSE(main->isWindowLoaded(Win::MPrice));
    EXPECT_TRUE(QDir(root + "pfvals").entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(main->mainMenusEnabled());
}

// A charting close that rounds to nothing once left its code unpriced without a word: the
// update names it in its one box and ends incomplete; with no price at all, that box is the
// one that says no data was found.
TEST_F(Sources, AChartingCloseThatRoundsToNothingIsToldInTheUpdatesOneBox)
{
    portfolios();
    write("vemochart", "");
    write("data/BHP.wdt", vemo::test::wdtBytes({{"20040105", 0.0004f}}));
    write("data/AMP.wdt", vemo::test::wdtBytes({{"20040105", 3}}));
    start();
    update(3);
    EXPECT_EQ(rows(), QStringList({"AMP|3.00", "BHP|", "NAB|", "TLS|"}));
    const QString told = "The close of BHP on 05/01/2004 in the charting file " + root + "data/BHP.wdt is 0.0004, which "
                         "rounds to nothing at the price list's three decimals: BHP is left without a price.";
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(vemo::testing::WholeText(env.prompter.shown[0]), told);
    EXPECT_EQ(env.prompter.shown[0].title, "Error");
    TaskBox* box = main->taskBoxController().window();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->label1()->text(), "Market Values Update incomplete");
    EXPECT_TRUE(box->command1()->isVisible());
    box->command1()->click();
    main->unloadWindow(Win::MPrice);

    QFile::remove(root + "data/AMP.wdt");
    env.prompter.clear();
    update(3);
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(vemo::testing::WholeText(env.prompter.shown[0]), "No data found \n\n" + told);
    EXPECT_FALSE(main->isWindowLoaded(Win::MPrice));
}

// A newest close below zero gave way to the day before's: BHP was priced 2.94 in the list of
// 15/3, the update complete. BHP is left unpriced, named in the one box, the update incomplete.
TEST_F(Sources, AChartingCloseBelowZeroGaveTheDayBeforesCloseInSilence)
{
    chartUpdateIncomplete(vemo::test::wdtBytes({{"20240314", 2.94f}, {"20240315", -2.91f}}),
                          "The close of BHP on 15/03/2024 in the charting file " + root
                              + "data/BHP.wdt is -2.91, which is no price: BHP is left without a price.");
}

// A charting file whose last record was cut short gave the day before's close as the newest,
// in silence: it is named in the update's one box, the code unpriced, the update incomplete.
TEST_F(Sources, AChartingFileCutShortGaveTheDayBeforesCloseInSilence)
{
    chartUpdateIncomplete(vemo::test::wdtBytes({{"20240314", 2.94f}}) + vemo::test::wdtBytes({{"20240315", 3.1f}}).left(30),
                          "The charting file " + root
                              + "data/BHP.wdt is cut short: its last record holds 30 of its 50 bytes, so the newest close "
                                "of BHP cannot be read: BHP is left without a price.");
}

// A charting file whose newest record was zeroed in place (a crash kept its length and lost
// its data) gave the day before's close (2.94) into the list of 15/3 in silence, and left BHP
// unpriced without a word when that day was asked for: each is named in the update's one box,
// BHP unpriced, the update incomplete.
TEST_F(Sources, ANewestChartRecordZeroedInPlaceGaveTheDayBeforesCloseInSilence)
{
    const QByteArray bhp = vemo::test::wdtBytes({{"20240313", 2.9f}, {"20240314", 2.94f}}) + QByteArray(50, '\0');
    const QString newest = "The newest record of the charting file " + root
        + "data/BHP.wdt is all zero bytes (zeroed in place), which is no day";
    chartUpdateIncomplete(bhp, newest + ", so the newest close of BHP cannot be read: BHP is left without a price.");
    env.prompter.clear();
    chartUpdateIncomplete(bhp,
                          newest + ", and the records before it give no close of 15/03/2024: BHP is left without a price.",
                          "15/3/2024");
}

// A record zeroed in place in the middle of a charting file was passed by the step back over
// days without a close: a zeroed 14/3 before a 15/3 of close 0 gave 13/3's close (2.9) in
// silence, as the latest and as the close of 15/3. It is named in the update's one box, BHP
// unpriced, the update incomplete.
TEST_F(Sources, AChartRecordZeroedInTheMiddleGaveAnEarlierCloseInSilence)
{
    const QByteArray bhp = vemo::test::wdtBytes({{"20240312", 2.8f}, {"20240313", 2.9f}}) + QByteArray(50, '\0')
        + vemo::test::wdtBytes({{"20240315", 0}});
    const QString record = "Record 3 of the charting file " + root
        + "data/BHP.wdt is all zero bytes (zeroed in place), which is no day, so ";
    chartUpdateIncomplete(bhp, record + "the newest close of BHP cannot be read: BHP is left without a price.");
    env.prompter.clear();
    chartUpdateIncomplete(bhp, record + "the close of BHP as at 15/03/2024 cannot be read: BHP is left without a price.",
                          "15/3/2024");
}

// A charting file that could not be read ended the update: AMP priced, then "Unexpected Error
// No. 70 // Permission denied: ...BHP.wdt", NAB never read, and the list closed unsaved, so no
// list could be made from that folder. Each file that cannot be read (BHP may not be read, TLS
// lies on a failing disk) leaves its own code unpriced, named with the system's reason in the
// update's one box; the other codes are priced, the list stays open and is saved as it closes.
TEST_F(Sources, AChartFileThatCannotBeReadEndedTheUpdateAndItsListUnsaved)
{
    portfolios();
    write("vemochart", "");
    for (const char* code : {"AMP", "BHP", "NAB", "TLS"})
        write(QStringLiteral("data/%1.wdt").arg(code), vemo::test::wdtBytes({{"20240314", 2.5f}, {"20240315", 3}}));
    start();
    {
        const ReadFaults faults({{"BHP.wdt", EACCES}, {"TLS.wdt", EIO}});
        update(3);
    }
    auto* list = loaded<MPrice>(Win::MPrice);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Market Prices 15Mar24");
    EXPECT_EQ(rows(), QStringList({"AMP|3.00", "BHP|", "NAB|3.00", "TLS|"}));
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(vemo::testing::WholeText(env.prompter.shown[0]), "The charting file " + root + "data/BHP.wdt could not be read ("
                                              + QString::fromLocal8Bit(std::strerror(EACCES))
                                              + "): BHP is left without a price.\nThe charting file " + root
                                              + "data/TLS.wdt could not be read ("
                                              + QString::fromLocal8Bit(std::strerror(EIO))
                                              + "): TLS is left without a price.");
    EXPECT_EQ(env.prompter.shown[0].title, "Error");
    TaskBox* box = main->taskBoxController().window();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->label1()->text(), "Market Values Update incomplete");
    box->command1()->click();
    settle();
    env.prompter.clear();
    closeWindow(list);
    settle();
    EXPECT_EQ(env.prompter.messages(), QStringList{"No price for BHP, TLS. Save anyway?"});
    EXPECT_FALSE(main->isWindowLoaded(Win::MPrice));
    EXPECT_EQ(read("pfvals/15Mar24.mv"), "AMP,3.00\r\nBHP,\r\nNAB,3.00\r\nTLS,\r\n");
}

// The latest prices from a suspended code's file ending 13/3 beside one whose newest close, of
// 15/3, is 0 (so 14/3's close is taken) made 13Mar12.mv holding a close of 14/3, over the list
// of that date, in silence. The list is dated by the newest close it holds, and a save over a
// list of that date that leaves a code without the price it holds asks first, No the default.
TEST_F(Sources, AChartListWasDatedBeforeACloseItHeldAndReplacedThatDaysListUnasked)
{
    portfolios();
    write("vemochart", "");
    write("data/AMP.wdt", vemo::test::wdtBytes({{"20120312", 4}, {"20120313", 4.5f}}));
    write("data/BHP.wdt", vemo::test::wdtBytes({{"20120313", 1}, {"20120314", 2.5f}, {"20120315", 0}}));
    const QByteArray thirteenth = "AMP,4.40\r\nBHP,0.90\r\nNAB,30.00\r\n";
    const QByteArray fourteenth = "AMP,4.50\r\nBHP,2.40\r\nNAB,30.00\r\nTLS,\r\n";
    write("pfvals/13Mar12.mv", thirteenth);
    write("pfvals/14Mar12.mv", fourteenth);
    start();
    update(3);
    auto* list = loaded<MPrice>(Win::MPrice);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Market Prices 14Mar12");  // once 13Mar12
    EXPECT_EQ(rows(), QStringList({"AMP|4.50", "BHP|2.50", "NAB|", "TLS|"}));

    // Closed: asked, No the default, and No keeps the window and both lists.
    const QString asked = "The price list 14Mar12.mv already holds a price for NAB, which this list leaves without one. "
                          "Replace it?";
    env.prompter.clear();
    env.prompter.answers = {MsgAnswer::No, MsgAnswer::No};
    closeWindow(list);
    settle();
    ASSERT_EQ(env.prompter.shown.size(), 2);
    EXPECT_EQ(env.prompter.shown[0].text, asked);
    EXPECT_EQ(env.prompter.shown[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(env.prompter.shown[1].text, "The price list has not been saved. Close it without saving?");
    ASSERT_TRUE(main->isWindowLoaded(Win::MPrice));
    EXPECT_EQ(read("pfvals/14Mar12.mv"), fourteenth);
    EXPECT_EQ(read("pfvals/13Mar12.mv"), thirteenth);

    // Yes replaces the list of 14/3; TLS, without a price in either, is asked about as before.
    env.prompter.clear();
    closeWindow(list);
    settle();
    EXPECT_EQ(env.prompter.messages(), QStringList({asked, "No price for TLS. Save anyway?"}));
    EXPECT_FALSE(main->isWindowLoaded(Win::MPrice));
    EXPECT_EQ(read("pfvals/14Mar12.mv"), "AMP,4.50\r\nBHP,2.50\r\nNAB,\r\nTLS,\r\n");
    EXPECT_EQ(read("pfvals/13Mar12.mv"), thirteenth);
}

// An update whose MetaStock set-up was left with Escape said "Market Values Update incomplete"
// and left its list open on the date it proposed; closing it asked only "No price for ...
// Save anyway?", Yes the default, and Enter replaced that day's list with one of no prices.
// A failed update closes its list and saves nothing: the set-up cancelled, a list of no
// security, no price found.
TEST_F(Sources, AFailedMetaStockUpdateLeftItsListOpenToReplaceThatDaysList)
{
    portfolios();
    const QByteArray typed = "BHP,48.00\r\nTLS,160.00\r\n";
    write("pfvals/05Jan04.mv", typed);
    start();
    auto calendarOk = [] {
        vemo::test::onNextDialog<SelectDate>([](SelectDate& cal) { cal.Command1[0]->click(); });  // 5/1/2004 proposed
    };
    auto failed = [&](const QString& told) {
        EXPECT_TRUE(env.prompter.messages().join('\n').contains(told)) << env.prompter.messages().join('\n').toStdString();
        EXPECT_FALSE(main->isWindowLoaded(Win::MPrice));
        EXPECT_FALSE(main->isWindowLoaded(Win::MVUpdat1));
        EXPECT_TRUE(main->mainMenusEnabled());
        EXPECT_EQ(read("pfvals/05Jan04.mv"), typed);
        EXPECT_EQ(QDir(root + "pfvals").entryList(QDir::Files), QStringList{"05Jan04.mv"});
    };

    // The set-up left with Escape.
    calendarOk();
    bool setUp = false;
    vemo::test::onNextDialog<SMPath>([&](SMPath& sm) {
        setUp = true;
        QTest::keyClick(&sm, Qt::Key_Escape);
    });
    update(8);
    EXPECT_TRUE(setUp);
    TaskBox* box = main->taskBoxController().window();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->label1()->text(), "Market Values Update incomplete");
    box->command1()->click();
    failed("ms2000.txt is not in");

    // A list that names no security.
    env.prompter.clear();
    write("ms2000.txt", "");
    calendarOk();
    update(8);
    if (TaskBox* b = main->taskBoxController().window())
        b->command1()->click();
    failed("lists no security");

    // No price of that day in the folders the list names.
    env.prompter.clear();
    const QString d = root + "metastock/";
    vemo::test::writeMsFolder(d + "asx", {{"BHP", 1, 7, {{20040102, 1000}}}});
    write("ms2000.txt", ("BHP," + d + "asx/\r\n").toUtf8());
    app().settings.MetPath = d;
    calendarOk();
    update(8);
    failed("No MetaStock price of 05/01/2004 was found for the codes of the list.");
}

// A fixed value that is no number once dropped out of the update without a word: it is told as
// the fixed values are read, and the update goes on without it.
TEST_F(Sources, AFixedValueThatIsNoNumberIsToldAndTheUpdateGoesOn)
{
    portfolios();
    write("vemochart", "");
    write("pfdata/StaticMV.dat", "NAB,abc\r\nTLS,4\r\n");
    write("data/AMP.wdt", vemo::test::wdtBytes({{"20040105", 3}}));
    start();
    update(3);
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(vemo::testing::WholeText(env.prompter.shown[0]), "The fixed value of NAB in " + QDir::toNativeSeparators(root + "pfdata/StaticMV.dat")
                                              + " is \"abc\", which is no number: NAB has no fixed value in this update.");
    EXPECT_EQ(env.prompter.shown[0].title, "Market Values Update");
    EXPECT_EQ(rows(), QStringList({"AMP|3.00", "BHP|", "NAB|", "TLS|4.00"}));
    main->unloadWindow(Win::MPrice);
}

// A fixed values list whose read failed part-way lost every fixed value after the failure, in
// silence. The list is refused whole, named with the system's reason, and the update goes on.
TEST_F(Sources, AFixedValuesListWhoseReadFailsPartWayIsToldAndGivesNoValue)
{
    portfolios();
    write("vemochart", "");
    write("pfdata/StaticMV.dat", "NAB,30.5\r\nTLS,4\r\n");
    write("data/AMP.wdt", vemo::test::wdtBytes({{"20040105", 3}}));
    start();
    {
        const vemo::testing::ReadCut cut("StaticMV.dat", 11, EIO);  // after "NAB,30.5\r\nT"
        update(3);
    }
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(vemo::testing::WholeText(env.prompter.shown[0]),
              "The fixed values could not be read (Device I/O error (read): " + QDir::toNativeSeparators(root + "pfdata/StaticMV.dat")
                  + ": " + QString::fromLocal8Bit(std::strerror(EIO)) + "). No code has a fixed value in this update.");
    EXPECT_EQ(rows(), QStringList({"AMP|3.00", "BHP|", "NAB|", "TLS|"}));
    main->unloadWindow(Win::MPrice);
}

// A text price file whose read failed just after "BHP,2." of "BHP,2.94" wrote BHP at 2.00 into
// the new list. The file is refused, named with the system's reason, and nothing is priced
// from it.
TEST_F(Sources, ATextFileWhoseReadFailsPartWayIsRefusedNamedAndPricesNothing)
{
    portfolios();
    write("text/prices.csv", "AMP,5\r\nBHP,2.94\r\nNAB,1\r\n");
    start();
    MVText* t = openTextSetUp(root + "text");
    ASSERT_NE(t, nullptr);
    t->File1_Click(t->File1->row(t->File1->findItems("prices.csv", Qt::MatchExactly).value(0)));
    t->Command1_Click();
    t->Text1[TextBox::Code]->setText("1");
    t->Text1[TextBox::Price]->setText("2");
    t->Text1[TextBox::Date]->setText("5/1/04");
    {
        const vemo::testing::ReadCut cut("prices.csv", 13, EIO);  // after "AMP,5\r\nBHP,2."
        t->Command4_Click();
        settle();
    }
    EXPECT_EQ(env.prompter.lastMessage()->text, "Unexpected error. Device I/O error (read): "
                                                    + QDir::toNativeSeparators(root + "text/prices.csv") + ": "
                                                    + QString::fromLocal8Bit(std::strerror(EIO)));
    EXPECT_EQ(env.prompter.lastMessage()->title, "M/V Data");
    EXPECT_FALSE(rows().contains("BHP|2.00"));
    EXPECT_FALSE(rows().contains("AMP|5.00"));
    main->unloadWindow(Win::MPrice);
    EXPECT_EQ(read("pfvals/05Jan04.mv"), "(none)");
}

TEST_F(Sources, ATextFileIsSetUpThenReadOnce)
{
    portfolios();
    write("pfdata/StaticMV.dat", "NAB,30.5\r\n");
    write("text/prices.csv", "bhp,41.5\r\nNAB,1\r\nAMP,5\r\n");
    write("text/PRICES.EXE", "x");
    write("text/day.jd", "ad20040105\r\ncBHPsz4150\r\ncNABsz3050\r\n");
    start();
    MVUpdat1* u = openUpdate();
    ASSERT_NE(u, nullptr);
    u->Option1->click();  // the set-up window opens with the source
    settle();
    auto* t = loaded<MVText>(Win::MVText);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle(), "Update Market Values from Miscellaneous TEXT Data");
    EXPECT_EQ(app().hand.HelpID, "404");
    u->Command1_Click();  // Update before the set-up: nothing is read
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::MPrice));

    t->setFolder(root + "text");
    settle();
    ASSERT_EQ(t->File1->count(), 3);
    t->File1_Click(t->File1->row(t->File1->findItems("PRICES.EXE", Qt::MatchExactly).value(0)));
    t->Command1_Click();
    EXPECT_EQ(env.prompter.lastMessage()->text, "File is not suitable");
    EXPECT_FALSE(t->Command4->isEnabled());
    // A JD file whose read fails part-way was "not suitable": it is named with the system's
    // reason, once, and nothing is set up from it.
    env.prompter.clear();
    t->File1_Click(t->File1->row(t->File1->findItems("day.jd", Qt::MatchExactly).value(0)));
    {
        const vemo::testing::ReadCut cut("day.jd", 14);
        t->Command1_Click();
    }
    EXPECT_EQ(env.prompter.messages(), QStringList{"Unexpected error. Device I/O error (read): " + QDir::toNativeSeparators(root)
                                                   + "text/day.jd: " + QString::fromLocal8Bit(std::strerror(EIO))});
    EXPECT_FALSE(t->Command4->isEnabled());

    t->File1_Click(t->File1->row(t->File1->findItems("prices.csv", Qt::MatchExactly).value(0)));
    t->Command1_Click();
    ASSERT_TRUE(t->SS1->isVisibleTo(t));
    EXPECT_EQ(t->SS1->sheet().maxCol(), 2);
    EXPECT_EQ(t->SS1->sheet().textRC(1, 1), "bhp");
    EXPECT_FALSE(t->Command1->isVisibleTo(t));
    t->Text1[TextBox::Code]->setText("0");
    t->Text1[TextBox::Price]->setText("2");
    t->Text1[TextBox::Date]->setText("5/1/04");
    t->Command4_Click();
    EXPECT_EQ(env.prompter.lastMessage()->text, "Column number not valid");
    EXPECT_EQ(env.prompter.lastMessage()->title, "Column Number");
    t->Text1[TextBox::Code]->setText("1");
    t->Command4_Click();
    settle();

    EXPECT_FALSE(main->isWindowLoaded(Win::MVText));
    EXPECT_FALSE(main->isWindowLoaded(Win::MVUpdat1));
    auto* list = loaded<MPrice>(Win::MPrice);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rows(), QStringList({"AMP|5.00", "BHP|41.50", "NAB|30.50", "TLS|"}));
    EXPECT_EQ(list->windowTitle(), "Market Prices 05Jan04");
    EXPECT_EQ(ReadVemoIni("MVText", "TextPath"), root + "text/");
    EXPECT_EQ(ReadVemoIni("MVText", "Code"), "1");
    EXPECT_EQ(ReadVemoIni("MVText", "Price"), "2");
    EXPECT_EQ(ReadVemoIni("MVText", "Factor"), "0");
    main->unloadWindow(Win::MPrice);
}

// The file a click chose was the one Select read; a file reached by the arrows was not (the
// label kept the file clicked before, or none), and Enter on it did nothing.
TEST_F(Sources, TheTextFileTookOnlyTheMouse)
{
    using vemo::test::pressAtFocus;
    portfolios();
    write("text/prices.csv", "bhp,41.5\r\nNAB,1\r\nAMP,5\r\n");
    write("text/PRICES.EXE", "x");
    start();
    MVText* t = openTextSetUp(root + "text");
    ASSERT_NE(t, nullptr);
    t->Dir1->setFocus();
    pressAtFocus(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), t->File1);
    const int csv = t->File1->row(t->File1->findItems("prices.csv", Qt::MatchExactly).value(0));
    pressAtFocus(csv == 0 ? Qt::Key_Down : Qt::Key_Up);  // the other file first
    EXPECT_EQ(t->Label1->text(), root + "text/PRICES.EXE");
    pressAtFocus(csv == 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(t->Label1->text(), root + "text/prices.csv");
    pressAtFocus(Qt::Key_Return);  // Select, as a double click
    EXPECT_TRUE(t->SS1->isVisibleTo(t));
    EXPECT_EQ(t->SS1->sheet().textRC(1, 1), "bhp");
    EXPECT_TRUE(t->Command4->isEnabled());
}

// The file chosen in a folder of a long name showed the start of its path only, cut at the
// window's edge: the file's own name was not seen. It is shown whole, on as many lines as it needs.
TEST_F(Sources, TheTextFileChosenInALongFolderIsShownWhole)
{
    using vemo::test::pressAtFocus;
    portfolios();
    const QString folder = root + "text/prices_downloaded_from_the_brokers_website_for_the_family_superannuation_fund/";
    QDir().mkpath(folder);
    write(folder.mid(root.size()) + "prices.csv", "bhp,41.5\r\n");
    start();
    MVText* t = openTextSetUp(folder);
    ASSERT_NE(t, nullptr);
    t->File1->setFocus();
    pressAtFocus(Qt::Key_Home);
    settle();
    ASSERT_EQ(t->Label1->text(), folder + "prices.csv");
    const QFontMetrics fm = t->Label1->fontMetrics();
    const int width = t->Label1->width();
    const bool oneLine = fm.horizontalAdvance(t->Label1->text()) <= t->Label1->contentsRect().width();
    EXPECT_TRUE(oneLine || (t->Label1->heightForWidth(width) >= 2 * fm.lineSpacing()
                            && t->Label1->height() >= t->Label1->heightForWidth(width)))
        << width << " " << t->Label1->height() << " " << t->Label1->heightForWidth(width);
    EXPECT_LE(t->window()->width(), main->width());
}

// Chosen by the arrow keys, the text source opened its set-up window behind the update
// dialog, which kept the keyboard: only Ctrl+Tab reached the window. Typed key by key from the
// dialog to the priced list, the set-up window left by Escape and opened again by Update.
TEST_F(Sources, TheTextWindowOpenedBehindTheUpdateDialogWhichKeptTheKeyboard)
{
    using vemo::test::pressAtFocus;
    using vemo::test::typeAtFocus;
    portfolios();
    write("text/prices.csv", "bhp,41.5\r\nNAB,1\r\nAMP,5\r\n");
    WriteVemoIni("MVText", "TextPath", root + "text/");
    start();
    MVUpdat1* u = openUpdate();
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), u->Option2);
    auto hasKeyboard = [this](const QString& name) {
        QWidget* frame = main->loadWindow(name)->parentWidget();
        QWidget* f = QApplication::focusWidget();
        return main->mdiArea()->activeSubWindow() == frame && f && frame->isAncestorOf(f);
    };

    ASSERT_TRUE(pressAtFocus(Qt::Key_Up));
    ASSERT_TRUE(u->Option1->isChecked());
    ASSERT_TRUE(main->isWindowLoaded(Win::MVText));
    EXPECT_TRUE(hasKeyboard(Win::MVText));
    ASSERT_TRUE(pressAtFocus(Qt::Key_Escape));  // the set-up left: the dialog has the keyboard back
    EXPECT_FALSE(main->isWindowLoaded(Win::MVText));
    EXPECT_TRUE(hasKeyboard(Win::MVUpdat1));
    ASSERT_TRUE(pressAtFocus(Qt::Key_Return));  // Update, without a file: the set-up comes first
    ASSERT_TRUE(main->isWindowLoaded(Win::MVText));
    EXPECT_TRUE(hasKeyboard(Win::MVText));

    auto* t = loaded<MVText>(Win::MVText);
    ASSERT_EQ(QApplication::focusWidget(), t->Dir1);
    ASSERT_TRUE(typeAtFocus("\t\n"));  // to the files, and Select on the one highlighted
    ASSERT_EQ(QApplication::focusWidget(), t->Text1[TextBox::Code]);
    ASSERT_TRUE(typeAtFocus("1\t2\t5/1/04\t\t\n"));  // the columns, the date, the divisor and UPDATE
    EXPECT_FALSE(main->isWindowLoaded(Win::MVText));
    EXPECT_EQ(rows(), QStringList({"AMP|5.00", "BHP|41.50", "NAB|1.00", "TLS|"}));
    main->unloadWindow(Win::MPrice);
}

// The file a click chose was the one OK read; a file reached by the arrows was not.
TEST_F(Sources, TheServiceFileTookOnlyTheMouse)
{
    serviceFolder();
    start();
    QStringList labels;
    vemo::test::onNextDialog<MVOrvix>([&](MVOrvix& d) {
        EXPECT_TRUE(vemo::test::showActive(&d));
        d.File2->setFocus();
        EXPECT_TRUE(vemo::test::pressAtFocus(Qt::Key_Down));
        labels << d.Label8->text();
        EXPECT_TRUE(vemo::test::pressAtFocus(Qt::Key_Up));
        labels << d.Label8->text();
        EXPECT_TRUE(vemo::test::pressAtFocus(Qt::Key_Return));  // OK, the default button
    });
    update(4);
    EXPECT_EQ(labels, QStringList({"05JAN04.D12", "05JAN04.ASX"}));
    auto* list = loaded<MPrice>(Win::MPrice);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rows(), QStringList({"AMP|", "BHP|2.50", "NAB|31.00", "TLS|"}));
    main->unloadWindow(Win::MPrice);
}

TEST_F(Sources, AServiceFileIsCheckedThenPricesEveryCodeItHolds)
{
    serviceFolder();
    start();
    QStringList listed;
    QString refusal;
    vemo::test::onNextDialog<MVOrvix>([&](MVOrvix& d) {
        for (int i = 0; i < d.File2->count(); ++i)
            listed << d.File2->item(i)->text();
        d.File2_Click(1);  // the D12 file
        d.Command1_Click();
        refusal = env.prompter.lastMessage() ? env.prompter.lastMessage()->text : QString();
        d.File2_Click(0);
        d.Command1_Click();
    });
    update(4);
    EXPECT_EQ(listed, QStringList({"05JAN04.ASX", "05JAN04.D12"}));
    EXPECT_EQ(refusal, "This file is not compatible. Ring VEMO");
    auto* list = loaded<MPrice>(Win::MPrice);
    ASSERT_NE(list, nullptr);
    // Cents to dollars; the service's price takes the place of the fixed value.
    EXPECT_EQ(rows(), QStringList({"AMP|", "BHP|2.50", "NAB|31.00", "TLS|"}));
    EXPECT_EQ(list->windowTitle(), "Market Prices 05Jan04");
    EXPECT_EQ(GetSetting("mvOrxPath"), "2");
    EXPECT_EQ(GetSetting("mvOrx"), "0");
    main->unloadWindow(Win::MPrice);

    // Cancel reads nothing.
    vemo::test::onNextDialog<MVOrvix>([](MVOrvix& d) { d.Command2->click(); });
    update(4);
    EXPECT_EQ(env.prompter.lastMessage()->text, "No data found ");
    EXPECT_FALSE(main->isWindowLoaded(Win::MPrice));
}

TEST_F(Sources, MetaStockPricesComeThroughTheFolderSetUpAndTheCalendar)
{
    portfolios();
    write("pfdata/StaticMV.dat", "NAB,30.5\r\nTLS,4\r\n");
    const QString d = root + "metastock/";
    vemo::test::writeMsFolder(d + "asx", {{"BHP", 1, 7, {{20040102, 1000}, {20040105, 1250}}},
                                          {"TLS", 2, 7, {{20040102, 300}}}});
    start();
    QDate preset;
    bool setUpShown = false;
    vemo::test::onNextDialog<SelectDate>([&](SelectDate& cal) {
        preset = cal.Calendar1->selectedDate();
        vemo::test::onNextDialog<SMPath>([&, d](SMPath& sm) {
            setUpShown = true;
            sm.Check1->setChecked(false);  // prices in cents
            sm.Text2->setText(d);
            sm.Command1->click();
        });
        cal.Calendar1->setSelectedDate(QDate(2004, 1, 5));  // today is 6 January 2004
        cal.Command1[0]->click();
    });
    update(8);
    EXPECT_EQ(preset, QDate(2004, 1, 5));  // the previous trading day
    EXPECT_TRUE(setUpShown);
    EXPECT_TRUE(env.prompter.messages().contains("Create VEMO / Metastock File List ?"));
    EXPECT_EQ(read("ms2000.txt"), "BHP," + (d + "asx/").toUtf8() + "\r\nTLS," + (d + "asx/").toUtf8() + "\r\n");
    EXPECT_EQ(ReadVemoIni("VemoPaths", "Metastock"), d);
    auto* list = loaded<MPrice>(Win::MPrice);
    ASSERT_NE(list, nullptr);
    // 1250 cents; TLS has no record that day and keeps its fixed value.
    EXPECT_EQ(rows(), QStringList({"AMP|", "BHP|12.50", "NAB|30.50", "TLS|4.00"}));
    EXPECT_EQ(list->windowTitle(), "Market Prices 05Jan04");
    main->unloadWindow(Win::MPrice);

    // Cancelling the date closes the list and reads nothing.
    vemo::test::onNextDialog<SelectDate>([](SelectDate& cal) { cal.Command1[1]->click(); });
    update(8);
    EXPECT_FALSE(main->isWindowLoaded(Win::MPrice));
}

// Folders that give no price are told in one box, and after them each code left without a
// price (once left out in silence) or keeping its fixed value; the prices found are written
// and the update ends as incomplete.
TEST_F(Sources, MetaStockFoldersThatGiveNoPriceAreToldOnceAndTheUpdateEndsIncomplete)
{
    portfolios();
    write("pfdata/StaticMV.dat", "NAB,30.5\r\n");
    const QString d = root + "metastock/";
    vemo::test::writeMsFolder(d + "asx", {{"BHP", 1, 7, {{20040105, 1250}}}});
    vemo::test::writeMsFolder(d + "amp", {{"AMP", 1, 7, {{20040105, 500}}}});
    vemo::test::writeMsFolder(d + "tls", {{"TLS", 1, 7, {{20040105, 400}}}});
    write("metastock/amp/EMASTER", QByteArray(2 * 192, '\0'));
    QFile::remove(d + "amp/MASTER");
    QFile::remove(d + "tls/MASTER");
    QFile::remove(d + "tls/EMASTER");
    write("ms2000.txt", ("AMP," + d + "amp/\r\nBHP," + d + "asx/\r\nNAB," + d + "nab/\r\nTLS," + d + "tls/\r\n").toUtf8());
    app().settings.MetPath = d;
    start();
    vemo::test::onNextDialog<SelectDate>([](SelectDate& cal) {
        cal.Calendar1->setSelectedDate(QDate(2004, 1, 5));
        cal.Command1[0]->click();
    });
    update(8);
    EXPECT_EQ(rows(), QStringList({"AMP|", "BHP|12.50", "NAB|30.50", "TLS|"}));
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.lastMessage()->title, "Error");
    const QStringList lines = {
        "The MetaStock index file " + d + "amp/EMASTER is damaged: it names no security although it holds 1 record.",
        "The MetaStock folder " + d + "nab/ does not exist.",
        "The MetaStock folder " + d + "tls/ holds no index file (MASTER, EMASTER or XMASTER).",
        "AMP is listed in the MetaStock folder " + d + "amp/, which could not be read: AMP is left without a price.",
        "NAB is listed in the MetaStock folder " + d + "nab/, which is gone: NAB keeps its fixed value 30.50.",
        "TLS is listed in the MetaStock folder " + d + "tls/, which holds no index file any more: TLS is left without "
        "a price."};
    // In the text each line as the box shortens it: the test's folder may be of any length.
    QStringList shown;
    for (const QString& line : lines.mid(0, 5))
        shown << ShortLine(line);
    EXPECT_EQ(env.prompter.lastMessage()->text, shown.join('\n') + "\nand 1 more (6 in all, listed in the details)");
    EXPECT_EQ(env.prompter.lastMessage()->detail, lines.join('\n'));
    TaskBox* box = main->taskBoxController().window();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Market Values");
    EXPECT_EQ(box->label1()->text(), "Market Values Update incomplete");
    EXPECT_TRUE(box->command1()->isVisible());
    box->command1()->click();
    main->unloadWindow(Win::MPrice);
}

TEST_F(Sources, TheChooserBuildsThePreviousTradingDaysListOncePerRun)
{
    portfolios();
    write("vemochart", "");
    SaveSetting(MarketValuesKey, "3");
    write("data/BHP.wdt", vemo::test::wdtBytes({{"20040102", 41}, {"20040105", 42}}));
    app().settings.AutoMV = true;
    app().today = [] { return QDate(2004, 1, 6); };  // a Tuesday: Monday's list
    start();

    app().hand.ModeCode = 66;  // deleting builds nothing and leaves the build to the next choosing
    MVSel deleting(app());
    EXPECT_FALSE(QFile::exists(root + "pfvals/05Jan04.mv"));
    EXPECT_FALSE(app().hand.AutoMVDone);

    MVSel first(app());
    // The codes in the order the portfolios' files hold them.
    EXPECT_EQ(read("pfvals/05Jan04.mv"), "TLS,\r\nBHP,42\r\nAMP,\r\nNAB,\r\n");
    ASSERT_EQ(first.List2->count(), 1);
    EXPECT_EQ(first.List2->item(0)->text(), "05JAN04");
    EXPECT_TRUE(app().hand.AutoMVDone);

    QFile::remove(root + "pfvals/05Jan04.mv");
    DeleteSetting(MVDateKey);
    MVSel second(app());
    EXPECT_FALSE(QFile::exists(root + "pfvals/05Jan04.mv"));
}

// The chooser's own list of the previous trading day, from a charting file whose newest record
// was zeroed in place: Monday's close was once lost in silence. Monday's record before it is
// taken, and the file is named in the one box as the chooser opens.
TEST_F(Sources, TheChoosersListNamesANewestChartRecordZeroedInPlace)
{
    portfolios();
    write("vemochart", "");
    SaveSetting(MarketValuesKey, "3");
    write("data/BHP.wdt", vemo::test::wdtBytes({{"20040102", 41}, {"20040105", 42}}) + QByteArray(50, '\0'));
    app().settings.AutoMV = true;
    app().today = [] { return QDate(2004, 1, 6); };  // a Tuesday: Monday's list
    start();
    MVSel chooser(app());
    EXPECT_EQ(read("pfvals/05Jan04.mv"), "TLS,\r\nBHP,42\r\nAMP,\r\nNAB,\r\n");
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(vemo::testing::WholeText(env.prompter.shown[0]),
              "The price list of 05/01/2004 was made from the charting files.\n\nThe newest record of the charting file "
                  + root
                  + "data/BHP.wdt is all zero bytes (zeroed in place), which is no day: the close of BHP of 05/01/2004 was "
                    "looked for in the records before it.");
    EXPECT_EQ(chooser.List2->count(), 1);
}

// The chooser's own list from a charting file whose record after the day asked for was zeroed
// in place: passed over in silence. It is named in the one box as the chooser opens; the day is
// looked for before it.
TEST_F(Sources, TheChoosersListNamesAChartRecordZeroedInTheMiddle)
{
    portfolios();
    write("vemochart", "");
    SaveSetting(MarketValuesKey, "3");
    write("data/BHP.wdt", vemo::test::wdtBytes({{"20031223", 40}, {"20031224", 40}, {"20031229", 40}, {"20031230", 40},
                                                {"20031231", 40}, {"20040102", 41}, {"20040105", 41}, {"20040106", 41},
                                                {"20040107", 42}})
                              + QByteArray(50, '\0') + vemo::test::wdtBytes({{"20040109", 43}}));
    app().settings.AutoMV = true;
    app().today = [] { return QDate(2004, 1, 8); };  // a Thursday: Wednesday's list
    start();
    MVSel chooser(app());
    EXPECT_EQ(read("pfvals/07Jan04.mv"), "TLS,\r\nBHP,42\r\nAMP,\r\nNAB,\r\n");
    ASSERT_EQ(env.prompter.shown.size(), 1);
    EXPECT_EQ(vemo::testing::WholeText(env.prompter.shown[0]),
              "The price list of 07/01/2004 was made from the charting files.\n\nRecord 10 of the charting file " + root
                  + "data/BHP.wdt is all zero bytes (zeroed in place), which is no day: the close of BHP of 07/01/2004 was "
                    "looked for in the records before it.");
}

TEST_F(Sources, TheMetaStockListCommandIsThereWithItsReader)
{
    start();
    MenuCommands commands(app(), registry, *main);
    EXPECT_TRUE(commands.isAvailable("mnSMML"));
}

TEST(SMPathDialog, CancelChangesNothingAndOkStoresTheDivisorAndHandsOverTheFolder)
{
    SettingsEnv env;
    App& app = env.app;
    app.settings.SysPath = env.dir.path() + "/sys/";
    app.settings.MetDivideBy = 100;
    {
        SMPath d(app);
        EXPECT_EQ(d.windowTitle(), "MsPath Details");
        EXPECT_EQ(d.Text2->text(), "unknown");
        EXPECT_FALSE(d.Check1->isChecked());
        d.Check1->setChecked(true);
        d.Command2_Click();
        EXPECT_EQ(app.settings.MetDivideBy, 100);
        EXPECT_EQ(ReadVemoIni("MetastockData", "MetDivideBy"), "unknown");
    }
    SMPath d(app);
    for (const char* refused : {"", "  ", "/"}) {
        d.Text2->setText(refused);
        d.Command1_Click();
        EXPECT_EQ(env.prompter.lastMessage()->text, "Paths must be entered") << refused;
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
    env.prompter.answers = {MsgAnswer::Yes};  // create the missing program folder
    d.Text2->setText(env.dir.path() + "/ms");
    d.Check1->setChecked(true);
    d.Command1_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(QDir(app.settings.SysPath).exists());
    // The folder waits for a list built from it before it becomes the data folder.
    EXPECT_EQ(app.hand.PriceUpdate.MetPathChosen, env.dir.path() + "/ms/");
    EXPECT_EQ(ReadVemoIni("VemoPaths", "Metastock"), "unknown");
    EXPECT_EQ(app.settings.MetDivideBy, 1);
    EXPECT_EQ(ReadVemoIni("MetastockData", "MetDivideBy"), "1");
}

TEST(OrxPathDialog, MissingFoldersAreOfferedAndSavedWithTheirLetterCase)
{
    SettingsEnv env;
    App& app = env.app;
    app.settings.WinDir = env.winDir();
    {
        OrxPath d(app);
        env.prompter.answers = {MsgAnswer::No};  // the default folders
        d.show();
        vemo::test::settle();
        ASSERT_NE(env.prompter.lastMessage(), nullptr);
        EXPECT_EQ(env.prompter.lastMessage()->title, "No Paths selected");
        EXPECT_EQ(env.prompter.lastMessage()->buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(d.Text2->text(), DefaultOrxFolders()[1]);
        d.Text1->setText("/Data/Orvix");
        d.Command1_Click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ReadOrxPathFile(env.winDir()), QStringList({"/Data/Orvix/", DefaultOrxFolders()[1], DefaultOrxFolders()[2]}));
    EXPECT_EQ(app.settings.OrxDLPath, "/Data/Orvix/");
    EXPECT_EQ(app.settings.OrxOutPath, DefaultOrxFolders()[2]);

    OrxPath again(app);
    EXPECT_EQ(again.Text1->text(), "/Data/Orvix/");
    again.Text3->clear();
    env.prompter.clear();
    env.prompter.answers = {MsgAnswer::Yes};  // the user completes the boxes
    again.Command1_Click();
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_EQ(ReadOrxPathFile(env.winDir()).value(2), DefaultOrxFolders()[2]);
}
