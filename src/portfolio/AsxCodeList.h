#pragma once
// The security code list ASXCodes.lst of the data folder: the one reader every look-up of a
// security's name or industry class goes through.
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include <QString>
#include <functional>
#include <vector>

namespace vemo {

inline const QString AsxCodesFile = QStringLiteral("ASXCodes.lst");

// Calls `fn` for each record of the list in file order until it returns false. A missing list
// has no records; with `createMissing` it is created empty, as opening it for a look-up always
// has. A list that cannot be read, or whose length is not a whole number of records, is
// refused with its file error.
FileError ScanAsxCodeList(const QString& dataPath, const std::function<bool(const AsxRecord&)>& fn,
                          bool createMissing = false);

// Every record of the list; none when the list is refused.
FileError ReadAsxCodeList(const QString& dataPath, std::vector<AsxRecord>& out,
                          bool createMissing = false);

// The code `from` changed to `to` in `list` as a code change makes it: where `to` is listed already,
// that entry stays and `from`'s goes; the list sorted. False where `from` is not listed.
bool ChangeListedCode(std::vector<AsxRecord>& list, const QString& from, const QString& to);

} // namespace vemo
