#pragma once
// The data folder and the file names of the selected portfolio; closes as soon as another
// window becomes active.
#include <QWidget>

class QLabel;
class QPushButton;

namespace vemo {

struct App;

class PFFiles : public QWidget {
    Q_OBJECT
public:
    PFFiles(App& app, QWidget* parent = nullptr);
    ~PFFiles() override;

    void Command1_Click();  // CLOSE

private:
    void focusMoved(QWidget* now);
    App& app_;
    bool closing_ = false;
    QMetaObject::Connection focusWatch_;
};

} // namespace vemo
