#pragma once
// The about box.
#include <QDialog>

namespace vemo {

struct App;

class AbtVemo : public QDialog {
    Q_OBJECT
public:
    explicit AbtVemo(App& app, QWidget* parent = nullptr);
};

} // namespace vemo
