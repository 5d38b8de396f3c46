#pragma once
// The looks at files (stat, lstat, fstatat, statx and their 64-bit names) that the process makes
// while one of these lives, by the path looked at, by any means: our own calls, QFileInfo, QDir,
// std::filesystem (FolderListings.cpp takes the place of the C library's functions in the
// executable). What tells a command that looks at each file once, using what its listing holds,
// from one that asks again for every check it makes.
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vemo::testing {

// The counts, by the path as the call named it (made absolute), while counting is on; defined in
// FolderListings.cpp.
struct LookCounts {
    static void start();
    static void stop();
    static QMap<QString, int> now();
};

class FileLooks {
public:
    FileLooks() { LookCounts::start(); }
    ~FileLooks() { LookCounts::stop(); }
    FileLooks(const FileLooks&) = delete;
    FileLooks& operator=(const FileLooks&) = delete;

    // The looks at the entries of `folder` (not at the folder itself, nor deeper).
    long in(const QString& folder) const;
    // The looks at the one path.
    int at(const QString& path) const;
    long count() const;
    QMap<QString, int> all() const { return LookCounts::now(); }
};

// The names of portfolio files (DORI<n>, Bank<n>, HIN<n>) in `folder` that `looks` saw, of
// portfolios other than `own`: what a command that takes one portfolio's files has no business
// looking at.
inline QStringList namesOfOtherPortfolios(const FileLooks& looks, const QString& folder, const QSet<int>& own)
{
    static const QRegularExpression form(QStringLiteral("^(DORI|BANK|HIN)(\\d+)\\."),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    const QMap<QString, int> all = looks.all();
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QFileInfo fi(it.key());
        if (QFileInfo(fi.path()).canonicalFilePath() != QFileInfo(folder).canonicalFilePath())
            continue;
        const QRegularExpressionMatch m = form.match(fi.fileName());
        if (m.hasMatch() && !own.contains(m.captured(2).toInt()))
            out << fi.fileName();
    }
    return out;
}

} // namespace vemo::testing
