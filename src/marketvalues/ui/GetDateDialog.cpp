/*
 * Asks for one price date in a modal box and gives it back only once CheckPriceDate has taken it.
 * AskPriceDate runs the box and reads its date afterwards; OK is the one way that fills date_, so
 * a box closed otherwise gives nothing.
 */
#include "marketvalues/ui/GetDateDialog.h"
#include "marketvalues/PriceUpdate.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

GetDate::GetDate(App& app, const QDate& preset, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::GetDate);
    setWindowTitle(QStringLiteral("Market Value Date"));  // a title bar of its own, not the program name cut short
    setModal(true);
    Label1 = new QLabel(QStringLiteral("Enter Market Value Date  ( d/m/yy )"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label1->setBuddy(Text1);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &GetDate::Command1_Click);

    auto* row = new QHBoxLayout;
    row->addWidget(Text1, 1);
    row->addWidget(Command1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addLayout(row);

    Text1->setText(preset.isValid() ? FormatShortDmy(preset) : QString());
    Text1->selectAll();
    Text1->setFocus();
    adjustSize();
    CenterForm(this);
}

void GetDate::Command1_Click()
{
    QString message;
    const auto d = CheckPriceDate(Text1->text(), &message);
    // A refused text stays in the box, which remains open with the focus back in the field, so
    // that it can be corrected.
    if (!d) {
        if (app_.prompter)
            app_.prompter->message(message, DateFormatTitle);
        Text1->setFocus();
        return;
    }
    // Set before accept, which ends the exec in AskPriceDate; date is read straight after it.
    date_ = d;
    Text1->setText(FormatShortDmy(*d));
    accept();
}

std::optional<QDate> AskPriceDate(App& app, const QDate& preset, QWidget* parent)
{
    GetDate dlg(app, preset, parent);
    if (app.shell)
        app.shell->adoptWindow(Win::GetDate, &dlg);
    // The result of exec is not needed: an empty date_ already says that no date was accepted.
    dlg.exec();
    return dlg.date();
}

} // namespace vemo
