#pragma once
// The INI files (vemo.ini, JUV.ini, tervane.ini) with the private-profile rules: section and
// key names match without regard to letter case, values are written without surrounding
// blanks, a missing or empty value reads as "unknown", the file and the section are created
// on the first write, and every other line of the file is kept as it was.
#include "core/FileIO.h"
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace vemo {

// What a missing or empty value reads as.
inline const QString IniUnknown = QStringLiteral("unknown");

namespace ini {
// An INI file read once, whole, through the checked read, for a reader that takes one or more
// values of it. A file that stands but cannot be read (a failing disk at the open or part-way,
// one that may not be read, a folder in its place) is never taken for one without the keys:
// error() names it with the system's reason and every value reads "unknown". A missing file is
// no error: every value reads "unknown" (the defaults of a first start).
class File {
public:
    explicit File(const QString& file);
    const FileError& error() const { return error_; }
    // The value of `key` in `section`, without surrounding blanks; "unknown" when the section
    // or the key is missing, the value is empty or the file could not be read.
    QString value(const QString& section, const QString& key) const;

private:
    QStringList lines_;
    FileError error_;
};
// One value of `file` as File gives it, its read failure in `err` (none when it was read or is
// missing): each caller decides what a file that cannot be read means for it.
QString read(const QString& file, const QString& section, const QString& key, FileError* err);
// Writes the trimmed value, creating the file and the section when missing; the file is
// rewritten atomically. Returns false (and fills `err` when given) on failure.
bool write(const QString& file, const QString& section, const QString& key,
           const QString& value, FileError* err = nullptr);
// The bytes write() would leave in `file` with each of `entries` (key, value) written in
// `section`, for a writer that puts the file in place together with others; nullopt (and `err`
// filled when given) when the file cannot be read or an entry cannot be written.
std::optional<QByteArray> withValues(const QString& file, const QString& section,
                                     const std::vector<std::pair<QString, QString>>& entries, FileError* err = nullptr);
// One change of an INI file for withChanges: a value written (as write() writes it), a key
// removed (each of its lines in every section of that name, so that no later line of it comes to
// be read in its place), or a section removed whole (every section of that name, its heading and
// every line up to the next heading).
struct Change {
    enum class Kind { Set, RemoveKey, RemoveSection };
    Kind kind = Kind::Set;
    QString section, key, value;
};
// The bytes `file` would hold with `changes` made in order; every other line as it was. nullopt
// (and `err` when given) as for withValues. `unchanged` (when given) says that nothing was
// written or removed: there is nothing to put in place, and a missing file stays missing.
std::optional<QByteArray> withChanges(const QString& file, const std::vector<Change>& changes, FileError* err = nullptr,
                                      bool* unchanged = nullptr);
} // namespace ini

// The folder that holds vemo.ini and tervane.ini, ending in "/": $VEMO_WINDIR when set,
// else $XDG_CONFIG_HOME/vemo (default ~/.config/vemo).
QString GetWindowsFolder();
// vemo.ini in that folder.
QString VemoIniFile();

// Each read gives its file's read failure in `err` (see ini::File).
QString ReadVemoIni(const QString& section, const QString& key, FileError* err);
bool WriteVemoIni(const QString& section, const QString& key, const QString& value);

// JUV.ini lies in the portfolio data folder `dataPath`.
QString JuvIniFile(const QString& dataPath);
QString ReadJuvIni(const QString& dataPath, const QString& section, const QString& key, FileError* err);
bool WriteJuvIni(const QString& dataPath, const QString& section, const QString& key,
                 const QString& value);

// tervane.ini belongs to the charting product and is only read.
QString TervaneIniFile();
QString ReadTervaneIni(const QString& section, const QString& key, FileError* err);

// Reading settings values: a whole number from the leading number of `text` when it lies in
// lo..hi, else `def` (a text without a leading number, such as "unknown", gives `def`).
int IniInt(const QString& text, int def, int lo, int hi);
// "True"/"False" in any letter case, or a number (0 False, any other True); nullopt for any
// other text, "unknown" included, so the caller keeps its value.
std::optional<bool> IniBool(const QString& text);
// How a Boolean is written: "True" or "False".
QString IniBoolText(bool b);

} // namespace vemo
