#include "widgets/CenterFormWidget.h"
#include "widgets/AppFilters.h"
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vemo {

namespace {

// What the window frame adds around the client area (nothing before the window is shown).
QSize frameExtra(const QWidget* w)
{
    return w->frameGeometry().size() - w->geometry().size();
}

// The client size that lets the frame fit `area`, never below the window's minimum.
QSize fittedSize(const QWidget* w, const QRect& area)
{
    const QSize room = area.size() - frameExtra(w);
    return w->size().boundedTo(room).expandedTo(w->minimumSize());
}

} // namespace

QRect availableArea(const QWidget* w)
{
    QScreen* screen = w ? w->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void CenterForm(QWidget* w)
{
    if (!w)
        return;
    const QRect area = availableArea(w);
    if (area.isEmpty())
        return;
    // Called while the window is built, before it has its size: it is given the size its
    // showing would give it, so that it is the window shown that stands in the middle.
    if (!w->isVisible() && !w->testAttribute(Qt::WA_Resized)) {
        if (QLayout* l = w->layout())
            l->activate();
        w->adjustSize();
    }
    const QSize size = w->frameGeometry().size();
    w->move(std::max(area.x(), area.x() + (area.width() - size.width()) / 2),
            std::max(area.y(), area.y() + (area.height() - size.height()) / 2));
}

void FitOnScreen(QWidget* w)
{
    if (!w)
        return;
    const QRect area = availableArea(w);
    if (area.isEmpty())
        return;
    w->resize(fittedSize(w, area));
    CenterForm(w);
}

void KeepOnScreen(QWidget* w)
{
    if (!w)
        return;
    const QRect area = availableArea(w);
    if (area.isEmpty() || area.contains(w->frameGeometry()))
        return;
    w->resize(fittedSize(w, area));
    const QRect f = w->frameGeometry();
    w->move(std::clamp(f.x(), area.x(), std::max(area.x(), area.right() + 1 - f.width())),
            std::clamp(f.y(), area.y(), std::max(area.y(), area.bottom() + 1 - f.height())));
}

int CaptionWidth(const QWidget* w)
{
    // Room for the icon and the three buttons of a title bar, each about a bar's height wide;
    // window managers commonly draw the caption in bold.
    const int bar = std::max(w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w), 20);
    QFont font = QApplication::font();
    font.setBold(true);
    // A window without a caption of its own shows the program's name in its title bar.
    const QString shown = w->windowTitle().isEmpty() && w->isWindow() ? QCoreApplication::applicationName()
                                                                      : w->windowTitle();
    return QFontMetrics(font).horizontalAdvance(shown) + 4 * bar + 16;
}

void FitCaption(QWidget* w)
{
    if (!w)
        return;
    // A window inside the main window's child area has its own title bar too; it widens only
    // as far as the area shows, and stays inside it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea()) {
        if (sub->windowTitle().isEmpty())
            return;
        const int room = sub->mdiArea()->viewport()->width();
        const int width = std::min({CaptionWidth(sub), sub->maximumWidth(), room});
        if (sub->width() >= width)
            return;
        sub->resize(width, sub->height());
        sub->move(std::clamp(sub->x(), 0, std::max(0, room - width)), sub->y());
        return;
    }
    if (!w->isWindow())
        return;
    const int width = std::min(CaptionWidth(w), w->maximumWidth());
    if (w->width() >= width)
        return;
    const int grow = width - w->width();
    w->resize(width, w->height());
    if (w->isVisible())
        w->move(w->x() - grow / 2, w->y());
    KeepOnScreen(w);
}

namespace {

class DialogCaptionFitter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* d = qobject_cast<QDialog*>(o);
            if (d && d->isWindow())
                FitCaption(d);
        }
        return false;
    }
};

} // namespace

void FitDialogCaptions(QCoreApplication* app)
{
    InstallAppFilterOnce<DialogCaptionFitter>(app, QStringLiteral("vemo_dialogCaptionFitter"));
}

} // namespace vemo
