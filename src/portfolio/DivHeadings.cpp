#include "portfolio/DivHeadings.h"
#include "core/App.h"
#include "core/Ini.h"

namespace vemo {

namespace {
QString sectionOf(const QString& number) { return QStringLiteral("DORI") + number; }
} // namespace

void LoadDivHeadings(App& app)
{
    const QString dp = app.settings.DataPath;
    const QString section = sectionOf(app.pf.PFNum.trimmed());
    for (int k = 0; k <= 5; ++k) {
        QString v = ReadJuvIni(dp, section, QStringLiteral("Div%1").arg(k));
        if (v == IniUnknown)
            v = QStringLiteral("unnamed");
        ExtDivHead h;
        const int comma = v.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            h.heading = v.left(comma).trimmed();
            if (h.heading.isEmpty())
                h.heading = QStringLiteral("unnamed");
            h.flag = IniInt(v.mid(comma + 1).trimmed(), 0, -32768, 32767);
        } else {
            h.heading = QStringLiteral("unnamed");
            h.flag = 1;
        }
        app.pf.ExtDivHeads[size_t(k)] = h;
    }
    QString ext = ReadJuvIni(dp, section, QStringLiteral("Extended"));
    if (ext == IniUnknown)
        ext = QStringLiteral("0");
    app.pf.ExtDivOn = IniInt(ext, 0, -32768, 32767);
}

bool WriteDivHeadings(const QString& dataPath, int n, const std::array<ExtDivHead, 7>& heads)
{
    const QString section = sectionOf(QString::number(n));
    for (int i = 0; i <= 5; ++i) {
        const ExtDivHead& h = heads[size_t(i)];
        if (!WriteJuvIni(dataPath, section, QStringLiteral("Div%1").arg(i),
                         h.heading + QLatin1Char(',') + QString::number(h.flag)))
            return false;
    }
    return true;
}

} // namespace vemo
