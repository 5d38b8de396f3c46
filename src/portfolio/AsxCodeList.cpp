#include "portfolio/AsxCodeList.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include <algorithm>

namespace vemo {

FileError ScanAsxCodeList(const QString& dataPath, const std::function<bool(const AsxRecord&)>& fn,
                          bool createMissing)
{
    const RecordFile<AsxRecord> file(dataFile(dataPath, AsxCodesFile));
    FileError looked;
    if (createMissing && !files::fileToRead(file.path(), &looked, nullptr, files::AwayLink::Unread))
        return looked ? looked : file.ensureExists();  // one that cannot be looked at is never made anew
    return file.forEach([&](const AsxRecord& r, qint64) { return fn(r); });
}

FileError ReadAsxCodeList(const QString& dataPath, std::vector<AsxRecord>& out, bool createMissing)
{
    out.clear();
    FileError e = ScanAsxCodeList(dataPath, [&](const AsxRecord& r) {
        out.push_back(r);
        return true;
    }, createMissing);
    if (e)
        out.clear();
    return e;
}

bool ChangeListedCode(std::vector<AsxRecord>& list, const QString& from, const QString& to)
{
    auto codeOf = [](const AsxRecord& r) { return UpperCode(r.Code.trimmed()); };
    const auto old = std::find_if(list.begin(), list.end(), [&](const AsxRecord& r) { return codeOf(r) == from; });
    if (old == list.end())
        return false;
    // One entry per code: where the new code is listed already, that entry stays.
    if (std::any_of(list.begin(), list.end(), [&](const AsxRecord& r) { return codeOf(r) == to; }))
        list.erase(old);
    else
        old->Code = to;
    SortCodeRecords(list);
    return true;
}

} // namespace vemo
