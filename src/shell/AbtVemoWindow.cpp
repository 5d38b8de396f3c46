/*
 * Lays out the about box as a bold program name, the version and an OK button in one column.
 */
#include "shell/AbtVemoWindow.h"
#include "core/App.h"
#include "core/WindowNames.h"
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vemo {

AbtVemo::AbtVemo(App&, QWidget* parent) : QDialog(parent)
{
    setObjectName(Win::AbtVemo);
    // Closing deletes the box, so it must be created with new and its pointer not used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About VEMO"));

    auto* name = new QLabel(QStringLiteral("Vemo Investor Software"), this);
    QFont f = name->font();
    f.setPointSize(14);
    f.setBold(true);
    name->setFont(f);
    // An empty application version shows as 7.0.
    auto* version = new QLabel(QStringLiteral("Vemo Portfolio Manager, version %1")
                                   .arg(QCoreApplication::applicationVersion().isEmpty()
                                            ? QStringLiteral("7.0")
                                            : QCoreApplication::applicationVersion()),
                               this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // OK is the only button; it ends the dialog as accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(name);
    lay->addWidget(version);
    lay->addWidget(buttons);
}

} // namespace vemo
