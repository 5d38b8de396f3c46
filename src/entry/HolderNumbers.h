#pragma once
// The share entry window's use of the portfolio's S.R.N list: the number of a code looked up
// when the code is entered, and the upkeep of the list when a number is typed.
#include "core/FileIO.h"
#include <QString>
#include <optional>

namespace vemo {

struct App;

// The stored number of `code`, trimmed; nullopt when the list has none (or the code is blank).
// A list that cannot be read is reported and gives nullopt with `failed` set.
std::optional<QString> FindSRN(App& app, const QString& code, bool* failed = nullptr);

// A number of 9 characters or more typed for `code`: when the list holds another number for
// the code, asks whether to change it there; when it holds none, offers to add it. A number
// without a code is not offered. Failures are reported; nothing is written after one.
void KeepSrnList(App& app, const QString& code, const QString& srn);

} // namespace vemo
