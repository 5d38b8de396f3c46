#include "portfolio/CodesHeld.h"
#include "core/LinksAwayQuestion.h"
#include "portfolio/PendingCodeChanges.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "core/FolderIndex.h"
#include "core/App.h"
#include "core/Cp1252.h"
#include <QDir>
#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace vemo {

namespace {

class Collector {
public:
    Collector(bool allCodes, CodeListResult& result) : all_(allCodes), result_(result) {}

    // Scans one file in one pass; a missing file is skipped. False when the scan failed.
    template <class R, class QualifiesFn>
    bool scan(const QString& path, QChar kind, QualifiesFn qualifies)
    {
        Code last{};
        bool any = false;
        const FileError e = RecordFile<R>(path).forEach([&](const R& r, qint64) {
            any = true;
            const Code code = normalised(r.Code);
            // A blank code names nothing and is never listed.
            if (code.n == 0 || code == last)
                return;
            if (!(all_ || qualifies(r)) || !listed_.insert(code).second)
                return;
            result_.codes.append({cp1252::decode(QByteArrayView(code.b.data(), code.n)), kind});
            last = code;
            if (kind == QLatin1Char('D'))
                result_.DivCodeAdded = true;
        });
        if (e)
            result_.error = e;
        // A file that gave no codes is asked whether it is left out (lost outside the program,
        // behind a link away, owed a change): its codes are then not known, never none.
        else if (!any)
            if (std::optional<files::LinkAway> l = files::leftOutFile(path))
                files::AwayReads::noteLeftOut(*l);
        return !e;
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
    // A code trimmed and in upper case (as UpperCode), in its stored bytes.
    struct Code {
        std::array<char, 6> b;
        qsizetype n;
        auto operator<=>(const Code&) const = default;
    };
    static Code normalised(const FixedText<6>& field)
    {
        const QByteArrayView t = field.trimmedBytes();
        Code c{{}, t.size()};
        std::copy(t.begin(), t.end(), c.b.begin());
        cp1252::upperInPlace(c.b.data(), t.size());
        return c;
    }

    bool all_;
    CodeListResult& result_;
    std::set<Code> listed_;
};

void scanAll(const QString& dataPath, Collector& c, bool withDividends, CodeListResult& result)
{
    std::vector<PFHeadRecord> regs;
    if (FileError e = RecordFile<PFHeadRecord>(dataFile(dataPath, PFHeadFile)).readAll(regs)) {
        result.error = e;
        return;
    }
    for (size_t i = 0; i < regs.size(); ++i) {
        if (regs[i].PortName.trimmed().isEmpty())
            continue;
        const int p = int(i) + 1;
        if (!c.shares(dataFile(dataPath, portfolioFileName(p, QStringLiteral("EQY")))))
            return;
        if (withDividends && !c.dividends(dataFile(dataPath, portfolioFileName(p, QStringLiteral("DIV")))))
            return;
        if (!c.options(dataFile(dataPath, portfolioFileName(p, QStringLiteral("OPT")))))
            return;
    }
}

} // namespace

CodeListResult BuildPortfolioCodeList(App& app, int allCodes, int withDividends, int portfolios)
{
    CodeListResult result;
    const QString dataPath = app.settings.DataPath;
    // A file an earlier code change could not read would list the old code: the change is made
    // first where it can be.
    MakePendingCodeChanges(app, false);
    // The data folder is read at most once, however many portfolios' files are read.
    files::FolderIndex dataFolder(dataPath);
    files::AwayReads reads;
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

    result.leftOut = reads.noted();
    // A trades file lost and written since is read, but the codes only its earlier trades held
    // are in no file read: told, so that their prices are not passed over in silence.
    for (files::LinkAway& l : reads.takeWrittenSince())
        if (std::none_of(result.leftOut.begin(), result.leftOut.end(), [&l](const files::LinkAway& k) { return k.link == l.link; }))
            result.writtenSince.push_back(std::move(l));
    std::vector<CodeHeldRecord> recs;
    recs.reserve(size_t(result.codes.size()));
    for (const CodeHeld& h : result.codes)
        recs.push_back({h.code + h.kind});
    if (FileError e = out.rewrite(recs); e && !result.error)
        result.error = e;
    return result;
}

ListMessage CodesLeftOutNote(const std::vector<files::LinkAway>& left, const std::vector<files::LinkAway>& writtenSince)
{
    ListMessage since;
    if (!writtenSince.empty()) {
        QStringList names;
        for (const files::LinkAway& l : writtenSince)
            names << QDir::toNativeSeparators(l.link);
        since = MakeListMessage(QStringLiteral("Lost outside the program and written since: "), names,
                                QStringLiteral(".\nThe codes only what %1 before held are not in the list. %2")
                                    .arg(writtenSince.size() == 1 ? QStringLiteral("it held") : QStringLiteral("they held"),
                                         LostWayBack(writtenSince)));
    }
    if (left.empty())
        return since;
    ListMessage m = LeftOutRefusal(QString(), left,
                          (left.size() == 1 ? QStringLiteral("\nThe codes it holds are not in the list; ")
                                            : QStringLiteral("\nThe codes they hold are not in the list; "))
                              + OnceBack(left) + QStringLiteral(", make the list again."));
    if (writtenSince.empty())
        return m;
    since.text.prepend(QStringLiteral("\n\n"));
    return JoinListMessages(m, since);
}

FileError ReadPortfolioCodeList(const QString& dataPath, QList<CodeHeld>& out)
{
    out.clear();
    const RecordFile<CodeHeldRecord> file(dataFile(dataPath, PFCodesFile));
    const FileError e = file.forEach([&](const CodeHeldRecord& r, qint64) {
        const QString t = r.Entry.trimmed();
        if (!t.isEmpty())
            out.append({t.chopped(1), t.back()});
    });
    if (e)
        out.clear();
    return e;
}

} // namespace vemo
