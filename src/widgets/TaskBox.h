#pragma once
// The shared progress box: a small window over the others that long operations show while
// they work, and its controller, through which logic reports progress (ProgressBox).
#include "core/ProgressBox.h"
#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

namespace vemo {

class TaskBox : public QDialog {
    Q_OBJECT
public:
    explicit TaskBox(QWidget* parent = nullptr);

    QLabel* label1() const { return label1_; }
    QLabel* label2() const { return label2_; }
    QLabel* label3() const { return label3_; }
    QPushButton* command1() const { return command1_; }

private:
    void Command1_Click();
    QLabel* label1_;
    QLabel* label2_;
    QLabel* label3_;
    QPushButton* command1_;
};

// One shared instance: created on first use, discarded when unloaded, so the next use
// starts again from the design state.
class TaskBoxController : public ProgressBox {
public:
    explicit TaskBoxController(QWidget* parent) : parent_(parent) {}
    ~TaskBoxController() override;

    // The window, created when absent (design texts, nothing shown yet).
    TaskBox* load();
    TaskBox* window() const { return box_; }

    void start(const QString& caption, const QString& label1) override;
    void setText(const QString& label1) override;
    void setItem(const QString& item) override;
    void finishWithOk() override;
    void close() override;
    bool isOpen() const override { return !box_.isNull(); }

private:
    QWidget* parent_;
    QPointer<TaskBox> box_;
};

} // namespace vemo
