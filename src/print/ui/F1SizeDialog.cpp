#include "print/ui/F1SizeDialog.h"
#include "core/App.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include "widgets/SheetView.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemo {

F1Size::F1Size(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::F1Size);
    setWindowTitle(QStringLiteral("Spreadsheet Display"));
    setModal(true);

    static const char* const captions[8] = {"80% ", "90%", "100% (normal)", "110%",
                                            "120%", "130%", "150%", "200%"};
    auto* lay = new QVBoxLayout(this);
    for (int i = 0; i < 8; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        lay->addWidget(Option1[i]);
    }
    QPalette blue = Option1[2]->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    blue.setColor(QPalette::ButtonText, Qt::blue);
    Option1[2]->setPalette(blue);

    Command1 = new QPushButton(QStringLiteral("SAVE"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, &F1Size::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &F1Size::Command2_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    lay->addLayout(buttons);

    // The option of the present scale; any other value shows "100% (normal)".
    int pick = 2;
    for (int i = 0; i < 8; ++i)
        if (Scales[i] == app_.settings.Zoom)
            pick = i;
    Option1[pick]->setChecked(true);
    adjustSize();
    CenterForm(this);
}

void F1Size::Command1_Click()
{
    for (int i = 0; i < 8; ++i)
        if (Option1[i]->isChecked()) {
            app_.settings.Zoom = Scales[i];
            break;
        }
    accept();
}

void F1Size::Command2_Click()
{
    reject();
}

bool ShowDisplayScale(App& app, QWidget* parent, const std::function<void(F1Size&)>& run)
{
    const int before = app.settings.Zoom;
    F1Size dlg(app, parent);
    if (run)
        run(dlg);
    else
        dlg.exec();
    return app.settings.Zoom != before;
}

void ApplyZoom(SheetView& grid, int zoom)
{
    grid.sheet().setZoom(zoom);
    grid.refresh();
}

} // namespace vemo
