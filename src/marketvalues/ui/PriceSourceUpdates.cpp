#include "marketvalues/ui/PriceSourceUpdates.h"
#include "marketvalues/ui/GetDateDialog.h"
#include "marketvalues/ui/MPriceWindow.h"
#include "marketvalues/ui/SelectDateDialog.h"
#include "marketvalues/FilePriceUpdate.h"
#include "marketvalues/MetaStockList.h"
#include "marketvalues/PriceListSheet.h"
#include "marketvalues/PriceUpdate.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include <QPointer>

namespace vemo {

namespace {

const QString UpdatingPanel = QStringLiteral("UPDATING MARKET VALUES - WAIT");

// The price list window the update loaded.
MPrice* updateEditor(App& app)
{
    ShellServices* shell = app.shell;
    if (!shell || !shell->isWindowLoaded(Win::MPrice))
        return nullptr;
    return qobject_cast<MPrice*>(shell->loadWindow(Win::MPrice));
}

// The update dialog is done once its source takes over.
void closeUpdateDialog(ShellServices& shell)
{
    if (shell.isWindowLoaded(Win::MVUpdat1))
        if (QWidget* w = shell.loadWindow(Win::MVUpdat1))
            closeWindow(w);
}

// The end of an update: the prices shown, the list's date in the caption and the first
// price cell selected, and the codes it could not price told in one box; without a price, or
// without a date for the prices, the window goes and nothing is saved.
void finish(App& app, QPointer<MPrice> editor, const QString& keptPanel, const FilePricesOutcome& out)
{
    ShellServices& shell = *app.shell;
    shell.setStatusPanel(keptPanel);
    shell.hideMainProgress();
    app.hand.PriceUpdate.ParticularDate = false;
    if (!editor)
        return;
    editor->refreshGrid();
    ShowFilePricesOutcome(app, out);
    if (!editor)
        return;
    if (!out.written) {
        CloseUpdateListUnsaved(app);
        return;
    }
    const std::optional<QDate>& date = out.date;
    if (!date || !date->isValid()) {
        app.prompter->message(QStringLiteral("The prices found carry no valid price date, so no price list can be "
                                             "made from them."),
                              QStringLiteral("M/V Update"));
        CloseUpdateListUnsaved(app);
        return;
    }
    editor->setPriceDate(*date);
    editor->grid()->setActiveCell(1, PriceCol::Price);
    editor->grid()->setFocus();
}

} // namespace

void CloseUpdateListUnsaved(App& app)
{
    if (!app.shell)
        return;
    app.hand.ModeCode = NoDataModeCode;
    app.shell->unloadWindow(Win::MPrice);
    app.hand.ModeCode = 0;
}

void UpdatePricesFromFiles(App& app)
{
    ShellServices* shell = app.shell;
    QPointer<MPrice> editor = updateEditor(app);
    if (!shell || !editor)
        return;
    BusyPointer busy(shell);
    shell->setStatusPanel(QStringLiteral("Updating prices - wait"));
    closeUpdateDialog(*shell);
    shell->showMainProgress(0, editor->sheet().maxRow(), 0);
    shell->processEvents();
    const QString kept = shell->statusPanel();
    shell->setStatusPanel(UpdatingPanel);

    PriceUpdateState& pu = app.hand.PriceUpdate;
    if (pu.MVSource == QLatin1String("ORV") && shell->openWindowModal(Win::MVOrvix) != ModalResult::Accepted)
        pu.PriceFilePath.clear();  // closed without a file: nothing is read
    if (!editor)
        return;
    const FilePricesOutcome out = PriceRowsFromFiles(app, editor->sheet());
    finish(app, editor, kept, out);
}

void UpdateMvFromMetastock(App& app, MetaStockState& state)
{
    ShellServices* shell = app.shell;
    QPointer<MPrice> editor = updateEditor(app);
    if (!shell || !editor)
        return;
    closeUpdateDialog(*shell);
    const QDate preset = PreviousTradingDay(app.today());
    const std::optional<QDate> date = app.settings.CalendarErr ? AskPriceDate(app, preset, editor->window())
                                                               : AskCalendarDate(app, preset, editor->window());
    if (!editor)
        return;
    if (!date) {
        // Cancelled: no prices are read and the list goes.
        CloseUpdateListUnsaved(app);
        shell->setStatusPanel(app.pf.PFName);
        return;
    }
    BusyPointer busy(shell);
    editor->setPriceDate(*date);
    shell->showMainProgress(0, editor->sheet().maxRow(), 0);
    const QString kept = shell->statusPanel();
    shell->setStatusPanel(UpdatingPanel);
    shell->processEvents();
    const std::optional<int> written = PriceRowsFromMetaStock(state, app, editor->sheet(), *date);
    shell->setStatusPanel(kept);
    shell->hideMainProgress();
    if (!editor)
        return;
    if (!written || *written == 0) {
        // An update that could not run, or found no price, makes no list: told, and the
        // window goes without a save, as a cancelled one does.
        CloseUpdateListUnsaved(app);
        shell->setStatusPanel(app.pf.PFName);
        return;
    }
    editor->refreshGrid();
    editor->grid()->setActiveCell(1, PriceCol::Price);
    shell->setStatusPanel(app.pf.PFName);
}

} // namespace vemo
