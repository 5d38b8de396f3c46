/*
 * Builds a small frameless notice with one bold label, centres it and starts a single-shot timer
 * that closes it.
 */
#include "shell/RecSavWindow.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace vemo {

RecSav::RecSav(QWidget* parent, int intervalMs) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(Win::RecSav);
    // The object deletes itself on closing, so create it with new and do not keep the pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());

    auto* label = new QLabel(QStringLiteral("SAVED"), this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont f = label->font();
    f.setPointSize(16);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 16, 24, 16);
    lay->addWidget(label);
    // Sized to the label first, so that CenterForm works with the final size.
    adjustSize();
    CenterForm(this);

    // Its first tick is its only one: the notice unloads itself.
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setSingleShot(true);
    timer->setInterval(intervalMs);
    connect(timer, &QTimer::timeout, this, &QDialog::close);
    timer->start();
}

} // namespace vemo
