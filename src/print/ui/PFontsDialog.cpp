#include "print/ui/PFontsDialog.h"
#include "core/App.h"
#include "print/ui/PrinterFontDialog.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemo {

namespace {
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}
QLabel* makeBox(QWidget* parent, const QString& name)
{
    auto* l = makeLabel(parent, name);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    l->setMinimumWidth(160);
    l->setFont(QFont(QStringLiteral("Times New Roman")));
    return l;
}
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}
} // namespace

PFontsDialog::PFontsDialog(App& app, QWidget* parent, FontChooser chooser)
    : QDialog(parent), app_(app), chooser_(std::move(chooser))
{
    setObjectName(Win::PFonts);
    // An empty title would show the program's name in the title bar.
    setWindowTitle(QStringLiteral("Printer Fonts"));
    if (!chooser_) {
        chooser_ = [this](const FontRequest& r) {
            return PrinterFontDialog::choose(this, *app_.prompter, r);
        };
    }

    auto* label12 = makeLabel(this, QStringLiteral("Label12"),
        QStringLiteral("Selects Fonts to be used on printouts and spreadsheets.\r\n"
                       "Click Select Font 1 or 2 to display list of available fonts.\r\n"
                       "Both fonts must be selected."));
    auto* label3 = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Current Selections"));
    auto* label2 = makeLabel(this, QStringLiteral("Label2"),
                             QStringLiteral("For Portrait Reports.\r\n(eg Arial 9 or 10)"));
    auto* label1 = makeLabel(this, QStringLiteral("Label1"),
                             QStringLiteral("For Landscape Reports.\r\n(eg Arial 6 or 8 )"));
    label8_ = makeBox(this, QStringLiteral("Label8"));
    label9_ = makeBox(this, QStringLiteral("Label9"));
    label10_ = makeBox(this, QStringLiteral("Label10"));
    label11_ = makeBox(this, QStringLiteral("Label11"));

    auto* command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Select Font 1"));
    auto* command2 = makeButton(this, QStringLiteral("Command2"), QStringLiteral("Select Font 2"));
    auto* command3 = makeButton(this, QStringLiteral("Command3"), QStringLiteral("SAVE"));
    auto* command4 = makeButton(this, QStringLiteral("Command4"), QStringLiteral("CLOSE"));

    option1_ = new QRadioButton(QStringLiteral("List all fonts available"), this);
    option1_->setObjectName(QStringLiteral("Option1"));
    option2_ = new QRadioButton(QStringLiteral("List only fonts supported by your printer"), this);
    option2_->setObjectName(QStringLiteral("Option2"));
    check1_ = new QCheckBox(QStringLiteral("Print Report Graphs in colour"), this);
    check1_->setObjectName(QStringLiteral("Check1"));

    auto* grid = new QGridLayout;
    grid->addWidget(label3, 0, 0, 1, 2);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(label1, 1, 1);
    grid->addWidget(label8_, 2, 0);
    grid->addWidget(label10_, 2, 1);
    grid->addWidget(label9_, 3, 0);
    grid->addWidget(label11_, 3, 1);
    grid->addWidget(command1, 4, 0);
    grid->addWidget(command2, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command3);
    buttons->addWidget(command4);
    auto* main = new QVBoxLayout(this);
    main->addWidget(label12);
    main->addLayout(grid);
    main->addWidget(option1_);
    main->addWidget(option2_);
    main->addWidget(check1_);
    main->addLayout(buttons);

    connect(option1_, &QRadioButton::toggled, this, [this](bool on) { if (on) listAll_ = true; });
    connect(option2_, &QRadioButton::toggled, this, [this](bool on) { if (on) listAll_ = false; });
    connect(command1, &QPushButton::clicked, this, [this] { selectFont(false); });
    connect(command2, &QPushButton::clicked, this, [this] { selectFont(true); });
    connect(command3, &QPushButton::clicked, this, &PFontsDialog::save);
    connect(command4, &QPushButton::clicked, this, &QDialog::close);

    // Opening.
    CenterForm(this);
    option2_->setChecked(true);
    listAll_ = false;

    // A stored size that is not a number leaves the four boxes empty.
    const PrintState& ps = app_.print;
    const auto s1 = fontSizeValue(ps.Font1Size);
    const auto s2 = fontSizeValue(ps.Font2Size);
    if (s1 && s2) {
        showFont(label8_, label9_, ps.Font1Name, ps.Font1Size);
        showFont(label10_, label11_, ps.Font2Name, ps.Font2Size);
        check1_->setChecked(ps.GraphsColour);
    }
}

void PFontsDialog::showFont(QLabel* name, QLabel* size, const QString& face, const QString& sizeText)
{
    QFont f(face);
    if (const auto s = fontSizeValue(sizeText); s && *s > 0)
        f.setPointSizeF(*s);
    name->setFont(f);
    size->setFont(f);
    name->setText(face);
    size->setText(sizeText);
    name->repaint();
    size->repaint();
}

void PFontsDialog::selectFont(bool second)
{
    PrintState& ps = app_.print;
    FontRequest req;
    req.title = second ? QStringLiteral("Printer Fonts 2") : QStringLiteral("Printer Fonts 1");
    req.minSize = 5;
    req.maxSize = 12;
    req.printerOnly = !listAll_;
    req.limitSize = !listAll_;
    if (!second) {
        if (!ps.Font1Name.trimmed().isEmpty())
            req.preset = FontChoice{ps.Font1Name, fontSizeValue(ps.Font1Size).value_or(0),
                                    ps.Font1Bold, ps.Font1Italic};
    } else {
        // Font 2 has no style of its own: the dialog shows font 1's.
        FontChoice preset{QString(), 0, ps.Font1Bold, ps.Font1Italic};
        if (!ps.Font2Name.isEmpty()) {
            preset.name = ps.Font2Name;
            preset.size = fontSizeValue(ps.Font2Size).value_or(0);
        }
        req.preset = preset;
    }
    const auto choice = chooser_(req);
    if (!choice)
        return;  // cancelled: the fonts stay as they were
    if (!second) {
        ps.Font1Name = choice->name;
        ps.Font1Size = fontSizeText(choice->size);
        ps.Font1Bold = choice->bold;
        ps.Font1Italic = choice->italic;
        showFont(label8_, label9_, ps.Font1Name, ps.Font1Size);
    } else {
        ps.Font2Name = choice->name;
        ps.Font2Size = fontSizeText(choice->size);
        showFont(label10_, label11_, ps.Font2Name, ps.Font2Size);
    }
}

void PFontsDialog::save()
{
    PrintState& ps = app_.print;
    ps.Font1Name = label8_->text();
    ps.Font1Size = label9_->text();
    ps.Font2Name = label10_->text();
    ps.Font2Size = label11_->text();
    if (ps.Font1Name.isEmpty() || ps.Font1Size.isEmpty() || ps.Font2Name.isEmpty()
        || ps.Font2Size.isEmpty()) {
        app_.prompter->message(QStringLiteral("Fonts and sizes must be selected for both"),
                               QStringLiteral("Font Selection"), MsgButtons::Ok);
        return;
    }
    ps.GraphsColour = check1_->isChecked();
    SavePrinterFontsAndGraphs(ps);
    close();
}

} // namespace vemo
