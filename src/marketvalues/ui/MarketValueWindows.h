#pragma once
// Plugs the market-value windows into the registry: the price-list chooser, the price list
// window with its guidance window, the update dialog, the fixed values list, and the file
// and date dialogs their callers run.
namespace vemo {

class WindowRegistry;

// The price list window's help number, also the update dialog's.
constexpr int MarketValuesHelp = 400;

// `registry` must outlive the windows: the update dialog asks it which price sources'
// readers are registered.
void registerMarketValueWindows(WindowRegistry& registry);

} // namespace vemo
