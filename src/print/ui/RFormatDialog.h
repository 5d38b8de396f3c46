#pragma once
// The report style editor: the eight fonts of one of the four report styles. Modeless;
// clicking any label of a row opens the font dialog for that row's element. Closing the
// editor stores the style shown at that moment (a style left by choosing another one loses
// its edits).
#include "core/Sheet.h"
#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;

namespace vemo {

struct App;
struct ReportStyleState;

class RFormatDialog : public QDialog {
    Q_OBJECT
public:
    // The font dialog: shows `current` under `title`; nullopt when cancelled.
    using FontChooser =
        std::function<std::optional<SheetFont>(const SheetFont& current, const QString& title, QWidget* parent)>;

    // Edits `look` in place (the style shared with the report windows); uses printer
    // font 1 of app.print for the defaults and sets app.hand.HelpID.
    RFormatDialog(App& app, ReportStyleState& look, QWidget* parent = nullptr);

    // Replaces the font dialog (tests answer it from a script).
    void setFontChooser(FontChooser chooser) { chooser_ = std::move(chooser); }

    QComboBox* Combo1 = nullptr;
    QLabel* Label1[8] = {};  // element captions, drawn in the element's font
    QLabel* Label2[8] = {};  // font names
    QLabel* Label3[8] = {};  // sizes
    QLabel* Label5[3] = {};  // headings
    QFrame* Shape1 = nullptr;

    void AdjustFont(int element);
    // The font dialog's title: the style shown and the element's caption.
    QString fontDialogTitle(int element) const;
    void SaveFormat();
    void SetRepFormat();

    void done(int result) override;

    // The platform font dialog with a colour list, limited to sizes 4 to 36.
    static std::optional<SheetFont> chooseFont(const SheetFont& current, const QString& title,
                                               QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Combo1_Click();
    void Form_Unload();
    void paintRow(int element);

    App& app_;
    ReportStyleState& look_;
    FontChooser chooser_;
    bool loading_ = false;
    bool unloaded_ = false;
};

} // namespace vemo
