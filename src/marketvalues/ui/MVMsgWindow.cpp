#include "marketvalues/ui/MVMsgWindow.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include <QEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace vemo {

namespace {
// Room for the guidance of the keyboard source, five short lines.
const QSize DesignedSize(250, 150);
} // namespace

MVMsg::MVMsg(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::MVMsg);
    setWindowTitle(QStringLiteral("Keyboard Entry"));  // says what the window beside the price list is for
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->installEventFilter(this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    resize(DesignedSize);
}

void MVMsg::setGuidance(const QString& text)
{
    Label1->setText(text);
}

void MVMsg::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (placed_)
        return;
    placed_ = true;
    // Just right of the price list, at the top, at its designed size.
    QWidget* frame = windowFrame(this);
    if (frame != this)
        frame->resize(frame->size() - size() + DesignedSize);
    int left = 0;
    if (app_.shell)
        if (QWidget* list = app_.shell->isWindowLoaded(Win::MPrice) ? app_.shell->loadWindow(Win::MPrice) : nullptr)
            left = windowFrame(list)->width();
    frame->move(left, 0);
}

void MVMsg::backToPriceList()
{
    if (app_.shell && app_.shell->isWindowLoaded(Win::MPrice))
        app_.shell->openWindow(Win::MPrice);
}

void MVMsg::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    backToPriceList();
}

bool MVMsg::eventFilter(QObject* o, QEvent* e)
{
    if (o == Label1 && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick))
        backToPriceList();
    return QWidget::eventFilter(o, e);
}

} // namespace vemo
