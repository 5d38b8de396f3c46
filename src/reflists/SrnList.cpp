#include "reflists/SrnList.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/App.h"

namespace vemo {

QByteArray SrnRecord::encode() const { return reccodec::encode(*this); }
SrnRecord SrnRecord::decode(QByteArrayView bytes) { return reccodec::decode<SrnRecord>(bytes); }

QString SrnListPath(const App& app)
{
    const int n = app.pf.number();
    if (n < 1)
        return {};
    return dataFile(app.settings.DataPath, portfolioFileName(n, QStringLiteral("SRN")));
}

FileError FindSrnRecord(const QString& path, const QString& code, std::optional<SrnMatch>& out)
{
    out.reset();
    const QString wanted = UpperCode(code.trimmed());
    return RecordFile<SrnRecord>(path).forEach([&](const SrnRecord& r, qint64 n) {
        if (r.Code.trimmed() != wanted)
            return true;
        out = SrnMatch{n, r};
        return false;
    });
}

} // namespace vemo
