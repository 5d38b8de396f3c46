#pragma once
// An event filter over the whole application, installed once however often it is asked for
// (each window test starts the program's parts again).
#include <QCoreApplication>
#include <QString>

namespace vemo {

template <class Filter>
void InstallAppFilterOnce(QCoreApplication* app, const QString& name)
{
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new Filter(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

} // namespace vemo
