/*
 * Shows a small non-modal progress dialog while a long job runs on the GUI thread. The controller
 * creates the dialog on first use, and every call except its closing and destruction goes through
 * load(), so they may come in any order. Text changes are painted at once, since the job keeps the
 * event loop from doing it. The dialog ends by its OK button, its window frame or the controller.
 */
#include "widgets/TaskBox.h"
#include "core/WindowNames.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

TaskBox::TaskBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(Win::TaskBox);
    // Closing also destroys the dialog, so a later load() builds a fresh one with the item row and
    // button hidden again.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Task Box"));
    setModal(false);

    label1_ = new QLabel(QStringLiteral("Label1"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    QFont f = label1_->font();
    f.setPointSize(12);
    label1_->setFont(f);
    label1_->setMinimumWidth(320);
    label1_->setAlignment(Qt::AlignCenter);

    label2_ = new QLabel(QStringLiteral("Checking:"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setVisible(false);
    label3_ = new QLabel(this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setVisible(false);

    command1_ = new QPushButton(QStringLiteral("OK"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setVisible(false);
    connect(command1_, &QPushButton::clicked, this, &TaskBox::Command1_Click);

    auto* item = new QHBoxLayout;
    item->addWidget(label2_);
    item->addWidget(label3_, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label1_);
    lay->addLayout(item);
    lay->addWidget(command1_, 0, Qt::AlignHCenter);
}

void TaskBox::Command1_Click()
{
    command1_->setVisible(false);
    close();
}

TaskBoxController::~TaskBoxController()
{
    // The dialog may already be gone, closed by the user or destroyed with its parent; deleting
    // null does nothing.
    delete box_.data();
}

TaskBox* TaskBoxController::load()
{
    if (!box_)
        box_ = new TaskBox(parent_);
    return box_;
}

void TaskBoxController::start(const QString& caption, const QString& label1)
{
    TaskBox* b = load();
    b->setWindowTitle(caption);
    b->label1()->setText(label1);
    b->show();
    b->raise();
    // The work runs on this thread right after: paint now or the text shows only at the end.
    b->repaint();
}

void TaskBoxController::setText(const QString& label1)
{
    TaskBox* b = load();
    b->label1()->setText(label1);
    b->label1()->repaint();
}

void TaskBoxController::setItem(const QString& item)
{
    TaskBox* b = load();
    b->label2()->setVisible(true);
    b->label3()->setVisible(true);
    b->label3()->setText(item);
    // setText() alone only schedules a paint, which would wait until the job returns to the event
    // loop.
    b->label3()->repaint();
}

void TaskBoxController::finishWithOk()
{
    TaskBox* b = load();
    // The click is handled only once control is back in an event loop.
    b->command1()->setVisible(true);
    b->show();
}

void TaskBoxController::close()
{
    // Unloading discards the instance.
    delete box_.data();
}

} // namespace vemo
