// Text fields in the single-byte Windows-1252 code page.
#include "core/Cp1252.h"
#include <gtest/gtest.h>

using namespace vemo;

TEST(Cp1252, EveryByteDecodesToOneCharacterAndBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString s = cp1252::decode(all);
    ASSERT_EQ(s.size(), 256);
    bool lossy = true;
    EXPECT_EQ(cp1252::encode(s, &lossy), all);
    EXPECT_FALSE(lossy);
}

TEST(Cp1252, CharactersOfTheCodePage)
{
    struct Case { char32_t ch; int byte; } cases[] = {
        {U'A', 0x41}, {U'\u20AC', 0x80}, {U'\u2019', 0x92}, {U'\u0178', 0x9F},
        {U'\u00A0', 0xA0}, {U'\u00E9', 0xE9}, {U'\u00FF', 0xFF},
        {U'\u0081', 0x81},                       // undefined in the code page: kept as itself
        {U'\u0080', -1}, {U'\u0100', -1}, {U'\u4E2D', -1}, {U'\U0001F600', -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252::byteFor(c.ch), c.byte) << int(c.ch);
        if (c.byte >= 0)
            EXPECT_EQ(char32_t(cp1252::charFor(uchar(c.byte))), c.ch);
    }
}

TEST(Cp1252, OutsideTheCodePageBecomesOneQuestionMarkAndIsReported)
{
    bool lossy = false;
    // The emoji is two UTF-16 units but one character: one '?', one byte of the field.
    EXPECT_EQ(cp1252::encodeField(QString::fromUtf8("Caf\u00e9 \u4e2d\xF0\x9F\x98\x80x"), 8, &lossy),
              QByteArray("Caf\xE9 ??x"));
    EXPECT_TRUE(lossy);
    EXPECT_FALSE(cp1252::canEncode(QString::fromUtf8("\u4e2d")));
    EXPECT_TRUE(cp1252::canEncode(QString::fromUtf8("\u20ac 5")));
}

TEST(Cp1252, FieldsArePaddedWithBlanksOrCut)
{
    EXPECT_EQ(cp1252::encodeField("AB", 6), QByteArray("AB    "));
    EXPECT_EQ(cp1252::encodeField("ABCDEFGH", 6), QByteArray("ABCDEF"));
    EXPECT_EQ(cp1252::encodeField(QString(), 3), QByteArray("   "));
    EXPECT_EQ(cp1252::decode(QByteArray("AB    ")), QString("AB    "));  // blanks kept
}
