#include "adjust/Recalc.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/ShellServices.h"
#include <QHash>
#include <cstring>

namespace vemo {

namespace {

// Every transaction record holds its date at the same place.
constexpr int TranDateAt = reccodec::offsetOf(&EqyRecord::TranDate);
static_assert(TranDateAt == reccodec::offsetOf(&DivRecord::TranDate));
static_assert(TranDateAt == reccodec::offsetOf(&DepRecord::TranDate));
static_assert(TranDateAt == reccodec::offsetOf(&ProRecord::TranDate));

// The number a date text spells: blanks before it skipped, digits up to the first other
// character; a blank date is 0.
long long dateNumber(const char* text, int width)
{
    int i = 0;
    while (i < width && text[i] == ' ')
        ++i;
    long long n = 0;
    for (int digits = 0; i < width && text[i] >= '0' && text[i] <= '9' && digits < 18; ++i, ++digits)
        n = n * 10 + (text[i] - '0');
    return n;
}

long long dateNumber(const QString& ymd)
{
    const QByteArray b = ymd.toLatin1();
    return dateNumber(b.constData(), int(b.size()));
}

bool onOrBefore(const char* record, long long asAt)
{
    return dateNumber(record + TranDateAt, 8) <= asAt;
}

// The records of the source dated on or before the date, as stored.
FileError recordsAsAt(const QString& source, int length, const QString& asAtDate, QByteArray& out)
{
    out.clear();
    const long long asAt = dateNumber(asAtDate);
    const RawRecordFile file(source, length);
    return file.readBlocks([&](const char* bytes, qint64, qsizetype count) {
        for (qsizetype i = 0; i < count; ++i) {
            const char* rec = bytes + i * length;
            if (onOrBefore(rec, asAt))
                out.append(rec, length);
        }
        return true;
    });
}

bool isParcel(const EqyRecord& r)
{
    const char t = r.TranType.data()[0];
    return t == 'B' || t == '1';
}

// Holdings of the parcels as the sales in the copy leave them. The records of one code stand
// together; walking each such run backwards, the sales met so far are those after the parcel.
void recountHoldings(std::vector<EqyRecord>& recs)
{
    size_t end = recs.size();
    while (end > 0) {
        const QByteArrayView code = recs[end - 1].Code.trimmedBytes();
        size_t begin = end - 1;
        while (begin > 0 && recs[begin - 1].Code.trimmedBytes() == code)
            --begin;
        QHash<QByteArray, Money> sold;  // parcel date and SeqNo -> units sold after it
        auto key = [](const FixedText<8>& date, std::int16_t seq) {
            QByteArray k = date.bytes().toByteArray();
            k.append(reinterpret_cast<const char*>(&seq), sizeof seq);
            return k;
        };
        for (size_t i = end; i-- > begin;) {
            EqyRecord& r = recs[i];
            if (r.TranType.data()[0] == 'S') {
                Money& s = sold[key(r.BuyDate, r.SeqNo)];
                s += r.Units;
            } else if (isParcel(r) && r.Holding != r.Units) {
                r.Holding = r.Units - sold.value(key(r.TranDate, r.SeqNo));
            }
        }
        end = begin;
    }
}

QString stepText(AsAtStep step)
{
    switch (step) {
    case AsAtStep::Equities: return QStringLiteral("Recalculating equities");
    case AsAtStep::Dividends: return QStringLiteral("Recalculating dividends");
    case AsAtStep::Options: return QStringLiteral("Recalculating options");
    case AsAtStep::Deposits: return QStringLiteral("Recalculating deposits");
    case AsAtStep::Property: return QStringLiteral("Recalculating property");
    }
    return {};
}

} // namespace

std::vector<AsAtStep> RecalcSteps(const QString& repKey)
{
    using S = AsAtStep;
    if (repKey == QLatin1String("CStatus"))
        return {S::Equities, S::Dividends};
    if (repKey == QLatin1String("OptStat"))
        return {S::Options};
    if (repKey == QLatin1String("PStatusClsc"))
        return {S::Equities, S::Dividends, S::Options};
    if (repKey == QLatin1String("Holdings"))
        return {S::Equities, S::Options};
    if (repKey == QLatin1String("Perform") || repKey == QLatin1String("Reval") || repKey == QLatin1String("TransRep"))
        return {S::Equities};
    if (repKey == QLatin1String("PFIncome"))
        return {S::Dividends, S::Deposits};
    if (repKey == QLatin1String("Value") || repKey == QLatin1String("ValueInd"))
        return {S::Equities, S::Deposits};
    if (repKey == QLatin1String("Deposits"))
        return {S::Deposits};
    if (repKey == QLatin1String("Property"))
        return {S::Property};
    return {};
}

FileError CopyRecordsAsAt(const QString& source, const QString& copy, int recordLength,
                          const QString& asAtDate)
{
    QByteArray kept;
    if (FileError e = recordsAsAt(source, recordLength, asAtDate, kept))
        return e;
    return RawRecordFile(copy, recordLength).rewriteRaw(kept);
}

FileError CopyEquitiesAsAt(const QString& source, const QString& copy, const QString& asAtDate)
{
    QByteArray kept;
    if (FileError e = recordsAsAt(source, EqyRecord::Length, asAtDate, kept))
        return e;
    std::vector<EqyRecord> recs(size_t(kept.size() / EqyRecord::Length));
    for (size_t i = 0; i < recs.size(); ++i)
        reccodec::decodeFrom(kept.constData() + qsizetype(i) * EqyRecord::Length, recs[i]);
    recountHoldings(recs);
    return RecordFile<EqyRecord>(copy).rewrite(recs);
}

bool RecalcPortfolio(App& app, const QString& asAtDate)
{
    AsAtCopies& names = app.report.AsAt;
    names = AsAtCopies{};
    const std::vector<AsAtStep> steps = RecalcSteps(app.report.RepKey);

    ProgressBox* box = app.shell ? &app.shell->taskBox() : nullptr;
    if (box)
        box->start(QStringLiteral("Task Box"), QStringLiteral("Recalculating portfolio"));
    BusyPointer busy(app.shell);

    const QString& data = app.settings.DataPath;
    const CurrentPortfolio& pf = app.pf;
    AsAtCopies built;
    bool any = false;
    FileError err;
    for (AsAtStep step : steps) {
        if (box)
            box->setText(stepText(step));
        // Options have no as-at copy: their reports read the current option file.
        if (step == AsAtStep::Options)
            continue;
        if (!pf.isSelected()) {
            err.number = FileErr::BadFileName;
            err.description = QStringLiteral("No portfolio is selected.");
            break;
        }
        // A file behind a link into a folder that is away gets no copy, which would be empty:
        // the report reads the file itself, and names it as left out.
        const QString own = step == AsAtStep::Equities ? pf.EqyFile
            : step == AsAtStep::Dividends              ? pf.DivFile
            : step == AsAtStep::Deposits               ? pf.DepFile
                                                       : pf.ProFile;
        if (files::linkAwayAtName(dataFile(data, own.trimmed()))) {
            any = true;
            continue;
        }
        switch (step) {
        case AsAtStep::Equities:
            err = CopyEquitiesAsAt(dataFile(data, pf.EqyFile.trimmed()), dataFile(data, TempEqyName), asAtDate);
            built.TempEqyFile = TempEqyName;
            break;
        case AsAtStep::Dividends:
            err = CopyRecordsAsAt(dataFile(data, pf.DivFile.trimmed()), dataFile(data, TempDivName),
                                  DivRecord::Length, asAtDate);
            built.TempDivFile = TempDivName;
            break;
        case AsAtStep::Deposits:
            err = CopyRecordsAsAt(dataFile(data, pf.DepFile.trimmed()), dataFile(data, TempDepName),
                                  DepRecord::Length, asAtDate);
            built.TempDepFile = TempDepName;
            break;
        case AsAtStep::Property:
            err = CopyRecordsAsAt(dataFile(data, pf.ProFile.trimmed()), dataFile(data, TempProName),
                                  ProRecord::Length, asAtDate);
            built.TempProFile = TempProName;
            break;
        case AsAtStep::Options:
            break;
        }
        if (err)
            break;
        any = true;
    }
    if (box)
        box->close();
    if (err) {
        if (app.prompter)
            ShowFileError(*app.prompter, err);
        return false;
    }
    if (!any)
        return false;
    built.portfolio = pf.number();
    built.asAtDate = asAtDate;
    names = built;
    return true;
}

QString ReportSourceFile(const App& app, AsAtStep step)
{
    const AsAtCopies& c = app.report.AsAt;
    const CurrentPortfolio& pf = app.pf;
    const bool copies = !app.report.UseCurrent && c.portfolio != 0 && c.portfolio == pf.number();
    QString own, copy;
    switch (step) {
    case AsAtStep::Equities: own = pf.EqyFile; copy = c.TempEqyFile; break;
    case AsAtStep::Dividends: own = pf.DivFile; copy = c.TempDivFile; break;
    case AsAtStep::Deposits: own = pf.DepFile; copy = c.TempDepFile; break;
    case AsAtStep::Property: own = pf.ProFile; copy = c.TempProFile; break;
    case AsAtStep::Options: own = pf.OptFile; break;
    }
    return dataFile(app.settings.DataPath, (copies && !copy.isEmpty() ? copy : own).trimmed());
}

} // namespace vemo
