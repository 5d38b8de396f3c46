#pragma once
// The display-scale dialog of the list and report grids: one of eight scales, kept in Zoom.
#include <QDialog>
#include <functional>

class QPushButton;
class QRadioButton;

namespace vemo {

struct App;
class SheetView;

class F1Size : public QDialog {
    Q_OBJECT
public:
    static constexpr int Scales[8] = {80, 90, 100, 110, 120, 130, 150, 200};

    explicit F1Size(App& app, QWidget* parent = nullptr);

    void Command1_Click();  // "SAVE"
    void Command2_Click();  // "Cancel"

    QRadioButton* Option1[8] {};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

private:
    App& app_;
};

// Shows F1Size modally (or lets `run` drive it); true when Zoom changed. The caller then
// gives its grid the new scale, e.g. with ApplyZoom.
bool ShowDisplayScale(App& app, QWidget* parent, const std::function<void(F1Size&)>& run = {});
// Gives a grid the display scale and repaints it.
void ApplyZoom(SheetView& grid, int zoom);

} // namespace vemo
