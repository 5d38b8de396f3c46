#include "print/ui/JUVPageDialog.h"
#include "core/App.h"
#include "core/WindowNames.h"
#include "print/PrintDevice.h"
#include "print/ui/Printer.h"
#include "widgets/CenterFormWidget.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QColor LineColour(0, 128, 128);
const QColor DragColour(192, 0, 0);
const QString MarginPrompt = QStringLiteral(
    "Some printers may print the last few lines of a page on a new page without headings.\r\n"
    "To eliminate this increase the number below to reduce the printed page by that number of lines.\r\n"
    "The default is 8\r\n\r\nAllowable range 1 to 25");
} // namespace

// ---- The picture ----

PagePictureWidget::PagePictureWidget(PagePicture& picture, QWidget* parent)
    : QWidget(parent), picture_(picture)
{
    setObjectName(QStringLiteral("PagePicture"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

double PagePictureWidget::unitsPerPixel() const
{
    const int dpi = logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

void PagePictureWidget::fitToPicture()
{
    const double u = unitsPerPixel();
    setFixedSize(qMax(1, qRound(picture_.width() / u)), qMax(1, qRound(picture_.height() / u)));
    update();
}

void PagePictureWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double u = unitsPerPixel();
    const double w = picture_.width() / u, h = picture_.height() / u;
    const char dragged = picture_.dragging() ? picture_.lineTaken() : 0;
    p.setPen(LineColour);
    if (dragged != 'L')
        p.drawLine(QPointF(picture_.left / u, 1 / u), QPointF(picture_.left / u, h));
    if (dragged != 'R')
        p.drawLine(QPointF(picture_.right / u, 1 / u), QPointF(picture_.right / u, h));
    if (dragged != 'T')
        p.drawLine(QPointF(1 / u, picture_.top / u), QPointF(w, picture_.top / u));
    if (dragged != 'B')
        p.drawLine(QPointF(1 / u, picture_.bottom / u), QPointF(w, picture_.bottom / u));
    if (dragged) {
        p.setPen(DragColour);
        p.drawLine(QPointF(picture_.x1 / u, picture_.y1 / u), QPointF(picture_.x2 / u, picture_.y2 / u));
    }
}

void PagePictureWidget::mousePressEvent(QMouseEvent* e)
{
    const double u = unitsPerPixel();
    picture_.mouseDown(e->position().x() * u, e->position().y() * u);
}

void PagePictureWidget::mouseMoveEvent(QMouseEvent* e)
{
    const double u = unitsPerPixel();
    if (picture_.mouseMove(e->position().x() * u, e->position().y() * u))
        update();
}

void PagePictureWidget::mouseReleaseEvent(QMouseEvent*)
{
    picture_.mouseUp();
    update();
}

// ---- The window ----

JUVPageDialog::JUVPageDialog(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::JUVPage);
    setWindowTitle(QStringLiteral("Printer Page"));
    setModal(false);

    auto* bar = new QMenuBar(this);
    auto add = [&](QMenu* menu, const QString& name, const QString& text, auto slot) {
        QAction* a = menu ? menu->addAction(text) : bar->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(nullptr, QStringLiteral("mnuClose"), QStringLiteral("&Close"), [this] { close(); });
    add(nullptr, QStringLiteral("mnuPortrait"), QStringLiteral("&Portrait"), [this] { setOrientation(1); });
    add(nullptr, QStringLiteral("mnuLandscape"), QStringLiteral("&Landscape"), [this] { setOrientation(2); });
    add(nullptr, QStringLiteral("mnuDefault"), QStringLiteral("&Default Margins"), [this] { defaultMargins(); });
    QMenu* special = bar->addMenu(QStringLiteral("&Special"));
    special->setObjectName(QStringLiteral("mnuSpecial"));
    add(special, QStringLiteral("mnuAdjust"), QStringLiteral("Special &Adjustment to Bottom Margin"),
        [this] { adjustBottomMargin(); });

    widget_ = new PagePictureWidget(picture_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Opening.
    if (app_.print.NoPrinter)
        return;
    dev_ = openPrintDevice(app_.print);
    if (!dev_) {
        printerFailed(true);
        return;
    }
    PrintState& ps = app_.print;
    if (ps.RepOrient == 1 || ps.RepOrient == 2) {
        dev_->setOrientation(ps.RepOrient);
    } else {
        ps.RepOrient = qint16(dev_->orientation());
        if (ps.RepOrient != 1 && ps.RepOrient != 2) {
            ps.RepOrient = 1;
            dev_->setOrientation(1);
        }
    }
    if (!dev_->ok()) {
        unexpected(dev_->errorText());
        return;
    }
    ShowPage();
    picture_.setChanged(false);
    CenterForm(this);
}

JUVPageDialog::~JUVPageDialog() = default;

void JUVPageDialog::printerFailed(bool atOpening)
{
    app_.prompter->message(atOpening ? QStringLiteral("There is no default printer.")
                                     : QStringLiteral("There is no default printer. Cannot change orientation."),
                           QStringLiteral("Printer Page"), MsgButtons::Ok);
    app_.print.NoPrinter = true;
    failed_ = true;
}

void JUVPageDialog::unexpected(const QString& description)
{
    app_.prompter->message(QStringLiteral("There is an unexpected error - ") + description,
                           QStringLiteral("Error"), MsgButtons::Ok);
}

void JUVPageDialog::ShowPage()
{
    if (!dev_)
        return;
    picture_.showPage(geometryOf(*dev_), app_.print);
    setWindowTitle(picture_.title());
    widget_->fitToPicture();
    adjustSize();
}

void JUVPageDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (activated_)
        return;
    activated_ = true;
    // Without a printer there is no page to show.
    if (failed_ || !dev_) {
        QTimer::singleShot(0, this, [this] {
            app_.prompter->message(
                QStringLiteral("There is no default printer and therefore cannot show Page setup"),
                QStringLiteral("Page"), MsgButtons::Ok);
            close();
        });
    }
}

void JUVPageDialog::setOrientation(int orient)
{
    if (!dev_) {
        printerFailed(false);
        return;
    }
    app_.print.RepOrient = qint16(orient);
    dev_->setOrientation(orient);
    if (!dev_->ok()) {
        unexpected(dev_->errorText());
        dev_->clearError();
        return;
    }
    ShowPage();
    picture_.setChanged(true);
    widget_->update();
}

void JUVPageDialog::defaultMargins()
{
    if (!dev_)
        return;
    picture_.defaultMargins();
    widget_->update();
}

void JUVPageDialog::adjustBottomMargin()
{
    PrintState& ps = app_.print;
    const auto answer = app_.prompter->input(MarginPrompt, QStringLiteral("Print Margin Reduction"),
                                             StrNumber(double(ps.PrnMarginLines)));
    ps.PrnMarginLines = ParseMarginLines(answer);
    if (const FileError err = WriteMarginLinesFile(app_.settings.SysPath, ps.PrnMarginLines); err)
        ShowFileError(*app_.prompter, err);
}

void JUVPageDialog::reject() { close(); }

void JUVPageDialog::closeEvent(QCloseEvent* e)
{
    picture_.endDrag();
    if (picture_.changed()) {
        picture_.storeInto(app_.print);
        SavePageMargins(app_.print);
        picture_.setChanged(false);
    }
    e->accept();
    QDialog::done(QDialog::Accepted);
}

} // namespace vemo
