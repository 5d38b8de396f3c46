#include "print/ReportLayouts.h"
#include "core/Ini.h"
#include "print/ReportStyles.h"
#include "core/Format.h"
#include "core/SettingsStore.h"
#include "core/Sheet.h"
#include <cmath>

namespace vemo {

namespace {

constexpr int WidthFieldsHeld = ReportLayoutFieldsHeld - 3;  // 28 columns
// The widest column a stored layout may give: 255 characters.
constexpr double MaxColWidth = 255.0 * Sheet::UnitsPerChar;


int validStyle(int style) { return (style >= 0 && style < ReportStyleCount) ? style : 0; }

QString headText(int RepStyle, int RepOrient, bool RepGridLines)
{
    return QString::number(RepStyle) + QLatin1Char(',') + QString::number(RepOrient)
         + QLatin1Char(',') + IniBoolText(RepGridLines);
}

// The grid font a layout's widths were laid for is kept beside the layout, under the key
// followed by "Font", so that widths laid for another printer font are laid afresh.
QString layoutFontKey(const QString& key) { return key + QStringLiteral("Font"); }

QString layoutFontText(const Sheet& SS1)
{
    const SheetFont f = SS1.defaultFont();
    return f.name.trimmed() + QLatin1Char(',') + QString::number(f.size);
}

} // namespace

bool LoadReportLayout(const QString& RepKey, ReportStyleState& look, qint16& RepOrient, Sheet* SS1, FileError* unread)
{
    *unread = {};
    const QString key = RepKey.trimmed();
    if (key.isEmpty()) {
        look.RepStyle = 0;
        RepOrient = 2;
        return false;
    }
    const QStringList f = SplitStoredFields(GetSetting(key, QString(), unread), ReportLayoutFieldsHeld);
    if (f.isEmpty() || f[0].trimmed().isEmpty()) {
        look.RepStyle = 0;
        RepOrient = 2;
        look.RepGridLines = true;
        return false;
    }

    // A style that is not one of the four (a hand-edited value) is the default style.
    const QString style = f[0].trimmed();
    look.RepStyle = IsNumericText(style) && Val(style) == std::floor(Val(style))
                        ? validStyle(int(std::clamp(Val(style), -1.0, 99.0)))
                        : 0;

    const double orient = f.size() > 1 ? Val(f[1]) : 0;
    RepOrient = (orient == 1 || orient == 2) ? qint16(orient) : qint16(2);

    const QString grid = f.size() > 2 ? f[2].trimmed() : QString();
    if (grid.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        look.RepGridLines = false;
    else if (grid.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        look.RepGridLines = true;
    else if (IsNumericText(grid))
        look.RepGridLines = Val(grid) != 0;
    else
        look.RepGridLines = true;  // neither a truth value nor a number: the default

    if (SS1) {
        const QString laidFor = GetSetting(layoutFontKey(key), QString(), unread);
        if (!laidFor.isEmpty() && laidFor != layoutFontText(*SS1))
            return false;  // the caller fits the columns to the new font
    }
    for (int c = 1; c <= WidthFieldsHeld && 2 + c < f.size(); ++c) {
        const double w = std::round(Val(f[2 + c]));
        if (w <= 0 || w > MaxColWidth)
            break;
        if (SS1 && c <= SS1->maxCol())
            SS1->setColWidth(c, int(w));
    }
    return true;
}

QString ReportLayoutValue(int RepStyle, int RepOrient, bool RepGridLines, const Sheet& SS1)
{
    QString text = headText(validStyle(RepStyle), RepOrient, RepGridLines);
    for (int c = 1; c <= SS1.maxCol(); ++c)
        text += QLatin1Char(',') + QString::number(SS1.colWidth(c));
    return text.trimmed();
}

FileError SaveReportLayout(const QString& RepKey, ReportStyleState& look, qint16 RepOrient,
                           const Sheet& SS1, bool plainStyle)
{
    const QString key = RepKey.trimmed();
    if (key.isEmpty())
        return {};
    look.RepStyle = plainStyle ? 0 : validStyle(look.RepStyle);
    if (FileError e = SaveSetting(key, ReportLayoutValue(look.RepStyle, RepOrient, look.RepGridLines, SS1)))
        return e;
    return SaveSetting(layoutFontKey(key), layoutFontText(SS1));
}

QString ReplaceLayoutHead(const QString& stored, int RepStyle, int RepOrient, bool RepGridLines)
{
    const QString head = headText(RepStyle, RepOrient, RepGridLines);
    if (stored.size() < 8)
        return head;
    // The widths start at the third comma. For the values the program writes this is where
    // the grid-lines field ends ("True" or "False"); counting commas also keeps the widths
    // of a value whose first fields were edited by hand.
    int pos = -1;
    for (int n = 0; n < 3; ++n) {
        pos = stored.indexOf(QLatin1Char(','), pos + 1);
        if (pos < 0)
            return head;
    }
    return (head + stored.mid(pos).trimmed()).trimmed();
}

FileError SaveReportFormatChoice(const QString& RepKey, ReportStyleState& look, qint16 RepOrient)
{
    look.RepStyle = validStyle(look.RepStyle);
    const QString key = RepKey.trimmed();
    if (key.isEmpty())
        return {};
    FileError unread;
    const QString stored = GetSetting(key, QString(), &unread);
    if (unread)
        return unread;
    return SaveSetting(key, ReplaceLayoutHead(stored, look.RepStyle, RepOrient, look.RepGridLines).trimmed());
}

} // namespace vemo
