#include "marketvalues/ui/MVSelDialog.h"
#include "marketvalues/AutoPriceList.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/MainCaption.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vemo {

MVSel::MVSel(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::MVSel);
    setWindowTitle(QStringLiteral("Market Prices Selection"));
    deleteMode_ = app_.hand.ModeCode == 66;

    Label1 = new QLabel(QStringLiteral("Label1"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setSelectionMode(QAbstractItemView::SingleSelection);
    Label1->setBuddy(List2);
    Command1 = new QPushButton(QStringLiteral("Select"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Close"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("Delete File"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setToolTip(QStringLiteral("Deletes selected market value file"));
    for (QPushButton* b : {Command1, Command2, Command3})
        b->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &MVSel::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MVSel::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &MVSel::Command3_Click);
    connect(List2, &QListWidget::itemDoubleClicked, this, &MVSel::List2_DblClick);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(List2, 1);
    row->addLayout(buttons);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addLayout(row, 1);
    setTabOrder(List2, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);

    showMode();

    // The first choosing in a run builds the previous trading day's list, so it can be chosen.
    if (!deleteMode_ && app_.settings.AutoMV) {
        if (!app_.hand.AutoMVDone)
            CreateMarketValueList(app_);
        app_.hand.AutoMVDone = true;
    }
    app_.hand.ModeCode = 0;
    ShowMV();
    resize(360, 260);
    CenterForm(this);
    List2->setFocus();
}

void MVSel::showMode()
{
    // Deleting offers "Delete File" in the place of "Select".
    Command1->setVisible(!deleteMode_);
    Command3->setVisible(deleteMode_);
    Command1->setDefault(!deleteMode_);
    Command3->setDefault(deleteMode_);
}

void MVSel::setPrompt(const QString& text)
{
    Label1->setText(text);
}

void MVSel::setDeleteMode(const QString& instruction)
{
    deleteMode_ = true;
    showMode();
    setPrompt(instruction);
}

void MVSel::ShowMV()
{
    app_.hand.FileRet.clear();
    FileError err;
    lists_ = EnumerateMarketValueLists(app_.settings.ValuesPath, &err);
    if (err && app_.prompter) {
        ShowFileError(*app_.prompter, err);
        if (app_.shell) {
            app_.shell->enableMainMenus();
            app_.shell->setBusy(false);
        }
    }
    List2->clear();
    for (const MarketValueListEntry& e : lists_)
        List2->addItem(e.caption);
    if (List2->count() > 0)
        List2->setCurrentRow(List2->count() - 1);
}

void MVSel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (checked_)
        return;
    checked_ = true;
    if (!lists_.empty())
        return;
    // Told once the window is up; it then closes itself.
    QTimer::singleShot(0, this, [this] {
        app_.prompter->message(QStringLiteral("There are no Market Prices to use for this report. "
                                              "Update market prices and retry."),
                               ProgramName);
        chosen_.reset();
        done(QDialog::Rejected);
    });
}

const MarketValueListEntry* MVSel::selectedEntry() const
{
    const int row = List2->currentRow();
    return row >= 0 && row < int(lists_.size()) && List2->currentItem() && List2->currentItem()->isSelected()
        ? &lists_[size_t(row)]
        : nullptr;
}

void MVSel::Command1_Click()
{
    const MarketValueListEntry* e = selectedEntry();
    if (!e)
        return;
    chosen_ = e->fileName;
    accept();
}

void MVSel::List2_DblClick()
{
    Command1_Click();
}

void MVSel::Command2_Click()
{
    chosen_.reset();
    QDialog::reject();
}

void MVSel::reject()
{
    Command2_Click();
}

void MVSel::Command3_Click()
{
    const MarketValueListEntry* e = selectedEntry();
    if (!e)
        return;
    const int row = List2->currentRow();
    const QString asked = e->caption.trimmed() + ListExtension;
    app_.hand.FileRet = asked;
    if (!app_.prompter->askToDiscard(QStringLiteral("Delete File ") + asked, QStringLiteral("Market Values"),
                                     MsgIcon::None))
        return;
    // The file the entry stands for, by its own name; the entry goes only with the file.
    if (const FileError err = DeleteMarketValueList(app_.settings.ValuesPath, e->fileName)) {
        ShowFileError(*app_.prompter, err);
        return;
    }
    lists_.erase(lists_.begin() + row);
    delete List2->takeItem(row);
    if (List2->count() == 0) {
        List2->setCurrentRow(-1);
        return;
    }
    List2->setCurrentRow(std::min(row, List2->count() - 1));
}

void MVSel::done(int r)
{
    app_.hand.HelpID = QStringLiteral("99");
    QDialog::done(r);
}

std::optional<QString> ChooseMarketValueList(App& app, const QString& prompt, QWidget* parent)
{
    app.hand.ModeCode = 0;  // choosing, not deleting
    MVSel dlg(app, parent);
    if (app.shell)
        app.shell->adoptWindow(Win::MVSel, &dlg);
    dlg.setPrompt(prompt);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.chosenFile();
}

} // namespace vemo
