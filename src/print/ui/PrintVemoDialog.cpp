#include "print/ui/PrintVemoDialog.h"
#include "core/App.h"
#include "print/PrinterFonts.h"
#include "widgets/CenterFormWidget.h"
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vemo {

PrintVemoDialog::PrintVemoDialog(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(QStringLiteral("PrintVemo"));
    setWindowTitle(QStringLiteral("Print"));
    setModal(true);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    option1_ = new QRadioButton(QStringLiteral("Print All"), frame);
    option1_->setObjectName(QStringLiteral("Option1"));
    option2_ = new QRadioButton(QStringLiteral("Print Selected Only"), frame);
    option2_->setObjectName(QStringLiteral("Option2"));
    auto* fl = new QVBoxLayout(frame);
    fl->addWidget(option1_);
    fl->addWidget(option2_);

    auto* label3 = new QLabel(QStringLiteral("Copies"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    text1_ = new QLineEdit(QStringLiteral("1"), this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->installEventFilter(this);
    label3->setBuddy(text1_);

    command1_ = new QPushButton(QStringLiteral("Print"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setDefault(true);
    command2_ = new QPushButton(QStringLiteral("Cancel"), this);
    command2_->setObjectName(QStringLiteral("Command2"));

    auto* copies = new QHBoxLayout;
    copies->addWidget(label3);
    copies->addWidget(text1_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1_);
    buttons->addWidget(command2_);
    auto* main = new QVBoxLayout(this);
    main->addWidget(frame);
    main->addLayout(copies);
    main->addLayout(buttons);

    // The choice offered follows what the caller proposed.
    option1_->setChecked(true);
    if (!app_.print.PrnSelected) {
        option2_->setEnabled(false);
    } else {
        option2_->setEnabled(true);
        option2_->setChecked(true);
    }
    connect(option1_, &QRadioButton::clicked, this, [this] { app_.print.PrnSelected = false; });
    connect(option2_, &QRadioButton::clicked, this, [this] { app_.print.PrnSelected = true; });
    connect(command1_, &QPushButton::clicked, this, &PrintVemoDialog::printClicked);
    connect(command2_, &QPushButton::clicked, this, &PrintVemoDialog::cancelClicked);
    CenterForm(this);
}

void PrintVemoDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    text1_->setFocus();
    text1_->selectAll();
}

bool PrintVemoDialog::eventFilter(QObject* o, QEvent* e)
{
    if (o == text1_ && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, text1_, &QLineEdit::selectAll);
    return QDialog::eventFilter(o, e);
}

bool PrintVemoDialog::takeCopies()
{
    const auto n = ParseCopies(text1_->text());
    if (!n) {
        if (app_.prompter)
            app_.prompter->message(CopiesMessage, QStringLiteral("Print"), MsgButtons::Ok,
                                   MsgIcon::Exclamation);
        text1_->setFocus();
        text1_->selectAll();
        return false;
    }
    app_.print.PrnCopies = *n;
    return true;
}

void PrintVemoDialog::printClicked()
{
    if (takeCopies())
        done(QDialog::Accepted);
}

void PrintVemoDialog::cancelClicked()
{
    app_.print.PrnCancel = true;
    done(QDialog::Rejected);
}

void PrintVemoDialog::reject() { cancelClicked(); }

void PrintVemoDialog::closeEvent(QCloseEvent* e)
{
    // The close box prints, with the copies typed.
    if (app_.print.PrnCancel || takeCopies()) {
        e->accept();
        done(app_.print.PrnCancel ? QDialog::Rejected : QDialog::Accepted);
    } else {
        e->ignore();
    }
}

} // namespace vemo
