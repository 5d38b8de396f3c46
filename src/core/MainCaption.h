#pragma once
// The program's name and the main window's caption, built here and nowhere else.
#include <QString>

namespace vemo {

// The program's name as its windows and messages show it.
inline const QString ProgramName = QStringLiteral("Vemo Portfolio Manager");

// The main window's caption: the program name in capitals, then the data folder without
// surrounding blanks; two blanks between them at start-up and after the folders change,
// five once a portfolio is selected.
enum class CaptionFor { Start, Selected };
QString MainCaption(const QString& dataPath, CaptionFor when = CaptionFor::Start);

} // namespace vemo
