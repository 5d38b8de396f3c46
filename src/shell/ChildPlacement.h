#pragma once
// Sizes of the main window in twips: what the next start restores and what is stored on
// every resize.
#include "core/FileIO.h"
#include "core/Twips.h"
#include <QString>

namespace vemo {

constexpr int DefaultMainHeight = 6645;
constexpr int DefaultMainWidth = 9045;

struct MainSize {
    int height = DefaultMainHeight;
    int width = DefaultMainWidth;
};

// The size a start gives the main window from the stored texts: a text that does not begin
// with a number, or a number below 3000, gives the default; there is no upper limit.
MainSize RestoredMainSize(const QString& aaHeight, const QString& aaWidth);

// The size stored for the next start. On a screen exactly 7200 twips high (not scaled) a
// window taller than 7100 or wider than 9045 stores the default for that dimension.
MainSize SizeToStore(int height, int width, bool screenScaled);


// Reads and writes AAHeight / AAWidth in the settings store; a store that cannot be read gives
// the default size, with `err`.
MainSize LoadMainSize(FileError* err);
FileError StoreMainSize(const MainSize& size);

// Whether the main window was maximised, stored beside its normal size (AAMaximized,
// "True" or "False"), so that a maximised window's size is never taken for its normal one.
bool LoadMainMaximized(FileError* err);
FileError StoreMainMaximized(bool maximized);

} // namespace vemo
