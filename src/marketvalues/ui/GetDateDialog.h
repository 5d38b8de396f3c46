#pragma once
// GetDate: asks for the price date of a list whose prices are typed in, as d/m/yy. It has no
// caption and no Cancel; closed by its frame or with Escape it gives no date.
#include <QDate>
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

struct App;

class GetDate : public QDialog {
    Q_OBJECT
public:
    // The box shows `preset` as d/m/yy, all of it selected.
    GetDate(App& app, const QDate& preset, QWidget* parent = nullptr);

    std::optional<QDate> date() const { return date_; }
    void Command1_Click();  // "OK"

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;

private:
    App& app_;
    std::optional<QDate> date_;
};

// Shows GetDate modally; the date accepted, nothing when it was closed without one.
std::optional<QDate> AskPriceDate(App& app, const QDate& preset, QWidget* parent);

} // namespace vemo
