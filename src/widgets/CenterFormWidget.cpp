#include "widgets/CenterFormWidget.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vemo {

void CenterForm(QWidget* w)
{
    if (!w)
        return;
    QScreen* screen = w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = w->frameGeometry().size();
    w->move(area.x() + (area.width() - size.width()) / 2,
            area.y() + (area.height() - size.height()) / 2);
}

} // namespace vemo
