#pragma once
// The about box. Closing it gives the help number back to the main window.
#include <QDialog>

namespace vemo {

struct App;

class AbtVemo : public QDialog {
    Q_OBJECT
public:
    explicit AbtVemo(App& app, QWidget* parent = nullptr);
    ~AbtVemo() override;

private:
    App& app_;
};

} // namespace vemo
