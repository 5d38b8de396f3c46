#pragma once
// The printer-font window: printer font 1 (portrait reports) and 2 (landscape reports),
// their sizes and the colour option of report graphs. Shown modeless; SAVE stores the fonts
// in vemo.ini, CLOSE keeps the fonts chosen for this run only.
#include "print/PrinterFonts.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vemo {

struct App;

class PFontsDialog : public QDialog {
    Q_OBJECT
public:
    // The font dialog the select buttons show; tests pass their own.
    using FontChooser = std::function<std::optional<FontChoice>(const FontRequest&)>;

    explicit PFontsDialog(App& app, QWidget* parent = nullptr, FontChooser chooser = {});

    // True while "List all fonts available" is selected.
    bool listAllFonts() const { return listAll_; }

private:
    void selectFont(bool second);
    void save();
    void showFont(QLabel* name, QLabel* size, const QString& face, const QString& sizeText);

    App& app_;
    FontChooser chooser_;
    bool listAll_ = false;
    QLabel* label8_;
    QLabel* label9_;
    QLabel* label10_;
    QLabel* label11_;
    QCheckBox* check1_;
    QRadioButton* option1_;
    QRadioButton* option2_;
};

} // namespace vemo
