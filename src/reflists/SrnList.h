#pragma once
// The portfolio's list of security holder reference numbers DORI<n>.SRN: one record per
// security code, in the order the list was left; no index, no header. The S.R.N list window
// keeps it, the share entry window reads it and adds to it.
#include "portfolio/FixedText.h"
#include "portfolio/RecordCodec.h"
#include "core/FileIO.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace vemo {

struct App;

struct SrnRecord {
    static constexpr int Length = 48;

    FixedText<6> Code;     // trimmed, upper case
    FixedText<13> SrnNo;   // trimmed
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

// ---- the list as its window edits it

struct SrnRow {
    QString code;  // upper case
    QString srn;
};

// The list read whole (a missing file is created empty): code and number trimmed, in upper
// case. `count` is the number of records read, which a later save compares with the file. A
// file that is not whole 48-byte records is refused with a message naming it.
FileError LoadSrnList(const QString& path, std::vector<SrnRow>& rows, qint64& count);

// The rows sorted by code (rows blank in both dropped); rows of the same code keep their order.
void SortSrnRows(std::vector<SrnRow>& rows);

// Replaces the file atomically with the rows in order (rows blank in both left out; the code
// trimmed in upper case, the number trimmed, each cut to its width), followed by the records
// the share entry window added after record `loadedCount` since the list was read; those
// are added to `rows` too, so that the list shows them. `loadedCount` becomes the number of
// records now in the file.
FileError SaveSrnList(const QString& path, std::vector<SrnRow>& rows, qint64& loadedCount);

} // namespace vemo
