// Every command against every shape of a data file lost outside the program: each report and the
// search marks what it leaves out; Duplicate, Combine and the year-end clearance ask whether its
// entries may go, and on No (Enter) change nothing; the code change owes its change to the entries
// the file lacks; an entry is taken, and kept with the loss.
#include "reports/PositionBuilderFixture.h"
#include "reports/ReportsAsWindowsBuild.h"
#include "portfolio/Duplicate.h"
#include "portfolio/PendingCodeChanges.h"
#include "entry/EntrySave.h"
#include "utilities/BackupCopy.h"
#include "utilities/CodeChange.h"
#include "utilities/Combine.h"
#include "utilities/PortfolioSearch.h"
#include "yearend/ClearEndOfYear.h"
#include "core/LeftEmpty.h"
#include "core/LeftOutRows.h"
#include "core/SheetExport.h"
#include "core/TranBuffer.h"
#include "support/IoFaults.h"
#include "support/Losses.h"
#include "support/ShownWhole.h"

using namespace vemo;
using vemo::testing::dividend;
using vemo::testing::eqyRow;
using vemo::testing::WholeMessages;
using vemo::testing::WholeText;

namespace {

enum class Shape { Deleted, Cut, LostWhileOpen, WrittenSince, OwedAChange, AfterBackupAll, LostTwice };
const char* const ShapeNames[] = {"deleted", "cut to 0 bytes", "lost while the program is open", "written since",
                                  "owed a change", "after a Backup all", "lost twice"};
const Shape Shapes[] = {Shape::Deleted,     Shape::Cut,           Shape::LostWhileOpen, Shape::WrittenSince,
                        Shape::OwedAChange, Shape::AfterBackupAll, Shape::LostTwice};

enum class Outcome {
    Marked,   // the report or search leaves the lost entries out, marked and named
    Refused,  // the one question, Enter (No): nothing changed
    Owed,     // the change is made elsewhere and owed to the entries the file lacks
    Kept,     // the entry is taken, and kept with the loss
};

// Portfolio 3 "Family": 1,000 BHP and 100 CBA bought, 400 BHP sold, a BHP dividend; portfolio 4
// "Other" holds NAB; 5 "Target" is named and empty; the backup folder holds a copy of each.
class LossCommands : public PositionBuilderFixture {
protected:
    PeriodReport period;
    TestFolder bak;
    QString data;

    LossCommands()
    {
        data = app.settings.DataPath;
        app.settings.SysPath = data;
        app.today = [] { return QDate(2004, 7, 6); };
        app.pf.OptFile = "DORI3.OPT";
        app.pf.DepFile = "DORI3.DEP";
        app.pf.ProFile = "DORI3.PRO";
        writeRegister({{3, "Family"}, {4, "Other"}, {5, "Target"}});
        write("DORI3.EQY", std::vector<EqyRecord>{eqyRow("BHP", "20030701", "B", 1000, 600, 2500, 2.5f),
                                                   eqyRow("CBA", "20030701", "B", 100, 100, 3000, 30.f),
                                                   eqyRow("BHP", "20040201", "S", 400, 0, 1400, 3.5f, 0, 1, "20030701")});
        write("DORI3.DIV", std::vector<DivRecord>{dividend("BHP", "20040315", 70, 0)});
        write("DORI4.EQY", std::vector<EqyRecord>{eqyRow("NAB", "20030701", "B", 10, 10, 250, 25.f)});
        write(AsxCodesFile, std::vector<AsxRecord>{vemo::testing::asx("BHP", "BHP Ltd"), vemo::testing::asx("CBA", "CBA Ltd"),
                                                   vemo::testing::asx("NAB", "NAB Ltd")});
        writeValues("05JUL04.mv", "BHP,3.00\r\nCBA,40.00\r\nNAB,30.00\r\n");
        for (const QString& name : QDir(data).entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(data + name, bak.file(name)));
        app.settings.PFBakPath = bak.path() + "/";
        startLooksAt(data);
    }

    // What a start's notice does: the loss met and told.
    void told(const QString& file)
    {
        ASSERT_TRUE(files::lossOf(path(file)));
        files::markTold(dir.path(), {file});
    }

    EqyRecord boughtSince() const { return eqyRow("CBA", "20040601", "B", 50, 50, 2000, 40.f, 0, 2); }
    DivRecord paidSince() const { return dividend("CBA", "20040601", 30, 0); }
    void enterSince(const QString& file)
    {
        if (file.endsWith("EQY"))
            ASSERT_FALSE(RecordFile<EqyRecord>(path(file)).append(boughtSince()));
        else
            ASSERT_FALSE(RecordFile<DivRecord>(path(file)).append(paidSince()));
    }

    void lose(const QString& file, Shape shape)
    {
        switch (shape) {
        case Shape::Deleted:
        case Shape::LostWhileOpen:
            ASSERT_TRUE(QFile::remove(path(file)));
            if (shape == Shape::Deleted)
                told(file);
            break;
        case Shape::Cut:
        case Shape::OwedAChange:
            ASSERT_TRUE(QFile::resize(path(file), 0));
            told(file);
            if (shape == Shape::OwedAChange)
                ASSERT_FALSE(ChangeSecurityCode(data, values, "BHP", "BHX").error);
            break;
        case Shape::WrittenSince:
        case Shape::AfterBackupAll:
        case Shape::LostTwice:
            ASSERT_TRUE(QFile::remove(path(file)));
            told(file);
            enterSince(file);
            if (shape == Shape::WrittenSince)
                break;
            prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;  // Enter at every question
            (void)CopyBackupFiles(app, data, bak.path() + "/", ListCopyFiles(data));
            prompter.standing.clear();
            // The backup took what was entered since; its earlier copy, set aside, holds the entries.
            ASSERT_TRUE(files::lossOf(path(file)));
            EXPECT_FALSE(files::lossOf(path(file))->copy.isEmpty());
            if (shape == Shape::LostTwice) {
                ASSERT_TRUE(QFile::remove(path(file)));
                told(file);
            }
            break;
        }
        prompter.clear();
    }

    // Every file of the data folder but the record of what the program knows of them and the
    // folder's mark (made by the first change that reaches the price lists).
    QMap<QString, QByteArray> dataFiles() const
    {
        QMap<QString, QByteArray> out;
        for (const QString& name : QDir(data).entryList(QDir::Files | QDir::Hidden))
            if (name != files::LeftEmptyRecordName && name != "vemo.lock" && name != files::FolderMarkName)
                out.insert(name, dir.read(name));
        return out;
    }

    // The report built as its window builds it; whether it marks and names the lost file.
    bool reportMarks(const char* key, const QString& file)
    {
        sheet.clear();
        {
            GridBuildReads reads;
            if (IsPeriodReportKey(QString::fromLatin1(key)))
                BuildPeriodReport(app, sheet, period, QString::fromLatin1(key));
            else
                BuildPositionReport(app, rep, QString::fromLatin1(key));
            std::vector<files::LinkAway> last;
            reads.finish(sheet, last);
        }
        bool named = false;
        for (int r = 1; r <= sheet.maxRow(); ++r)
            named = named || (sheet.isNoteRow(r) && sheet.textRC(r, 1).contains(QDir::toNativeSeparators(path(file))));
        return named;
    }
};

struct Command {
    const char* name;
    const char* file;  // the file lost
    Outcome outcome;
};

} // namespace

// The table: each command against each shape of the file it reads lost, with its outcome.
TEST_F(LossCommands, EachCommandAgainstEachShapeOfALoss)
{
    const Command commands[] = {
        {"valuation", "DORI3.EQY", Outcome::Marked},     {"income", "DORI3.DIV", Outcome::Marked},
        {"gains", "DORI3.EQY", Outcome::Marked},         {"search", "DORI3.EQY", Outcome::Marked},
        {"Duplicate", "DORI3.EQY", Outcome::Refused},    {"Combine", "DORI3.EQY", Outcome::Refused},
        {"clearance", "DORI3.DIV", Outcome::Refused},    {"code change", "DORI3.EQY", Outcome::Owed},
        {"an entry", "DORI3.EQY", Outcome::Kept},
    };
    const QByteArray original = fileAt(path("DORI3.EQY")), originalDiv = fileAt(path("DORI3.DIV"));
    const QByteArray register_ = fileAt(path("PFHEAD.JUV")), list = fileAt(path(AsxCodesFile));
    const QByteArray prices = fileAt(values + "05JUL04.mv");
    for (const Command& c : commands)
        for (const Shape shape : Shapes) {
            const QString file = QString::fromLatin1(c.file);
            SCOPED_TRACE(std::string(c.name) + ", " + c.file + " " + ShapeNames[int(shape)]);
            lose(file, shape);
            const auto before = dataFiles();
            prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;  // Enter
            switch (c.outcome) {
            case Outcome::Marked:
                if (QByteArray(c.name) == "search") {
                    const SearchResult r = SearchPortfolios(data, "BHP");
                    EXPECT_TRUE(std::any_of(r.leftOut.begin(), r.leftOut.end(),
                                            [&](const files::LinkAway& l) { return l.lost && l.link == path(file); }));
                } else {
                    const char* key = QByteArray(c.name) == "valuation" ? "Value"
                                      : QByteArray(c.name) == "income"  ? "PFIncome"
                                                                        : "RealCG";
                    EXPECT_TRUE(reportMarks(key, file)) << sheetToCsv(sheet, false).toStdString();
                }
                break;
            case Outcome::Refused: {
                if (QByteArray(c.name) == "Duplicate")
                    EXPECT_FALSE(DuplicatePortfolio(app, " 6"));
                else if (QByteArray(c.name) == "Combine")
                    EXPECT_FALSE(CombineAsSelected(app, {3, 4}, 5));
                else
                    EXPECT_FALSE(ClearEndOfYear(app, [](App& a, const std::optional<OfferedPeriod>&) {
                        a.report.RangeFrom = QStringLiteral("20030701");
                        a.report.RangeTo = QStringLiteral("20040630");
                    }));
                ASSERT_EQ(prompter.shown.size(), 1u) << WholeText(prompter.shown.value(1)).toStdString();
                EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoDefaultNo);
                EXPECT_TRUE(WholeText(prompter.shown[0]).contains(" " + file + " ")) << WholeText(prompter.shown[0]).toStdString();
                EXPECT_TRUE(WholeText(prompter.shown[0]).contains("Restore Selected File"));
                EXPECT_EQ(dataFiles(), before);
                break;
            }
            case Outcome::Owed: {
                ASSERT_TRUE(MakeChanges(app, "CBA", "CBX"));
                const QString closing = WholeText(prompter.shown.value(prompter.shown.size() - 1));
                EXPECT_FALSE(closing.startsWith(CodeChangeDone)) << closing.toStdString();
                EXPECT_TRUE(closing.contains(path(file) + " ")) << closing.toStdString();
                EXPECT_TRUE(dir.read(PendingCodeChangesFile).contains(c.file + QByteArray(",CBA,CBX\r\n")));
                break;
            }
            case Outcome::Kept: {
                TranBuffer& b = app.tran;
                b = TranBuffer{};
                b.TrType = QStringLiteral("B");
                b.TrUnits = Money::fromInt(10);
                b.TrPrice = 3.0;
                b.TrTotal = Money::fromInt(30);
                EntryForm form;
                form.codeBox = QStringLiteral("BHP");
                form.dateBox = QStringLiteral("1/7/04");
                EXPECT_EQ(SaveEntry(app, form).outcome, SaveOutcome::Saved) << WholeMessages(prompter).join("\n").toStdString();
                const std::optional<files::LostFile> l = files::lossOf(path(file));
                ASSERT_TRUE(l);
                EXPECT_TRUE(l->writtenSince);
                break;
            }
            }
            prompter.standing.clear();
            // The next case starts from the folder as the start knew it.
            QFile::remove(path(PendingCodeChangesFile));
            ASSERT_TRUE(writeFileAt(path("DORI3.EQY"), original) && writeFileAt(path("DORI3.DIV"), originalDiv)
                        && writeFileAt(path("PFHEAD.JUV"), register_) && writeFileAt(path(AsxCodesFile), list)
                        && writeFileAt(values + "05JUL04.mv", prices));
            files::settleLosses(dir.path(), {"DORI3.EQY", "DORI3.DIV"});
            ASSERT_TRUE(QDir(bak.path()).removeRecursively() && QDir().mkpath(bak.path()));
            for (const QString& name : QDir(data).entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(data + name, bak.file(name)));
            prompter.clear();
        }
}

// Duplicate made its copy while JUV.ini was lost (the copy taking "unnamed" headings, which a
// restore then kept over the copy's own) and over a target slot whose file was lost (its entries,
// brought back, mixed into the copy). Either refuses as a file of the source does, Enter changing
// nothing.
TEST_F(LossCommands, DuplicateRefusesOverLostHeadingsOrALostFileOfItsTarget)
{
    for (const char* file : {"JUV.ini", "DORI6.DIV"}) {
        SCOPED_TRACE(file);
        if (QByteArray(file) == "JUV.ini")
            dir.write(file, "[Portfolio]\r\nLastPF=3\r\n[DORI3]\r\nDiv0=Bonus, 1\r\n");
        else
            write(file, std::vector<DivRecord>{dividend("NAB", "20040315", 10, 0)});
        startLooksAt(data);
        ASSERT_TRUE(QFile::remove(path(file)));
        told(file);
        const auto before = dataFiles();
        prompter.clear();
        prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;  // Enter
        EXPECT_FALSE(DuplicatePortfolio(app, " 6"));
        ASSERT_EQ(prompter.shown.size(), 1u) << WholeText(prompter.shown.value(1)).toStdString();
        EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNoDefaultNo);
        EXPECT_TRUE(WholeText(prompter.shown[0]).contains(QString(" ") + file + " ")) << WholeText(prompter.shown[0]).toStdString();
        EXPECT_EQ(dataFiles(), before);
        EXPECT_TRUE(files::lossOf(path(file)));
        files::settleLosses(dir.path(), {file});
        prompter.standing.clear();
    }
}

namespace {
// The last figure of the row whose first two cells say `label`.
QString figureOf(const Sheet& sheet, const QString& label)
{
    for (int r = 1; r <= sheet.maxRow(); ++r)
        if ((sheet.textRC(r, 1).trimmed() + QLatin1Char(' ') + sheet.textRC(r, 2).trimmed()) == label)
            for (int k = sheet.maxCol(); k > 2; --k)
                if (!sheet.textRC(r, k).trimmed().isEmpty())
                    return sheet.textRC(r, k).trimmed();
    return {};
}
} // namespace

// The dividends file lost and a dividend entered since: the clearance of 2003/04 went on, cleared
// nothing of that year (the file held only the dividend since) and said "completed"; the restore
// the notice names then brought the cleared year back. Refused, it changes nothing; the restore
// brings every dividend once, and the clearance then clears the year.
TEST_F(LossCommands, AClearanceRefusedOverALostFileLeavesTheRestoreAndTheYearRight)
{
    write("DORI3.DIV", std::vector<DivRecord>{dividend("BHP", "20030915", 100, 0), dividend("BHP", "20040315", 91, 0)});
    ASSERT_TRUE(QFile::remove(bak.file("DORI3.DIV")) && QFile::copy(path("DORI3.DIV"), bak.file("DORI3.DIV")));
    startLooksAt(data);
    ASSERT_TRUE(QFile::remove(path("DORI3.DIV")));
    told("DORI3.DIV");
    ASSERT_FALSE(RecordFile<DivRecord>(path("DORI3.DIV")).append(dividend("CBA", "20040801", 88, 0)));
    const auto clearance = [this] {
        return ClearEndOfYear(app, [](App& a, const std::optional<OfferedPeriod>&) {
            a.report.RangeFrom = QStringLiteral("20030701");
            a.report.RangeTo = QStringLiteral("20040630");
        });
    };
    auto income = [this] {
        sheet.clear();
        BuildPeriodReport(app, sheet, period, QStringLiteral("PFIncome"));
        return figureOf(sheet, QStringLiteral("Total Dividends"));
    };
    const auto before = dataFiles();
    prompter.clear();
    prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;  // Enter
    EXPECT_FALSE(clearance());
    prompter.standing.clear();
    EXPECT_EQ(dataFiles(), before);

    // Restore Selected File of the copy the notice names: every dividend once.
    prompter.clear();
    ASSERT_TRUE(CopySelectedFile(app, bak.path() + "/", data, "DORI3.DIV"));
    EXPECT_FALSE(files::lossOf(path("DORI3.DIV")));
    EXPECT_EQ(income(), "279.00") << sheetToCsv(sheet, false).toStdString();  // 100 + 91 + 88

    // The clearance now clears 2003/04: what stays is the dividend of 2004/05.
    prompter.clear();
    prompter.standing[MsgButtons::YesNoCancelDefaultCancel] = MsgAnswer::Yes;
    const std::optional<ClearanceCounts> cleared = clearance();
    prompter.standing.clear();
    ASSERT_TRUE(cleared) << WholeMessages(prompter).join("\n---\n").toStdString();
    EXPECT_EQ(cleared->DivRemoved, 2);
    EXPECT_EQ(income(), "88.00");
}

// An upgrading user's first year: an earlier version's year-end clearance emptied the dividends
// and options files, and no record of what the program knew stands. Nothing is told lost, no
// report marks anything, no command asks or refuses.
TEST_F(LossCommands, AnUpgradingUsersFirstYearIsToldNoLossAndNoCommandRefuses)
{
    ASSERT_TRUE(QFile::remove(path(files::LeftEmptyRecordName)));
    ASSERT_TRUE(QFile::resize(path("DORI3.DIV"), 0));
    ASSERT_TRUE(writeFileAt(path("DORI3.OPT"), {}));
    prompter.clear();
    TellLosses(app, "Vemo");  // the first start of this version
    EXPECT_EQ(WholeMessages(prompter), QStringList());
    EXPECT_FALSE(reportMarks("Value", "DORI3.EQY"));
    EXPECT_FALSE(reportMarks("PFIncome", "DORI3.DIV"));
    EXPECT_FALSE(sheet.hasNoteRows()) << sheetToCsv(sheet, false).toStdString();

    // A dividend entered, a code changed, the portfolio duplicated and combined, the year cleared.
    ASSERT_FALSE(RecordFile<DivRecord>(path("DORI3.DIV")).append(dividend("BHP", "20040801", 50, 0)));
    prompter.clear();
    ASSERT_TRUE(MakeChanges(app, "CBA", "CBX"));
    EXPECT_TRUE(WholeText(prompter.shown.value(0)).startsWith(CodeChangeDone)) << WholeMessages(prompter).join("\n---\n").toStdString();
    prompter.clear();
    EXPECT_TRUE(DuplicatePortfolio(app, " 6"));
    EXPECT_EQ(prompter.lastMessage()->text, "Portfolio Duplicated");
    prompter.clear();
    EXPECT_TRUE(CombineAsSelected(app, {3, 4}, 5));
    EXPECT_EQ(prompter.lastMessage()->text, "Files have been combined");
    selectState(3, "Family");
    prompter.clear();
    prompter.standing[MsgButtons::YesNoCancelDefaultCancel] = MsgAnswer::Yes;
    EXPECT_TRUE(ClearEndOfYear(app, [](App& a, const std::optional<OfferedPeriod>&) {
        a.report.RangeFrom = QStringLiteral("20030701");
        a.report.RangeTo = QStringLiteral("20040630");
    }));
    prompter.standing.clear();
    for (const QString& m : WholeMessages(prompter))
        EXPECT_FALSE(m.contains("lost")) << m.toStdString();
    prompter.clear();
    TellLosses(app, "Vemo");  // the next start
    EXPECT_EQ(WholeMessages(prompter), QStringList());
    EXPECT_TRUE(files::lossesIn(dir.path()).empty());
}

// The question's Yes lets the entries go: each command goes on with the file as it stands, and the
// loss, told, is over.
TEST_F(LossCommands, YesAtTheQuestionLetsTheEntriesGoAndTheCommandGoesOn)
{
    const char* const commands[] = {"Duplicate", "Combine", "clearance"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        lose("DORI3.DIV", Shape::WrittenSince);
        prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::Yes;
        prompter.standing[MsgButtons::YesNoCancelDefaultCancel] = MsgAnswer::Yes;
        if (QByteArray(command) == "Duplicate") {
            EXPECT_TRUE(DuplicatePortfolio(app, " 6"));
            EXPECT_EQ(fileAt(path("DORI6.DIV")), fileAt(path("DORI3.DIV")));
        } else if (QByteArray(command) == "Combine") {
            EXPECT_TRUE(CombineAsSelected(app, {3, 4}, 5));
            EXPECT_EQ(fileAt(path("DORI5.DIV")), fileAt(path("DORI3.DIV")));
            selectState(3, "Family");
        } else {
            EXPECT_TRUE(ClearEndOfYear(app, [](App& a, const std::optional<OfferedPeriod>&) {
                a.report.RangeFrom = QStringLiteral("20030701");
                a.report.RangeTo = QStringLiteral("20040630");
            }));
        }
        prompter.standing.clear();
        EXPECT_TRUE(WholeMessages(prompter).value(0).contains("Let its entries go")) << WholeMessages(prompter).join("\n---\n").toStdString();
        EXPECT_FALSE(files::lossOf(path("DORI3.DIV")));
        prompter.clear();
    }
}

// A Yes at the loss question of Duplicate, Combine or the clearance ended the loss even when the
// command was then cancelled: the entries were let go, and nothing was done for them. The let-go
// is written only with the command's own confirmation: a No or Cancel at its next question, or
// at the clearance's period dialog, leaves the loss standing, the files as they were, and the
// next run of the command asks about it again.
TEST_F(LossCommands, YesAtTheQuestionThenCancelLeavesTheLossStanding)
{
    const auto clearance = [](bool cancelDialog) {
        return [cancelDialog](App& a) {
            return ClearEndOfYear(a, [cancelDialog](App& b, const std::optional<OfferedPeriod>&) {
                       b.report.RangeFrom = QStringLiteral("20030701");
                       b.report.RangeTo = QStringLiteral("20040630");
                       if (cancelDialog)
                           b.hand.ModeCode = ClearanceMode::Cancelled;
                   })
                .has_value();
        };
    };
    const struct {
        const char* name;
        std::function<bool(App&)> run;
        MsgAnswer next;  // at the command's next question
    } commands[] = {
        {"Duplicate, No at \"Is this correct ?\"", [](App& a) { return DuplicatePortfolio(a, " 6"); }, MsgAnswer::No},
        {"Combine, Cancel at its question", [](App& a) { return CombineAsSelected(a, {3, 4}, 5); }, MsgAnswer::Cancel},
        {"the clearance, Cancel at EQUITIES", clearance(false), MsgAnswer::Cancel},
        {"the clearance, Yes at EQUITIES, its dates cancelled", clearance(true), MsgAnswer::Yes},
    };
    for (const auto& c : commands)
        for (const Shape shape : {Shape::Deleted, Shape::WrittenSince}) {
            SCOPED_TRACE(std::string(c.name) + ", DORI3.DIV " + ShapeNames[int(shape)]);
            lose("DORI3.DIV", shape);
            const auto before = dataFiles();
            prompter.answers = {MsgAnswer::Yes, c.next};
            c.run(app);
            const QStringList shown = WholeMessages(prompter);
            ASSERT_GE(shown.size(), 2) << shown.join("\n---\n").toStdString();
            EXPECT_TRUE(shown[0].contains("Let its entries go")) << shown[0].toStdString();
            EXPECT_TRUE(files::lossOf(path("DORI3.DIV")));
            EXPECT_TRUE(dataFiles() == before);
            // Told again at the next run, Enter refusing it.
            prompter.clear();
            prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::No;
            EXPECT_FALSE(c.run(app));
            prompter.standing.clear();
            EXPECT_TRUE(WholeMessages(prompter).value(0).contains(" DORI3.DIV ")) << WholeMessages(prompter).join("\n---\n").toStdString();
            EXPECT_TRUE(files::lossOf(path("DORI3.DIV")));
            EXPECT_EQ(dataFiles(), before);
            ASSERT_TRUE(writeFileAt(path("DORI3.DIV"), fileAt(bak.file("DORI3.DIV"))));
            files::settleLosses(dir.path(), {"DORI3.DIV"});
            startLooksAt(data);
            prompter.clear();
        }
}

// A Yes at the clearance's loss question let every lost file's entries go with the first section
// that stood, though a later section was then left out: a lost options file was let go with the
// equities, nothing having cleared it. A lost file's entries go only with the section that clears
// it; one left out stays lost.
TEST_F(LossCommands, TheClearanceLetsALostFileGoOnlyWithTheSectionThatClearsIt)
{
    const struct {
        const char* name;
        MsgAnswer atOptions;
        bool datesCancelled;
        bool optionsLost;
    } rows[] = {
        {"Yes at OPTIONS, its dates cancelled", MsgAnswer::Yes, true, true},
        {"No at OPTIONS", MsgAnswer::No, false, true},
        {"every section cleared", MsgAnswer::Yes, false, false},
    };
    OptRecord held;
    held.Code = "BHP";
    held.TranDate = "20031001";
    held.OptKind = "CB";
    held.ContractNo = "C1";
    OptRecord since = held;
    since.TranDate = "20040601";
    since.ContractNo = "C2";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        write("DORI3.OPT", std::vector<OptRecord>{held});
        ASSERT_TRUE(writeFileAt(bak.file("DORI3.OPT"), dir.read("DORI3.OPT")));
        ASSERT_TRUE(writeFileAt(path("DORI3.DIV"), fileAt(bak.file("DORI3.DIV"))));
        startLooksAt(data);
        lose("DORI3.DIV", Shape::Deleted);
        // Lost, and an option bought since: the section has a file to clear.
        ASSERT_TRUE(QFile::remove(path("DORI3.OPT")));
        told("DORI3.OPT");
        ASSERT_FALSE(RecordFile<OptRecord>(path("DORI3.OPT")).append(since));
        ASSERT_TRUE(files::lossOf(path("DORI3.OPT")));

        int dialogs = 0;
        prompter.answers = {MsgAnswer::Yes, MsgAnswer::Yes, row.atOptions};
        const bool done = ClearEndOfYear(app, [&](App& b, const std::optional<OfferedPeriod>&) {
                              b.report.RangeFrom = QStringLiteral("20030701");
                              b.report.RangeTo = QStringLiteral("20040630");
                              if (++dialogs == 2 && row.datesCancelled)
                                  b.hand.ModeCode = ClearanceMode::Cancelled;
                          }).has_value();
        EXPECT_EQ(done, !row.datesCancelled);
        EXPECT_EQ(dialogs, row.atOptions == MsgAnswer::Yes ? 2 : 1);
        // The equities section cleared the dividends: their loss is over.
        EXPECT_FALSE(files::lossOf(path("DORI3.DIV")));
        EXPECT_EQ(bool(files::lossOf(path("DORI3.OPT"))), row.optionsLost);
        // Settled for the next row.
        files::settleLosses(dir.path(), {"DORI3.OPT", "DORI3.DIV"});
        prompter.clear();
    }
}

// The let-go of a Yes at the loss question stands only with the command's own change: where the
// change fails at any of its renames, nothing is written and the loss stands; the run that goes
// through lets the entries go. The code change let a lost code list go at once, its change then
// failing ("No file has been changed").
TEST_F(LossCommands, YesAtTheQuestionThenAFailedWriteLeavesTheLossStanding)
{
    const struct {
        const char* name;
        Shape shape;
        const char* done;  // its closing message
        std::function<void(App&)> run;
        QString file = "DORI3.DIV";  // the file lost
    } commands[] = {
        {"the code change", Shape::Deleted, "FILES CHECKED AND CHANGES MADE",
         [](App& a) { (void)MakeChanges(a, "BHP", "BHX"); }, AsxCodesFile},
        {"Duplicate", Shape::WrittenSince, "Portfolio Duplicated", [](App& a) { DuplicatePortfolio(a, " 6"); }},
        {"Combine", Shape::WrittenSince, "Files have been combined", [](App& a) { CombineAsSelected(a, {3, 4}, 5); }},
        {"the clearance", Shape::Deleted, "Portfolio Clearance for Family completed",
         [](App& a) {
             ClearEndOfYear(a, [](App& b, const std::optional<OfferedPeriod>&) {
                 b.report.RangeFrom = QStringLiteral("20030701");
                 b.report.RangeTo = QStringLiteral("20040630");
             });
         }},
    };
    static int renames = 0, failAt = 0;
    for (const auto& c : commands) {
        SCOPED_TRACE(std::string(c.name) + ", " + c.file.toStdString() + " " + ShapeNames[int(c.shape)]);
        lose(c.file, c.shape);
        const auto before = dataFiles();
        bool stood = false;
        for (failAt = 1; !stood && failAt < 40; ++failAt) {
            SCOPED_TRACE("the rename " + std::to_string(failAt) + " failed");
            renames = 0;
            prompter.standing[MsgButtons::YesNoDefaultNo] = MsgAnswer::Yes;
            prompter.standing[MsgButtons::YesNoCancelDefaultCancel] = MsgAnswer::Yes;
            files::faultHook = [](const char* step) { return std::strcmp(step, "rename") == 0 && ++renames == failAt ? ENOSPC : 0; };
            c.run(app);
            files::faultHook = nullptr;
            prompter.standing.clear();
            const QStringList shown = WholeMessages(prompter);
            ASSERT_TRUE(shown.value(0).contains("Let its entries go")) << shown.join("\n---\n").toStdString();
            // Done, whatever failed after its change stood (the selection written after Combine).
            stood = shown.last().contains(c.done);
            if (!stood)
                ASSERT_EQ(dataFiles(), before) << shown.join("\n---\n").toStdString();
            ASSERT_EQ(!files::lossOf(path(c.file)), stood) << shown.join("\n---\n").toStdString();
            prompter.clear();
        }
        EXPECT_TRUE(stood);
        selectState(3, "Family");
    }
}
