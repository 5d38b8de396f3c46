#include "widgets/QtPrompter.h"
#include "widgets/CenterFormWidget.h"
#include "widgets/ChildWindow.h"
#include "widgets/QuestionTableDialog.h"
#include "core/ListMessage.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

namespace vemo {

namespace {

// Gives the keyboard back to the window a box stood over once the box has closed. Without a
// window manager that does it (or with one that leaves the focus where the box took it) the
// keyboard stayed nowhere: the portfolio list shown after a message at the start let its first
// Enter go to no window.
class KeyboardBack {
public:
    explicit KeyboardBack(QWidget* over) : over_(over) {}
    ~KeyboardBack()
    {
        const QWidget* modal = QApplication::activeModalWidget();
        if (over_ && over_->isVisible() && (!modal || modal == over_))
            AskKeyboardFor(over_);
    }
    KeyboardBack(const KeyboardBack&) = delete;
    KeyboardBack& operator=(const KeyboardBack&) = delete;

private:
    QPointer<QWidget> over_;
};

// A message box that keeps a button of its own out of sight: the box lays its buttons out again
// as it shows (with a detail to show, to put its details button last), which shows each of them.
// The answer that throws work away is held back for a moment once the box is up: keys typed ahead
// for the window that was to come, queued while the program was busy, reach the box at once, and
// an arrow, a Tab or the button's letter (the box answers it without Alt) would give it unseen.
class PromptBox : public QMessageBox {
public:
    static constexpr int HeldMoment = 500;  // ms: longer than keys queued take, shorter than reading

    explicit PromptBox(QWidget* parent) : QMessageBox(parent)
    {
        held_.setSingleShot(true);
        held_.setInterval(HeldMoment);
        QObject::connect(&held_, &QTimer::timeout, this, [this] {
            if (throwing_)
                throwing_->setEnabled(true);
        });
    }
    void keepHidden(QAbstractButton* b)
    {
        b->hide();
        hidden_ = b;
    }
    void holdBack(QAbstractButton* b)
    {
        b->setEnabled(false);
        throwing_ = b;
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QMessageBox::showEvent(e);
        if (hidden_)
            hidden_->hide();
        if (throwing_)
            held_.start();
    }
    bool event(QEvent* e) override
    {
        // The window manager may give the box the keyboard a while after it shows: the moment
        // counts from then.
        if (e->type() == QEvent::WindowActivate && held_.isActive())
            held_.start();
        return QMessageBox::event(e);
    }

private:
    QPointer<QAbstractButton> hidden_;
    QPointer<QAbstractButton> throwing_;
    QTimer held_;
};

} // namespace

QWidget* QtPrompter::parentWidget() const
{
    // The window that asked: after a first question has gone the window system has not yet
    // given the keyboard back, and the next question stood over the main window, which took
    // the keyboard when it was answered.
    if (QWidget* w = WindowTheUserIsIn())
        return w;
    return parent_.data();
}

MsgAnswer QtPrompter::message(const QString& text, const QString& title, MsgButtons buttons,
                              MsgIcon icon)
{
    return showBox(text, QString(), title, buttons, icon);
}

MsgAnswer QtPrompter::detailedMessage(const QString& text, const QString& detail, const QString& title,
                                      MsgButtons buttons, MsgIcon icon)
{
    return showBox(text, detail, title, buttons, icon);
}

namespace {

// The narrowest a message box wraps a long text in (QMessageBox's soft limit, less its icon
// and margins): measured there, a text is never taller in the box than it was measured.
int boxTextWidth(const QRect& screen)
{
    return std::max(std::min(screen.width() / 2, 500) - 80, 100);
}

// A text too tall for the screen keeps the lines that fit in half its height; the whole text
// goes into the detail, so the box, its buttons and its detail stay on the screen. Its closing
// paragraph (a question's choice, what its buttons do) stays under the cut where it is short.
void fitText(QString& text, QString& detail, const QFont& font, const QRect& screen)
{
    const QFontMetrics fm(font);
    const int width = boxTextWidth(screen);
    const int room = screen.height() / 2;
    auto height = [&](const QString& t) {
        return fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextExpandTabs, t)
            .height();
    };
    if (height(text) <= room)
        return;
    QString more = QStringLiteral("\n\u2026\n(The whole text is in the details.)");
    qsizetype end = text.lastIndexOf(QLatin1String("\n\n"));
    if (const QString last = end > 0 ? text.mid(end) : QString(); !last.trimmed().isEmpty() && height(last) <= room / 2)
        more += last;
    else
        end = text.size();
    const QStringList lines = text.left(end).split(QLatin1Char('\n'));
    QString kept;
    for (const QString& line : lines) {
        const QString next = kept.isEmpty() ? line : kept + QLatin1Char('\n') + line;
        if (height(next + more) > room)
            break;
        kept = next;
    }
    if (kept.isEmpty())  // one line too long on its own: as many whole characters as fit
        for (qsizetype n = lines.value(0).size() / 2; n > 0 && kept.isEmpty(); n /= 2)
            if (const QString head = lines[0].left(WholeEnd(lines[0], n)); height(head + more) <= room)
                kept = head;
    detail = detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail;
    text = kept + more;
}

} // namespace

QString TabbedLinesAsTable(const QString& text, int indent)
{
    // A count, an amount or a percentage: kept to the right of its column, so that its digits
    // line up whatever their number.
    static const QRegularExpression figure(QStringLiteral("^[-+(]?[0-9][0-9,.]*\\)?%?$"));
    const auto line = [](const QString& t) {
        return QStringLiteral("<p style=\"margin:0; white-space:pre-wrap\">%1</p>").arg(t.isEmpty() ? QStringLiteral("&nbsp;") : t.toHtmlEscaped());
    };
    QString html;
    bool inTable = false;
    QString lines = text;
    lines.remove(QLatin1Char('\r'));  // a line ended in CR LF shows no stray break
    for (const QString& l : lines.split(QLatin1Char('\n'))) {
        if (!l.contains(QLatin1Char('\t'))) {
            if (inTable)
                html += QStringLiteral("</table>");
            inTable = false;
            html += line(l);
            continue;
        }
        if (!inTable)
            html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
        inTable = true;
        html += QStringLiteral("<tr>");
        const QStringList cells = l.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QString cell = cells[i].trimmed();
            const bool last = i + 1 == cells.size();
            if (i == 0 && cell.isEmpty()) {  // a line begun with a tab: indented by one stop
                html += QStringLiteral("<td width=\"%1\"></td>").arg(indent);
                continue;
            }
            html += QStringLiteral("<td%1 style=\"white-space:pre\">%2%3</td>")
                        .arg(figure.match(cell).hasMatch() ? QStringLiteral(" align=\"right\"") : QString(), cell.toHtmlEscaped(),
                             last ? QString() : QStringLiteral("&nbsp;&nbsp;&nbsp;"));
        }
        html += QStringLiteral("</tr>");
    }
    if (inTable)
        html += QStringLiteral("</table>");
    return html;
}

MsgAnswer QtPrompter::showBox(const QString& givenText, const QString& givenDetail, const QString& title,
                              MsgButtons buttons, MsgIcon icon)
{
    const KeyboardBack back(parentWidget());
    PromptBox box(parentWidget());
    box.setWindowTitle(title);
    QString text = givenText;
    QString detail = givenDetail;
    fitText(text, detail, box.font(), availableArea(parentWidget()));
    if (text.contains(QLatin1Char('\t'))) {
        // The box's own tab stops lie eight average characters apart: a label longer than one
        // stop put its figure a stop further than the others'. In columns they line up.
        box.setTextFormat(Qt::RichText);
        box.setText(TabbedLinesAsTable(text, 8 * QFontMetrics(box.font()).horizontalAdvance(QLatin1Char('x'))));
    } else {
        box.setText(text);
    }
    // The detail is shown in a scrolling box under "Show Details...". Once shown, Tab reaches
    // it, a caret shows the keyboard there, and the arrows and page keys move through it;
    // Enter and Escape, which it does not take, still answer the box.
    if (!detail.isEmpty()) {
        box.setDetailedText(detail);
        for (QTextEdit* scroll : box.findChildren<QTextEdit*>()) {
            scroll->setFocusPolicy(Qt::StrongFocus);
            scroll->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        }
    }
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    QMessageBox::StandardButtons sb;
    QAbstractButton* setAside = nullptr;
    // The answers of buttons of the program's own words, by button.
    QList<std::pair<QAbstractButton*, MsgAnswer>> own;
    auto ownButton = [&](const QString& caption, MsgAnswer answer) {
        QPushButton* b = box.addButton(caption, QMessageBox::ActionRole);
        own.append({b, answer});
        return b;
    };
    switch (buttons) {
    case MsgButtons::Ok: sb = QMessageBox::Ok; break;
    case MsgButtons::OkCancel:
    case MsgButtons::OkCancelDefaultCancel: sb = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo:
    case MsgButtons::YesNoEscapeKeeps: sb = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNoCancelNoDiscards:
    case MsgButtons::YesNoCancelDefaultCancel: sb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MsgButtons::RetryCancel: sb = QMessageBox::Retry | QMessageBox::Cancel; break;
    case MsgButtons::AbortRetryIgnore: sb = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    case MsgButtons::RetrySetAsideCancel: sb = QMessageBox::Retry | QMessageBox::Cancel; break;
    case MsgButtons::RetryGoOnCancel: sb = QMessageBox::Retry | QMessageBox::Cancel; break;
    case MsgButtons::FinishUndoLater: sb = QMessageBox::NoButton; break;
    }
    box.setStandardButtons(sb);
    // Enter answers the first button and Escape the cancelling one, never the details button; a
    // question that throws work away answers Enter and Escape alike with the button that keeps it,
    // and holds back the one that throws it away a moment.
    switch (buttons) {
    case MsgButtons::Ok: box.setDefaultButton(QMessageBox::Ok), box.setEscapeButton(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setDefaultButton(QMessageBox::Ok), box.setEscapeButton(QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setDefaultButton(QMessageBox::Yes), box.setEscapeButton(QMessageBox::No); break;
    case MsgButtons::YesNoDefaultNo:
        box.setDefaultButton(QMessageBox::No), box.setEscapeButton(QMessageBox::No);
        box.holdBack(box.button(QMessageBox::Yes));
        break;
    case MsgButtons::YesNoEscapeKeeps: {
        // Escape and the close button answer a Cancel that is not shown: neither may answer
        // the No that throws the work away.
        QAbstractButton* keep = box.addButton(QMessageBox::Cancel);
        box.keepHidden(keep);
        box.setDefaultButton(QMessageBox::Yes), box.setEscapeButton(keep);
        box.holdBack(box.button(QMessageBox::No));
        break;
    }
    case MsgButtons::OkCancelDefaultCancel:
        box.setDefaultButton(QMessageBox::Cancel), box.setEscapeButton(QMessageBox::Cancel);
        box.holdBack(box.button(QMessageBox::Ok));
        break;
    case MsgButtons::YesNoCancel: box.setDefaultButton(QMessageBox::Yes), box.setEscapeButton(QMessageBox::Cancel); break;
    case MsgButtons::YesNoCancelNoDiscards:
        box.setDefaultButton(QMessageBox::Yes), box.setEscapeButton(QMessageBox::Cancel);
        box.holdBack(box.button(QMessageBox::No));
        break;
    case MsgButtons::YesNoCancelDefaultCancel:
        box.setDefaultButton(QMessageBox::Cancel), box.setEscapeButton(QMessageBox::Cancel);
        box.holdBack(box.button(QMessageBox::Yes));
        break;
    case MsgButtons::RetryCancel: box.setDefaultButton(QMessageBox::Retry), box.setEscapeButton(QMessageBox::Cancel); break;
    case MsgButtons::AbortRetryIgnore: box.setDefaultButton(QMessageBox::Abort); break;
    case MsgButtons::RetrySetAsideCancel:
        // The deliberate choice: beside Retry, never the default.
        setAside = box.addButton(QStringLiteral("Set Aside"), QMessageBox::ActionRole);
        box.setDefaultButton(QMessageBox::Retry), box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MsgButtons::RetryGoOnCancel:
        // The deliberate choice: beside Retry, never the default.
        ownButton(QStringLiteral("Go On"), MsgAnswer::GoOn);
        box.setDefaultButton(QMessageBox::Retry), box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MsgButtons::FinishUndoLater: {
        // Either way files change: Enter and Escape leave them as they are.
        ownButton(QStringLiteral("Finish"), MsgAnswer::Finish);
        ownButton(QStringLiteral("Undo"), MsgAnswer::Undo);
        QPushButton* later = box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
        own.append({later, MsgAnswer::Cancel});
        box.setDefaultButton(later), box.setEscapeButton(later);
        break;
    }
    }
    // The details button opens and closes the detail with a click or Space; a click leaves the
    // keyboard where it was, and Enter stays the first button's.
    for (QAbstractButton* b : box.buttons())
        if (auto* details = qobject_cast<QPushButton*>(b);
            details && b != setAside && box.buttonRole(b) == QMessageBox::ActionRole
            && std::none_of(own.begin(), own.end(), [b](const auto& o) { return o.first == b; })) {
            details->setAutoDefault(false);
            details->setFocusPolicy(Qt::TabFocus);
        }
    // The box sizes itself to its text, and a window manager cuts a longer caption short: the
    // text's label is made wide enough for the caption. A fixed minimum also becomes the box's
    // width, so it is set only when the caption is the wider: a longer text would be cut.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const int iconRoom = box.iconPixmap().isNull() ? 0 : box.iconPixmap().width() + 24;
        const int forCaption = CaptionWidth(&box) - iconRoom;
        const int textWidth =
            QFontMetrics(label->font()).boundingRect(QRect(), Qt::TextExpandTabs, text).width();
        if (forCaption > textWidth)
            label->setMinimumWidth(std::max(label->minimumWidth(), forCaption));
    }
    const int pressed = box.exec();
    if (setAside && box.clickedButton() == setAside)
        return MsgAnswer::SetAside;
    for (const auto& [b, answer] : own)
        if (box.clickedButton() == b)
            return answer;
    switch (pressed) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    case QMessageBox::Abort: return MsgAnswer::Abort;
    case QMessageBox::Ignore: return MsgAnswer::Ignore;
    default: break;
    }
    // Closing the box with its close button counts as its escape answer.
    if (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo)
        return MsgAnswer::No;
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

std::optional<QString> QtPrompter::input(const QString& prompt, const QString& title,
                                         const QString& defaultText)
{
    bool ok = false;
    const KeyboardBack back(parentWidget());
    QString s = QInputDialog::getText(parentWidget(), title, prompt, QLineEdit::Normal,
                                      defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return s;
}

QString QtPrompter::openFile(const QString& title, const QString& folder, const QString& filter)
{
    const KeyboardBack back(parentWidget());
    return QFileDialog::getOpenFileName(parentWidget(), title, folder, filter);
}

QString QtPrompter::saveFile(const QString& title, const QString& folder, const QString& filter)
{
    const KeyboardBack back(parentWidget());
    return QFileDialog::getSaveFileName(parentWidget(), title, folder, filter);
}

QString QtPrompter::chooseFolder(const QString& title, const QString& folder)
{
    const KeyboardBack back(parentWidget());
    return QFileDialog::getExistingDirectory(parentWidget(), title, folder);
}

bool QtPrompter::askTable(QuestionTable& table, const QString& title)
{
    const KeyboardBack back(parentWidget());
    QuestionTableDialog dialog(table, title, *this, parentWidget());
    return dialog.exec() == QDialog::Accepted;
}

void QtPrompter::beep()
{
    QApplication::beep();
}

} // namespace vemo
