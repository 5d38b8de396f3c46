#include "adjust/ui/IndexUpWindow.h"
#include "adjust/IndexUpdate.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioRegister.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/FileHelpers.h"
#include "core/FolderIndex.h"
#include "core/LinksAwayQuestion.h"
#include "core/ListMessage.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QString AddTitle = QStringLiteral("Add Index Numbers");
} // namespace

IndexUp::IndexUp(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::IndexUp);
    setWindowTitle(QStringLiteral("Add Index Numbers to Transactions and Update Capital Gains"));

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label1 = label("Label1", QStringLiteral("This process will check each transaction add the appropriate\n"
                                            "Index number to it, check, calculate and store capital gains "
                                            "information on sales transactions.\n"
                                            "You can process individual portfolios or all portfolios\n"
                                            "Note: The Index Numbers must be in the Index Numbers list."));
    Label1->setWordWrap(true);
    Label6 = label("Label6", QStringLiteral("Update Options"));
    Option2 = new QRadioButton(QStringLiteral("All Portfolios"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option1 = new QRadioButton(QStringLiteral("Single Portfolio"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2->setChecked(true);
    Label2 = label("Label2", QStringLiteral("No."));
    Label3 = label("Label3", QStringLiteral("Portfolio Name"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    Label4 = label("Label4", QStringLiteral("Portfolio Selected"));
    Label5 = label("Label5", QString());
    Label5->setFrameShape(QFrame::Panel);
    Label5->setFrameShadow(QFrame::Sunken);
    Command1 = new QPushButton(QStringLiteral("Update"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Close"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // The portfolio where the highlight stands is the one chosen, by the keyboard as by the
    // mouse; Enter and a click on it choose it again (after an update of every portfolio).
    ChooseAtHighlight(List1, [this](int) { List1_Click(); });
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    ActOnEnter(List1, [this](const QModelIndex&) {
        List1_Click();
        return true;
    });
    connect(Command1, &QPushButton::clicked, this, &IndexUp::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &IndexUp::Command2_Click);

    auto* options = new QVBoxLayout;
    options->addWidget(Label6);
    options->addWidget(Option2);
    options->addWidget(Option1);
    options->addStretch(1);
    options->addWidget(Label4);
    options->addWidget(Label5);
    auto* heads = new QHBoxLayout;
    heads->addWidget(Label2);
    heads->addSpacing(20);
    heads->addWidget(Label3, 1);
    auto* list = new QVBoxLayout;
    list->addLayout(heads);
    list->addWidget(List1, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(options);
    middle->addLayout(list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addLayout(middle, 1);
    lay->addLayout(buttons);

    // As the controls stand: the options, the list, then Close and Update left to right.
    setTabOrder(Option2, Option1);
    setTabOrder(Option1, List1);
    setTabOrder(List1, Command2);
    setTabOrder(Command2, Command1);

    listPortfolios();
    resize(560, 380);
}

void IndexUp::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!placed_)
        placed_ = PlaceAtChildAreaCorner(this);
}

void IndexUp::listPortfolios()
{
    const RegisterData reg = ReadRegister(app_.settings.DataPath);
    if (reg.error) {
        ShowFileError(*app_.prompter, reg.error);
        return;
    }
    if (reg.recordCount < 1) {
        app_.prompter->message(QStringLiteral("There are no trading portfolios in \r\n") + app_.settings.DataPath
                                   + QStringLiteral(" directory"),
                               AddTitle);
        return;
    }
    for (int i = 1; i <= MaxPortfolios && i <= reg.recordCount; ++i)
        if (!reg.names[size_t(i)].isEmpty())
            List1->addItem(QStringLiteral("%1\t%2").arg(i, 2, 10, QLatin1Char('0')).arg(reg.names[size_t(i)]));
}

bool IndexUp::readEntry(int row)
{
    const QListWidgetItem* item = List1->item(row);
    if (!item)
        return false;
    const QString text = item->text();
    SelPFNum = text.left(2).toInt();
    SelPFName = text.mid(3);
    return SelPFNum >= 1 && SelPFNum <= MaxPortfolios;
}

void IndexUp::List1_Click()
{
    if (readEntry(List1->currentRow()))
        Label5->setText(QStringLiteral(" %1     %2").arg(SelPFNum).arg(SelPFName));
    else
        Label5->setText(QStringLiteral("Not a valid portfolio"));
    Label5->repaint();
}

void IndexUp::Command1_Click() { AddIndexToTrans(); }

void IndexUp::AddIndexToTrans()
{
    std::optional<BusyPointer> busy(std::in_place, app_.shell);
    const auto table = IndexTableForUpdate(app_);
    if (!table)
        return;
    const bool allPF = Option2->isChecked();
    if (!allPF && (SelPFNum < 1 || SelPFNum > MaxPortfolios)) {
        busy.reset();
        app_.prompter->message(QStringLiteral("Not a valid portfolio"), AddTitle);
        return;
    }
    // The sales each portfolio still leaves without their indexed gain: "done" only when none.
    std::vector<PortfolioGaps> left;
    // The data folder is read at most once, however many portfolios are updated.
    files::FolderIndex dataFolder(app_.settings.DataPath);
    // An equity file behind a link into a folder that is away is no file without sales: its
    // portfolio is left as it was and named, and nothing is written from a read that left it out.
    files::AwayReads reads(files::AwayReads::RefuseWrites);
    std::vector<PortfolioLeftOut> leftOut;
    // The files of every portfolio updated are put in place together: a failure changes none.
    files::StagedFiles staged(app_.settings.DataPath);
    staged.describe(allPF ? QStringLiteral("the index numbers added to the transactions of every portfolio")
                          : QStringLiteral("the index numbers added to the transactions of %1").arg(SelPFName));
    auto failed = [&](const FileError& e) {
        busy.reset();
        if (e.number == FileErr::UnfinishedChange) {  // an expected refusal, told as such
            ShowNothingChanged(*app_.prompter, e);
            return;
        }
        ShowChangeFailed(*app_.prompter, QStringLiteral("There is an unexpected error - ") + e.description, e, QString());
    };
    auto update = [&](int n) {
        const QString path = dataFile(app_.settings.DataPath, portfolioFileName(n, QStringLiteral("EQY")));
        files::AwayReads one;
        files::lookAtReads({path});
        if (!one.noted().empty()) {
            leftOut.push_back({n, SelPFName, one.take()});
            return true;
        }
        if (allPF && !FileExists(path))
            return true;
        IndexGaps gaps;
        if (const FileError e = StageEquityFileUpdate(path, *table, staged, &gaps)) {
            failed(e);
            return false;
        }
        if (gaps.sales > 0)
            left.push_back({allPF ? QStringLiteral("%1 (portfolio %2)").arg(SelPFName, QString::number(n)) : SelPFName, gaps});
        return true;
    };
    QString done;
    if (!allPF) {
        if (!update(SelPFNum))
            return;
        if (!leftOut.empty()) {
            busy.reset();
            const std::vector<files::LinkAway>& left = leftOut.front().files;
            ShowListMessage(*app_.prompter,
                            LeftOutRefusal(SelPFName + QStringLiteral(" not updated: "), left,
                                           QStringLiteral("\nNo file has been changed; ") + OnceBack(left)
                                               + QStringLiteral(", add the index numbers again.")),
                            QStringLiteral("Index Update"), MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        done = SelPFName + QStringLiteral(" Updated");
    } else {
        for (int row = 0; row < List1->count(); ++row) {
            if (!readEntry(row))
                continue;
            Label5->setText(QStringLiteral("UPDATING ") + SelPFName);
            Label5->repaint();
            if (!update(SelPFNum))
                return;
        }
        Label5->clear();
        Label5->repaint();
        done = leftOut.empty() ? QStringLiteral("All Files Updated") : QStringLiteral("Files Updated, but not every portfolio's.");
    }
    if (const FileError e = staged.commit()) {
        failed(e);
        return;
    }
    ResetTranTotals(app_.tran);
    busy.reset();
    ListMessage closing = IndexUpdateClosing(done, left);
    if (!leftOut.empty()) {
        // What the portfolios updated still want is told before the portfolios left as they were.
        closing.text += QLatin1Char('\n');
        closing = JoinListMessages(closing, PortfoliosLeftAsTheyWere(leftOut, QStringLiteral("add the index numbers again")));
    }
    ShowListMessage(*app_.prompter, JoinListMessages(closing, LinksReplacedByCommand()), QStringLiteral("Index Update"),
                    MsgButtons::Ok, leftOut.empty() ? MsgIcon::None : MsgIcon::Exclamation);
    if (allPF)
        Command2_Click();
}

// The main menus come back when the window goes, as its registration says.
void IndexUp::Command2_Click() { closeWindow(this); }

} // namespace vemo
