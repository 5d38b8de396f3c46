#pragma once
// Text fields of the record files are single-byte Windows-1252 (the "ANSI" code page of the
// platform the files come from). Our own table, so the result never depends on which codecs
// the Qt build happens to carry.
//
// Decoding maps every byte to exactly one character (the five bytes the code page leaves
// undefined, 0x81 0x8D 0x8F 0x90 0x9D, become U+0081 ... as Windows does), so decode followed by
// encode gives back the same bytes. Encoding maps each character that has no byte in the code
// page to '?' (a character outside the Basic Multilingual Plane counts as one character) and
// reports it.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vemo::cp1252 {

constexpr char Replacement = '?';

// The byte of one character, or -1 when the code page has none.
int byteFor(char32_t ch);
// The character of one byte.
char16_t charFor(unsigned char b);

QString decode(QByteArrayView bytes);
// `lossy` (when given) is set true if any character had to be replaced, else false.
QByteArray encode(const QString& text, bool* lossy = nullptr);

// A text file of ours read as UTF-8 where its bytes are valid UTF-8, else in the code page;
// `inCodePage` (when given) says which.
QString decodeUtf8WhereValid(QByteArrayView bytes, bool* inCodePage = nullptr);
// The bytes that decodeUtf8WhereValid reads back as exactly `text`: the code page where that
// loses no letter and does not read as other UTF-8, else UTF-8.
QByteArray encodeReadingBack(const QString& text);

// A text field of `width` bytes: left-aligned, padded with blanks, a longer value cut to width.
QByteArray encodeField(const QString& text, int width, bool* lossy = nullptr);
// Appends the field's bytes to `out`.
void appendField(QByteArray& out, const QString& text, int width, bool* lossy = nullptr);
// Writes the field's `width` bytes to `out`; `lossy` (when given) is only ever set true.
void encodeFieldInto(char* out, int width, QStringView text, bool* lossy = nullptr);

// True when every character of `text` has a byte in the code page.
bool canEncode(const QString& text);

// The capital of one character when it has a byte in the code page, else the character itself
// (so "\u00ff" becomes "\u0178" but "\u00b5" stays, and a capital never takes two characters).
QChar upperInCodePage(QChar c);

// The same rules per byte, for work on stored text without decoding it: 256-entry tables of
// the capital of each byte, and of the bytes whose character QString::trimmed() removes.
const unsigned char* upperBytes();
const bool* blankBytes();
// Each of `n` bytes to its capital, in place; and a copy of `bytes` so (as UpperCode writes
// codes).
void upperInPlace(char* bytes, qsizetype n);
QByteArray upperCopy(QByteArrayView bytes);
// The bytes without the leading and trailing ones whose characters QString::trimmed() removes.
QByteArrayView trimmedBytes(QByteArrayView bytes);

} // namespace vemo::cp1252
