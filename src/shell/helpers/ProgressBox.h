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

// A progress box that shows nothing but remembers what it was told.
class RecordingProgressBox : public ProgressBox {
public:
    QStringList log;
    bool open = false;
    QString caption, label1, item;
    void start(const QString& c, const QString& l) override
    {
        open = true; caption = c; label1 = l;
        log << QStringLiteral("start:%1|%2").arg(c, l);
    }
    void setText(const QString& l) override { label1 = l; log << QStringLiteral("text:%1").arg(l); }
    void setItem(const QString& i) override { item = i; log << QStringLiteral("item:%1").arg(i); }
    void finishWithOk() override { log << QStringLiteral("ok"); }
    void close() override { open = false; log << QStringLiteral("close"); }
    bool isOpen() const override { return open; }
};

} // namespace vemo
