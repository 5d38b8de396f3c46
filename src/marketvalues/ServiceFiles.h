#pragma once
// The daily price files of the market-data service: comma-separated records, one file per
// trading day and kind of security, named by the day ("05JAN04.ASX"). The layout of a file
// follows from its extension; the unit of its prices too (cents, tenths or dollars). Also the
// service's three folders, kept in "Orxpath.dat" of the Windows folder.
#include "marketvalues/PriceListSheet.h"
#include "core/FileIO.h"
#include "core/Money.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace vemo {

// The layout code of a file by its extension (any letter case): 6106, 9106, 8126, 7126 or
// 2103; 0 for any other. The first digit is the number of commas in every line.
int ServiceLayoutOf(const QString& fileName);
int ServiceCommas(int layout);
inline const QString NotCompatible = QStringLiteral("This file is not compatible. Ring VEMO");

// The price date of a file from its name: day, English month abbreviation (any case) and
// two-digit year (50 and above 19xx, below 20xx); nothing when the name holds no real date.
std::optional<QDate> ServiceFileDate(const QString& fileName);

// The check the service file window makes before a file is taken: a known layout, a dated
// name and the layout's comma count in every line. The message (and its title) on refusal.
struct ServiceFileCheck {
    int layout = 0;
    QString message, title;
    bool ok() const { return message.isEmpty(); }
};
ServiceFileCheck CheckServiceFile(const QString& path, const QString& fileName);

// The prices of a service file read once: the code of each record (trimmed, letter case as
// written) to its price in dollars, rounded once, from the digits written, to the price list's
// decimals; the first record of a code with a number wins; records that cannot be read are
// passed over. A code whose first number rounds to nothing, is below zero or is too large, or
// none of whose records gives a number, is in `unusable` with that price as written; `divisor`
// is the unit of the file's prices (100 for cents).
struct ServicePrices {
    QHash<QString, Money> prices;
    QHash<QString, UnusablePrice> unusable;
    int divisor = 1;
    FileError error;
    Money of(const QString& code) const { return prices.value(code); }
    // The price of `code` the list cannot take; nothing when it has one or the file does not
    // name the code.
    std::optional<UnusablePrice> unusableOf(const QString& code) const
    {
        const auto it = unusable.constFind(code);
        return it == unusable.constEnd() ? std::nullopt : std::optional<UnusablePrice>(*it);
    }
};
ServicePrices ReadServiceDataFile(const QString& path, const QString& fileName, int layout);

// "Orxpath.dat": the service's download, In and Out folders, one a line; none where it cannot
// be read whole, with the failure in `err`.
inline const QString OrxPathFile = QStringLiteral("Orxpath.dat");
QStringList ReadOrxPathFile(const QString& winDir, FileError* err = nullptr);
FileError WriteOrxPathFile(const QString& winDir, const QStringList& folders);
// The folders offered when one is missing: the download folder and its In and Out folders
// under $HOME/vemowin/.
QStringList DefaultOrxFolders();

} // namespace vemo
