#pragma once
// Bringing the security code list into line with the codes the portfolios use: the grid of
// the list window gains the codes it lacks, or also loses the codes no portfolio uses. Only
// the grid changes; the list file changes when the user saves the list.
#include "portfolio/RecordCodec.h"
#include "core/FileIO.h"
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vemo {

class Sheet;
struct App;

// One entry of ASXCodes.dat, a list of codes and names the system reads but never writes.
struct AsxDatRecord {
    static constexpr int Length = 101;

    FixedText<6> Code;
    FixedText<30> SecName;

    static AsxDatRecord cleared() { return {}; }
    QByteArray encode() const;
    static AsxDatRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        v.text(&AsxDatRecord::Code);
        v.text(&AsxDatRecord::SecName);
        v.skip(65);  // a flag, five texts of 8, five numbers and a text: not read
    }
};
static_assert(reccodec::layoutLength<AsxDatRecord>() == AsxDatRecord::Length);

inline const QString AsxDatFile = QStringLiteral("ASXCodes.dat");

// The names in ASXCodes.dat of the `wanted` codes (trimmed, upper case): code -> the first
// record's name, trimmed. A missing file gives none and no error.
FileError ReadAsxDatNames(const QString& dataPath, const QSet<QString>& wanted,
                          QHash<QString, QString>& names);

// Appends a row for each code of `used` (in its order) that no row of the grid has (codes
// compared trimmed and in upper case): the code in column 1, its name from `names` when known.
// Returns the first row added, 0 when none.
int AddUsedCodes(Sheet& s, const QStringList& used, const QHash<QString, QString>& names);

// Keeps the rows whose code is in `used`, in grid order, and appends the used codes none of
// them has, in the order of `used`, without names. A list of one row with a blank code is
// filled with the used codes from row 1.
void KeepUsedCodes(Sheet& s, const QStringList& used);

// The two Tools commands, with their question, their messages and the status panel. Each
// returns true when the grid changed and the list is to be marked as changed.
bool AddPortfolioCodesNotInList(App& app, Sheet& s);
bool RemoveCodesNotInPortfolios(App& app, Sheet& s);

} // namespace vemo
