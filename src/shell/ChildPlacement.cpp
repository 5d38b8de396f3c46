/*
 * Keeps the main window's size and maximised flag as settings texts between runs. Stored sizes are
 * checked on the way in by RestoredMainSize; on the way out the caller passes them through
 * SizeToStore first, because StoreMainSize writes what it is given.
 */
#include "shell/ChildPlacement.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/SettingsStore.h"
#include <algorithm>
#include <cmath>

namespace vemo {

namespace {
// The limit is tested before rounding, so 2999.6 gives the fallback, not 3000.
int leadingWhole(const QString& text, int fallback)
{
    const double v = Val(text);
    if (!std::isfinite(v) || v < 3000)
        return fallback;
    // The cap keeps the rounded number within int.
    return static_cast<int>(std::lround(std::min(v, 1e9)));
}
} // namespace

MainSize RestoredMainSize(const QString& aaHeight, const QString& aaWidth)
{
    return {leadingWhole(aaHeight, DefaultMainHeight), leadingWhole(aaWidth, DefaultMainWidth)};
}

MainSize SizeToStore(int height, int width, bool screenScaled)
{
    MainSize s{height, width};
    if (height < 3000 || (!screenScaled && height > 7100))
        s.height = DefaultMainHeight;
    // Each dimension is judged alone: unscaled, 7200 by 9000 stores 6645 by 9000.
    if (width < 3000 || (!screenScaled && width > 9045))
        s.width = DefaultMainWidth;
    return s;
}

MainSize LoadMainSize(FileError* err)
{
    const QString height = GetSetting(QStringLiteral("AAHeight"), QStringLiteral("6645"), err);
    // `err` must not be null. After a failed read the width is not asked for.
    if (*err)
        return RestoredMainSize(QStringLiteral("6645"), QStringLiteral("9045"));
    return RestoredMainSize(height, GetSetting(QStringLiteral("AAWidth"), QStringLiteral("9045"), err));
}

FileError StoreMainSize(const MainSize& size)
{
    if (FileError e = SaveSetting(QStringLiteral("AAHeight"), QString::number(size.height)))
        return e;
    return SaveSetting(QStringLiteral("AAWidth"), QString::number(size.width));
}

bool LoadMainMaximized(FileError* err)
{
    return IniBool(GetSetting(QStringLiteral("AAMaximized"), QString(), err)).value_or(false);
}

FileError StoreMainMaximized(bool maximized)
{
    return SaveSetting(QStringLiteral("AAMaximized"), IniBoolText(maximized));
}

} // namespace vemo
