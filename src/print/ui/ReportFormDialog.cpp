/*
 * Edits a report's style, orientation and grid lines in a dialog that has no OK or Cancel button.
 * The handlers write a change straight into the shared look_ and app_.print, so it takes effect at
 * once and closing the window does not take it back. Form_Unload then stores the values as they
 * stand, once, whether the dialog ends through done() or through closeEvent().
 */
#include "print/ui/ReportFormDialog.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/WindowNames.h"
#include "print/ReportLayouts.h"
#include "print/ReportStyles.h"
#include "widgets/CenterFormWidget.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemo {

ReportFormDialog::ReportFormDialog(App& app, ReportStyleState& look, QWidget* parent)
    : QDialog(parent), app_(app), look_(look)
{
    setObjectName(Win::ReportForm);
    setWindowTitle(QStringLiteral("Select Report Format"));
    setModal(true);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(ReportStyleNames());

    Frame1 = new QGroupBox(QStringLiteral("Printer Orientation"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame2 = new QGroupBox(QStringLiteral("Gridlines"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    const QString captions1[2] = {QStringLiteral("Portrait"), QStringLiteral("Landscape")};
    const QString captions2[2] = {QStringLiteral("Screen (YES)  Printer (NO)"),
                                  QStringLiteral("Screen (NO)    Printer (NO)")};
    auto* lay1 = new QHBoxLayout(Frame1);
    auto* lay2 = new QVBoxLayout(Frame2);
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(captions1[i], Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1"));
        Option1[i]->setProperty("index", i);
        lay1->addWidget(Option1[i]);
        Option2[i] = new QRadioButton(captions2[i], Frame2);
        Option2[i]->setObjectName(QStringLiteral("Option2"));
        Option2[i]->setProperty("index", i);
        lay2->addWidget(Option2[i]);
    }

    auto* main = new QVBoxLayout(this);
    main->addWidget(Combo1);
    main->addWidget(Frame1);
    main->addWidget(Frame2);

    // Form_Load: show the report's current choices; the handlers set the same values again.
    CenterForm(this);
    // An out-of-range style is replaced in the shared state itself, not only in the list, so
    // closing the dialog untouched stores 0.
    if (look_.RepStyle < 0 || look_.RepStyle >= ReportStyleCount)
        look_.RepStyle = 0;
    Combo1->setCurrentIndex(look_.RepStyle);
    (app_.print.RepOrient == 1 ? Option1[0] : Option1[1])->setChecked(true);
    (look_.RepGridLines ? Option2[0] : Option2[1])->setChecked(true);

    // Connected after the controls hold the current values, so filling them in does not run the
    // handlers.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });
    for (int i = 0; i < 2; ++i) {
        // toggled comes from both buttons of a pair, one going off and one going on; the test on
        // `on` runs the handler once per change.
        connect(Option1[i], &QRadioButton::toggled, this, [this](bool on) { if (on) Option1_Click(); });
        connect(Option2[i], &QRadioButton::toggled, this, [this](bool on) { if (on) Option2_Click(); });
    }
}

void ReportFormDialog::Combo1_Click()
{
    const int i = Combo1->currentIndex();
    // With nothing selected the index is -1, which is kept as style 0.
    look_.RepStyle = (i >= 0 && i < ReportStyleCount) ? i : 0;
}

void ReportFormDialog::Option1_Click()
{
    app_.print.RepOrient = Option1[0]->isChecked() ? 1 : 2;
}

void ReportFormDialog::Option2_Click()
{
    look_.RepGridLines = Option2[0]->isChecked();
}

void ReportFormDialog::Form_Unload()
{
    // A failed write is only reported: the dialog still closes and the new values stay in memory.
    if (FileError e = SaveReportFormatChoice(app_.report.RepKey, look_, app_.print.RepOrient))
        ShowFileError(*app_.prompter, e);
}

void ReportFormDialog::done(int result)
{
    if (!unloaded_) {
        unloaded_ = true;
        Form_Unload();
    }
    QDialog::done(result);
}

void ReportFormDialog::closeEvent(QCloseEvent* event)
{
    // Closing a dialog that was never shown does not pass through done().
    if (!unloaded_) {
        // Set before storing and never cleared: on a visible dialog QDialog::closeEvent() leads on
        // to done(), which must not store again.
        unloaded_ = true;
        Form_Unload();
    }
    QDialog::closeEvent(event);
}

} // namespace vemo
