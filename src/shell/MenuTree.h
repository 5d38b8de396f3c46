#pragma once
// The main window's menu tree: control names, captions with their access keys, shortcut
// keys, help numbers, and the windows or procedures each command needs before it can run.
#include <QList>
#include <QString>
#include <QStringList>

namespace vemo {

struct MenuItemDef {
    QString name;       // control name; empty for a separator
    QString caption;
    QString shortcut;   // "F2", "Ctrl+F", or empty
    int help = 0;       // 0: no help number
    QStringList needs;  // registered windows or procedures the command uses
    QList<MenuItemDef> children;

    bool isSeparator() const { return name.isEmpty(); }
    bool isSubmenu() const { return !children.isEmpty(); }
};

// The eight top menus, File to Help, in display order.
const QList<MenuItemDef>& mainMenuTree();

// The names of the seven top menus that menu blocking disables (Help stays usable).
const QStringList& blockedTopMenus();

// Every command item (no separators or submenus), depth first.
QList<const MenuItemDef*> allMenuCommands();
const MenuItemDef* findMenuItem(const QString& name);

} // namespace vemo
