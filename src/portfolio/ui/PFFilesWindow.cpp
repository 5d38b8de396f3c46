#include "portfolio/ui/PFFilesWindow.h"
#include "portfolio/PortfolioFileList.h"
#include "core/App.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/PathLabel.h"
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace vemo {

PFFiles::PFFiles(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::PFFiles);
    const PFFileListContent c = PortfolioFileList(app_);
    setWindowTitle(c.caption);

    struct Row {
        const char* caption;
        const char* name;
        QString value;
    };
    const Row rows[] = {
        {"Folder", "Label1", c.folder},     {"Equities", "Label6", c.eqy},
        {"Dividends", "Label3", c.div},     {"Property", "Label5", c.pro},
        {"I.B.Deposits", "Label8", c.dep},  {"Options", "Label7", c.opt},
        {"Adjustments", "Label4", c.adj},   {"Bank A/cs", "Label15", c.banks},
    };
    auto* lay = new QGridLayout(this);
    int r = 0;
    for (const Row& row : rows) {
        lay->addWidget(new QLabel(QString::fromLatin1(row.caption), this), r, 0);
        // The folder, however long, shown whole within the window's width.
        QLabel* value = r == 0 ? new PathLabel(this) : new QLabel(this);
        value->setText(row.value);
        value->setObjectName(QString::fromLatin1(row.name));
        lay->addWidget(value, r, 1);
        ++r;
    }
    auto* close = new QPushButton(QStringLiteral("CLOSE"), this);
    close->setObjectName(QStringLiteral("Command1"));
    lay->addWidget(close, r, 1);
    connect(close, &QPushButton::clicked, this, &PFFiles::Command1_Click);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

// QWidget's own destructor still moves the focus: this window is no longer there to hear it.
PFFiles::~PFFiles() { disconnect(focusWatch_); }

void PFFiles::focusMoved(QWidget* now)
{
    // Another window became active: the list closes. The main menu bar taking the keyboard (Alt,
    // a menu's letter) is no other window: the list stays for the command chosen there.
    QWidget* frame = windowFrame(this);
    if (closing_ || !now || frame->isAncestorOf(now) || now == frame || !isVisible() || qobject_cast<QMenuBar*>(now))
        return;
    Command1_Click();
}

void PFFiles::Command1_Click()
{
    if (closing_)
        return;
    closing_ = true;
    closeWindow(this);
}

} // namespace vemo
