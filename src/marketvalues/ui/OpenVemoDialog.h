#pragma once
// OpenVemo ("Open File"): picks an existing price list to open, in the market-values folder
// or any other folder.
#include "marketvalues/ui/VemoFileDialog.h"

class QListWidget;

namespace vemo {

class OpenVemo : public VemoFileDialog {
    Q_OBJECT
public:
    explicit OpenVemo(App& app, QWidget* parent = nullptr);

    void Command1_Click() override;  // "Open File"
    void File1_Click(int row);
    void File1_DblClick(int row);

    QListWidget* File1 = nullptr;

private:
    void Dir1_Change();
};

// Shows OpenVemo modally; the full path of the list chosen (its name as on disk), nothing
// when cancelled.
std::optional<QString> AskOpenMarketValueFile(App& app, QWidget* parent);

} // namespace vemo
