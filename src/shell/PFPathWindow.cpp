/*
 * Shows five folder paths in edit boxes, lets the user type or pick them, and on SAVE checks them
 * and makes them current. The constructor builds the rows, reads the stored folders, fills the
 * boxes through showPath and then sizes them with fitBoxes. Until SAVE the boxes are the only
 * place an edit lives: leaving a box or picking a folder changes its text and nothing else.
 * Captions, tooltips, values and boxes share one index from 0 to 4, while the arrow buttons run
 * from 0 to 3 because the first box has none.
 */
#include "shell/PFPathWindow.h"
#include "core/App.h"
#include "shell/ChildPlacement.h"
#include "shell/FolderLocations.h"
#include "shell/SettingsLoader.h"
#include "core/MainCaption.h"
#include "core/SettingsUnread.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace vemo {

PFPathWindow::PFPathWindow(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::PFPath);
    setWindowTitle(QStringLiteral("Folder Locations"));
    move(0, 0);

    auto* grid = new QGridLayout(this);
    auto* head1 = new QLabel(QStringLiteral("File Type"), this);
    head1->setObjectName(QStringLiteral("Label1"));
    auto* head2 = new QLabel(QStringLiteral("File Locations"), this);
    head2->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(head1, 0, 0);
    grid->addWidget(head2, 0, 1);

    // Object names and captions run parallel to Text1, so a change of order must be made in both
    // arrays, in the tooltips and in the values below.
    const char* labelNames[5] = {"Label3", "Label5", "Label6", "Label7", "Label4"};
    const char* captions[5] = {"VEMO System  ", "Portfolio Data Files ", "Portfolio Market Values ",
                               "Portfolio Data BACKUP ", "Charting Data Files  "};
    const QStringList tips = FolderTips();
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
        label->setObjectName(QString::fromLatin1(labelNames[i]));
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setToolTip(tips.value(i));
        // Focus changes of the boxes reach this window through the filter; without it
        // Text1_LostFocus would not run.
        Text1[i]->installEventFilter(this);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(Text1[i], i + 1, 1);
        // Box 0, the program folder, is typed only. Arrow 0 therefore belongs to box 1 and arrow 3
        // to box 4.
        if (i > 0) {
            const int arrow = i - 1;
            Picture1[arrow] = new QToolButton(this);
            Picture1[arrow]->setObjectName(QStringLiteral("Picture1_%1").arg(arrow));
            Picture1[arrow]->setArrowType(Qt::LeftArrow);
            grid->addWidget(Picture1[arrow], i + 1, 2);
            connect(Picture1[arrow], &QToolButton::clicked, this, [this, arrow] { Picture1_Click(arrow); });
        }
    }
    grid->setColumnStretch(1, 1);
    Command1 = new QPushButton(QStringLiteral("SAVE"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("CLOSE"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    grid->addLayout(buttons, 6, 0, 1, 3);
    connect(Command1, &QPushButton::clicked, this, &PFPathWindow::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PFPathWindow::Command2_Click);

    // A settings file that cannot be read shows the folders in use, told, never the defaults.
    if (const FileError unread = ReadFolderPaths(app_))
        TellSettingsUnread(app_, unread, QStringLiteral(": the folders shown are those in use."), windowTitle());
    const SettingsState& s = app_.settings;
    // Copied after ReadFolderPaths has run, so the boxes show what that call leaves in the
    // settings. The order must match the captions above.
    const QString values[5] = {s.SysPath, s.DataPath, s.ValuesPath, s.PFBakPath, s.ChtDataPath};
    for (int i = 0; i < 5; ++i)
        showPath(i, values[i]);
    // Comes last because the width is worked out from the texts now in the boxes.
    fitBoxes();
}

void PFPathWindow::showPath(int index, const QString& path)
{
    Text1[index]->setText(path);
    Text1[index]->setCursorPosition(0);  // a path too long for its box shows its start
}

void PFPathWindow::fitBoxes()
{
    // Wide enough for the paths, within what the child area leaves beside the captions and
    // arrows (the frame of a child window takes a few pixels more).
    int needed = 0;
    // The longest path decides, so that the five boxes get one common width. Two spaces and 8
    // pixels are added as slack.
    for (auto* box : Text1) {
        const QMargins m = box->textMargins() + box->contentsMargins();
        needed = std::max(needed, box->fontMetrics().horizontalAdvance(box->text() + QStringLiteral("  "))
                                      + m.left() + m.right() + 8);
    }
    // What the window needs besides the box column, found by taking one box's width from the whole
    // hint. It must be taken before the minimum widths below change that hint.
    const int others = sizeHint().width() - Text1[0]->sizeHint().width();
    // For example, a child area of 900 pixels with 250 for the rest leaves 900 - 250 - 16 = 634.
    // Paths needing 500 get 500, and paths needing 800 get 634.
    const int room = twipsToPixels(app_.hand.ChildWidth) - others - 16;
    // Where no room is left, a limit of zero or less would be useless, so the needed width is
    // taken.
    const int width = room > 0 ? std::min(needed, room) : needed;
    for (auto* box : Text1)
        box->setMinimumWidth(std::max(width, box->sizeHint().width()));
}

// The boxes are child widgets, deleted by the QWidget base after this destructor. Removing the
// filter keeps their last focus events from coming back to a window already half gone.
PFPathWindow::~PFPathWindow()
{
    for (auto* box : Text1)
        box->removeEventFilter(this);
}

// Selects the text when a box gains focus and tidies it when the box loses focus. The event is
// then passed to the base and not swallowed, so the box still does its own focus handling.
bool PFPathWindow::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 5; ++i) {
        if (watched != Text1[i])
            continue;
        if (event->type() == QEvent::FocusIn)
            Text1[i]->selectAll();
        else if (event->type() == QEvent::FocusOut)
            Text1_LostFocus(i);
    }
    return QWidget::eventFilter(watched, event);
}

// Replaces the typed text with what FolderBoxText makes of it, so SAVE reads the tidied form.
void PFPathWindow::Text1_LostFocus(int index)
{
    showPath(index, FolderBoxText(Text1[index]->text()));
}

void PFPathWindow::Picture1_Click(int index)
{
    // The shell pointer may be null, so each use of it is guarded.
    if (app_.shell)
        app_.shell->setBusy(true);
    // LocateFolder takes the arrow's index, while showPath needs the box's index, one higher.
    // Without a choice the box keeps its text.
    const auto chosen = LocateFolder(app_, index);
    if (app_.shell)
        app_.shell->setBusy(false);
    if (chosen)
        showPath(index + 1, *chosen);
}

// Checks first for missing folders and then for relative ones, and saves only when both checks
// pass.
void PFPathWindow::Command1_Click()
{
    QStringList boxes;
    for (auto* box : Text1)
        boxes << box->text();
    // The index of the first box at fault, or a negative number for none.
    int wrong = FirstMissingFolder(boxes);
    QString text = FoldersMissingText;
    if (wrong < 0) {
        wrong = FirstRelativeFolder(boxes);
        text = FoldersRelativeText;
    }
    // Nothing has been saved at this point; the window stays open with the focus on the box at
    // fault.
    if (wrong >= 0) {
        app_.prompter->beep();
        app_.prompter->message(text, QString());
        Text1[wrong]->setFocus();
        return;
    }
    SaveFolderLocations(app_, boxes);
    if (app_.shell) {
        // Built after the save so that the caption shows the new data folder. The portfolio
        // selection is reset with it, and the selection window is unloaded.
        app_.shell->setPortfolioCaption(MainCaption(app_.settings.DataPath),
                                        QStringLiteral("No Portfolios Selected"));
        app_.shell->unloadWindow(Win::PFSel);
    }
    closeWindow(this);
}

// Closes without saving, so edits in the boxes are dropped.
void PFPathWindow::Command2_Click()
{
    if (app_.shell)
        app_.shell->setBusy(false);
    closeWindow(this);
}

} // namespace vemo
