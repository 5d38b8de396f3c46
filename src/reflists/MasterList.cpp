#include "reflists/MasterList.h"
#include "core/FileHelpers.h"
#include "reflists/CodeLists.h"
#include "core/Cp1252.h"
#include "core/Format.h"
#include "core/Sheet.h"
#include <QDir>

namespace vemo {

namespace {

constexpr char Originals[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
static_assert(sizeof(Originals) == 63 && sizeof(MasterCharImages) == 63);

bool isAsciiLetterOrDigit(int ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

QString pathOf(const QString& sysPath, const QString& name)
{
    return files::resolve(dataFile(sysPath, name));
}

} // namespace

const MasterCharTables& BuildMasterCharTables()
{
    static const MasterCharTables tables = [] {
        MasterCharTables t;
        for (int i = 0; i < 62; ++i)
            t.MasterCharTable[size_t(Originals[i])] = std::int16_t(MasterCharImages[i]);
        for (int i = 0; i < 62; ++i)
            t.MasterCharInverse[size_t(t.MasterCharTable[size_t(Originals[i])])] = std::int16_t(Originals[i]);
        return t;
    }();
    return tables;
}

std::int16_t UnscrambleChar(std::int16_t ch)
{
    return isAsciiLetterOrDigit(ch) ? BuildMasterCharTables().MasterCharInverse[size_t(ch)] : 0;
}

std::int16_t ScrambleChar(std::int16_t ch)
{
    return isAsciiLetterOrDigit(ch) ? BuildMasterCharTables().MasterCharTable[size_t(ch)] : ch;
}

bool MasterList::exists(const QString& sysPath, FileError* err)
{
    return files::fileToRead(pathOf(sysPath, MasterListFile), err, nullptr, files::AwayLink::Unread);
}

FileError MasterList::damaged(const QString& file, const QString& why) const
{
    FileError e;
    e.number = FileErr::BadFileFormat;
    e.path = pathOf(sysPath_, file);
    e.description = QStringLiteral("%1 %2").arg(QDir::toNativeSeparators(e.path), why);
    return e;
}

FileError MasterList::load(const QString& sysPath)
{
    sysPath_ = sysPath;
    records_.clear();
    start_.fill(0);
    FileError err;
    const QByteArray recs = files::readAll(pathOf(sysPath, MasterListFile), &err);
    if (err)
        return err;
    if (recs.size() % MasterRecordLength != 0)
        return damaged(MasterListFile, QStringLiteral("is not a whole number of %1-byte records").arg(MasterRecordLength));

    // No index: no start records. One that stands but cannot be read is told.
    const std::optional<QByteArray> index = files::readAllIfThere(pathOf(sysPath, MasterIndexFile), &err);
    if (err)
        return err;
    if (index) {
        const QByteArray& idx = *index;
        QString line = cp1252::decode(idx.left(idx.indexOf('\n') < 0 ? idx.size() : idx.indexOf('\n')));
        line.remove(QLatin1Char(' ')).remove(QLatin1Char('\r'));
        const QStringList values = line.split(QLatin1Char(','));
        if (values.size() != 26)
            return damaged(MasterIndexFile, QStringLiteral("does not hold one start record for each letter A to Z"));
        const qint64 n = recs.size() / MasterRecordLength;
        std::array<int, 26> starts{};
        for (int i = 0; i < 26; ++i) {
            const QString& v = values[i];
            if (v.isEmpty())
                continue;
            bool ok = false;
            const qlonglong r = v.toLongLong(&ok);
            if (!ok || r < 0 || v.startsWith(QLatin1Char('+')))
                return damaged(MasterIndexFile, QStringLiteral("has a start record that is not a whole number"));
            starts[size_t(i)] = r <= n ? int(r) : 0;  // beyond the file: no codes of that letter
        }
        start_ = starts;
    }
    records_ = recs;
    return {};
}

int MasterList::startRecord(QChar letter) const
{
    const char16_t c = letter.unicode();
    return c >= u'A' && c <= u'Z' ? start_[size_t(c - u'A')] : 0;
}

std::optional<MasterEntry> MasterList::lookup(const QString& code, qint64 startRecord, bool wholeFile,
                                             FileError* err) const
{
    if (err)
        *err = {};
    const QString wanted = code.trimmed().toUpper();
    if (wanted.isEmpty() || startRecord < 1)
        return std::nullopt;
    const QByteArray key = cp1252::encodeField(wanted, 6);
    const qint64 n = count();
    for (qint64 r = startRecord; r <= n; ++r) {
        const char* rec = records_.constData() + (r - 1) * MasterRecordLength;
        if (!wholeFile && rec[0] != key[0])
            break;  // the block of this first character has ended
        if (QByteArrayView(rec, 6) != key)
            continue;
        QString text = cp1252::decode(QByteArrayView(rec, MasterRecordLength));
        for (int i = 6; i < MasterRecordLength; ++i) {
            const QChar c = text[i];
            if (isAsciiLetterOrDigit(c.unicode())) {
                text[i] = QChar(UnscrambleChar(std::int16_t(c.unicode())));
            } else if (c.isLetterOrNumber()) {
                if (err)
                    *err = damaged(MasterListFile, QStringLiteral("record %1 holds a character that cannot be read").arg(r));
                return std::nullopt;
            }
        }
        MasterEntry e;
        e.value7 = text.mid(6, 1);
        e.value8 = text.mid(7, 2);
        e.industryClass = text.mid(9, 3);
        e.securityName = text.mid(12, 35).trimmed();
        e.value47 = text.mid(46, 15).trimmed();
        return e;
    }
    return std::nullopt;
}

std::optional<MasterProposal> ProposeFromMasterList(const QString& sysPath, const QString& code, FileError* err)
{
    if (err)
        *err = {};
    if (code.trimmed().isEmpty())
        return std::nullopt;
    // A master list that cannot be looked at is named, never taken for none.
    if (FileError looked; !MasterList::exists(sysPath, &looked)) {
        if (err)
            *err = looked;
        return std::nullopt;
    }
    MasterList master;
    FileError e = master.load(sysPath);
    auto found = e ? std::nullopt : master.lookup(code, 1, true, &e);
    const QString key = code.trimmed();
    if (!e && !found && key.size() > 3)
        found = master.lookup(key.left(3), 1, true, &e);
    if (e) {
        if (err)
            *err = e;
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    const QString cls = found->industryClass.trimmed();
    return MasterProposal{found->securityName, ClassNumberText(cls).value_or(cls)};
}

FileError UpdateFromMasterList(Sheet& s, const MasterList& master, bool missingOnly,
                               const std::function<void(int row)>& progress)
{
    for (int r = 1; r <= s.maxRow(); ++r) {
        if (progress)
            progress(r);
        const QString code = s.textRC(r, 1).toUpper().trimmed();
        const QString cls = s.textRC(r, 3).trimmed();
        const QString name = s.textRC(r, 2).trimmed();
        if (code.isEmpty())
            continue;
        if (missingOnly && !cls.isEmpty() && !name.isEmpty())
            continue;
        const QChar first = code[0];
        const int start = first >= QLatin1Char('A') && first <= QLatin1Char('Z') ? master.startRecord(first) : 1;
        if (start == 0)
            continue;
        FileError err;
        const auto found = master.lookup(code, start, false, &err);
        if (err)
            return err;
        const QString mName = found ? found->securityName : QString();
        const QString mClass = found ? found->industryClass : QString();
        const QString mClassText = ClassNumberText(mClass).value_or(mClass.trimmed());
        if (missingOnly) {
            if (name.isEmpty())
                s.setText(r, 2, mName);
            if (cls.isEmpty())
                s.setText(r, 3, mClassText);
        } else {
            if (IsNumericText(mClass) && Val(mClass) > 0)
                s.setText(r, 3, mClassText);
            if (!mName.isEmpty())
                s.setText(r, 2, mName);
        }
    }
    return {};
}

} // namespace vemo
