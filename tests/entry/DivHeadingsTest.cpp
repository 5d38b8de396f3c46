/*
 * Saves six headings with their flags to the DORI3 section of JUV.ini and checks both the stored
 * text and the copy in app.pf. The two are checked apart because they differ for an empty heading.
 * The other cases cover a heading refused for its comma, stored values that do not parse, and a
 * write that fails.
 */
#include "portfolio/DivHeadings.h"
#include "core/Ini.h"
#include "support/EntryFixture.h"
#include "support/StoredSettings.h"
#include <QDir>

using namespace vemo;

namespace {
FileError headsUnread;  // JUV.ini reads whole in these cases
} // namespace

class DivHeadings : public EntryFixture {
protected:
    QString juv(const char* key) const { return ReadJuvIni(app.settings.DataPath, QStringLiteral("DORI3"), QString::fromLatin1(key)); }
};

TEST_F(DivHeadings, SavedAsHeadingCommaFlag)
{
    const std::array<QString, 6> h = {QStringLiteral(" Franking Credits "), QString(), QStringLiteral("C"),
                                      QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")};
    EXPECT_EQ(SaveDivHeadings(app, h, {1, 0, 1, 1, 0, 1}), DivHeadsSaved::Saved);
    EXPECT_EQ(juv("Div0"), "Franking Credits, 1");
    EXPECT_EQ(juv("Div1"), ", 0");
    EXPECT_EQ(app.pf.ExtDivHeads[0].heading, "Franking Credits");
    // An empty heading is stored as ", 0", which still counts as well formed, but in memory it
    // reads "unnamed".
    EXPECT_EQ(app.pf.ExtDivHeads[1].heading, "unnamed");
    EXPECT_EQ(app.pf.ExtDivHeads[4].flag, 0);
    EXPECT_TRUE(BrokenDivHeadingKeys(app, &headsUnread).isEmpty());

    SetExtendedDivs(app, true);
    EXPECT_EQ(app.pf.ExtDivOn, 1);
    EXPECT_EQ(IniInt(juv("Extended"), 0, 0, 1), 1);
}

TEST_F(DivHeadings, CommaIsRefusedAndBrokenValuesFound)
{
    std::array<QString, 6> h = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Tax, withheld"),
                                QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")};
    int row = -1;
    EXPECT_EQ(SaveDivHeadings(app, h, {1, 1, 1, 1, 1, 1}, &row), DivHeadsSaved::CommaRefused);
    // Rows count from 0, so 2 is "Tax, withheld"; the refusal comes before anything is written,
    // even the valid rows.
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(has(QStringLiteral("JUV.ini")));

    WriteJuvIni(app.settings.DataPath, QStringLiteral("DORI3"), QStringLiteral("Div1"), QStringLiteral("Rebate"));
    WriteJuvIni(app.settings.DataPath, QStringLiteral("DORI3"), QStringLiteral("Div4"), QStringLiteral("Other, x"));
    WriteJuvIni(app.settings.DataPath, QStringLiteral("DORI3"), QStringLiteral("Div5"), QStringLiteral("Fine, 0"));
    // Div1 has no comma and Div4 has no number after its comma; keys that are absent, such as
    // Div0, are not reported.
    EXPECT_EQ(BrokenDivHeadingKeys(app, &headsUnread), (QStringList{"Div1", "Div4"}));
}

TEST_F(DivHeadings, FailedWriteIsReported)
{
    // A folder holding the file's name makes the write fail.
    QDir(dir.path()).mkdir(QStringLiteral("JUV.ini"));
    const std::array<QString, 6> h = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")};
    EXPECT_EQ(SaveDivHeadings(app, h, {1, 1, 1, 1, 1, 1}), DivHeadsSaved::Failed);
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    // The headings in memory stay as they were when the write fails.
    EXPECT_EQ(app.pf.ExtDivHeads[0].heading, "unnamed");
}
