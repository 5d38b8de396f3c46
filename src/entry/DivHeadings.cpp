#include "entry/DivHeadings.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/Ini.h"
#include <QDir>

namespace vemo {

namespace {
QString section(const App& app) { return QStringLiteral("DORI") + app.pf.PFNum.trimmed(); }
QString juv(const App& app) { return QDir(app.settings.DataPath).filePath(QStringLiteral("JUV.ini")); }
QString flagText(int flag) { return flag < 0 ? QString::number(flag) : QLatin1Char(' ') + QString::number(flag); }
} // namespace

QStringList BrokenDivHeadingKeys(const App& app)
{
    QStringList broken;
    for (int k = 0; k <= 5; ++k) {
        const QString key = QStringLiteral("Div%1").arg(k);
        const QString v = ReadJuvIni(app.settings.DataPath, section(app), key);
        if (v == IniUnknown)
            continue;
        const qsizetype comma = v.indexOf(QLatin1Char(','));
        const QString flag = comma < 0 ? QString() : v.mid(comma + 1).trimmed();
        if (flag != QLatin1String("0") && flag != QLatin1String("1"))
            broken << key;
    }
    return broken;
}

DivHeadsSaved SaveDivHeadings(App& app, const std::array<QString, 6>& headings,
                              const std::array<int, 6>& flags, int* badRow)
{
    for (int k = 0; k < 6; ++k)
        if (headings[size_t(k)].contains(QLatin1Char(','))) {
            if (badRow)
                *badRow = k;
            return DivHeadsSaved::CommaRefused;
        }
    for (int k = 0; k < 6; ++k) {
        const QString heading = headings[size_t(k)].trimmed();
        const int flag = flags[size_t(k)];
        FileError err;
        if (!ini::write(juv(app), section(app), QStringLiteral("Div%1").arg(k),
                        heading + QLatin1Char(',') + flagText(flag), &err)) {
            if (app.prompter)
                ShowFileError(*app.prompter, err);
            if (badRow)
                *badRow = k;
            return DivHeadsSaved::Failed;
        }
        ExtDivHead& h = app.pf.ExtDivHeads[size_t(k)];
        h.heading = heading.isEmpty() ? QStringLiteral("unnamed") : heading;
        h.flag = flag;
    }
    return DivHeadsSaved::Saved;
}

void SetExtendedDivs(App& app, bool on)
{
    app.pf.ExtDivOn = on ? 1 : 0;
    ini::write(juv(app), section(app), QStringLiteral("Extended"), flagText(app.pf.ExtDivOn));
}

} // namespace vemo
