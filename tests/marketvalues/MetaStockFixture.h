#pragma once
// MetaStock folders written by the tests: the index files MASTER, EMASTER and XMASTER and the
// data files, with dates and prices in the old BASIC float format.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace vemo::test {

// A number as a 4-byte BASIC float (the inverse of the reader's conversion).
inline QByteArray mbf(double v)
{
    QByteArray b(4, '\0');
    if (v == 0)
        return b;
    int e = 0;
    double m = std::frexp(std::fabs(v), &e);  // |v| = m * 2^e, m in [0.5, 1)
    auto mant = std::uint32_t(std::lround((2 * m - 1) * 8388608.0));
    if (mant == (1u << 23)) {
        mant = 0;
        ++e;
    }
    b[0] = char(mant & 0xFF);
    b[1] = char((mant >> 8) & 0xFF);
    b[2] = char(((mant >> 16) & 0x7F) | (v < 0 ? 0x80 : 0));
    b[3] = char(e + 128);
    return b;
}

inline void putU16(QByteArray& b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

inline void putText(QByteArray& b, int at, const QByteArray& text, char pad)
{
    for (int i = 0; i < text.size(); ++i)
        b[at + i] = text[i];
    Q_UNUSED(pad);
}

struct MsDay {
    int ymd;
    double close;
};

struct MsSecurity {
    QByteArray symbol;
    int fileNumber = 1;
    int fields = 7;
    std::vector<MsDay> days;  // oldest first
    char period = 'D';        // as the index gives it: 'D' daily, 'W' weekly, 'M' monthly
};

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// MASTER: a 53-byte header counting the securities, then one record each.
inline QByteArray masterBytes(const std::vector<MsSecurity>& secs)
{
    QByteArray out(53, '\0');
    putU16(out, 0, int(secs.size()));
    putU16(out, 2, secs.empty() ? 0 : secs.back().fileNumber);
    for (const MsSecurity& s : secs) {
        QByteArray r(53, ' ');
        r[0] = char(s.fileNumber);
        r[1] = 'e';
        r[2] = 0;
        r[3] = char(4 * s.fields);
        r[4] = char(s.fields);
        putText(r, 7, "NAME OF " + s.symbol, ' ');
        r.replace(25, 4, mbf(1040101 - 0));
        r.replace(29, 4, mbf(1040105));
        r[33] = s.period;
        putText(r, 36, s.symbol, ' ');
        out += r;
    }
    return out;
}

// EMASTER: 192-byte records, texts padded with NULs.
inline QByteArray emasterBytes(const std::vector<MsSecurity>& secs)
{
    QByteArray out(192, '\0');
    putU16(out, 0, int(secs.size()));
    for (const MsSecurity& s : secs) {
        QByteArray r(192, '\0');
        r[0] = '3';
        r[1] = '0';
        r[2] = char(s.fileNumber);
        r[6] = char(s.fields);
        putText(r, 11, s.symbol, '\0');
        putText(r, 32, "NAME OF " + s.symbol, '\0');
        r[60] = s.period;
        out += r;
    }
    return out;
}

// XMASTER: 150-byte records for the files numbered above 255, after a header counting them
// (`counted` in place of their count when given).
inline QByteArray xmasterBytes(const std::vector<MsSecurity>& secs, int counted = -1)
{
    QByteArray out(150, '\0');
    putU16(out, 10, counted >= 0 ? counted : int(secs.size()));
    for (const MsSecurity& s : secs) {
        QByteArray r(150, '\0');
        r[0] = 0x01;
        putText(r, 1, s.symbol, '\0');
        putText(r, 16, "NAME OF " + s.symbol, '\0');
        r[62] = s.period;
        putU16(r, 65, s.fileNumber);
        out += r;
    }
    return out;
}

// A data file: a header record giving the number of the last record, then one record a day
// with the close in its place for the number of fields and the other prices beside it.
inline QByteArray dataBytes(const MsSecurity& s)
{
    const int len = 4 * s.fields;
    QByteArray out(len, '\0');
    putU16(out, 2, int(s.days.size()) + 1);
    const int closeAt = s.fields == 5 ? 3 : s.fields == 8 ? 5 : 4;
    for (const MsDay& d : s.days) {
        QByteArray r;
        for (int f = 0; f < s.fields; ++f)
            r += f == 0 ? mbf(d.ymd - 19000000) : f == closeAt ? mbf(d.close) : mbf(d.close + f);
        out += r;
    }
    return out;
}

inline QString dataFileName(const MsSecurity& s, bool mwd = false)
{
    return QStringLiteral("F%1.%2").arg(s.fileNumber).arg(mwd ? "MWD" : "DAT");
}

// A folder of securities indexed by MASTER (and EMASTER when asked), each with its data file.
inline void writeMsFolder(const QString& folder, const std::vector<MsSecurity>& secs, bool withEmaster = true)
{
    writeFile(folder + "/MASTER", masterBytes(secs));
    if (withEmaster)
        writeFile(folder + "/EMASTER", emasterBytes(secs));
    for (const MsSecurity& s : secs)
        writeFile(folder + "/" + dataFileName(s), dataBytes(s));
}

} // namespace vemo::test
