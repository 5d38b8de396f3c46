#pragma once
// SaveVemo ("Save File"): the folder and name a price list is saved under when the
// market-values folder is not the standard one.
#include "marketvalues/ui/VemoFileDialog.h"

namespace vemo {

class SaveVemo : public VemoFileDialog {
    Q_OBJECT
public:
    // Starts in the market-values folder with `proposedName` ("05Jan04.mv") in the name box.
    SaveVemo(App& app, const QString& proposedName, QWidget* parent = nullptr);

    void Command1_Click() override;  // "Save File"
};

// Shows SaveVemo modally; the full path to save to, nothing when cancelled.
std::optional<QString> AskSaveMarketValueFile(App& app, const QString& proposedName, QWidget* parent);

} // namespace vemo
