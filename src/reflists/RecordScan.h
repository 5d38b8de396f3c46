#pragma once
// One pass over a record file: the file is read in one call and each record decoded in turn,
// so no vector of decoded records is held.
#include "portfolio/RecordFile.h"

namespace vemo {

// Calls fn(record, recordNumber) for each record from the first; fn returns false to stop.
template <class R, class Fn>
FileError ScanRecords(const RecordFile<R>& file, Fn fn)
{
    QByteArray bytes;
    if (FileError e = file.readAllRaw(bytes))
        return e;
    const qsizetype n = bytes.size() / R::Length;
    for (qsizetype i = 0; i < n; ++i)
        if (!fn(R::decode(QByteArrayView(bytes.constData() + i * R::Length, R::Length)), qint64(i) + 1))
            break;
    return {};
}

} // namespace vemo
