#pragma once
// The main window: the one multiple-document parent of every list, report and entry window,
// its menu bar (the entry point of every command), its status panel, and the services that
// child windows ask of it (menu blocking, progress box, "SAVED" notice, windows by name).
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"
#include "core/ShellServices.h"
#include "widgets/TaskBox.h"
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;

namespace vemo {

struct App;
class RecSav;
class WindowRegistry;

class Main : public QMainWindow, public ShellServices, public MenuHost {
    Q_OBJECT
public:
    Main(App& app, WindowRegistry& registry, QWidget* parent = nullptr);
    ~Main() override;

    // ---- ShellServices ----
    void enableMainMenus() override;
    void disableMainMenus() override;
    bool mainMenusEnabled() const override;
    void disableMainMenusFor(const QString& window) override;
    ProgressBox& taskBox() override { return taskBox_; }
    void showSaved(bool modal = false) override;
    void setBusy(bool busy) override;
    void setPortfolioCaption(const QString& caption, const QString& panel) override;
    QString statusPanel() const override;
    void setStatusPanel(const QString& text) override;
    bool isWindowAvailable(const QString& name) const override;
    bool isWindowLoaded(const QString& name) const override;
    QWidget* loadWindow(const QString& name) override;
    QWidget* openWindow(const QString& name) override;
    ModalResult openWindowModal(const QString& name) override;
    void unloadWindow(const QString& name) override;
    void adoptWindow(const QString& name, QWidget* window) override;
    void fitChildForms() override;
    void processEvents() override;
    bool runProcedure(const QString& name) override;
    void showMainProgress(int minimum, int maximum, int value) override;
    void hideMainProgress() override;

    // ---- MenuHost ----
    bool printerSetup() override;
    void showHelp(int topic) override;
    void exitProgram() override;

    // The window's activation: the pointer returns to normal and loading is over.
    void MDIForm_Activate();
    bool isMainLoading() const { return mainLoading_; }

    MenuCommands& commands() { return commands_; }
    QAction* menuAction(const QString& name) const;  // an item or a top menu's title
    QMenu* topMenu(const QString& name) const;
    QMdiArea* mdiArea() const { return mdi_; }
    QLabel* SSPanel1() const { return panel_; }
    TaskBoxController& taskBoxController() { return taskBox_; }
    RecSav* savedNotice() const;
    // How long the "SAVED" notice shows; tests shorten it.
    void setSavedNoticeInterval(int ms) { savedNoticeMs_ = ms; }
    // A loaded window (the widget its factory built), nullptr when not loaded.
    QWidget* loadedWindow(const QString& name) const;
    QStringList loadedWindowNames() const;  // in load order

    // The help pages lie in <SysPath>/help as <number>.html.
    QString helpFolder() const;
    // How a help page is opened; tests replace it.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { urlOpener_ = std::move(opener); }

signals:
    // Closing has finished: every other window is unloaded; the program ends.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Loaded {
        QString name;
        QPointer<QWidget> widget;  // built by the factory
        QPointer<QWidget> frame;   // the MDI sub-window, or the widget itself when top-level
        bool adopted = false;      // built and owned by a routine, never deleted here
        bool shown = false;        // its traits are in force
    };

    void buildMenus();
    void addItems(QMenu* menu, const QList<MenuItemDef>& items);
    void refreshMenuStates();
    // The active child window's own controls (its buttons, labelled boxes, tabs, menu bar) take
    // the access keys they share with the main menus; the main menus have them back once no
    // such window is active. Run once the child area has settled which window is active (it
    // does not always say so).
    void yieldMenuKeysToActiveChild();
    void yieldMenuKeysLater();
    bool ULForms();
    void track(const QString& name, QWidget* widget, QWidget* frame, bool adopted);
    void windowGone(const QString& name, QObject* widget);
    // The window's traits come into force when its frame shows, and end when it hides or goes.
    void windowShown(Loaded& l);
    void windowHidden(Loaded& l);
    Loaded* loadedByFrame(QObject* frame);
    const Loaded* findLoaded(const QString& name) const;
    QWidget* frameOf(const QString& name) const;
    void showFrame(QWidget* frame);
    void MDIForm_Click();
    void computeChildSize();  // ChildHeight and ChildWidth from the child area
    int heightTwips() const;
    int widthTwips() const;
    void setChildSize(QWidget* frame);
    static void fitGrid(QWidget* window, QWidget* grid);

    App& app_;
    WindowRegistry& registry_;
    MenuCommands commands_;
    TaskBoxController taskBox_;
    QPointer<RecSav> recSav_;
    int savedNoticeMs_ = 0;  // set to RecSav::IntervalMs on construction
    QMdiArea* mdi_ = nullptr;
    QLabel* panel_ = nullptr;
    QProgressBar* progress_ = nullptr;

    QMap<QString, QMenu*> topMenus_;
    QMap<QString, QAction*> actions_;
    bool menusEnabled_ = true;
    QSet<QString> menusBoundTo_;
    std::vector<Loaded> loaded_;
    bool mainLoading_ = true;
    bool placedOnScreen_ = false;
    int busyDepth_ = 0;
    bool sizeErrorShown_ = false;
    std::function<bool(const QUrl&)> urlOpener_;
    std::set<const QObject*> watchedKeys_;  // controls with access keys whose changes are followed
};

} // namespace vemo
