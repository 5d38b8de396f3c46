#pragma once
// The shared progress box as logic sees it: long operations report through this, the
// shell shows it as the TaskBox window, and tests record what was shown.
#include <QString>
#include <QStringList>

namespace vemo {

class ProgressBox {
public:
    virtual ~ProgressBox() = default;
    // Shows the box with its caption and progress text (Label1).
    virtual void start(const QString& caption, const QString& label1) = 0;
    virtual void setText(const QString& label1) = 0;
    // Shows "Checking:" and the item now being processed (Label2, Label3).
    virtual void setItem(const QString& item) = 0;
    // Leaves the box open with its OK button, for the user to read the last text.
    virtual void finishWithOk() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

} // namespace vemo
