#include "marketvalues/ui/MVTextWindow.h"
#include "marketvalues/ui/GridCommands.h"
#include "marketvalues/ui/MVUpdat1Window.h"
#include "print/PrinterFonts.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/FolderTree.h"
#include "widgets/PathLabel.h"
#include "widgets/ListKeys.h"
#include "widgets/SheetView.h"
#include "core/SettingsUnread.h"
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

namespace {

const QString Section = QStringLiteral("MVText");
const QString NoFileChosen = QStringLiteral("The file selected");
const QString SampleCaption = QStringLiteral("Sample of selected text data :");

// A value of the section, trimmed; "unknown" (a missing key) counts as empty.
QString readKey(const ini::File& ini, const char* key)
{
    const QString v = ini.value(Section, QString::fromLatin1(key)).trimmed();
    return v == IniUnknown ? QString() : v;
}

int separators(const QString& text)
{
    return int(text.count(QLatin1Char('/')) + text.count(QLatin1Char('-')));
}

} // namespace

MVText::MVText(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::MVText);
    setWindowTitle(QStringLiteral("Update Market Values from Miscellaneous TEXT Data"));

    Dir1 = new FolderTree(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setMinimumSize(200, 90);
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setMinimumSize(180, 90);
    Label2 = new QLabel(QStringLiteral("File type - Filter"), this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setToolTip(QStringLiteral("Filter to display files of selected extension"));
    Label2->setBuddy(Combo1);
    // The file chosen, shown whole (its name too) within the window's width.
    Label1 = new PathLabel(this);
    Label1->setText(NoFileChosen);
    Label1->setObjectName(QStringLiteral("Label1"));
    Command1 = new QPushButton(QStringLiteral("Select "), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Label4 = new QLabel(SampleCaption, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    SS1 = new SheetView(this);
    SS1->setObjectName(QStringLiteral("SS1"));
    SS1->setMaximumHeight(50);
    SS1->setMinimumHeight(40);
    SS1->setTabKeyNavigation(false);  // Tab goes on to the boxes; the arrows move in the sample
    const char* prompts[4] = {"Enter column number for CODE", "Enter column number for PRICE",
                              "Enter DATE of data ( d/m/yy ) ", "Enter Price division factor (if any)"};
    for (int i = 0; i < 4; ++i) {
        Label3[size_t(i)] = new QLabel(QString::fromLatin1(prompts[i]), this);
        Label3[size_t(i)]->setObjectName(QStringLiteral("Label3_%1").arg(i));
        Text1[size_t(i)] = new QLineEdit(this);
        Text1[size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[size_t(i)]->installEventFilter(this);
        Label3[size_t(i)]->setBuddy(Text1[size_t(i)]);
    }
    Text1[TextBox::Factor]->setText(QStringLiteral("0"));
    Command4 = new QPushButton(QStringLiteral("UPDATE"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    for (QPushButton* b : {Command1, Command2, Command4})
        b->setAutoDefault(false);

    connect(Dir1, &FolderTree::folderChanged, this, &MVText::Dir1_Change);
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { File1_Click(File1->row(i)); });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) { File1_DblClick(File1->row(i)); });
    // The file the highlight stands on is the one chosen, however it got there (the arrows, a
    // new folder or filter): Select reads no other. Enter on it runs Select as a double click.
    ChooseAtHighlight(File1, [this](int row) { File1_Click(row); });
    ActOnEnter(File1, [this](const QModelIndex& at) {
        File1_DblClick(at.row());
        return true;
    });
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, &MVText::Combo1_Click);
    connect(Combo1->lineEdit(), &QLineEdit::returnPressed, this, &MVText::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &MVText::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MVText::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &MVText::Command4_Click);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Folders"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Files"), this), 0, 1);
    lists->addWidget(Dir1, 1, 0);
    lists->addWidget(File1, 1, 1);
    lists->addWidget(Label2, 2, 1);
    lists->addWidget(Combo1, 3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    buttons->addWidget(Command4);
    auto* top = new QHBoxLayout;
    top->addLayout(lists, 1);
    top->addLayout(buttons);
    // Code and price on the first line, date and divisor on the second.
    auto* boxes = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        boxes->addWidget(Label3[size_t(i)], i / 2, (i % 2) * 2);
        boxes->addWidget(Text1[size_t(i)], i / 2, (i % 2) * 2 + 1);
    }
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(Label1);
    lay->addWidget(Label4);
    lay->addWidget(SS1);
    lay->addLayout(boxes);
    lay->addStretch();
    // The sample and the boxes keep their room while hidden, so nothing moves when they show.
    KeepRoomWhenHidden({SS1, Label3[0], Label3[1], Label3[2], Label3[3], Text1[0], Text1[1], Text1[2], Text1[3], Command4});
    setTabOrder(Dir1, File1);
    setTabOrder(File1, Combo1);
    setTabOrder(Combo1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, SS1);
    setTabOrder(SS1, Text1[0]);
    for (int i = 0; i < 3; ++i)
        setTabOrder(Text1[size_t(i)], Text1[size_t(i) + 1]);
    setTabOrder(Text1[3], Command4);

    // The folder of the file used last, with its columns and divisor; else the data folder. A
    // settings file that cannot be read is told: none of them is known then.
    const ini::File ini(VemoIniFile());
    if (ini.error())
        TellSettingsUnread(app_, ini.error(), QStringLiteral(": the folder, columns and divisor used last are not known."),
                           windowTitle());
    const QString textPath = savedTextPath_ = readKey(ini, "TextPath");
    if (!textPath.isEmpty()) {
        savedCode_ = readKey(ini, "Code");
        savedPrice_ = readKey(ini, "Price");
        savedFactor_ = readKey(ini, "Factor");
        savedFolderFound_ = QFileInfo(textPath).isDir();
    }
    Combo1->addItems({QStringLiteral("*.* "), QStringLiteral("*.txt")});
    Combo1->setCurrentIndex(0);
    setFolder(savedFolderFound_ ? textPath : app_.settings.DataPath);
    hideChoice();
    Command4->setVisible(false);
    Command4->setEnabled(false);
    if (!File1->currentItem())
        Label1->setText(NoFileChosen);
    installWindowKeys(this);
}

void MVText::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (placed_)
        return;
    placed_ = true;
    FitAtTopLeft(this);
}

void MVText::setFolder(const QString& folder)
{
    if (!Dir1->setFolder(folder))
        Dir1_Change(WithSlash(folder));
}

void MVText::Dir1_Change(const QString& folder)
{
    hideChoice();
    currentFolder_ = folder;
    // A click in the folders is a choice of its own: the saved columns no longer apply.
    if (folder != WithSlash(savedTextPath_))
        savedFolderFound_ = false;
    listFiles();
}

void MVText::listFiles()
{
    File1->clear();
    QString filter = Combo1->currentText().trimmed();
    if (filter.isEmpty()) {
        filter = QStringLiteral("*.*");
        Combo1->setEditText(filter);
    }
    if (filter == QLatin1String("*.*"))
        filter = QStringLiteral("*");
    if (currentFolder_.isEmpty())
        return;
    for (const QString& path : MatchFiles(dataFile(currentFolder_, filter)))
        File1->addItem(QFileInfo(path).fileName());
    if (File1->count() > 0)
        File1->setCurrentRow(0);
}

void MVText::Combo1_Click()
{
    listFiles();
    if (File1->count() > 0) {
        File1->setCurrentRow(0);
        Label1->setText(dataFile(currentFolder_, File1->item(0)->text()));
    }
}

void MVText::hideChoice()
{
    for (QLabel* l : Label3)
        l->setVisible(false);
    for (QLineEdit* t : Text1)
        t->setVisible(false);
    SS1->setVisible(false);
    Label4->setText(SampleCaption);
}

void MVText::File1_Click(int row)
{
    if (row < 0 || row >= File1->count())
        return;
    File1->setCurrentRow(row);
    const QString path = dataFile(currentFolder_, File1->item(row)->text());
    Label1->setText(path);
    hideChoice();
    // UPDATE reads only the file Select accepted.
    Command4->setEnabled(!acceptedPath_.isEmpty() && path == acceptedPath_);
    Command1->setVisible(true);
}

void MVText::File1_DblClick(int row)
{
    File1_Click(row);
    Command1_Click();
}

void MVText::refuse(const QString& message, const QString& title)
{
    app_.prompter->message(message, title);
    acceptedPath_.clear();
    Command4->setEnabled(false);
}

void MVText::Command1_Click()
{
    hideChoice();
    const QString path = Label1->text();
    const QString name = File1->currentItem() ? File1->currentItem()->text() : QString();
    if (path.trimmed().isEmpty()) {
        refuse(QStringLiteral("Path must be entered and File must be selected"), QStringLiteral("Text Data"));
        return;
    }
    if (name.trimmed().isEmpty()) {
        refuse(QStringLiteral("No file selected"), QStringLiteral("Update Market Values"));
        return;
    }
    // Before a file is clicked the label names none.
    if (path == NoFileChosen || !FileExists(path)) {
        refuse(QStringLiteral("File or directory does not exist."), QStringLiteral("Update Market Values"));
        return;
    }
    if (IsRefusedTextExtension(name)) {
        refuse(QStringLiteral("File is not suitable"), QStringLiteral("Market values"));
        return;
    }
    BusyPointer busy(app_.shell);
    if (TextFileExtension(name) == TextLayout::Jd) {
        acceptedPath_ = path;
        ChkJDFile();
        return;
    }
    const TextProbe probe = ProbeTextPriceFile(path);
    if (!probe.accepted) {
        refuse(probe.message, probe.title);
        return;
    }
    acceptedPath_ = path;
    layout_ = probe.layout;
    fieldCount_ = probe.fieldCount;
    showSample(probe);
}

void MVText::ChkJDFile()
{
    const JdCheck jd = CheckJdFile(acceptedPath_);
    if (jd.error) {  // named with the system's reason, not as a file unsuitable
        refuse(TextFileOpenMessage(jd.error), QStringLiteral("Market values"));
        return;
    }
    if (!jd.accepted) {
        refuse(QStringLiteral("File is not suitable"), QStringLiteral("Market values"));
        return;
    }
    layout_ = TextLayout::Jd;
    fieldCount_ = 0;
    Text1[TextBox::Date]->setText(jd.date ? FormatShortDmy(*jd.date) : QString());
    Text1[TextBox::Factor]->setText(QStringLiteral("100"));
    showBoxes(false);
    Label4->setText(QStringLiteral("JUST DATA Download File"));
    Text1[TextBox::Date]->setFocus();
}

void MVText::showBoxes(bool columns)
{
    for (int i = 0; i < 4; ++i) {
        const bool shown = columns || i >= TextBox::Date;
        Label3[size_t(i)]->setVisible(shown);
        Text1[size_t(i)]->setVisible(shown);
    }
    Command4->setVisible(true);
    Command4->setEnabled(true);
}

void MVText::showSample(const TextProbe& probe)
{
    Sheet& s = SS1->sheet();
    s.setMaxCol(probe.fieldCount);
    s.setMaxRow(1);
    PrintFont f2 = printerFont(app_.print, true);
    SheetFont font;
    if (!fontUnset(f2.name))
        font.name = f2.name;
    font.size = f2.size;
    for (int c = 1; c <= probe.fieldCount; ++c) {
        s.setColText(c, StrNumber(double(c)));
        s.setText(1, c, probe.sample.value(c - 1).trimmed());
    }
    s.setFont(CellRange{1, 1, 1, probe.fieldCount}, font);
    SS1->refresh();
    SS1->resizeColumnsToContents();
    SS1->setVisible(true);
    showBoxes(true);
    if (const auto d = probe.sample.size() > 1 ? ParseTypedDate(probe.sample[1]) : std::nullopt)
        Text1[TextBox::Date]->setText(FormatShortDmy(*d));
    if (savedFolderFound_) {
        auto column = [&](const QString& saved, QLineEdit* box) {
            const double v = Val(saved);
            if (v > 0 && v <= fieldCount_)
                box->setText(StrNumber(v));
        };
        column(savedCode_, Text1[TextBox::Code]);
        column(savedPrice_, Text1[TextBox::Price]);
        if (Val(savedFactor_) > 0)
            Text1[TextBox::Factor]->setText(StrNumber(Val(savedFactor_)));
    }
    Text1[TextBox::Code]->setFocus();
    Command1->setVisible(false);
}

bool MVText::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 0; i < 4; ++i) {
        if (o != Text1[size_t(i)])
            continue;
        if (e->type() == QEvent::KeyPress && i != TextBox::Factor) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        }
        if (e->type() == QEvent::FocusOut && i == TextBox::Date)
            Text1_LostFocus(i);
    }
    return QWidget::eventFilter(o, e);
}

void MVText::Text1_LostFocus(int index)
{
    if (index != TextBox::Date)
        return;
    QLineEdit* box = Text1[TextBox::Date];
    const QString t = box->text();
    if (t.trimmed().isEmpty())
        return;
    if (separators(t) == 2) {
        if (const auto d = ParseTypedDate(t))
            box->setText(FormatShortDmy(*d));
        return;
    }
    app_.prompter->message(QStringLiteral("Date not valid.\nUse format d/m/yy\neg. 3/7/97"),
                           QStringLiteral("Incorrect Date Format "));
    box->setFocus();
}

void MVText::Command4_Click()
{
    if (acceptedPath_.isEmpty() || !Command4->isEnabled())
        return;
    const bool jd = layout_ == TextLayout::Jd;
    int code = 0, price = 0;
    if (!jd) {
        for (int i : {TextBox::Code, TextBox::Price}) {
            const double v = Val(Text1[size_t(i)]->text());
            if (v < 1 || v > fieldCount_) {
                app_.prompter->message(QStringLiteral("Column number not valid"), QStringLiteral("Column Number"));
                Text1[size_t(i)]->setFocus();
                return;
            }
            (i == TextBox::Code ? code : price) = int(std::lround(v));
        }
    }
    const std::optional<QDate> date = ParseTypedDate(Text1[TextBox::Date]->text());
    if (!date) {
        app_.prompter->message(QStringLiteral("Not a valid date"), QStringLiteral("Date"));
        Text1[TextBox::Date]->setFocus();
        return;
    }
    const double factor = Val(Text1[TextBox::Factor]->text());

    PriceUpdateState& pu = app_.hand.PriceUpdate;
    pu.PriceFilePath = acceptedPath_;
    pu.PriceFileName = QFileInfo(acceptedPath_).fileName();
    pu.TextLayout = layout_;
    pu.FieldCount = fieldCount_;
    if (!jd) {
        pu.CodeColumn = code;
        pu.PriceColumn = price;
    }
    pu.PriceFactor = factor;
    pu.TextDate = *date;
    WriteVemoIni(Section, QStringLiteral("TextPath"), currentFolder_);
    savedTextPath_ = currentFolder_;
    WriteVemoIni(Section, QStringLiteral("Code"), StrNumber(double(pu.CodeColumn)));
    WriteVemoIni(Section, QStringLiteral("Price"), StrNumber(double(pu.PriceColumn)));
    WriteVemoIni(Section, QStringLiteral("Factor"), StrNumber(factor));
    closeWindow(this);
    // The update dialog carries on with this file.
    if (app_.shell && app_.shell->isWindowLoaded(Win::MVUpdat1))
        if (auto* update = qobject_cast<MVUpdat1*>(app_.shell->loadWindow(Win::MVUpdat1)))
            update->Command1_Click();
}

void MVText::Command2_Click()
{
    closeWindow(this);
}

} // namespace vemo
