#pragma once
// The "SAVED" notice: shows for 600 milliseconds after a save and closes itself.
#include <QDialog>

namespace vemo {

class RecSav : public QDialog {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 600;
    explicit RecSav(QWidget* parent = nullptr, int intervalMs = IntervalMs);
};

} // namespace vemo
