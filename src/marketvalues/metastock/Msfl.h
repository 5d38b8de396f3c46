#pragma once
// Our reader of MetaStock data folders behind the calls the price update makes of a MetaStock
// file library: initialise, open and close a folder, walk its securities, read one day's
// record of a security, and the text of an answer. Read only; folders are numbered from 1
// while open, securities are named by handles. Negative answers are failures.
#include "marketvalues/metastock/MsFormat.h"
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>

namespace vemo::msfl {

// Answers the callers rely on.
constexpr int Ok = 0;
constexpr int NoIndexFiles = 1;         // the folder opened but holds no index file
constexpr int ReadOnlyFolder = -365;    // open with flag 4 (read only) instead
constexpr int NoMoreSecurities = -370;  // not worth a message
constexpr int AlreadyInitialised = -399;
constexpr int NotInitialised = -400;
// Failures.
constexpr int FolderNotFound = -361;   // missing, not a folder, or not readable or searchable
constexpr int TooManyFolders = -362;
constexpr int FolderNotOpen = -363;
constexpr int DamagedIndex = -366;
constexpr int BadHandle = -371;
constexpr int NoRecord = -372;
constexpr int DamagedData = -373;
constexpr int BadVersion = -398;

constexpr int OpenReadWrite = 0;
constexpr int OpenReadOnly = 4;
constexpr int Version = 6510;

// A link whose chain of links never reaches a file or folder.
bool LeadsRoundInALoop(const QString& path);
// What is wrong with the MetaStock folder `path` (named `shownPath` in the text) when it is a
// link that leads to nothing (round in a loop, or to a folder that does not exist); empty
// otherwise.
QString BrokenFolderLink(const QString& path, const QString& shownPath);
// Whether nothing at all stands at `path` (the system says no such name); a name that cannot be
// looked at (a folder above it that may not be searched) is no gone folder: `why`, when it is
// neither, gets the system's reason for the failed look, named with `shownPath`.
bool FolderGone(const QString& path, const QString& shownPath, QString* why);

struct SecurityInfo {
    int handle = 0;
    QString name;
    QString symbol;
};

class Library {
public:
    int GetMSFLState() const { return initialised_ ? Ok : NotInitialised; }
    int Initialize(const QString& application, const QString& user, int version);
    void Shutdown();

    // Opens `path`; `dirNo` receives the folder's number (a folder already open keeps its
    // number). Flag 0 asks for a folder we may write to: a read-only one answers -365.
    int OpenDirectory(const QString& path, int& dirNo, int flag);
    int CloseDirectory(int dirNo);
    int GetSecurityCount(int dirNo, int& count) const;
    int GetFirstSecurityInfo(int dirNo, SecurityInfo& info) const;
    int GetNextSecurityInfo(int handle, SecurityInfo& info) const;
    int LockSecurity(int handle, int mode);
    int UnlockSecurity(int handle);
    // The periodicity its index gives the security ('D' daily, 'W' weekly, 'M' monthly, ...);
    // 0 when it gives none or there is no such security.
    char SecurityPeriod(int handle) const;
    // True when the index of the open folder `dirNo` names `symbol` (in any letter case) but
    // holds it back for the damage told (ms::IndexResult::leftOut): not among its securities.
    bool SymbolHeldBack(int dirNo, const QString& symbol) const;
    // What the index of the open folder `dirNo` lacks, each a phrase (ms::IndexResult::lacking):
    // why a symbol it no longer names may not be there.
    QStringList IndexLacking(int dirNo) const;
    // The close of the day `fromYmd` (`toYmd` must be the same day); `count` gets the number
    // of records read (1 or 0). A day without a record answers NoRecord.
    int ReadMultipleRecsByDates(int handle, double& close, int fromYmd, int toYmd, int& count, int mode);
    // The text of an answer; failures name the folder or file concerned.
    QString GetErrorMessage(int code) const;
    // The day records may not be dated after (records dated later are damage); today's date
    // unless set.
    void SetToday(const QDate& today) { today_ = today; }
    // How many times a folder was listed to find its files: once at each open.
    int FolderListings() const { return listings_; }
    // The damage told since the last call while the rest was read: index files used in place
    // of others or left out, data files whose header and length disagree or that hold damaged
    // records; the list starts afresh.
    std::vector<ms::IndexNote> TakeNotes();

private:
    struct Folder {
        QString path;
        ms::FolderNames names;  // its files, listed when it opened
        std::vector<ms::IndexEntry> securities;
        bool indexed = false;
        QSet<QString> heldBack;  // ms::IndexResult::leftOut
        QStringList lacking;     // ms::IndexResult::lacking
    };
    void note(const ms::IndexNote& n);
    const Folder* folderOf(int dirNo) const;
    const ms::IndexEntry* securityOf(int handle, const Folder** folder = nullptr) const;
    int fail(int code, const QString& detail) const;

    bool initialised_ = false;
    std::map<int, Folder> folders_;
    mutable std::map<int, QString> details_;  // the last detail of each failure code
    std::vector<ms::IndexNote> notes_;
    QSet<QString> noteTexts_;  // the texts of notes_
    QDate today_;
    int listings_ = 0;
};

} // namespace vemo::msfl
