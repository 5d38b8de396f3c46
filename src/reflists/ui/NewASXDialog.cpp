#include "reflists/ui/NewASXDialog.h"
#include "reflists/IndClasses.h"
#include "reflists/MasterList.h"
#include "reflists/NewCode.h"
#include "reflists/CodeLists.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include "widgets/ChildWindow.h"
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

namespace {
// The class box fills its list from IndClass.dat each time it is dropped down.
class ClassBox : public QComboBox {
public:
    ClassBox(QWidget* parent, std::function<void()> dropping) : QComboBox(parent), dropping_(std::move(dropping)) {}
    void showPopup() override
    {
        dropping_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> dropping_;
};
} // namespace

NewASX::NewASX(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::NewASX);
    setWindowTitle(QStringLiteral("Code Not Found - Add New Code to List"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Security Code"), this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(6);
    Label2 = new QLabel(QStringLiteral("Security Name"), this);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(30);
    Label3 = new QLabel(QStringLiteral("Industry Class. or Group"), this);
    Combo1 = new ClassBox(this, [this] { Combo1_DropDown(); });
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Label1->setBuddy(Text1);
    Label2->setBuddy(Text2);
    Label3->setBuddy(Combo1);
    Command1 = new QPushButton(QStringLiteral("SAVE"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    connect(Text1, &QLineEdit::textChanged, this, [this] { changed_ = true; });
    connect(Text2, &QLineEdit::textChanged, this, [this] { changed_ = true; });
    connect(Command1, &QPushButton::clicked, this, &NewASX::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &NewASX::Command2_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Text2, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Combo1, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Combo1);
    setTabOrder(Combo1, Command1);
    setTabOrder(Command1, Command2);

    Text2->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 20);
    adjustSize();
    CenterForm(this);
    changed_ = false;
}

void NewASX::prepare(int subMode, const QString& code)
{
    subMode_ = subMode;
    app_.hand.SubMode = subMode;
    Text1->setText(code.toUpper());
    if (subMode != NewCodeMode::Share)
        return;
    setWindowTitle(QStringLiteral("Code not found in ASX List - Add to list"));
    FileError err;
    if (const auto p = ProposeFromMasterList(app_.settings.SysPath, code, &err)) {
        if (!p->name.isEmpty())
            Text2->setText(p->name);
        if (!p->indClass.isEmpty())
            Combo1->setEditText(p->indClass);
    } else if (err && app_.prompter) {
        ShowFileError(*app_.prompter, err);
    }
}

void NewASX::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!Text1->text().trimmed().isEmpty())
        Text2->setFocus();
    else
        Text1->setFocus();
}

void NewASX::Combo1_DropDown()
{
    BusyPointer busy(app_.shell);
    QStringList lines;
    if (FileError there; !files::fileToRead(dataFile(app_.settings.SysPath, IndClassFile), &there, nullptr, files::AwayLink::Unread)) {
        if (there)
            ShowFileError(*app_.prompter, there);
        return;  // the list stays as it is
    }
    const QString typed = Combo1->currentText();
    // A list that cannot be read is told, and the box keeps what it held.
    if (FileError e = ReadIndClassLines(app_.settings.SysPath, lines)) {
        ShowFileError(*app_.prompter, e);
        return;
    }
    Combo1->clear();
    Combo1->addItems(lines);
    Combo1->setEditText(typed);
}

bool NewASX::SaveNCode()
{
    BusyPointer busy(app_.shell);
    if (Text1->text().trimmed().isEmpty()) {
        app_.hand.PickCode.clear();
        app_.hand.PickName = Text2->text().trimmed();
        if (app_.prompter)
            app_.prompter->message(QStringLiteral("Code must be entered"), QStringLiteral("Codes List"));
        Text1->setFocus();
        return false;
    }
    const bool serves = subMode_ == NewCodeMode::Share || subMode_ == NewCodeMode::Misc
                     || subMode_ == NewCodeMode::Option;
    // The list asks about its own edits first; one kept open with them would write over the
    // code saved here, which is then not saved.
    if (serves && !unloadUnlessKept(app_.shell, Win::ASXList))
        return false;
    switch (SaveNewCode(app_, subMode_, Text1->text(), Text2->text(), Combo1->currentText())) {
    case NewCodeSaved::Saved:
        break;
    case NewCodeSaved::NotServed:
        changed_ = false;
        return true;  // nothing to write for this caller
    case NewCodeSaved::EmptyCode:
    case NewCodeSaved::Failed:
        return false;
    }
    changed_ = false;
    saved_ = true;
    // The code is in the entry window's box: no code list is left open behind it.
    return true;
}

void NewASX::Command1_Click()
{
    if (!SaveNCode())
        return;
    app_.report.RepKey = Win::PFData;
    done(saved_ ? Accepted : Rejected);
}

void NewASX::Command2_Click()
{
    reject();
}

// Every way of closing passes here: with the change mark set the user is asked whether to
// save; a save refused keeps the dialog open.
void NewASX::done(int result)
{
    if (changed_ && app_.prompter) {
        switch (app_.prompter->askSaveOnClose(QStringLiteral("SAVE Changes?"), QStringLiteral("New Code"))) {
        case SaveAnswer::Save:
            if (!SaveNCode())
                return;
            break;
        case SaveAnswer::Keep:
            return;
        case SaveAnswer::Discard:
            changed_ = false;
            break;
        }
    }
    QDialog::done(saved_ ? Accepted : result);
}

} // namespace vemo
