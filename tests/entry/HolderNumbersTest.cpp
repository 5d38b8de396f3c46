/*
 * Checks the list that holds a holder number for each code, stored as 48 byte records in
 * DORI3.SRN. FindSRN looks a number up by code, and KeepSrnList decides whether a number just
 * typed should be offered for the list, asking the user before it adds or replaces one. The tests
 * queue the answers in prompter before the call, then compare both the messages shown and the
 * bytes left on disk. Damaged files and links into a backup folder are covered as well.
 */
#include "entry/HolderNumbers.h"
#include "reflists/SrnList.h"
#include "support/EntryFixture.h"
#include "support/LinkKinds.h"
#include "support/ShownWhole.h"
#include <QFile>
#include <QFileInfo>

using namespace vemo;

namespace {
SrnRecord srn(const char* code, const char* no)
{
    SrnRecord r;
    r.Code = QString::fromLatin1(code);
    r.SrnNo = QString::fromLatin1(no);
    return r;
}
} // namespace

class HolderNumbers : public EntryFixture {
protected:
    // Reads the file afresh on each call, so a check after a save sees what is on disk.
    std::vector<SrnRecord> list() const { return vemo::testing::readRecords<SrnRecord>(path(QStringLiteral("DORI3.SRN"))); }
};

TEST_F(HolderNumbers, CodecIs48Bytes)
{
    const QByteArray b = srn("ABC", "I0012345678").encode();
    ASSERT_EQ(b.size(), 48);
    // The code is padded to 6 characters and the number starts at the seventh. These 19 bytes are
    // compared; the other 29 are not.
    EXPECT_EQ(b.left(19), QByteArray("ABC   I0012345678  "));
    EXPECT_EQ(SrnRecord::decode(b).SrnNo.trimmed(), "I0012345678");
}

TEST_F(HolderNumbers, FoundByCode)
{
    // ABC is listed twice and after XYZ: the lookup does not need a sorted file, and the first
    // match wins. The search text also differs in letter case and has a trailing blank.
    vemo::testing::writeRecords(path(QStringLiteral("DORI3.SRN")),
                                std::vector<SrnRecord>{srn("XYZ", "X1"), srn("ABC", "I0012345678"), srn("ABC", "OTHER")});
    EXPECT_EQ(FindSRN(app, QStringLiteral("abc ")).value_or("none"), "I0012345678");
    EXPECT_FALSE(FindSRN(app, QStringLiteral("QQQ")));
}

TEST_F(HolderNumbers, NineCharactersNotListedAreOffered)
{
    // Eight characters, one short of the nine that bring up the question.
    KeepSrnList(app, QStringLiteral("ABC"), QStringLiteral("12345678"));  // a certificate number
    EXPECT_TRUE(prompter.shown.isEmpty());

    prompter.answers = {MsgAnswer::Yes};
    KeepSrnList(app, QStringLiteral("abc"), QStringLiteral("i00123456"));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.lastMessage()->text.endsWith(QStringLiteral("NOTE: ONLY ADD S.R.N's TO THIS LIST")));
    // The question shows the number as it was typed; the stored record has it in upper case.
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith(QStringLiteral("i00123456 appears to be an S.R.N number")));
    EXPECT_EQ(prompter.lastMessage()->title, "S.R.N list");
    EXPECT_EQ(sizeOf(QStringLiteral("DORI3.SRN")), 48);
    EXPECT_EQ(list().at(0).Code.trimmed(), "ABC");
    EXPECT_EQ(list().at(0).SrnNo.trimmed(), "I00123456");

    // no code: not offered
    prompter.clear();
    KeepSrnList(app, QString(), QStringLiteral("X00123456"));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(HolderNumbers, ADifferentNumberMayReplaceTheStoredOne)
{
    vemo::testing::writeRecords(path(QStringLiteral("DORI3.SRN")), std::vector<SrnRecord>{srn("ABC", "I00123456")});
    // The comparison ignores letter case, so this counts as the stored number and nothing is
    // asked.
    KeepSrnList(app, QStringLiteral("ABC"), QStringLiteral("i00123456"));  // letter case only
    EXPECT_TRUE(prompter.shown.isEmpty());
    prompter.answers = {MsgAnswer::No};
    KeepSrnList(app, QStringLiteral("ABC"), QStringLiteral("I99999999"));
    EXPECT_EQ(list().at(0).SrnNo.trimmed(), "I00123456");
    prompter.answers = {MsgAnswer::Yes};
    KeepSrnList(app, QStringLiteral("ABC"), QStringLiteral("i99999999"));
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith(QStringLiteral("The S.R.N entered is different")));
    // Still one record: the new number overwrites the old one instead of being appended beside it.
    ASSERT_EQ(list().size(), 1u);
    EXPECT_EQ(list().at(0).SrnNo.trimmed(), "I99999999");
}

TEST_F(HolderNumbers, PartialFileIsReportedAndNotWritten)
{
    // 50 bytes is one whole record of 48 and 2 left over, so the length is not a multiple of the
    // record size.
    dir.write(QStringLiteral("DORI3.SRN"), QByteArray(50, ' '));
    EXPECT_FALSE(FindSRN(app, QStringLiteral("ABC")));
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->title, "Error");
    prompter.clear();
    KeepSrnList(app, QStringLiteral("ABC"), QStringLiteral("I00123456"));
    EXPECT_EQ(prompter.messages().size(), 1);  // the error, no question
    // The length is unchanged, so nothing was appended to the damaged file.
    EXPECT_EQ(sizeOf(QStringLiteral("DORI3.SRN")), 50);
}

// The list kept as a link into the backup's copy: a number typed at an entry was written in place
// through it, and the backup's copy changed, untold. The link is replaced by the list as the
// write leaves it, the backup's copy stays as it was, and the list's own notice says so.
TEST_F(HolderNumbers, ANumberKeptThroughALinkIntoTheBackupReplacesTheLinkAndSaysSo)
{
    TestFolder backup;
    const ProgramFoldersSet folders({app.settings.DataPath, backup.path()});
    const QByteArray kept = srn("ABC", "I00123456").encode();
    backup.write("DORI3.SRN", kept);
    // Each case gives the whole file expected afterwards: 48 bytes when ABC's number is replaced,
    // 96 when XYZ is added behind it.
    struct Case {
        const char* code;
        const char* number;
        QByteArray after;
    } cases[] = {{"ABC", "I99999999", srn("ABC", "I99999999").encode()},               // written in place
                 {"XYZ", "X00123456", kept + srn("XYZ", "X00123456").encode()}};  // appended
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The previous case leaves an ordinary file under this name, and QFile::link does not
        // overwrite an existing one.
        QFile::remove(path("DORI3.SRN"));
        ASSERT_TRUE(QFile::link(backup.file("DORI3.SRN"), path("DORI3.SRN")));
        prompter.clear();
        prompter.answers = {MsgAnswer::Yes};
        KeepSrnList(app, QString::fromLatin1(c.code), QString::fromLatin1(c.number));
        EXPECT_FALSE(QFileInfo(path("DORI3.SRN")).isSymLink());
        EXPECT_EQ(dir.read("DORI3.SRN"), c.after);
        // This also lets the second case start from the same single ABC record as the first.
        EXPECT_EQ(backup.read("DORI3.SRN"), kept);
        // The first message is the question answered with Yes, the second the notice about the
        // link, which is why lastMessage() is the notice.
        ASSERT_EQ(prompter.messages().size(), 2);
        EXPECT_EQ(prompter.lastMessage()->title, "S.R.N list");
        EXPECT_EQ(vemo::testing::WholeText(*prompter.lastMessage()),
                  "A link stood in the place of a file written: " + path("DORI3.SRN") + " (a link to "
                      + backup.file("DORI3.SRN")
                      + "). It named a file the program keeps under another name, which is left as it was; the file "
                        "written took the link's place.");
    }
}
