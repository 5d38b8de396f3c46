#pragma once
// Deposit and ledger records byte for byte as an earlier version wrote them: the fields it
// knew, its blanks where this version keeps the account and the posting mark, and a ledger
// posting as its bank rule made it.
#include "support/RecordFixtures.h"
#include "support/ScriptedPrompter.h"
#include "core/Format.h"
#include <QByteArray>
#include <QFile>
#include <deque>
#include <optional>
#include <vector>

namespace vemo::testing {

inline std::int64_t rawOf(const char* amount) { return ValMoney(QString::fromLatin1(amount)).raw(); }

// One 96-byte deposit record: status, code, date, type, details, amount, rate, months,
// interest, costs, GST, the version mark "7" and eleven blanks.
inline QByteArray earlierDep(const char* code, const char* date, const char* type, const char* details,
                             const char* amount, const char* interest = "0", const char* costs = "0",
                             const char* gst = "0", float rate = 0, std::int16_t months = 0)
{
    QByteArray b = txt(" ", 1) + txt(code, 6) + txt(date, 8) + txt(type, 1) + txt(details, 30) + fixed(rawOf(amount))
        + f32(rate) + i16(months) + fixed(rawOf(interest)) + fixed(rawOf(costs)) + fixed(rawOf(gst)) + txt("7", 1)
        + txt("", 11);
    Q_ASSERT(b.size() == 96);
    return b;
}

// One 64-byte ledger posting: status, date, particulars, debit, credit, nine blanks.
inline QByteArray earlierLine(const char* date, const char* particulars, const char* debit, const char* credit)
{
    QByteArray b = txt(" ", 1) + txt(date, 8) + txt(particulars, 30) + fixed(rawOf(debit)) + fixed(rawOf(credit))
        + txt("", 9);
    Q_ASSERT(b.size() == 64);
    return b;
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Portfolio files deleted or replaced where one bank list serves every portfolio: an earlier
// version's TD1, 10,000 placed from account 1 on 15/01/2004 (20,000 paid in before), its line
// kept or folded into a Balance Forward of 30,000; the windows of questions each change meets,
// and whether the change is made.
struct SharedListShape {
    const char* name;
    QByteArray ledger;
    std::deque<std::optional<ScriptedPrompter::TableAnswers>> windows;
    bool made;
};
inline std::vector<SharedListShape> sharedListShapes()
{
    const QByteArray folded = earlierLine("20040630", "BALANCE Fwd", "0", "30000");
    return {
        {"its line kept", earlierLine("20030701", "Pay", "0", "20000") + earlierLine("20040115", "TD1 Deposit  ", "0", "10000"),
         {}, true},
        {"its line folded, Cancel at the question", folded, {std::nullopt}, false},
        {"its line folded, answered", folded, {ScriptedPrompter::TableAnswers{{0, {"1"}}}}, true},
    };
}

} // namespace vemo::testing
