#include "portfolio/PortfolioRegister.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/RecordFile.h"
#include "core/FileHelpers.h"

namespace vemo {

namespace {

const QString BackupName = QStringLiteral("PFHead.BAK");
const QString TempName = QStringLiteral("PFHead.TMP");
const QString SavedName = QStringLiteral("PFHead.JUV");

// Trims blanks and the zero bytes an unwritten field may hold.
QString trimField(const QString& s)
{
    QString t = s;
    t.replace(QChar(0), QLatin1Char(' '));
    return t.trimmed();
}

} // namespace

QString NumText(int n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

RegisterData ReadRegister(const QString& dataPath)
{
    RegisterData d;
    const QString path = dataFile(dataPath, PFHeadFile);
    FileError err;
    if (!files::fileToRead(path, &err) && !err) {
        // Opening the register creates it empty.
        d.error = RawRecordFile(path, PFHeadRecord::Length).ensureExists();
        return d;
    }
    const QByteArray bytes = err ? QByteArray() : files::readAll(path, &err);
    if (err) {
        d.error = err;
        d.damaged = true;
        return d;
    }
    d.damaged = bytes.size() % PFHeadRecord::Length != 0;
    d.recordCount = bytes.size() / PFHeadRecord::Length;
    const qint64 n = std::min<qint64>(d.recordCount, MaxPortfolios);
    for (qint64 i = 1; i <= n; ++i) {
        const auto rec = PFHeadRecord::decode(
            QByteArrayView(bytes.constData() + (i - 1) * PFHeadRecord::Length, PFHeadRecord::Length));
        d.names[i] = trimField(rec.PortName.toString());
        d.spare1[i] = rec.Spare1.toString();
        d.stopPcts[i] = rec.StopPct;
    }
    return d;
}

std::optional<std::int16_t> ReadStopPct(const QString& dataPath, int n, FileError* err)
{
    *err = {};
    RecordFile<PFHeadRecord> f(dataFile(dataPath, PFHeadFile));
    qint64 count = 0;
    // None yet: nothing stored. One that stands but cannot be read is told, never taken for one
    // without the record; one that is not whole records keeps what its whole records say (the
    // caller's).
    if (!files::fileToRead(f.path(), err) || f.count(count) || n < 1 || n > count)
        return std::nullopt;
    PFHeadRecord rec;
    if (FileError e = f.read(n, rec); e.number == FileErr::BadFileFormat || e.number == FileErr::BadRecordNumber) {
        return std::nullopt;  // changed under the read: as the count would have found it
    } else if (e) {
        *err = e;
        return std::nullopt;
    }
    return rec.StopPct;
}

QByteArray EncodeRegister(const RegisterData& data)
{
    QByteArray bytes;
    bytes.reserve(MaxPortfolios * PFHeadRecord::Length);
    for (int i = 1; i <= MaxPortfolios; ++i) {
        PFHeadRecord rec;
        rec.PortName = data.names[i].trimmed();
        rec.Spare1 = data.spare1[i];
        if (!rec.PortName.isBlank()) {
            rec.EqyFileName = portfolioFileName(i, QStringLiteral("EQY"));
            rec.DivFileName = portfolioFileName(i, QStringLiteral("DIV"));
        }
        rec.StopPct = data.stopPcts[i];
        bytes += rec.encode();
    }
    return bytes;
}

QString RegisterPath(const QString& dataPath, FileError* err)
{
    const QString live = files::resolve(dataFile(dataPath, PFHeadFile));
    // One that stands but cannot be looked at (or a folder in its place) is named: a save under
    // the new name beside it would leave two registers.
    if (files::fileToRead(live, err) || *err)
        return live;
    return dataFile(dataPath, SavedName);
}

FileError BackUpRegister(const QString& dataPath)
{
    FileError err;
    const QString live = RegisterPath(dataPath, &err);
    return err ? err : files::copyBeforeRewrite(live, dataFile(dataPath, BackupName));
}

FileError WriteRegister(const QString& dataPath, const RegisterData& data)
{
    const QByteArray bytes = EncodeRegister(data);
    FileError looked;
    const QString target = RegisterPath(dataPath, &looked);
    if (looked)
        return looked;
    const QString tmp = dataFile(dataPath, TempName);
    if (FileError e = files::writeAtomic(tmp, bytes)) {
        files::remove(tmp);
        return e;
    }
    // The backup is a courtesy copy; the live file is never touched before the new one is
    // complete, so a failed backup does not stop the save. A save that may not write the
    // register at all makes no backup either.
    if (FileError e = BackUpRegister(dataPath); e.number == FileErr::UnfinishedChange) {
        files::remove(tmp);
        return e;
    }
    if (FileError e = files::rename(tmp, target)) {
        files::remove(tmp);
        return e;
    }
    return {};
}

void RemoveRegisterLeftover(const QString& dataPath)
{
    if (!dataPath.trimmed().isEmpty())
        (void)files::remove(dataFile(dataPath, TempName));  // one that cannot be removed now goes at the next start
}

FileError RegisterWithChangedRecord(const QString& dataPath, int n, const std::function<void(PFHeadRecord&)>& change,
                                    std::vector<PFHeadRecord>& recs)
{
    RecordFile<PFHeadRecord> f(dataFile(dataPath, PFHeadFile));
    if (FileError e = f.readAll(recs))
        return e;
    if (n < 1 || n > qint64(recs.size())) {
        FileError e;
        e.number = FileErr::BadRecordNumber;
        e.path = f.resolvedPath();
        e.description = QStringLiteral("Bad record number %1: %2").arg(n).arg(f.resolvedPath());
        return e;
    }
    change(recs[size_t(n - 1)]);
    return {};
}

FileError UpdateRegisterRecord(const QString& dataPath, int n,
                               const std::function<void(PFHeadRecord&)>& change)
{
    std::vector<PFHeadRecord> recs;
    if (FileError e = RegisterWithChangedRecord(dataPath, n, change, recs))
        return e;
    return RecordFile<PFHeadRecord>(dataFile(dataPath, PFHeadFile)).rewrite(recs);
}

} // namespace vemo
