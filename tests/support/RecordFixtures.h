#pragma once
// Small builders for record-file tests: whole files written from records, read back, and
// the byte forms of the stored number types.
#include "portfolio/Records.h"
#include <QFile>
#include <QString>
#include <cstring>
#include <ostream>
#include <vector>

namespace vemo {
// Text fields print as their text in test failures.
template <int N>
void PrintTo(const FixedText<N>& t, std::ostream* os)
{
    *os << '"' << t.toString().toStdString() << '"';
}
} // namespace vemo

namespace vemo::testing {

template <class R>
inline QByteArray recordBytes(const std::vector<R>& records)
{
    QByteArray b;
    for (const R& r : records)
        b += r.encode();
    return b;
}

template <class R>
inline void writeRecords(const QString& path, const std::vector<R>& records)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(recordBytes(records));
}

// The whole records of a file's bytes.
template <class R>
inline std::vector<R> recordsOf(const QByteArray& b)
{
    std::vector<R> out;
    for (qsizetype i = 0; i + R::Length <= b.size(); i += R::Length)
        out.push_back(R::decode(QByteArrayView(b.constData() + i, R::Length)));
    return out;
}

template <class R>
inline std::vector<R> readRecords(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return recordsOf<R>(f.readAll());
}

inline QByteArray le(std::uint64_t v, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}
inline QByteArray i16(std::int16_t v) { return le(std::uint16_t(v), 2); }
inline QByteArray i32(std::int32_t v) { return le(std::uint32_t(v), 4); }
inline QByteArray f32(float v)
{
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    return le(u, 4);
}
inline QByteArray fixed(std::int64_t raw) { return le(std::uint64_t(raw), 8); }
inline QByteArray txt(const char* s, int width)
{
    QByteArray b(s);
    return b.leftJustified(width, ' ', true);
}

inline EqyRecord eqy(const char* code, const char* date, const char* type, int seq,
                     const char* buyDate = "")
{
    EqyRecord r;
    r.Code = QString::fromLatin1(code);
    r.TranDate = QString::fromLatin1(date);
    r.TranType = QString::fromLatin1(type);
    r.SeqNo = std::int16_t(seq);
    r.BuyDate = QString::fromLatin1(buyDate);
    return r;
}

// One share transaction laid out like a row of the table: code, date, type, units, units still
// held, total cost, average cost, industry class; a sale or later instalment names its parcel
// by buy date and SeqNo.
inline EqyRecord eqyRow(const char* code, const char* date, const char* type, double units, double holding,
                        double totalCost, float avePrice = 0, std::int16_t indClass = 0, std::int16_t seqNo = 1,
                        const char* buyDate = "")
{
    EqyRecord r = eqy(code, date, type, seqNo, buyDate);
    r.Units = Money::fromDoubleOrZero(units);
    r.Holding = Money::fromDoubleOrZero(holding);
    r.TotalCost = Money::fromDoubleOrZero(totalCost);
    r.AvePrice = avePrice;
    r.IndClass = indClass;
    return r;
}

// One dividend: code, payment date, franked, unfranked, withholding tax, imputation credit.
inline DivRecord dividend(const char* code, const char* date, double franked, double unfranked,
                          double withTax = 0, double imputed = 0)
{
    DivRecord r;
    r.Code = QString::fromLatin1(code);
    r.TranDate = QString::fromLatin1(date);
    r.TranType = QStringLiteral("D");
    r.Franked = Money::fromDoubleOrZero(franked);
    r.Unfranked = Money::fromDoubleOrZero(unfranked);
    r.WithTax = Money::fromDoubleOrZero(withTax);
    r.ImputedCredit = Money::fromDoubleOrZero(imputed);
    return r;
}

inline AsxRecord asx(const char* code, const char* name)
{
    AsxRecord r;
    r.Code = QString::fromLatin1(code);
    r.SecName = QString::fromLatin1(name);
    return r;
}

} // namespace vemo::testing
