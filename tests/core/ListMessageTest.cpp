// Messages built from a list: the first few names, long paths cut in the middle and the count
// of the rest in the text, every name whole in the detail.
#include "core/ListMessage.h"
#include "support/ScriptedPrompter.h"
#include "support/QStringPrint.h"
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// A folder path of `length` characters ending in `name`, with blanks in its folder names.
QString longPath(int length, const QString& name)
{
    QString p = QStringLiteral("/home/investor/charting");
    while (p.size() + 1 + name.size() < length)
        p += QStringLiteral("/MetaStock Data");
    p = p.left(length - 1 - name.size());
    return p + QLatin1Char('/') + name;
}

} // namespace

TEST(ListMessage, AFewShortNamesStandWholeInTheTextWithoutADetail)
{
    ScriptedPrompter prompter;
    const ListMessage m = MakeListMessage("No price for ", {"CBA", "NAB"}, ". Save anyway?");
    EXPECT_EQ(m.text, "No price for CBA, NAB. Save anyway?");
    EXPECT_TRUE(m.detail.isEmpty());
    EXPECT_EQ(ShowListMessage(prompter, m, "Prices", MsgButtons::YesNo), MsgAnswer::Yes);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, m.text);
    EXPECT_EQ(prompter.shown[0].buttons, MsgButtons::YesNo);
}

// Five problems with folder paths of 234 characters once put the box's detail and then its
// OK button off the screen; thousands of names made it thousands of pixels tall.
TEST(ListMessage, ThousandsOfLongPathsGiveAShortTextAndTheWholeListInTheDetail)
{
    QStringList lines;
    for (int i = 1; i <= 5000; ++i)
        lines << "The MetaStock folder " + longPath(234, QStringLiteral("F%1.DAT").arg(i)) + " does not exist.";
    ScriptedPrompter prompter;
    ShowListMessage(prompter, MakeListMessage("", lines, "", ListLayout::Lines), "Error");
    ASSERT_EQ(prompter.shown.size(), 1);
    const PromptRecord& m = prompter.shown[0];
    EXPECT_EQ(m.detail, lines.join('\n'));
    const QStringList shown = m.text.split('\n');
    ASSERT_EQ(shown.size(), ListNamesShown + 1);
    const QString sentence = "The MetaStock folder  does not exist.";
    for (int i = 0; i < ListNamesShown; ++i) {
        // The path, blanks and all, keeps its start and its file name; its middle gives way.
        EXPECT_EQ(shown[i].size(), sentence.size() + ListNameWidth) << shown[i].toStdString();
        EXPECT_TRUE(shown[i].startsWith("The MetaStock folder /home/investor/")) << shown[i].toStdString();
        EXPECT_TRUE(shown[i].contains(QStringLiteral("\u2026")));
        EXPECT_TRUE(shown[i].endsWith(QStringLiteral("/F%1.DAT does not exist.").arg(i + 1))) << shown[i].toStdString();
    }
    EXPECT_EQ(shown.last(), "and 4,995 more (5,000 in all, listed in the details)");
}

TEST(ListMessage, ALongPathAmongFewIsCutInTheTextAndWholeInTheDetail)
{
    const QString path = longPath(162, "DORI1.EQY");
    const ListMessage m = MakeListMessage("These files hold the new content:\n", {"/d/DORI2.DIV", path}, "", ListLayout::Lines);
    const QStringList shown = m.text.split('\n');
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[1], "/d/DORI2.DIV");
    EXPECT_EQ(shown[2].size(), ListNameWidth);
    EXPECT_TRUE(shown[2].endsWith("/DORI1.EQY"));
    EXPECT_EQ(shown[3], "(in full in the details)");
    EXPECT_EQ(m.detail, "/d/DORI2.DIV\n" + path);
    // A name alone is cut the same way.
    EXPECT_EQ(ElideMiddle(path).size(), ListNameWidth);
    EXPECT_EQ(ElideMiddle("short"), "short");
}

// A name of characters outside the basic plane was cut between the two halves of one of them,
// leaving broken text.
TEST(ListMessage, ANameIsCutOnWholeCharacters)
{
    const QString clef = QString::fromUcs4(U"\U0001D11E");  // two UTF-16 units
    QString name;
    for (int i = 0; i < 60; ++i)
        name += clef;
    for (const int width : {ListNameWidth, ListNameWidth + 1, 7, 8}) {
        SCOPED_TRACE(width);
        const QString cut = ElideMiddle(name, width);
        EXPECT_LE(cut.size(), width);
        for (qsizetype i = 0; i < cut.size(); ++i) {
            if (cut[i].isHighSurrogate())
                EXPECT_TRUE(i + 1 < cut.size() && cut[i + 1].isLowSurrogate()) << i;
            if (cut[i].isLowSurrogate())
                EXPECT_TRUE(i > 0 && cut[i - 1].isHighSurrogate()) << i;
        }
    }
}

// A line of a not-copied file's reason was cut in the middle of a word ("a download just
// be…hed"): a sentence too long for the text ends after a whole word, and the detail holds it.
TEST(ListMessage, ALongSentenceIsShortenedByWholeWords)
{
    QString line = QStringLiteral("Growth (portfolio 1): the trades file DORI1.EQY is empty");
    while (line.size() < ListLineWidth + 60)
        line += QStringLiteral(", as a download just begun or a file kept online that has not finished");
    line += QStringLiteral(".");
    const ListMessage m = MakeListMessage("Not copied:\n", {line}, "", ListLayout::Lines);
    const QString shown = m.text.split('\n')[1];
    ASSERT_TRUE(shown.endsWith(QStringLiteral(" \u2026"))) << shown.toStdString();
    EXPECT_LE(shown.size(), ListLineWidth);
    const QString kept = shown.chopped(2);
    EXPECT_TRUE(line.startsWith(kept));
    // It stops where a word ends in the whole sentence, never inside one.
    const QChar after = line[kept.size()];
    EXPECT_TRUE(after == ' ' || after == ',') << shown.toStdString();
    EXPECT_EQ(m.detail, line);
}
