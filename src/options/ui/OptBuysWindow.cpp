/*
 * Shows open option contracts in a locked sheet and serves two uses: picking one for a closing
 * entry, or marking some as expired. ShowContracts or ShowAllOpen supplies the rows, and fill
 * keeps them in rows_ so that sheet row n stands for rows_[n - 1]. In pick mode a click sends the
 * contract to the receiver held in target_, and a double click also closes the window. In expiry
 * mode marks live in the sheet's last column until SaveExpired collects them, normally when done
 * asks on closing.
 */
#include "options/ui/OptBuysWindow.h"
#include "print/PrinterFonts.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ListKeys.h"
#include "widgets/SheetView.h"
#include <QAction>
#include <QMenuBar>
#include <QVBoxLayout>

namespace vemo {

namespace {

// Sheet columns count from 1. The mark column exists in the expiry list alone, whose sheet has 9
// columns against 8 for picking.
constexpr int ContractCol = 7;
constexpr int RecCol = 8;
constexpr int MarkCol = 9;
const QString Expired = QStringLiteral("EXPIRED");
const QRgb DarkRed = qRgb(192, 0, 0);

} // namespace

OptBuys::OptBuys(App& app, Mode mode, QWidget* parent) : QDialog(parent), SS6(new SheetView(this)), app_(app), mode_(mode)
{
    setObjectName(Win::OptBuys);
    setWindowTitle(QStringLiteral("Open Contracts"));
    auto* menu = new QMenuBar(this);
    ocClse = menu->addAction(QStringLiteral("&Close"));
    ocClse->setObjectName(QStringLiteral("ocClse"));
    ocExp = menu->addAction(QStringLiteral("&Mark as EXPIRED"));
    ocExp->setObjectName(QStringLiteral("ocExp"));
    // Hidden when picking; ocExp_Click tests the mode as well, so the action has no effect there
    // by another route.
    ocExp->setVisible(mode_ == Mode::Expiry);
    connect(ocClse, &QAction::triggered, this, &QDialog::close);
    connect(ocExp, &QAction::triggered, this, &OptBuys::ocExp_Click);

    SS6->setObjectName(QStringLiteral("SS6"));
    SS6->setHeadingSelection(false);
    SS6->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(SS6, &SheetView::cellClicked, this, &OptBuys::SS6_Click);
    connect(SS6, &SheetView::cellDoubleClicked, this, &OptBuys::SS6_DblClick);
    // Enter on a contract does what a double click does: picks it and closes the list, or
    // marks it in the expiry list.
    DoubleClickOnEnter(SS6);

    auto* lay = new QVBoxLayout(this);
    lay->setMenuBar(menu);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(SS6);
    const int width = mode_ == Mode::Expiry ? 616 : 560;  // the expiry list is a tenth wider
    resize(width, 260);
}

// Here an empty list gets no notice text, just one blank row.
void OptBuys::ShowContracts(const QString& caption, const std::vector<OpenContract>& rows, ContractPickTarget target)
{
    target_ = std::move(target);
    setWindowTitle(caption);
    fill(rows, QString());
    SS6->setActiveCell(1, ContractCol);
}

void OptBuys::ShowAllOpen(const QString& code)
{
    std::vector<OpenContract> rows;
    FileError e;
    {
        // The inner block ends the busy pointer before an error message can open. The code is also
        // written to the shared entry buffer, replacing the one there.
        BusyPointer busy(app_.shell);
        app_.tran.TrCode = code.trimmed().toUpper();
        setWindowTitle(AllOpenCaption(app_.tran.TrCode));
        e = ListAllOpen(app_, app_.tran.TrCode, rows);
    }
    if (e && app_.prompter)
        ShowFileError(*app_.prompter, e);
    // An options file behind a link into a folder that is away is not one without contracts.
    fill(rows, e.number == FileErr::LeftOut ? QStringLiteral("OPTIONS FILE NOT READ") : QStringLiteral("NO OPEN CONTRACTS"));
    SS6->setActiveCell(1, MarkCol);
}

void OptBuys::fill(const std::vector<OpenContract>& rows, const QString& emptyText)
{
    rows_ = rows;
    const bool expiry = mode_ == Mode::Expiry;
    const int cols = expiry ? MarkCol : RecCol;
    // At least one row is made, so an empty list has a place for its notice: no contracts give one
    // row with the text in column 2.
    Sheet s(std::max<int>(1, int(rows_.size())), cols);
    const PrintFont f2 = printerFont(app_.print, true);
    SheetFont font;
    if (!fontUnset(f2.name))
        font.name = f2.name;
    font.size = f2.size;
    s.setDefaultFont(font);
    const QStringList headings = OpenContractHeadings();
    for (int c = 1; c <= RecCol; ++c)
        s.setColText(c, headings[c - 1]);
    if (expiry)
        s.setColText(MarkCol, QStringLiteral("Mark/Expired"));
    s.setShowRowHeading(false);
    for (size_t i = 0; i < rows_.size(); ++i) {
        const QStringList cells = OpenContractCells(rows_[i], int(i) + 1);
        for (int c = 1; c <= RecCol; ++c)
            s.setText(int(i) + 1, c, cells[c - 1]);
    }
    if (rows_.empty() && !emptyText.isEmpty())
        s.setText(1, 2, emptyText);
    s.setAlignment({1, 1, s.maxRow(), cols}, HAlign::Center);
    if (expiry) {
        SheetFont red = font;
        red.colour = DarkRed;
        s.setFont({1, MarkCol, s.maxRow(), MarkCol}, red);
    }
    for (int c = 1; c <= cols; ++c)
        s.setColLocked(c, true);
    // The record number column is hidden but still filled.
    s.setColHidden(RecCol, true);
    SS6->setSheet(std::move(s));
    fitColumns();
}

void OptBuys::fitColumns()
{
    Sheet& s = SS6->sheet();
    for (int c = 1; c <= s.maxCol(); ++c) {
        qsizetype chars = s.colText(c).size();
        for (int r = 1; r <= s.maxRow(); ++r)
            chars = std::max(chars, s.textRC(r, c).size());
        // Two characters are added to the longest text, so a column whose longest text is the
        // 12-character heading Mark/Expired is sized for 14.
        s.setColWidth(c, Sheet::charsToWidth(double(chars) + 2));
    }
    SS6->refresh();
}

void OptBuys::SS6_Click(int row, int col)
{
    Q_UNUSED(col);
    if (row < 1 || mode_ != Mode::Pick || row > SS6->sheet().maxRow())
        return;
    SS6->setActiveCell(row, ContractCol);
    // The notice row of an empty list has no contract behind it and sends 0, which stands for no
    // contract picked.
    const qint64 recNo = row <= int(rows_.size()) ? rows_[size_t(row - 1)].recNo : 0;
    if (ContractPickReceiver* r = target_.get())
        r->receiveContract(recNo, SS6->sheet().textRC(row, ContractCol));
}

void OptBuys::SS6_DblClick(int row, int col)
{
    if (row < 1)
        return;
    if (mode_ == Mode::Expiry) {
        ocExp_Click();
        return;
    }
    // Sends the contract again before closing, so the receiver has this row even when no single
    // click came first.
    SS6_Click(row, col);
    // Copied before close, so the last call does not depend on the window's own member once it has
    // closed.
    const ContractPickTarget target = target_;
    close();
    if (ContractPickReceiver* r = target.get())
        r->contractPickDone();
}

void OptBuys::ocExp_Click()
{
    if (mode_ != Mode::Expiry)
        return;
    Sheet& s = SS6->sheet();
    // With no active row the first is taken. The mark is a toggle, so a second use on the same row
    // clears it.
    const int row = std::max(1, s.activeRow());
    const bool marked = s.textRC(row, MarkCol).trimmed().toUpper() == Expired;
    s.setText(row, MarkCol, marked ? QStringLiteral(" ") : Expired);
    SS6->setActiveCell(row, MarkCol);
    SS6->sheetModel()->refreshCells();
    marksChanged_ = true;
}

bool OptBuys::SaveExpired()
{
    std::vector<OpenContract> marked;
    const Sheet& s = SS6->sheet();
    for (int r = 1; r <= s.maxRow(); ++r) {
        if (s.textRC(r, MarkCol).trimmed() != Expired)
            continue;
        // A marked row beyond rows_, such as the notice row, adds an empty contract to the list.
        marked.push_back(r <= int(rows_.size()) ? rows_[size_t(r - 1)] : OpenContract{});
    }
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function.
    const ExpirySave result = vemo::SaveExpired(app_, marked);
    marksChanged_ = false;
    return result == ExpirySave::Saved;
}

void OptBuys::done(int result)
{
    // closing_ keeps the question from being asked again if done is entered a second time, which
    // the processEvents call below could allow.
    if (mode_ == Mode::Expiry && !closing_) {
        closing_ = true;
        if (marksChanged_ && app_.prompter) {
            switch (app_.prompter->askSaveOnClose(QStringLiteral("SAVE changes to the records marked EXPIRED ?"),
                                                  QStringLiteral("Expired Options"))) {
            case SaveAnswer::Save:
                if (SaveExpired() && app_.shell) {
                    app_.shell->showSaved(true);
                    app_.shell->processEvents();
                }
                break;
            case SaveAnswer::Keep:
                closing_ = false;  // the marks stay, and so does the window
                // Returning without QDialog::done is what keeps the window open, and closing_ is
                // reset first so that the next attempt asks again.
                return;
            case SaveAnswer::Discard:
                break;
            }
            marksChanged_ = false;
        }
    }
    QDialog::done(result);
}

} // namespace vemo
