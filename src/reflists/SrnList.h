#pragma once
// The portfolio's list of security holder reference numbers DORI<n>.SRN: one record per
// security code, in the order the list was left; no index, no header.
#include "portfolio/FixedText.h"
#include "portfolio/RecordCodec.h"
#include "core/FileIO.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace vemo {

struct App;

struct SrnRecord {
    static constexpr int Length = 48;

    FixedText<6> Code;    // upper case
    FixedText<13> SrnNo;
    FixedText<29> Spare;

    QByteArray encode() const;
    static SrnRecord decode(QByteArrayView bytes);

    template <class V> static constexpr void layout(V& v)
    {
        using R = SrnRecord;
        v.text(&R::Code);
        v.text(&R::SrnNo);
        v.text(&R::Spare);
    }
};
static_assert(reccodec::layoutLength<SrnRecord>() == SrnRecord::Length);

// The list of the current portfolio in the data folder ("DORI7.SRN"); empty when no
// portfolio number is known.
QString SrnListPath(const App& app);

// The first record whose trimmed code equals `code` trimmed and upper-cased.
struct SrnMatch {
    qint64 recNo = 0;
    SrnRecord record;
};
FileError FindSrnRecord(const QString& path, const QString& code, std::optional<SrnMatch>& out);

} // namespace vemo
