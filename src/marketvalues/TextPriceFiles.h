#pragma once
// Text price files that other programs write, in four layouts: fields separated by commas
// ("Comma") or tabs ("Tab"), words separated by blanks ("SpcFile"), and the tagged download
// file ("JD"). The probe that recognises a file's layout, the check of a JD file, and the
// readers, each of which reads a file once into the prices of its codes.
#include "marketvalues/PriceListSheet.h"
#include "core/FileIO.h"
#include "core/Money.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace vemo {

namespace TextLayout {
inline const QString Comma = QStringLiteral("Comma");
inline const QString Tab = QStringLiteral("Tab");
inline const QString Spaced = QStringLiteral("SpcFile");
inline const QString Jd = QStringLiteral("JD");
}

inline constexpr int MaxProbeLine = 300;
inline constexpr int MaxSeparators = 15;
inline constexpr int MaxWords = 20;

// The extension of a file name as its layout is judged: the text after the last ".", in
// capitals; a name without "." by its last three characters.
QString TextFileExtension(const QString& fileName);
// Programs, libraries and archives are never price files.
bool IsRefusedTextExtension(const QString& fileName);

// The words of a blank-separated line: word characters are codes 45..90 and 97..122, a blank
// ends a word, every other character is dropped. Words are trimmed; a line that begins with
// blanks has an empty first word.
QStringList SplitWords(const QString& line);

// What the probe found, or why it refused the file (message and title to show).
struct TextProbe {
    bool accepted = false;
    QString layout;
    int fieldCount = 0;
    QStringList sample;  // the fields of the first line, or the words of the probed line
    QString message, title;
};
TextProbe ProbeTextPriceFile(const QString& path);

// A JD file: at least one security line with a price tag, and few lines without one. Its
// first line may give the price date ("ad" and yyyymmdd). A file that cannot be read (whole)
// is not judged: its failure is in `error`, to be told as such, not as a file unsuitable.
struct JdCheck {
    bool accepted = false;
    std::optional<QDate> date;
    FileError error;
};
JdCheck CheckJdFile(const QString& path);

// The prices of a text file read once: the code (trimmed, in capitals) of each line to its
// price, divided by the factor and rounded once, from the digits written, to the price list's
// decimals; the first line of a code wins, even when its price is no number, rounds to nothing
// or is below zero: that code is in `unusable`, with its price as written. A factor of 0
// divides nothing.
struct TextPrices {
    QHash<QString, Money> prices;
    QHash<QString, UnusablePrice> unusable;
    FileError error;
    Money of(const QString& code) const { return prices.value(code.trimmed().toUpper()); }
    // The price of `code` the list cannot take; nothing when it has one or the file does not
    // name the code.
    std::optional<UnusablePrice> unusableOf(const QString& code) const
    {
        const auto it = unusable.constFind(code.trimmed().toUpper());
        return it == unusable.constEnd() ? std::nullopt : std::optional<UnusablePrice>(*it);
    }
};
TextPrices ReadSeparatedPrices(const QString& path, const QString& layout, int fieldCount, int codeColumn,
                               int priceColumn, double factor);
TextPrices ReadSpacedPrices(const QString& path, int fieldCount, int codeColumn, int priceColumn, double factor);
// A JD file: the first line is skipped; the price is the value tagged "a" (or "z") of the
// first line of a code whose value is a number; a code none of whose lines gives a number is
// in `unusable`, with the value of its first line.
TextPrices ReadJdPrices(const QString& path, double factor);

// The message of a text file that cannot be opened, titled "M/V Data".
QString TextFileOpenMessage(const FileError& err);
inline const QString TextDataTitle = QStringLiteral("M/V Data");

} // namespace vemo
