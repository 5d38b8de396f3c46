#pragma once
// The save of the add-a-code dialog: a code an entry window did not find is appended to the
// security code list or the miscellaneous codes list, which is then sorted again.
#include <QString>

namespace vemo {

struct App;

// The kinds of caller (SubMode): a share entry, a deposit or property entry, an option entry.
namespace NewCodeMode {
constexpr int Share = 1;
constexpr int Misc = 2;
constexpr int Option = 4;
}

// The class box's text as the class id it stands for: trimmed, and only the part before the
// first comma when a line of the class list was picked ("060,Mining" -> "060").
QString NewCodeClassId(const QString& classBoxText);

enum class NewCodeSaved { Saved, EmptyCode, Failed, NotServed };

// Sets PickCode (trimmed, upper case) and PickName (trimmed) and, for a share code,
// PickClassName (the class's name, ids of fewer than three digits looked up with three); then
// appends the code to ASXCodes.lst (modes 1 and 4, the class in "000" form, "000" when not a
// number) or to the miscellaneous codes list (mode 2), sorted, in one rewrite of that list. An empty code
// writes nothing (EmptyCode: the caller shows its message). A failure is reported and gives
// Failed; any other mode writes nothing and gives NotServed.
NewCodeSaved SaveNewCode(App& app, int subMode, const QString& code, const QString& name,
                         const QString& classBoxText);

} // namespace vemo
