#include "portfolio/CodesHeld.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include <QSet>
#include <vector>

namespace vemo {

namespace {

class Collector {
public:
    Collector(bool allCodes, CodeListResult& result) : all_(allCodes), result_(result) {}

    // Scans one file; a missing file is skipped. False when the scan failed.
    template <class R, class QualifiesFn>
    bool scan(const QString& path, QChar kind, QualifiesFn qualifies)
    {
        std::vector<R> records;
        if (FileError e = RecordFile<R>(path).readAll(records)) {
            result_.error = e;
            return false;
        }
        QString last;
        for (const R& r : records) {
            const QString code = UpperCode(r.Code.trimmed());
            // A blank code names nothing and is never listed.
            if (code.isEmpty() || code == last)
                continue;
            if (!(all_ || qualifies(r)) || listed_.contains(code))
                continue;
            listed_.insert(code);
            result_.codes.append({code, kind});
            last = code;
            if (kind == QLatin1Char('D'))
                result_.DivCodeAdded = true;
        }
        return true;
    }

    bool shares(const QString& path)
    {
        return scan<EqyRecord>(path, QLatin1Char('E'), [](const EqyRecord& r) { return !r.Holding.isZero(); });
    }
    bool dividends(const QString& path)
    {
        return scan<DivRecord>(path, QLatin1Char('D'), [](const DivRecord&) { return true; });
    }
    bool options(const QString& path)
    {
        return scan<OptRecord>(path, QLatin1Char('O'), [](const OptRecord& r) { return !r.OpenContracts.isZero(); });
    }

private:
    bool all_;
    CodeListResult& result_;
    QSet<QString> listed_;
};

void scanAll(const QString& dataPath, Collector& c, bool withDividends, CodeListResult& result)
{
    std::vector<PFHeadRecord> regs;
    if (FileError e = RecordFile<PFHeadRecord>(dataFile(dataPath, QStringLiteral("PFHEAD.JUV"))).readAll(regs)) {
        result.error = e;
        return;
    }
    for (size_t i = 0; i < regs.size(); ++i) {
        if (regs[i].PortName.trimmed().isEmpty())
            continue;
        const int p = int(i) + 1;
        if (!c.shares(dataFile(dataPath, portfolioFileName(p, QStringLiteral("Eqy")))))
            return;
        if (withDividends && !c.dividends(dataFile(dataPath, portfolioFileName(p, QStringLiteral("Div")))))
            return;
        if (!c.options(dataFile(dataPath, portfolioFileName(p, QStringLiteral("Opt")))))
            return;
    }
}

} // namespace

CodeListResult BuildPortfolioCodeList(App& app, int allCodes, int withDividends, int portfolios)
{
    CodeListResult result;
    const QString dataPath = app.settings.DataPath;
    const RecordFile<CodeHeldRecord> out(dataFile(dataPath, PFCodesFile));
    files::remove(out.path());  // a stale list never survives a failed build

    Collector c(allCodes != 0, result);
    if (portfolios == 0) {
        scanAll(dataPath, c, withDividends == -1, result);
    } else if (portfolios == -1) {
        const QString eqy = app.pf.EqyFile.trimmed();
        const QString opt = app.pf.OptFile.trimmed();
        const bool ok = eqy.isEmpty() || c.shares(dataFile(dataPath, eqy));
        if (ok && !opt.isEmpty())
            c.options(dataFile(dataPath, opt));
    }

    std::vector<CodeHeldRecord> recs;
    recs.reserve(size_t(result.codes.size()));
    for (const CodeHeld& h : result.codes)
        recs.push_back({h.code + h.kind});
    if (FileError e = out.rewrite(recs); e && !result.error)
        result.error = e;
    return result;
}

FileError ReadPortfolioCodeList(const QString& dataPath, QList<CodeHeld>& out)
{
    out.clear();
    std::vector<CodeHeldRecord> recs;
    if (FileError e = RecordFile<CodeHeldRecord>(dataFile(dataPath, PFCodesFile)).readAll(recs))
        return e;
    for (const CodeHeldRecord& r : recs) {
        const QString t = r.Entry.trimmed();
        if (!t.isEmpty())
            out.append({t.chopped(1), t.back()});
    }
    return {};
}

} // namespace vemo
