/*
 * Builds the caption text; a blank path leaves the separating blanks at its end.
 */
#include "core/MainCaption.h"

namespace vemo {

QString MainCaption(const QString& dataPath, CaptionFor when)
{
    const int blanks = when == CaptionFor::Selected ? 5 : 2;
    return ProgramName.toUpper() + QString(blanks, QLatin1Char(' ')) + dataPath.trimmed();
}

} // namespace vemo
