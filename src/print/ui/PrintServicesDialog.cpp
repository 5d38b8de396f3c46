#include "print/ui/PrintServicesDialog.h"
#include "core/App.h"
#include "print/PrintDevice.h"
#include "print/ui/Printer.h"
#include "print/ui/PrintVemoDialog.h"
#include "print/ui/PrinterFontDialog.h"
#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVariant>

namespace vemo {

namespace {
QWidget* statusPanel()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("SSPanel1"))
            return top;
        if (auto* w = top->findChild<QWidget*>(QStringLiteral("SSPanel1")))
            return w;
    }
    return nullptr;
}

} // namespace

void QtPrintUi::showPrintDialog(PrintState&)
{
    PrintVemoDialog d(app_, owner_);
    d.exec();
}

std::optional<FontChoice> QtPrintUi::chooseFont(const FontRequest& request)
{
    return PrinterFontDialog::choose(owner_, *app_.prompter, request);
}

QString QtPrintUi::panelCaption()
{
    QWidget* p = statusPanel();
    return p ? p->property("text").toString() : QString();
}

void QtPrintUi::setPanelCaption(const QString& caption)
{
    if (QWidget* p = statusPanel()) {
        p->setProperty("text", caption);
        p->repaint();
    }
}

void SelectPrinterFonts(App& app, QWidget* owner, bool secondFont)
{
    QtPrintUi ui(app, owner);
    SelectPrinterFonts(app.print, ui, secondFont);
}

void ShowPrinterSetup(App& app, QWidget* owner)
{
    QPrinter* printer = programPrinter(app.print);
    if (!printer)
        return;
    QPrintDialog d(printer, owner);
    d.setWindowTitle(QStringLiteral("Printer Setup"));
    d.exec();
}

void ShowPrintPreview(App& app, QWidget* owner, const std::function<void(PrintDevice&)>& paint)
{
    QPrinter* printer = programPrinter(app.print);
    QPrinter fallback(QPrinter::HighResolution);
    QPrintPreviewDialog d(printer ? printer : &fallback, owner);
    QObject::connect(&d, &QPrintPreviewDialog::paintRequested, &d, [&](QPrinter* p) {
        auto dev = printerDevice(*p);
        paint(*dev);
        dev->endDoc();
    });
    d.exec();
}

} // namespace vemo
