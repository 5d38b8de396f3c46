#include "marketvalues/ui/MVOrvixDialog.h"
#include "marketvalues/ServiceFiles.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/SettingsStore.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include "widgets/ListKeys.h"
#include "core/SettingsUnread.h"
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QString UpdateMarketValues = QStringLiteral("Update Market Values");
} // namespace

MVOrvix::MVOrvix(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::MVOrvix);
    setWindowTitle(QStringLiteral("Update Market Values with ORVIX Data"));
    Label7 = new QLabel(QStringLiteral("Directory/Folders"), this);
    Option1 = new QRadioButton(this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Picture3 = new QPushButton(QStringLiteral("Folders..."), this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setAutoDefault(false);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setToolTip(QStringLiteral("Filter to display files of selected extension"));
    File2 = new QListWidget(this);
    File2->setObjectName(QStringLiteral("File2"));
    File2->setMinimumSize(220, 160);
    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);

    connect(Option1, &QRadioButton::clicked, this, [this] { Option_Click(Option1); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option_Click(Option2); });
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, &MVOrvix::Combo1_Click);
    connect(File2, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { File2_Click(File2->row(i)); });
    // The file the highlight stands on is the one OK reads, however it got there; Enter
    // presses OK, the default button.
    ChooseAtHighlight(File2, [this](int row) { File2_Click(row); });
    connect(File2, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) {
        File2_Click(File2->row(i));
        Command1_Click();
    });
    connect(Picture3, &QPushButton::clicked, this, &MVOrvix::Picture3_Click);
    connect(Command1, &QPushButton::clicked, this, &MVOrvix::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MVOrvix::Command2_Click);

    auto* folders = new QVBoxLayout;
    folders->addWidget(Label7);
    folders->addWidget(Option1);
    folders->addWidget(Option2);
    folders->addWidget(Picture3, 0, Qt::AlignLeft);
    folders->addStretch();
    auto* files = new QVBoxLayout;
    files->addWidget(Combo1);
    files->addWidget(File2, 1);
    files->addWidget(Label8);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(folders);
    lay->addLayout(files, 1);
    lay->addLayout(buttons);

    setCaptions();
    Combo1->addItems({QStringLiteral("*.* "), QStringLiteral("*.pms"), QStringLiteral("*.d"), QStringLiteral("*.d??"),
                      QStringLiteral("*.asx"), QStringLiteral("*.idx"), QStringLiteral("*.opt"), QStringLiteral("*.ovs"),
                      QStringLiteral("*.sfe"), QStringLiteral("*.sum")});
    FileError unread;
    const QString pattern = GetSetting(QStringLiteral("mvOrx"), QString(), &unread);
    const QString folder = unread ? QString() : GetSetting(QStringLiteral("mvOrxPath"), QString(), &unread);
    if (unread)
        TellSettingsUnread(app_, unread, QStringLiteral(": the folder and the file type chosen last are not known."), windowTitle());
    Option_Click(Val(folder) == 1 ? Option1 : Option2);
    const double p = Val(pattern);
    if (!pattern.trimmed().isEmpty() && p >= 0 && p <= 9 && p == std::floor(p)) {
        Combo1->setCurrentIndex(int(p));
        Combo1_Click();
    }
    resize(560, 300);
    CenterForm(this);
}

void MVOrvix::setCaptions()
{
    Option1->setText(app_.settings.OrxInPath);
    Option2->setText(app_.settings.OrxOutPath);
}

bool MVOrvix::listFolder(const QString& folder)
{
    listed_ = folder;
    listWithPattern(QStringLiteral("*"));
    return File2->count() > 0;
}

void MVOrvix::listWithPattern(const QString& pattern)
{
    File2->clear();
    if (listed_.trimmed().isEmpty())
        return;
    QString p = pattern.trimmed();
    if (p == QLatin1String("*.*"))
        p = QStringLiteral("*");
    for (const QString& path : MatchFiles(dataFile(listed_, p)))
        File2->addItem(QFileInfo(path).fileName());
    if (File2->count() > 0) {
        File2->setCurrentRow(0);
        Label8->setText(File2->item(0)->text());
    }
}

void MVOrvix::Option_Click(QRadioButton* option)
{
    option->setChecked(true);
    const QString folder = option->text();
    if (listFolder(folder))
        app_.settings.OrxDLPath = folder;
    Combo1->setCurrentIndex(0);
}

void MVOrvix::Combo1_Click()
{
    listWithPattern(Combo1->currentText());
}

void MVOrvix::File2_Click(int row)
{
    if (row < 0 || row >= File2->count())
        return;
    File2->setCurrentRow(row);
    Label8->setText(File2->item(row)->text());
}

void MVOrvix::Picture3_Click()
{
    if (app_.shell)
        app_.shell->openWindowModal(Win::OrxPath);
    setCaptions();
    if (listFolder(app_.settings.OrxOutPath))
        app_.settings.OrxDLPath = app_.settings.OrxOutPath;
}

void MVOrvix::Command1_Click()
{
    PriceUpdateState& pu = app_.hand.PriceUpdate;
    const QString name = File2->currentItem() ? File2->currentItem()->text() : QString();
    pu.PriceFilePath = dataFile(app_.settings.OrxDLPath, Label8->text());
    pu.PriceFileName = name;
    if (app_.settings.OrxDLPath.trimmed().isEmpty() || Label8->text().trimmed().isEmpty()) {
        app_.prompter->message(QStringLiteral("Path must be entered and File must be selected"),
                               QStringLiteral("ORVIX Data"));
        return;
    }
    if (name.trimmed().isEmpty()) {
        app_.prompter->message(QStringLiteral("No file selected"), UpdateMarketValues);
        return;
    }
    if (!FileExists(pu.PriceFilePath)) {
        app_.prompter->message(QStringLiteral("File or directory does not exist."), UpdateMarketValues);
        return;
    }
    const ServiceFileCheck check = CheckServiceFile(pu.PriceFilePath, name);
    pu.ServiceLayout = check.layout;
    if (!check.ok()) {
        app_.prompter->message(check.message, check.title);
        return;
    }
    accept();
}

void MVOrvix::Command2_Click()
{
    reject();
}

void MVOrvix::reject()
{
    app_.hand.PriceUpdate.PriceFilePath.clear();
    QDialog::reject();
}

void MVOrvix::done(int r)
{
    SaveSetting(QStringLiteral("mvOrx"), QString::number(Combo1->currentIndex()));
    SaveSetting(QStringLiteral("mvOrxPath"), Option1->isChecked() ? QStringLiteral("1") : QStringLiteral("2"));
    QDialog::done(r);
}

} // namespace vemo
