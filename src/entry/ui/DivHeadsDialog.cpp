/*
 * Shows the six extended dividend headings of the current portfolio with their add-to-total
 * switches, lets the user edit them and stores them through SaveDivHeadings. The boxes are filled
 * once, at construction, from the headings held in app.pf or from a copy when the settings file is
 * lost, and the first show tells the user which of these applies. Editing only sets
 * DivHeadsChanged; nothing is written before a save. Closing runs through done(), which asks about
 * unsaved changes, while a successful save closes through the base class and so skips that
 * question.
 */
#include "entry/ui/DivHeadsDialog.h"
#include "core/Prompter.h"
#include "core/LinksAwayQuestion.h"
#include "portfolio/DivHeadings.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "core/SettingsUnread.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include <QCheckBox>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QString Title = QStringLiteral("Dividend Headings");
}

// The widgets are children of the dialog, so Qt deletes them with it. lost_, copy_ and readBefore_
// are settled here because showEvent words its message from them.
DivHeads::DivHeads(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::DivHeads);
    setWindowTitle(QStringLiteral("Extended Dividend Headings"));
    setModal(true);
    Label1 = new QLabel(QStringLiteral("This option allows you to set the headings for the 6 extended dividend entry boxes.")
                            + NL,
                        this);
    Label1->setWordWrap(true);
    Label8 = new QLabel(QStringLiteral("PORTFOLIO NO. ") + app.pf.PFNum, this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("HEADING"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Add to Div Total"), this), 0, 1);
    // With JUV.ini lost, the headings read since are "unnamed": those of the copy that holds what
    // it lacks are shown in their place where it can be read, so that SAVE stores what the user sees.
    std::array<ExtDivHead, 7> shown = app.pf.ExtDivHeads;
    // Taken from the headings as read, before a copy can replace them below: one heading other
    // than "unnamed" among the first six is enough. The array has a seventh entry, which is left
    // out here and in the window.
    readBefore_ = std::any_of(shown.begin(), shown.begin() + 6, [](const ExtDivHead& h) { return h.heading != QLatin1String("unnamed"); });
    if ((lost_ = DivHeadingsLost(app)))
        if (const std::optional<CopyDivHeadings> copy = LostDivHeadingsCopy(app, *lost_); copy && copy->fromCopy > 0) {
            // Reached only when the copy supplied at least one heading, so copy_ stays empty when
            // nothing shown came from a copy.
            shown = copy->heads;
            copy_ = copy->copy;
        }
    for (int k = 0; k < 6; ++k) {
        const ExtDivHead& h = shown[size_t(k)];
        QLineEdit* t = Text1[size_t(k)] = new QLineEdit(h.heading, this);
        t->setObjectName(QStringLiteral("Text1_%1").arg(k));
        t->setMinimumWidth(t->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);
        t->installEventFilter(this);
        QCheckBox* c = Check1[size_t(k)] = new QCheckBox(h.flag == 0 ? QStringLiteral("NO") : QStringLiteral("YES"), this);
        c->setObjectName(QStringLiteral("Check1_%1").arg(k));
        c->setChecked(h.flag == 1);
        c->installEventFilter(this);
        // Row 0 of the grid holds the captions, so heading k stands in row k + 1: the last one, k
        // = 5, in row 6.
        grid->addWidget(t, k + 1, 0);
        grid->addWidget(c, k + 1, 1);
        connect(t, &QLineEdit::textChanged, this, [this] { DivHeadsChanged = true; });
        // The caption is not rewritten here: moving the focus on sends the box a FocusOut, and
        // eventFilter then sets YES or NO from the new state.
        connect(c, &QCheckBox::clicked, this, [this] {
            DivHeadsChanged = true;
            focusNextChild();
        });
    }
    Command1 = new QPushButton(QStringLiteral("SAVE"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Close"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Push buttons in a QDialog are auto-default, so Enter in a heading box could press one of
    // them; here Enter only moves from box to box.
    for (QPushButton* b : {Command1, Command2})
        b->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, &DivHeads::Command2_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(Label8);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    adjustSize();
    CenterForm(this);
    DivHeadsChanged = false;  // filling the boxes is no change
}

// A dialog can be shown more than once, for instance after being hidden, so shownOnce_ limits the
// focus and the message to the first time.
void DivHeads::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    Text1[0]->setFocus();
    FileError unread;
    const QStringList broken = BrokenDivHeadingKeys(app_, &unread);
    // At most one message appears, the first that applies: settings that cannot be read, then a
    // lost file, then keys with a bad form. For a lost file, copy_ and readBefore_ choose among
    // four texts; with copy_ empty and readBefore_ false, the user is told that only changed
    // headings are stored.
    if (unread)
        TellSettingsUnread(app_, unread, QStringLiteral(": the headings are shown as they were read when the portfolio was selected."),
                           Title);
    else if (lost_ && app_.prompter)
        app_.prompter->message(DivHeadingsNotReadText(*lost_)
                                   + (copy_.isEmpty() && !readBefore_
                                          ? QStringLiteral("\n\nSAVE stores only the headings you change here, so that no "
                                                           "\"unnamed\" is written over the headings brought back.")
                                      : copy_.isEmpty() ? QStringLiteral("\n\nThe headings shown are those read before it was "
                                                                         "lost; SAVE stores them, with what you change here.")
                                      : !readBefore_ ? QStringLiteral("\n\nThe headings shown are those %1 holds; SAVE stores them, with "
                                                                  "what you change here.")
                                                       .arg(copy_)
                                                 : QStringLiteral("\n\nThe headings shown are those read before it was lost, "
                                                                  "and in place of those read as \"unnamed\", those %1 holds; "
                                                                  "SAVE stores them, with what you change here.")
                                                       .arg(copy_)),
                               Title, MsgButtons::Ok, MsgIcon::Exclamation);
    else if (!broken.isEmpty() && app_.prompter)
        app_.prompter->message(QStringLiteral("The headings %1 of portfolio %2 in JUV.ini cannot be read as a heading, "
                                              "a comma and 0 or 1. They are shown as read; SAVE stores them again.")
                                   .arg(broken.join(QStringLiteral(", ")), app_.pf.PFNum.trimmed()),
                               Title);
}

// Watches the six heading boxes and the six check boxes. Enter is used up here, so the dialog
// never sees it; a FocusOut is only observed and still reaches the box.
bool DivHeads::eventFilter(QObject* o, QEvent* e)
{
    for (int k = 0; k < 6; ++k) {
        QCheckBox* c = Check1[size_t(k)];
        if (o == Text1[size_t(k)] && e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        }
        if (o != c)
            continue;
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                c->click();  // Enter toggles the box
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            c->setText(c->isChecked() ? QStringLiteral("YES") : QStringLiteral("NO"));
            DivHeadsChanged = true;  // leaving a box counts as a change
        }
    }
    return QDialog::eventFilter(o, e);
}

// Hands all six rows to SaveDivHeadings at once. Anything but Saved returns false with the dialog
// open and DivHeadsChanged untouched, so a later close asks again.
bool DivHeads::Command1_Click()
{
    std::array<QString, 6> headings;
    std::array<int, 6> flags{};
    for (int k = 0; k < 6; ++k) {
        headings[size_t(k)] = Text1[size_t(k)]->text();
        flags[size_t(k)] = Check1[size_t(k)]->isChecked() ? 1 : 0;
    }
    // Receives the index of the heading refused for its comma, so that the focus can go to that
    // box.
    int row = 0;
    switch (SaveDivHeadings(app_, headings, flags, &row)) {
    case DivHeadsSaved::CommaRefused:
        if (app_.prompter)
            app_.prompter->message(QStringLiteral("A heading may not contain a comma"), Title);
        Text1[size_t(row)]->setFocus();
        return false;
    case DivHeadsSaved::Failed:
        return false;  // reported; the headings stay for another try
    case DivHeadsSaved::Saved:
        break;
    }
    DivHeadsChanged = false;
    if (app_.shell)
        app_.shell->showSaved(false);
    // The base class is called directly because done() itself calls this method when the user
    // answers Save; the dialog then ends as Accepted, even if the close began as a reject.
    QDialog::done(Accepted);
    return true;
}

void DivHeads::Command2_Click() { reject(); }

// Every way of closing passes here: a change is offered for saving first; a save that did
// not happen keeps the dialog open.
void DivHeads::done(int result)
{
    // Without a prompter nobody can be asked: the changes are dropped and the dialog closes.
    if (DivHeadsChanged && app_.prompter) {
        switch (app_.prompter->askSaveOnClose(QStringLiteral("List has changed") + NL + QStringLiteral("Save Changes ?"),
                                              Title)) {
        // Command1_Click closes the dialog itself once the headings are written, so the result
        // passed in is not used; after a failed save this return leaves the dialog open.
        case SaveAnswer::Save: Command1_Click(); return;
        case SaveAnswer::Keep: return;
        case SaveAnswer::Discard: break;
        }
    }
    DivHeadsChanged = false;
    QDialog::done(result);
}

} // namespace vemo
