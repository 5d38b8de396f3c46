#pragma once
// Set-up that a command gives a window it opens by name, for the few windows that need it:
// setters the window implements, in place of reaching into its controls by name. The
// command casts the window it loaded to the interface; a window without it is left as it is.
#include <QString>

namespace vemo {

// The backup-and-restore window, one window for both directions.
class CopyWindowSetup {
public:
    virtual ~CopyWindowSetup() = default;
    // `verb` ("Backup", "Restore") begins the captions of its two copy buttons (" Selected
    // File", " all files"); `heading` ("BACKUP", "RESTORE") begins its caption (" Portfolio
    // Data Files"); `background` is its colour as 0xRRGGBB.
    virtual void setDirection(const QString& verb, const QString& heading, unsigned background) = 0;
};

// The list of market-value files, opened to delete one.
class MarketValueFilesSetup {
public:
    virtual ~MarketValueFilesSetup() = default;
    // Its select button gives way to its delete button, and `instruction` takes the place of
    // its instruction line.
    virtual void setDeleteMode(const QString& instruction) = 0;
};

} // namespace vemo
