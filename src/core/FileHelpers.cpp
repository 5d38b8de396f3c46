/*
 * Answers questions about file names and turns file errors into what the user reads. A path is
 * split at its last slash, and a FolderIndex made for that one call answers for the folder, so
 * nothing is remembered between calls. On the error side a number becomes a text, the description
 * and the lists of files are joined to it, and a Prompter shows the result; the fuller functions
 * build on the plainer ones. The last functions word the links that stood where files were
 * written, using a list in the file layer that is emptied as it is read.
 */
#include "core/FileHelpers.h"
#include "core/FolderIndex.h"
#include "core/ListMessage.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace vemo {

QString WithSlash(QString folder)
{
    // An empty folder has to stay empty: with a slash added it would name the root of the file
    // system.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

namespace {
// The folder part and the name part of a path.
void splitPath(const QString& path, QString* folder, QString* name)
{
    // "data/a.eqy" gives "data" and "a.eqy", "a.eqy" alone gives ".", and "/a.eqy" gives "/"
    // rather than an empty folder. "data/" gives an empty name, which the callers test for before
    // they ask the folder anything.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    *folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : path.left(slash));
    *name = path.mid(slash + 1);
}

bool folderExists(const QString& folder)
{
    // The folder is found in any letter case, and since exists() and isDir() follow links, a link
    // to a folder counts as one.
    const QFileInfo fi(files::resolve(folder));
    return fi.exists() && fi.isDir();
}
} // namespace

QStringList MatchFiles(const QString& pattern)
{
    QString folder, name;
    splitPath(pattern, &folder, &name);
    if (pattern.isEmpty() || name.isEmpty())
        return {};
    return files::FolderIndex(folder).match(name);
}

bool FileExists(const QString& path)
{
    QString folder, name;
    splitPath(path, &folder, &name);
    if (path.isEmpty() || name.isEmpty())
        return false;
    files::FolderIndex dir(folder);
    // The negation covers the whole choice: a name with * or ? exists when its match list is not
    // empty, a plain name when file() finds one.
    return !(name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')) ? dir.match(name).isEmpty()
                                                                                  : dir.file(name).isEmpty());
}

bool FileHasData(const QString& path)
{
    QString folder, name;
    splitPath(path, &folder, &name);
    return !path.isEmpty() && !name.isEmpty() && files::FolderIndex(folder).hasData(name);
}

QString FindFile(const QString& path)
{
    QString folder, name;
    splitPath(path, &folder, &name);
    return path.isEmpty() || name.isEmpty() ? QString() : files::FolderIndex(folder).file(name);
}

int CountFiles(const QString& pattern, FileError* err)
{
    // Cleared first, so that an error left from an earlier call is not taken for this one's.
    if (err)
        *err = {};
    QString folder, name;
    splitPath(pattern, &folder, &name);
    // Looked at before matching, because MatchFiles gives an empty list for a missing folder and
    // for a folder without matches alike; only `err` tells the two zeros apart.
    if (!folderExists(folder)) {
        if (err) {
            err->number = FileErr::PathNotFound;
            err->path = folder;
            err->description = QStringLiteral("Path not found: %1").arg(QDir::toNativeSeparators(folder));
        }
        return 0;
    }
    return int(MatchFiles(pattern).size());
}

QString FileErrorMessage(int number, const QString& description)
{
    // Several numbers share one fixed text that leaves the description out; only LeftOut and the
    // default put it in. FileErrorNamingFile relies on this difference.
    switch (number) {
    case SilentResetError:
        return {};
    case 7: case 14: case 28:
        return QStringLiteral("There is a memory problem. Try closing windows and restarting");
    case 52: case 53: case 55: case 63: case 64: case 75: case 76:
        return QStringLiteral("There is a file access problem. Check directory paths option.");
    case 57: case 61: case 67: case 68: case 70: case 71:  // 61: disk full
        return QStringLiteral("There is a device problem. Check and retry");
    case FileErr::UnfinishedChange:
        return UnfinishedChangeText;
    case FileErr::LeftOut:  // names the files left out, and says what that means
        return description;
    default:
        return QStringLiteral("There is an unexpected error - ") + description;
    }
}

QString FileErrorNamingFile(const FileError& err)
{
    QString text = FileErrorMessage(err.number, err.description);
    // The fixed texts name no file, so the description goes below them; the default text and
    // LeftOut's hold it already, and the test keeps it from appearing twice. For SilentResetError
    // the text is empty but a description would still be added, so the callers here rule that
    // number out first.
    if (!err.description.isEmpty() && !text.contains(err.description))
        text += QLatin1Char('\n') + err.description;
    return text;
}

ListMessage ChangeFailedList(const FileError& err)
{
    // Nothing left changed means the undo was complete, and the short note is enough. Otherwise at
    // least one list is shown: the removed files alone, the new ones alone, or both joined.
    if (!err.leftChanged())
        return {NothingChangedNote, {}};
    auto shown = [](const QStringList& paths) {
        QStringList out;
        for (const QString& f : paths)
            out << QDir::toNativeSeparators(f);
        return out;
    };
    const QString head = QStringLiteral("\nThe change could not be undone whole.");
    const QString next = QStringLiteral("\nThe next start of the program will finish or undo the change.");
    const QString removed = QStringLiteral(" These files, which the change removes, are gone:\n");
    if (err.leftNew.isEmpty())
        return MakeListMessage(head + removed, shown(err.leftRemoved), next, ListLayout::Lines);
    const QString held = QStringLiteral(" These files hold the new content:\n");
    if (err.leftRemoved.isEmpty())
        return MakeListMessage(head + held, shown(err.leftNew), next, ListLayout::Lines);
    // With both lists, the opening sentence goes only to the first part and the word on the next
    // start only to the second, so each is read once. mid(1) drops the space that `removed` begins
    // with, as here it starts a new line instead of following a sentence.
    return JoinListMessages(MakeListMessage(head + held, shown(err.leftNew), {}, ListLayout::Lines),
                            MakeListMessage(QLatin1Char('\n') + removed.mid(1), shown(err.leftRemoved), next, ListLayout::Lines));
}

void ShowFileError(Prompter& prompter, int number, const QString& description)
{
    if (number == SilentResetError)
        return;
    prompter.message(FileErrorMessage(number, description), QStringLiteral("Error"),
                     MsgButtons::Ok, MsgIcon::None);
}

void ShowChangeFailed(Prompter& prompter, const QString& head, const FileError& err, const QString& title, MsgIcon icon)
{
    // The head goes before the list's text, which brings its own leading line break, so `head`
    // should not end with one.
    ListMessage m = ChangeFailedList(err);
    m.text = head + m.text;
    // The whole list the head names a few of (the files a refusal left out), before the rest.
    if (!err.detail.isEmpty())
        m.detail = m.detail.isEmpty() ? err.detail : err.detail + QStringLiteral("\n\n") + m.detail;
    ShowListMessage(prompter, m, title, MsgButtons::Ok, icon);
}

void ShowNothingChanged(Prompter& prompter, const FileError& err)
{
    if (err.number != SilentResetError)
        ShowChangeFailed(prompter, FileErrorNamingFile(err), err, QStringLiteral("Error"));
}

void ShowStepRefusedOrFailed(Prompter& prompter, const FileError& err)
{
    // Handled here because ShowFileError, given the same refusal, names the file but does not add
    // that no file has been changed.
    if (err.number == FileErr::UnfinishedChange)
        ShowNothingChanged(prompter, err);
    else
        ShowFileError(prompter, err);
}

// The order of the tests matters: files left changed come first, since that outweighs whatever
// else the error carries, then the refusal, then an error with a detail list, then one that names
// a file or gives a reason. A silent reset fails the later conditions and ends in the last branch,
// where the overload by number shows nothing.
void ShowFileError(Prompter& prompter, const FileError& err)
{
    // A change that could not be put back whole says which files hold its new content.
    if (err.leftChanged())
        ShowNothingChanged(prompter, err);
    else if (err.number == FileErr::UnfinishedChange)  // names the file refused
        prompter.message(FileErrorNamingFile(err), QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::None);
    else if (!err.detail.isEmpty() && err.number != SilentResetError)
        ShowListMessage(prompter, {FileErrorMessage(err.number, err.description), err.detail}, QStringLiteral("Error"));
    else if ((!err.path.isEmpty() || (err.number == FileErr::DeviceIO && !err.reason.isEmpty()))
             && err.number != SilentResetError)
        // The message of the number alone ("There is a file access problem") does not say which
        // file, nor in which folder: the description below it names both (a failing disk, why).
        prompter.message(FileErrorNamingFile(err), QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::None);
    else
        ShowFileError(prompter, err.number, err.description);
}

QStringList FolderFileNames(const QString& folder)
{
    QStringList out;
    // isFile() follows links, so a link to an ordinary file is listed, while one that leads
    // nowhere is not.
    for (const QString& name : files::listFolder(folder).names)
        if (!name.startsWith(QLatin1Char('.')) && QFileInfo(dataFile(folder, name)).isFile())
            out << name;
    // Names that differ only in case compare equal at first, so the exact comparison settles them:
    // "A.dat" comes before "a.dat". Without it their order could change with the order of the
    // folder's listing.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

QStringList FolderSubfolderNames(const QString& folder)
{
    QStringList out;
    for (const QString& name : files::listFolder(folder).names) {
        const QFileInfo fi(dataFile(folder, name));
        // isDir() is true for a link to a folder too, so links have to be ruled out by a test of
        // their own.
        if (!name.startsWith(QLatin1Char('.')) && fi.isDir() && !fi.isSymLink())
            out << name;
    }
    // Letter case counts in this order, unlike that of FolderFileNames: "Zeta" comes before
    // "alpha".
    std::sort(out.begin(), out.end());
    return out;
}

QStringList LinksInPlaces(const QStringList& places)
{
    QStringList out;
    for (const QString& place : places) {
        // Resolved first, so that a link whose name differs from the place only in letter case is
        // still found. isSymLink() looks at the link itself, so one that leads nowhere is reported
        // as well.
        const QFileInfo fi(files::resolve(place));
        if (fi.isSymLink())
            out << QStringLiteral("%1 (a link to %2)").arg(fi.fileName(), QDir::toNativeSeparators(fi.symLinkTarget()));
    }
    return out;
}

ListMessage LinksReplacedNote(const QStringList& links, bool done)
{
    if (links.isEmpty())
        return {};
    if (links.size() == 1)
        return MakeListMessage(done ? QStringLiteral("\n\nA link stood in the place of ") : QStringLiteral("\n\nA link stands in the place of "),
                               links,
                               done ? QStringLiteral(": the link itself was replaced, and the file it names is left as it was.")
                                    : QStringLiteral(": the link itself is replaced, and the file it names is left as it is."));
    return MakeListMessage(done ? QStringLiteral("\n\nLinks stood in the places of ") : QStringLiteral("\n\nLinks stand in the places of "),
                           links,
                           done ? QStringLiteral(": each link itself was replaced, and the file it names is left as it was.")
                                : QStringLiteral(": each link itself is replaced, and the file it names is left as it is."));
}

ListMessage LinksReplacedByCommand()
{
    // Taking the list empties it, so a second call before another link is replaced gives an empty
    // message. A caller has to show what it gets, as the note cannot be had again.
    const QStringList links = files::takeLinksReplaced();
    if (links.isEmpty())
        return {};
    if (links.size() == 1)
        return MakeListMessage(QStringLiteral("\n\nA link stood in the place of a file written: "), links,
                               QStringLiteral(". It named a file the program keeps under another name, which is left "
                                              "as it was; the file written took the link's place."),
                               ListLayout::Lines);
    return MakeListMessage(QStringLiteral("\n\nLinks stood in the places of files written, each naming a file the "
                                          "program keeps under another name, which is left as it was; the file written "
                                          "took the link's place:\n"),
                           links, QString(), ListLayout::Lines);
}

MsgAnswer ShowClosingMessage(Prompter& prompter, const QString& text, const QString& title, MsgButtons buttons,
                             MsgIcon icon)
{
    // Taken once and kept, since the test below and the joined message both need it and a second
    // call would find nothing.
    const ListMessage links = LinksReplacedByCommand();
    if (links.text.isEmpty())
        return prompter.message(text, title, buttons, icon);
    return ShowListMessage(prompter, JoinListMessages(ListMessage{text, {}}, links), title, buttons, icon);
}

void ShowLinksReplaced(Prompter& prompter, const QString& title)
{
    ListMessage links = LinksReplacedByCommand();
    if (links.text.isEmpty())
        return;
    // Both forms of the message begin with two line breaks, meant to part them from a text above;
    // exactly these two characters are cut, so a change to that beginning must be matched here.
    links.text = links.text.mid(2);  // no blank line above it
    ShowListMessage(prompter, links, title, MsgButtons::Ok, MsgIcon::Information);
}

} // namespace vemo
