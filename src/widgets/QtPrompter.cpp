#include "widgets/QtPrompter.h"
#include "widgets/CenterFormWidget.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace vemo {

QWidget* QtPrompter::parentWidget() const
{
    if (QWidget* w = QApplication::activeWindow())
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

MsgAnswer QtPrompter::showBox(const QString& text, const QString& detail, const QString& title, MsgButtons buttons,
                              MsgIcon icon)
{
    QMessageBox box(parentWidget());
    box.setWindowTitle(title);
    box.setText(text);
    // The detail is shown in a scrolling box under "Show Details...".
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    QMessageBox::StandardButtons sb;
    QAbstractButton* setAside = nullptr;
    switch (buttons) {
    case MsgButtons::Ok: sb = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: sb = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: sb = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: sb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MsgButtons::RetryCancel: sb = QMessageBox::Retry | QMessageBox::Cancel; break;
    case MsgButtons::AbortRetryIgnore: sb = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    case MsgButtons::RetrySetAsideCancel: sb = QMessageBox::Retry | QMessageBox::Cancel; break;
    }
    box.setStandardButtons(sb);
    if (buttons == MsgButtons::RetrySetAsideCancel) {
        // The deliberate choice: beside Retry, never the default; Esc cancels.
        setAside = box.addButton(QStringLiteral("Set Aside"), QMessageBox::ActionRole);
        box.setDefaultButton(QMessageBox::Retry);
        box.setEscapeButton(QMessageBox::Cancel);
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
    if (buttons == MsgButtons::YesNo)
        return MsgAnswer::No;
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

std::optional<QString> QtPrompter::input(const QString& prompt, const QString& title,
                                         const QString& defaultText)
{
    bool ok = false;
    QString s = QInputDialog::getText(parentWidget(), title, prompt, QLineEdit::Normal,
                                      defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return s;
}

QString QtPrompter::openFile(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parentWidget(), title, folder, filter);
}

QString QtPrompter::saveFile(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(parentWidget(), title, folder, filter);
}

QString QtPrompter::chooseFolder(const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parentWidget(), title, folder);
}

void QtPrompter::beep()
{
    QApplication::beep();
}

} // namespace vemo
