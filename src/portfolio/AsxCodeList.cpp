#include "portfolio/AsxCodeList.h"
#include "portfolio/RecordFile.h"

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

} // namespace vemo
