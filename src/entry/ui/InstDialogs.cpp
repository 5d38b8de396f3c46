/*
 * Two modal dialogs that an entry window runs while an instalment is entered: one chooses the
 * instalment number, the other the initial purchase it belongs to. Both leave their result in the
 * shared App, in tran.TrType and hand.PickNo, where the caller reads it after the dialog closes.
 * An empty TrType or a PickNo of 0 means that nothing was chosen, so both are reset on the paths
 * that end without a choice.
 */
#include "entry/ui/InstDialogs.h"
#include "entry/Instalments.h"
#include "core/App.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QString SelectTitle = QStringLiteral("Select Initial Transaction");

// The "OK" and "Cancel" buttons at the foot of a dialog, OK the default.
void addOkCancel(QDialog* d, QVBoxLayout* lay, QPushButton*& ok, QPushButton*& cancel)
{
    // Both pointers are references filled in here, so the callers connect the buttons only after
    // this call.
    ok = new QPushButton(QStringLiteral("OK"), d);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), d);
    cancel->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
}
} // namespace

InstType::InstType(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::InstType);
    setWindowTitle(QStringLiteral("Instalment Type"));
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Select the type of instalment"), this));
    // The position gives the number: indexes 0 to 3 stand for instalments 1 to 4, and index 4
    // opens the box for another number.
    const char* captions[5] = {"Initial Purchase (1st Instalment)", "2nd Instalment", "3rd Instalment",
                               "4th Instalment", "Other"};
    for (int i = 0; i < 5; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        lay->addWidget(Option1[size_t(i)]);
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Label2 = new QLabel(QStringLiteral("Enter Instalment number"), this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(1);
    Text1->setFixedWidth(Text1->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 12);
    Text1->installEventFilter(this);
    auto* other = new QHBoxLayout;
    other->addWidget(Label2);
    other->addWidget(Text1);
    other->addStretch();
    lay->addLayout(other);
    Label2->hide();
    Text1->hide();
    addOkCancel(this, lay, Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &InstType::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &InstType::Command2_Click);
    // setChecked does not emit clicked, so Option1_Click is not run here; OK pressed at once gives
    // "1".
    Option1[0]->setChecked(true);
    adjustSize();
    CenterForm(this);
}

// Checks the button itself, so a direct call has the same effect as a click. Leaving "Other"
// empties the number box, so no old number waits there when it is shown again.
void InstType::Option1_Click(int index)
{
    Option1[size_t(index)]->setChecked(true);
    const bool other = index == 4;
    Label2->setVisible(other);
    Text1->setVisible(other);
    if (other) {
        Text1->setFocus();
    } else {
        Text1->clear();
        Command1->setFocus();
    }
}

bool InstType::eventFilter(QObject* o, QEvent* e)
{
    if (o == Text1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Using the key up here keeps it from pressing the default OK button at once; a second
            // Enter does that.
            Command1->setFocus();  // the number is confirmed with OK
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void InstType::Command1_Click()
{
    TranBuffer& b = app_.tran;
    // Cleared first, so that an empty TrType after the choices below means no valid number. With
    // index 2 checked the loop gives "3"; for "Other" a refused text gives an empty string, and
    // the dialog stays open with a message.
    b.TrType.clear();
    for (int i = 0; i < 4; ++i)
        if (Option1[size_t(i)]->isChecked())
            b.TrType = QString::number(i + 1);
    if (b.TrType.isEmpty() && Option1[4]->isChecked())
        b.TrType = OtherInstalmentNumber(Text1->text()).value_or(QString());
    if (!b.TrType.isEmpty()) {
        accept();
        return;
    }
    if (app_.prompter)
        app_.prompter->message(InvalidInstalmentText, QStringLiteral("Instalment Number"));
}

void InstType::Command2_Click() { reject(); }

void InstType::reject()
{
    // The caller takes an empty TrType as cancelled and puts its former type back.
    app_.tran.TrType.clear();
    QDialog::reject();
}

InstList::InstList(App& app, const QStringList& lines, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::InstList);
    setWindowTitle(QStringLiteral("Current Instalments for ") + app.tran.TrCode.trimmed());
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Select the initial purchase to which this instalment applies, then click OK"),
                              this));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // A fixed-width font keeps columns made with spaces in line.
    List1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    List1->addItems(lines);
    List1->setMinimumWidth(List1->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('0'))));
    lay->addWidget(List1);
    addOkCancel(this, lay, Command1, Command2);
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { List1_Click(List1->row(it)); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Command1_Click(); });
    connect(Command1, &QPushButton::clicked, this, &InstList::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &InstList::Command2_Click);
    // Row 0 cannot be picked, so the first purchase, in row 1, is selected from the start.
    if (List1->count() > 1)
        List1->setCurrentRow(1);
    // Set before anything is picked, so that every way out but a valid OK hands back 0.
    app_.hand.PickNo = 0;
    adjustSize();
    CenterForm(this);
}

void InstList::List1_Click(int index)
{
    if (index == 0 && app_.prompter)
        app_.prompter->message(QStringLiteral("Cannot select this item"), SelectTitle);
}

// With no current row the dialog closes as accepted and PickNo stays 0, so no purchase is taken
// over. Row 0 is refused and the list stays open.
void InstList::Command1_Click()
{
    const int i = List1->currentRow();
    if (i < 0) {
        accept();
        return;
    }
    if (i == 0 || i >= List1->count()) {
        if (app_.prompter)
            app_.prompter->message(QStringLiteral("Invalid selection"), SelectTitle);
        return;
    }
    // The record number is read back from the text of the row, so the lines passed to the
    // constructor must keep the form that InstListRecNo reads.
    app_.hand.PickNo = int(InstListRecNo(List1->item(i)->text()));
    accept();
}

void InstList::Command2_Click() { reject(); }

void InstList::reject()
{
    // The dialog is closed before the signal goes out, so a question the entry window asks in its
    // handler does not stand over this list.
    QDialog::reject();
    emit cancelled();
}

} // namespace vemo
