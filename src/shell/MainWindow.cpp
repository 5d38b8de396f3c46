#include "shell/MainWindow.h"
#include "core/FileHelpers.h"
#include "shell/AbtVemoWindow.h"
#include "core/App.h"
#include "shell/ChildPlacement.h"
#include "print/ui/PrintServicesDialog.h"
#include "shell/RecSavWindow.h"
#include "widgets/MenuKeys.h"
#include "widgets/WindowRegistry.h"
#include "widgets/CenterFormWidget.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "core/LinksAwayQuestion.h"
#include "core/ListMessage.h"
#include "core/MainCaption.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/SheetView.h"
#include "core/SettingsUnread.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vemo {

namespace {
const char* kHelpProperty = "helpId";

// A caption with its access-key marker taken out ("&&", a shown ampersand, stays).
QString withoutAccessKey(const QString& caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') {
            out += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            out += QStringLiteral("&&");
            ++i;
        }
    }
    return out;
}
} // namespace

Main::Main(App& app, WindowRegistry& registry, QWidget* parent)
    : QMainWindow(parent),
      app_(app),
      registry_(registry),
      commands_(app, registry, *this),
      taskBox_(this),
      urlOpener_([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(Win::Main);
    savedNoticeMs_ = RecSav::IntervalMs;
    if (!app_.shell)
        app_.shell = this;

    // Loading, in the order the window has always done it.
    app_.hand.HelpID = QStringLiteral("99");
    mainLoading_ = true;
    setWindowTitle(MainCaption(app_.settings.DataPath));

    auto* central = new QWidget(this);
    auto* lay = new QVBoxLayout(central);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    panel_ = new QLabel(QStringLiteral("No Portfolios Selected"), central);
    panel_->setObjectName(QStringLiteral("SSPanel1"));
    panel_->setFont(QFont(QStringLiteral("Arial")));
    panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel_->setAlignment(Qt::AlignCenter);
    panel_->setFixedHeight(twipsToPixels(420));
    progress_ = new QProgressBar(central);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setVisible(false);
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    // A child window that closes gives the keyboard back to the shown one active before it.
    mdi_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    mdi_->viewport()->installEventFilter(this);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &Main::yieldMenuKeysLater);
    lay->addWidget(panel_);
    lay->addWidget(progress_);
    lay->addWidget(mdi_, 1);
    setCentralWidget(central);

    buildMenus();
    // Closing the about box hands help back to the main window.
    registry_.registerWindow(Win::AbtVemo,
                             [](App& a, QWidget* p) -> QWidget* { return new AbtVemo(a, p); },
                             {.help = 99});
    QPointer<Main> self(this);
    registry_.onChange([self] {
        if (self)
            self->refreshMenuStates();
    });
    refreshMenuStates();

    // The stored size, no larger than the screen's available area, centred on it; a window
    // that was maximised comes back maximised over that size.
    FileError unread;
    const MainSize size = LoadMainSize(&unread);
    TellLookSettingsUnread(app_, unread);
    resize(twipsToPixels(size.width), twipsToPixels(size.height));
    setWindowState(Qt::WindowNoState);
    FitOnScreen(this);
    const bool maximized = LoadMainMaximized(&unread);
    TellLookSettingsUnread(app_, unread);
    if (maximized)
        setWindowState(Qt::WindowMaximized);
    panel_->setToolTip(QStringLiteral("The active selected portfolio"));
    computeChildSize();
}

Main::~Main()
{
    // Child windows go before the state they read does, without calling back into us (nor
    // checking a cell still open as they go).
    SheetView::dropEdits(this);
    std::vector<Loaded> loaded;
    loaded.swap(loaded_);
    for (const auto& l : loaded)
        if (l.widget)
            disconnect(l.widget, nullptr, this, nullptr);
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        if (!it->adopted)
            delete it->frame.data();
    if (app_.shell == this)
        app_.shell = nullptr;
}

// ---- menus ----

void Main::buildMenus()
{
    CycleSharedMenuKeys(menuBar());  // Transactions and Tools, Capital Gains and Communications
    for (const auto& top : mainMenuTree()) {
        QMenu* menu = menuBar()->addMenu(top.caption);
        menu->setObjectName(top.name);
        menu->menuAction()->setObjectName(top.name);
        menu->installEventFilter(this);
        topMenus_.insert(top.name, menu);
        actions_.insert(top.name, menu->menuAction());
        addItems(menu, top.children);
    }
}

void Main::addItems(QMenu* menu, const QList<MenuItemDef>& items)
{
    for (const auto& item : items) {
        if (item.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        if (item.isSubmenu()) {
            QMenu* sub = menu->addMenu(item.caption);
            sub->setObjectName(item.name);
            sub->menuAction()->setObjectName(item.name);
            sub->menuAction()->setProperty(kHelpProperty, item.help);
            sub->installEventFilter(this);
            actions_.insert(item.name, sub->menuAction());
            addItems(sub, item.children);
            continue;
        }
        QAction* a = menu->addAction(item.caption);
        a->setObjectName(item.name);
        a->setProperty(kHelpProperty, item.help);
        if (!item.shortcut.isEmpty())
            a->setShortcut(QKeySequence(item.shortcut));
        const QString name = item.name;
        connect(a, &QAction::triggered, this, [this, name] { commands_.run(name); });
        actions_.insert(item.name, a);
    }
}

void Main::refreshMenuStates()
{
    for (const auto& top : mainMenuTree()) {
        const bool topOn = menusEnabled_ || !blockedTopMenus().contains(top.name);
        QMenu* menu = topMenus_.value(top.name);
        if (!menu)
            continue;
        menu->menuAction()->setEnabled(topOn);
        // Items follow their top menu (so that their shortcuts are blocked with it), and an
        // item whose windows are not built yet stays disabled.
        std::function<void(const QList<MenuItemDef>&)> walk = [&](const QList<MenuItemDef>& items) {
            for (const auto& item : items) {
                if (item.isSeparator())
                    continue;
                if (QAction* a = actions_.value(item.name))
                    a->setEnabled(topOn && registry_.hasAll(item.needs));
                if (item.isSubmenu())
                    walk(item.children);
            }
        };
        walk(top.children);
    }
}

void Main::yieldMenuKeysToActiveChild()
{
    // Both the main menu bar and the active child window answer Alt and a letter in the same
    // window, and Qt gives the key to the one that claimed it first (the main one, disabled or
    // not): a child window's "&File", its Close button or its "&Report Format" could not be
    // reached from the keyboard. The window's own controls come first: a main menu that
    // shares a letter with one of them gives it up while the window is active.
    QList<QKeySequence> childKeys;
    if (QMdiSubWindow* sub = mdi_->currentSubWindow(); sub && sub->isVisible() && sub->widget()) {
        QList<QWidget*> controls;
        for (const AccessKey& k : WindowAccessKeys(sub->widget(), &controls))
            childKeys << k.key;
        // Their captions, their showing and hiding may change while the window is active.
        for (QWidget* c : std::as_const(controls))
            if (watchedKeys_.insert(c).second) {
                c->installEventFilter(this);
                connect(c, &QObject::destroyed, this, [this](QObject* gone) { watchedKeys_.erase(gone); });
            }
    }
    for (const auto& top : mainMenuTree()) {
        QMenu* menu = topMenus_.value(top.name);
        if (!menu)
            continue;
        const QString caption = childKeys.contains(QKeySequence::mnemonic(top.caption))
            ? withoutAccessKey(top.caption) : top.caption;
        if (menu->menuAction()->text() != caption)
            menu->menuAction()->setText(caption);
    }
}

void Main::yieldMenuKeysLater()
{
    QTimer::singleShot(0, this, &Main::yieldMenuKeysToActiveChild);
}

QAction* Main::menuAction(const QString& name) const { return actions_.value(name); }
QMenu* Main::topMenu(const QString& name) const { return topMenus_.value(name); }

void Main::disableMainMenus()
{
    menusEnabled_ = false;
    refreshMenuStates();
}

void Main::enableMainMenus()
{
    // A window shown with the menus blocked keeps them so until it goes (a print from it
    // ends by giving the menus back).
    if (app_.hand.Closing || !menusBoundTo_.isEmpty())
        return;
    menusEnabled_ = true;
    refreshMenuStates();
}

bool Main::mainMenusEnabled() const { return menusEnabled_; }

void Main::disableMainMenusFor(const QString& window)
{
    menusBoundTo_.insert(window);
    disableMainMenus();
}

// ---- windows by name ----

const Main::Loaded* Main::findLoaded(const QString& name) const
{
    for (const auto& l : loaded_)
        if (l.name == name && l.widget)
            return &l;
    return nullptr;
}

QWidget* Main::loadedWindow(const QString& name) const
{
    const Loaded* l = findLoaded(name);
    return l ? l->widget.data() : nullptr;
}

QWidget* Main::frameOf(const QString& name) const
{
    const Loaded* l = findLoaded(name);
    return l ? l->frame.data() : nullptr;
}

QStringList Main::loadedWindowNames() const
{
    QStringList out;
    for (const auto& l : loaded_)
        if (l.widget)
            out << l.name;
    return out;
}

bool Main::isWindowAvailable(const QString& name) const { return registry_.hasWindow(name); }
bool Main::isWindowLoaded(const QString& name) const { return findLoaded(name) != nullptr; }

QWidget* Main::loadWindow(const QString& name)
{
    if (QWidget* w = loadedWindow(name))
        return w;
    if (!registry_.hasWindow(name))
        return nullptr;
    // A file its load would have read behind a link into a folder that is away is named as it
    // opens, never read as empty in silence (by the window opening it, when one is).
    files::AwayReads reads;
    QWidget* w = registry_.create(name, app_, this);
    const std::vector<files::LinkAway> left = reads.nested() ? std::vector<files::LinkAway>{} : reads.take();
    if (!w) {
        TellLeftOut(app_, ProgramName, left);
        return nullptr;
    }
    if (w->objectName().isEmpty())
        w->setObjectName(name);
    QWidget* frame = w;
    // Dialogs stand over the main window; every other window opens inside it.
    if (qobject_cast<QDialog*>(w)) {
        if (!w->isWindow())
            w->setWindowFlags(w->windowFlags() | Qt::Dialog);
        w->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        QMdiSubWindow* sub = mdi_->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setObjectName(name + QStringLiteral("Frame"));
        frame = sub;
        installWindowKeys(w);
    }
    track(name, w, frame, false);
    if (left.empty())
        return w;
    // The window may close itself while the notice waits for its answer (a load it cancelled).
    const QPointer<QWidget> loaded = w;
    const QString title = w->windowTitle().trimmed();
    TellLeftOut(app_, title.isEmpty() ? ProgramName : title, left);
    return loaded.data();
}

void Main::adoptWindow(const QString& name, QWidget* window)
{
    if (!window)
        return;
    if (window->objectName().isEmpty())
        window->setObjectName(name);
    track(name, window, window, true);
}

void Main::track(const QString& name, QWidget* widget, QWidget* frame, bool adopted)
{
    for (QMenuBar* bar : widget->findChildren<QMenuBar*>())
        CycleSharedMenuKeys(bar);
    loaded_.push_back({name, widget, frame, adopted, false});
    frame->installEventFilter(this);
    QObject* key = widget;
    connect(widget, &QObject::destroyed, this, [this, name, key] { windowGone(name, key); });
    if (frame->isVisible())
        windowShown(loaded_.back());
}

Main::Loaded* Main::loadedByFrame(QObject* frame)
{
    for (auto& l : loaded_)
        if (l.frame == frame && l.widget)
            return &l;
    return nullptr;
}

void Main::windowShown(Loaded& l)
{
    if (l.shown)
        return;
    l.shown = true;
    FitCaption(l.frame);
    const WindowTraits t = registry_.traits(l.name);
    if (t.actForm)
        app_.hand.ActForm = t.actFormAs.isEmpty() ? l.name : t.actFormAs;
    if (t.help > 0)
        app_.hand.HelpID = QString::number(t.help);
    focusFirstControl(l.widget);
    const bool blocks = t.menus == WindowTraits::Menus::Blocked
        || (t.menus == WindowTraits::Menus::BlockedUnlessListsOpen && !app_.print.ListsOpen);
    if (blocks)
        disableMainMenusFor(l.name);
}

void Main::windowHidden(Loaded& l)
{
    if (!l.shown)
        return;
    l.shown = false;
    const WindowTraits t = registry_.traits(l.name);
    if (t.help > 0)
        app_.hand.HelpID = QStringLiteral("99");
    // A window that is no longer shown never stays the current one, and one that held the
    // menus gives them back however it went, unless another window still holds them.
    const QString act = app_.hand.ActForm;
    if (act.compare(l.name, Qt::CaseInsensitive) == 0
        || (!t.actFormAs.isEmpty() && act == t.actFormAs))
        app_.hand.ActForm.clear();
    if (menusBoundTo_.remove(l.name) && menusBoundTo_.isEmpty())
        enableMainMenus();
}

void Main::showFrame(QWidget* frame)
{
    frame->show();
    ActivateWindowFrame(frame);
}

QWidget* Main::openWindow(const QString& name)
{
    QWidget* w = loadWindow(name);
    if (!w)
        return nullptr;
    if (QWidget* f = frameOf(name)) {
        w->show();
        showFrame(f);
    }
    return w;
}

ModalResult Main::openWindowModal(const QString& name)
{
    QWidget* w = loadWindow(name);
    if (!w)
        return ModalResult::NotShown;
    QPointer<QWidget> frame = frameOf(name);
    if (auto* dlg = qobject_cast<QDialog*>(w); dlg && frame == w)
        return dlg->exec() == QDialog::Accepted ? ModalResult::Accepted : ModalResult::Closed;
    if (!frame)
        return ModalResult::Closed;
    frame->setWindowModality(Qt::ApplicationModal);
    w->show();
    showFrame(frame);
    QEventLoop loop;
    connect(frame, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return ModalResult::Closed;
}

void Main::unloadWindow(const QString& name)
{
    QPointer<QWidget> frame = frameOf(name);
    if (!frame)
        return;
    // A frame that took its close already (Qt drops its delete-on-close mark as it schedules
    // the delete) is not closed again: its window would run its closing twice.
    if (frame->testAttribute(Qt::WA_DeleteOnClose))
        frame->close();
    // An unload is not refused, whatever the window answers to its close request; a cell its
    // check refused is dropped first, so that the window is not checked again as it goes.
    SheetView::dropEdits(frame);
    delete frame.data();
}

void Main::windowGone(const QString& name, QObject* widget)
{
    std::vector<Loaded> gone;
    for (auto it = loaded_.begin(); it != loaded_.end();) {
        if (it->widget.isNull() || it->widget.data() == widget) {
            gone.push_back(*it);
            it = loaded_.erase(it);
        } else {
            ++it;
        }
    }
    for (Loaded& l : gone) {
        windowHidden(l);
        // A window that went without its frame takes the frame with it: no empty frame stays.
        if (l.frame && l.frame.data() != widget && !l.adopted)
            l.frame->deleteLater();
    }
    yieldMenuKeysLater();
    // What a window held by other means (a command's binding, ActForm set by the window
    // itself) is given back as well.
    if (menusBoundTo_.remove(name) && menusBoundTo_.isEmpty())
        enableMainMenus();
    if (app_.hand.ActForm.compare(name, Qt::CaseInsensitive) == 0)
        app_.hand.ActForm.clear();
}

// ---- progress, notice, pointer, panel ----

void Main::showSaved(bool modal)
{
    if (!recSav_)
        recSav_ = new RecSav(this, savedNoticeMs_);
    QPointer<RecSav> notice = recSav_;
    if (modal && !notice->isVisible())
        notice->setWindowModality(Qt::ApplicationModal);
    notice->show();
    notice->raise();
    // A link in a saved file's place that named another of the program's files was replaced by
    // the file saved, and that file left as it was: told here, once the save stands.
    if (const QStringList links = files::takeLinksReplaced(); !links.isEmpty() && app_.prompter)
        ShowListMessage(*app_.prompter,
                        MakeListMessage(links.size() == 1 ? QStringLiteral("A link stood in the place of a file saved: ")
                                                          : QStringLiteral("Links stood in the places of files saved: "),
                                        links,
                                        QStringLiteral(". It named a file the program keeps under another name, which is "
                                                       "left as it was; the file saved took the link's place."),
                                        ListLayout::Lines),
                        QStringLiteral("Saved"), MsgButtons::Ok, MsgIcon::Information);
    if (!modal)
        return;
    // The caller waits until the notice has closed itself.
    QEventLoop loop;
    connect(notice, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (notice)
        loop.exec();
}

RecSav* Main::savedNotice() const { return recSav_; }

void Main::setBusy(bool busy)
{
    if (busy) {
        ++busyDepth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        --busyDepth_;
        QApplication::restoreOverrideCursor();
    }
}

void Main::setPortfolioCaption(const QString& caption, const QString& panelText)
{
    setWindowTitle(caption);
    // A selected portfolio's name shows in dark blue.
    QPalette pal = panel_->palette();
    pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    panel_->setPalette(pal);
    panel_->setText(panelText);
}

QString Main::statusPanel() const { return panel_->text(); }
void Main::setStatusPanel(const QString& text)
{
    panel_->setText(text);
    panel_->repaint();
}

void Main::processEvents() { QCoreApplication::processEvents(); }

bool Main::runProcedure(const QString& name) { return registry_.run(name, app_); }

void Main::showMainProgress(int minimum, int maximum, int value)
{
    progress_->setRange(minimum, maximum);
    progress_->setValue(value);
    progress_->setVisible(true);
}

void Main::hideMainProgress() { progress_->setVisible(false); }

// ---- placement ----

void Main::computeChildSize()
{
    // The child area is what the menu bar and the status panel leave of the window: child
    // windows of that size fill it. (The fixed 750 and 180 twips of the window this one
    // follows were its title bar, menu bar and borders; here they differ by platform and font.)
    if (QLayout* l = layout())
        l->activate();
    if (QLayout* l = centralWidget()->layout())
        l->activate();
    const QRect area = mdi_->contentsRect();
    app_.hand.ChildHeight = float(pixelsToTwips(area.height()));
    app_.hand.ChildWidth = float(pixelsToTwips(area.width()));
}

int Main::heightTwips() const { return pixelsToTwips(height()); }
int Main::widthTwips() const { return pixelsToTwips(width()); }

void Main::setChildSize(QWidget* frame)
{
    frame->resize(twipsToPixels(app_.hand.ChildWidth), twipsToPixels(app_.hand.ChildHeight));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->widget())
        if (QLayout* l = sub->layout())
            l->activate();
}

void Main::fitGrid(QWidget* window, QWidget* grid)
{
    // Grids laid out by their window follow it by themselves.
    if (!window || !grid || !grid->parentWidget() || grid->parentWidget()->layout())
        return;
    grid->setGeometry(0, grid->y(), window->width(), window->height() - grid->y());
}

void Main::fitChildForms()
{
    computeChildSize();

    const QString act = app_.hand.ActForm;
    auto grids = [](QWidget* w, const char* name) {
        return w ? w->findChildren<QWidget*>(QString::fromLatin1(name)) : QList<QWidget*>{};
    };
    auto childSized = [this](const QString& window) -> QWidget* {
        QWidget* frame = frameOf(window);
        if (frame)
            setChildSize(frame);
        return loadedWindow(window);
    };

    if (act == Win::DataList) {
        if (QWidget* w = childSized(Win::DataList)) {
            const auto ss1 = grids(w, "SS1");
            if (!ss1.isEmpty()) {
                fitGrid(w, ss1.first());
                for (QWidget* ss2 : grids(w, "SS2"))
                    if (!ss2->parentWidget()->layout())
                        ss2->resize(w->width(), w->height() - ss1.first()->y());
            }
        }
    } else if (act == Win::DatalstXActForm) {
        if (QWidget* w = childSized(Win::DataLstX)) {
            const auto ss1 = grids(w, "SS1");
            if (ss1.size() > 0)
                fitGrid(w, ss1[0]);
            if (ss1.size() > 1 && !ss1[1]->parentWidget()->layout())
                ss1[1]->resize(w->width(), w->height() - ss1[1]->y());
        }
    } else if (act == Win::OptTrans || act == Win::Deposits
               || act == Win::Property || act == Win::BankAC) {
        if (QWidget* w = childSized(act))
            for (QWidget* g : grids(w, "SS1").mid(0, 1))
                fitGrid(w, g);
    } else if (act == Win::COStatus) {
        if (QWidget* w = childSized(act)) {
            const auto ss1 = grids(w, "SS1");
            if (!ss1.isEmpty())
                fitGrid(w, ss1.first());
            if (app_.report.RepKey != QLatin1String("HowMuch") && !ss1.isEmpty())
                for (QWidget* g : grids(w, "Graph1"))
                    if (!g->parentWidget()->layout())
                        g->setGeometry(0, g->y(), w->width(), w->height() - ss1.first()->y());
        }
    } else if (act == Win::Status) {
        if (QWidget* w = loadedWindow(act)) {
            // The grid comes back in front of any graph shown.
            if (QAction* a = w->findChild<QAction*>(QStringLiteral("psGraph")))
                a->setText(QStringLiteral("&Show Graph"));
            for (QWidget* g : grids(w, "Graph1"))
                g->setVisible(false);
            childSized(act);
            for (QWidget* g : grids(w, "SS1").mid(0, 1))
                fitGrid(w, g);
        }
    } else if (act == Win::PFData) {
        if (QWidget* frame = frameOf(act))
            frame->resize(twipsToPixels(8160), twipsToPixels(5835));
    } else if (act == Win::MPrice) {
        if (QWidget* frame = frameOf(act)) {
            frame->move(0, frame->y());
            frame->resize(frame->width(), twipsToPixels(app_.hand.ChildHeight));
            if (QWidget* w = loadedWindow(act))
                for (QWidget* g : grids(w, "SS1").mid(0, 1))
                    if (!g->parentWidget()->layout())
                        g->resize(w->width(), w->height() - g->y());
        }
    } else if (act == Win::IndClassJUV) {
        mdi_->tileSubWindows();
    }

    if (app_.pf.PFSelected) {
        if (QWidget* frame = frameOf(Win::PFSel)) {
            frame->move(0, 0);
            frame->resize(frame->width(), twipsToPixels(app_.hand.ChildHeight));
        }
    }

    // A maximised window keeps its normal size for the next start. Every resize stores the
    // size; a store that cannot be written is told once.
    const bool maximized = isMaximized() || isFullScreen();
    const QSize normal = maximized && normalGeometry().isValid() ? normalGeometry().size() : size();
    FileError e = StoreMainSize(SizeToStore(pixelsToTwips(normal.height()), pixelsToTwips(normal.width()),
                                            app_.settings.ScreenScaled));
    if (!e)
        e = StoreMainMaximized(maximized);
    if (e && !sizeErrorShown_) {
        sizeErrorShown_ = true;
        ShowFileError(*app_.prompter, e);
    }
}

// ---- events ----

void Main::MDIForm_Activate()
{
    while (busyDepth_ > 0)
        setBusy(false);
    const bool firstActivation = mainLoading_;
    mainLoading_ = false;
    if (firstActivation) {
        // The window manager may have sized the window while it loaded (a start maximised):
        // the windows opened meanwhile follow the child area it has now.
        const float height = app_.hand.ChildHeight, width = app_.hand.ChildWidth;
        computeChildSize();
        if (app_.hand.ChildHeight != height || app_.hand.ChildWidth != width)
            fitChildForms();
    }
}

void Main::MDIForm_Click()
{
    const QString key = app_.report.RepKey;
    if (key != QLatin1String("Miscodes") && key != QLatin1String("ASXList"))
        return;
    // Only a code list that is open comes forward; a closed one is not brought back.
    if (QWidget* frame = frameOf(Win::ASXList); frame && frame->isVisible())
        showFrame(frame);
}

bool Main::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        MDIForm_Activate();
    if (e->type() == QEvent::WindowStateChange && !mainLoading_ && !isMinimized())
        fitChildForms();  // the state is stored even when no resize reports it
    // The window frame is known only once the window manager has framed the shown window:
    // then a frame that leaves the screen is brought back, once.
    const auto t = e->type();
    if (!placedOnScreen_
        && (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize || t == QEvent::WindowActivate)
        && isVisible() && windowState() == Qt::WindowNoState && frameGeometry() != geometry()) {
        placedOnScreen_ = true;
        QTimer::singleShot(0, this, [this] { KeepOnScreen(this); });
    }
    return QMainWindow::event(e);
}

void Main::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (!mainLoading_ && !isMinimized())
        fitChildForms();
}

bool Main::eventFilter(QObject* watched, QEvent* e)
{
    if ((e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == QEvent::EnabledChange)
        && watchedKeys_.count(watched))
        yieldMenuKeysLater();  // a control with an access key of the active window came or went
    // Showing and hiding by the program (a minimised main window hides its children only
    // spontaneously).
    if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && !e->spontaneous()) {
        if (Loaded* l = loadedByFrame(watched)) {
            if (e->type() == QEvent::Show)
                windowShown(*l);
            else
                windowHidden(*l);
            yieldMenuKeysLater();
        }
        return QMainWindow::eventFilter(watched, e);
    }
    if ((e->type() == QEvent::ActionAdded || e->type() == QEvent::ActionChanged
         || e->type() == QEvent::ActionRemoved)
        && qobject_cast<QMenuBar*>(watched) && watched != menuBar()) {
        // Later: a bar's actions also go while its window is being taken down.
        yieldMenuKeysLater();
    } else if (watched == mdi_->viewport() && e->type() == QEvent::MouseButtonPress) {
        MDIForm_Click();
    } else if (auto* menu = qobject_cast<QMenu*>(watched); menu && e->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
            // F1 on a highlighted item opens the help at that item's number.
            const QAction* a = menu->activeAction();
            const int help = a ? a->property(kHelpProperty).toInt() : 0;
            menu->close();
            showHelp(help > 0 ? help : HelpTopic(app_.hand.HelpID));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

bool Main::ULForms()
{
    // Last loaded first, hidden ones included. A window that stays open (Cancel at its "SAVE
    // Changes?", a save that failed, a cell whose text it cannot take) keeps the program open:
    // deleting it anyway threw away what the user had just chosen to keep.
    while (!loaded_.empty()) {
        Loaded l = loaded_.back();
        loaded_.pop_back();
        QPointer<QWidget> frame = l.frame;
        if (!frame)
            continue;
        if (!frame->close()) {
            if (frame)
                loaded_.push_back(l);
            return false;
        }
        if (!l.adopted)
            delete frame.data();
    }
    taskBox_.close();
    delete recSav_.data();
    return true;
}

void Main::closeEvent(QCloseEvent* e)
{
    app_.hand.Closing = true;
    if (!ULForms()) {
        app_.hand.Closing = false;
        e->ignore();
        return;
    }
    e->accept();
    emit programEnded();
}

// ---- host ----

bool Main::printerSetup()
{
    // The program's one printer, which Page Setup and every print job use.
    return ShowPrinterSetup(app_, this);
}

QString Main::helpFolder() const
{
    return files::resolve(dataFile(app_.settings.SysPath, QStringLiteral("help")));
}

void Main::showHelp(int topic)
{
    const QString folder = helpFolder();
    if (!app_.settings.SysPath.trimmed().isEmpty() && QFileInfo(folder).isDir()) {
        for (const QString& page : {QString::number(topic) + QStringLiteral(".html"),
                                    QString::number(topic) + QStringLiteral(".htm"),
                                    QStringLiteral("99.html"), QStringLiteral("index.html")}) {
            const QString path = files::resolve(dataFile(folder, page));
            if (QFileInfo(path).isFile()) {
                urlOpener_(QUrl::fromLocalFile(path));
                return;
            }
        }
    }
    app_.prompter->info(QStringLiteral("No help is installed."), QStringLiteral("Help"));
}

void Main::exitProgram() { close(); }

} // namespace vemo
