#pragma once
// Registers the windows and shared procedures of the reference lists with the main window.
namespace vemo {

class WindowRegistry;

// The help number of the bank accounts list and the ledger.
constexpr int BankHelp = 1200;
constexpr int IndClassHelp = 860;
constexpr int HinHelp = 830;
constexpr int BrokersHelp = 840;

void registerRefListWindows(WindowRegistry& registry);

} // namespace vemo
