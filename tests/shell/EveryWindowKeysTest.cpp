// Every window of the program from the keyboard alone: Tab reaches each control that takes the
// keyboard, in the order the controls stand on the screen, and each Alt+letter of a window goes
// to its own control rather than to a main menu's. The windows are those the program registers,
// opened in the main window as its menus open them, with a portfolio selected.
#include "shell/MainWindow.h"
#include "shell/MenuTree.h"
#include "shell/ProgramWindows.h"
#include "shell/SettingsLoader.h"
#include "portfolio/PortfolioRegister.h"
#include "core/Ini.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/MenuKeys.h"
#include "support/Keyboard.h"
#include "support/ProgramSetUp.h"
#include "support/BankFixtures.h"
#include "support/LedgerFixtures.h"
#include "support/QStringPrint.h"
#include "support/SelectedPortfolio.h"
#include "support/SettingsEnv.h"
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using namespace vemo;
using vemo::test::nameOf;
using vemo::test::stopOf;
using vemo::testing::posting;

namespace {

// A window opened for the keyboard checks: by its name, or by the menu command that opens it
// with a report or a file of its own.
struct Opening {
    QString window;
    QString menuItem;  // empty: opened by name
    std::string trace() const { return (menuItem.isEmpty() ? window : window + QStringLiteral(" by ") + menuItem).toStdString(); }
};

// The windows that show only a report or a file chosen on the way (the report's period, its
// price list, the file to edit) are opened by every menu command that opens them; every other
// window by its name.
QList<Opening> everyOpening(const ProgramWindows& windows)
{
    const QStringList shownForAReport = {Win::COStatus, Win::Status, Win::Deposits, Win::Property, Win::MPrice};
    QList<Opening> out;
    for (const QString& name : windows.registry.windowNames()) {
        if (!shownForAReport.contains(name)) {
            out << Opening{name, {}};
            continue;
        }
        for (const MenuItemDef* item : allMenuCommands())
            if (item->needs.contains(name))
                out << Opening{name, item->name};
    }
    return out;
}

struct EveryWindow : ::testing::Test {
    SettingsEnv env;
    ProgramWindows windows;
    std::unique_ptr<Main> main;

    EveryWindow()
    {
        using namespace vemo::testing;
        vemo::test::SetUpProgram(env);  // the keys of every window as the program has them
        // Portfolio 1 selected, with a parcel of shares, an option, a deposit and a property,
        // so that every report has something to show.
        const QString data = env.app.settings.DataPath;
        RegisterData reg;
        reg.names[1] = QStringLiteral("Growth");
        EXPECT_FALSE(WriteRegister(data, reg));
        for (const char* ext : {"DIV", "ADJ"})
            QFile(data + QStringLiteral("DORI1.") + QLatin1String(ext)).open(QIODevice::WriteOnly);
        writeRecords(data + QStringLiteral("DORI1.EQY"),
                     std::vector<EqyRecord>{eqyRow("BHP", "20031010", "B", 1000, 1000, 1229.95, 1.23f)});
        OptRecord option;
        option.Code = QStringLiteral("BHP");
        option.TranDate = QStringLiteral("20031020");
        option.OptKind = QStringLiteral("CB");
        option.ExpiryDate = QStringLiteral("31/12/04");
        option.Contracts = option.OpenContracts = Money::fromInt(1);
        option.UnitsPerContract = option.TotalUnits = Money::fromInt(1000);
        option.TotalCost = m(129.95);
        option.SeqNo = 1;
        OptRecord option2 = option;
        option2.TranDate = QStringLiteral("20031021");
        option2.SeqNo = 2;
        OptRecord option3 = option;
        option3.Code = QStringLiteral("CBA");
        writeRecords(data + QStringLiteral("DORI1.OPT"), std::vector<OptRecord>{option, option2, option3});
        writeRecords(data + QStringLiteral("DORI1.DEP"),
                     std::vector<DepRecord>{dep("BANK1", "20031101", "D", "Term deposit", 5000, 0, 0, 0, 5.5f, 6),
                                            dep("BANK1", "20031201", "I", "Interest", 0, 25),
                                            dep("BANK1", "20040101", "I", "Interest", 0, 26),
                                            dep("BANK2", "20031105", "D", "Call", 1000, 0, 0, 0, 4.0f, 0),
                                            dep("BANK2", "20031205", "I", "Interest", 0, 3)});
        writeRecords(data + QStringLiteral("DORI1.PRO"),
                     std::vector<ProRecord>{pro("HOUSE", "20031115", "A", "Purchase", 250000), pro("HOUSE", "20031215", "R", "Rent", 1000), pro("HOUSE", "20040115", "R", "Rent", 1000), pro("FLAT", "20031115", "A", "Purchase", 150000)});
        WriteJuvIni(data, QStringLiteral("Portfolio"), QStringLiteral("LastPF"), QStringLiteral("1"));
        // A bank account's ledger with postings, the one its window opens on.
        writeRecords(data + QStringLiteral("DORI1.BNK"),
                     std::vector<BankListRecord>{vemo::testing::slot("062-000 123", "Everyday", "Cheque")});
        writeRecords(data + QStringLiteral("Bank1.b1"),
                     std::vector<BankTxRecord>{posting("20031101", "Deposit", 0, 1000), posting("20031105", "Cheque", 50, 0)});
        env.app.hand.LastBank = 1;
        env.app.hand.BankNames = {QStringLiteral("062-000 123"), QStringLiteral("Everyday"), QStringLiteral("Cheque"), QString()};
        QFile prices(env.app.settings.ValuesPath + QStringLiteral("05Jan04.mv"));  // a price list to choose
        if (prices.open(QIODevice::WriteOnly))
            prices.write("BHP,1.50\r\n");
        selectPortfolio(env.app, 1, QStringLiteral("Growth"));
        env.app.shell = nullptr;  // the main window serves the windows
        main = std::make_unique<Main>(env.app, windows.registry);
        EXPECT_TRUE(vemo::test::showActive(main.get()));
        main->MDIForm_Activate();
        vemo::test::settle();
    }

    // The window of `o` opened and shown as the menus open it, its first control holding the
    // keyboard; nullptr when it did not stay open (it told why it could not open).
    QWidget* open(const Opening& o)
    {
        // A window opened by its name that asks for a file as it opens (a dialog of its own,
        // run modally) is answered Cancel: it then opens empty, or not at all. On the way to a
        // report or a file of a menu command, each question is answered with Enter, as a user
        // takes what it proposes (the period, the latest price list, the file highlighted).
        const bool byMenu = !o.menuItem.isEmpty();
        QPointer<QWidget> w;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&w, byMenu] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d == w)
                return;
            if (!byMenu)
                d->reject();
            else if (QWidget* at = d->focusWidget() ? d->focusWidget() : d; at->isVisible())
                QTest::keyClick(at, Qt::Key_Return);
        });
        answer.start(20);
        if (byMenu) {
            QAction* command = main->menuAction(o.menuItem);
            if (!command || !command->isEnabled()) {
                ADD_FAILURE() << o.menuItem.toStdString() << " is not offered";
                return nullptr;
            }
            command->trigger();
            vemo::test::settle();
            // A question of the command's own that is no modal dialog (the report's period).
            for (int i = 0; i < 5 && !main->isWindowLoaded(o.window); ++i) {
                QWidget* asking = QApplication::activeWindow();
                if (!qobject_cast<QDialog*>(asking))
                    break;
                QTest::keyClick(asking->focusWidget() ? asking->focusWidget() : asking, Qt::Key_Return);
                vemo::test::settle();
            }
            w = main->isWindowLoaded(o.window) ? main->loadWindow(o.window) : nullptr;
        } else {
            w = main->openWindow(o.window);
        }
        vemo::test::settle();
        if (!w || !w->isVisible())
            return nullptr;
        // A report's window has the keyboard once its command has run (its progress box gone).
        if (byMenu) {
            EXPECT_EQ(QApplication::activeWindow(), w->window()) << "the keyboard went nowhere";
            EXPECT_EQ(vemo::test::keyboardOutOfSight(), "") << "after its command";
        }
        // The window (a dialog), or the main window with the child window's frame, active.
        QApplication::setActiveWindow(w->window());
        const bool active = QTest::qWaitForWindowActive(w->window(), 1000);
        answer.stop();
        if (!w || !active)
            return nullptr;
        ActivateWindowFrame(w);
        vemo::test::settle();
        focusFirstControl(w);
        vemo::test::settle();
        return w;
    }
    void close(const Opening& o, QWidget* w)
    {
        if (w)
            SheetView::dropEdits(w);
        main->unloadWindow(o.window);
        vemo::test::settle();
        // The keyboard is back in a window the user sees, not in a control of the one gone.
        EXPECT_EQ(vemo::test::keyboardOutOfSight(), "") << "after " << o.trace() << " went";
    }
};

QRect placeOf(const QWidget* w, const QWidget* window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// A step of Tab from `a` to `b` that goes against the screen: back up the column it is in, or
// back left along its line (not down to the start of the next line).
bool againstTheScreen(const QWidget* a, const QWidget* b, const QWidget* window)
{
    const QRect ra = placeOf(a, window), rb = placeOf(b, window);
    const bool sameColumn = rb.left() < ra.right() && ra.left() < rb.right();
    const bool sameLine = rb.top() < ra.bottom() && ra.top() < rb.bottom() && rb.top() <= ra.top() + 4;
    return (sameColumn && rb.bottom() < ra.top()) || (sameLine && !sameColumn && rb.right() < ra.left());
}

// Enter on the button `b` of `window` that has the keyboard presses it: in a dialog, or in a
// window given a dialog's keys, or as a default of its own.
bool takesEnter(const QWidget* window, const QPushButton* b)
{
    return b->autoDefault() || qobject_cast<const QDialog*>(window)
        || window->findChild<QObject*>(QStringLiteral("vemo_windowKeys"), Qt::FindDirectChildrenOnly);
}

// The stops Tab reaches from the control that has the keyboard, in turn, up to the first one
// reached again (or `most` presses); in `notShown`, the buttons reached that Enter presses but
// that were not shown as the default.
QList<const QWidget*> tabWalk(QWidget* window, int most, QStringList* notShown = nullptr)
{
    QList<const QWidget*> path;
    QWidget* f = QApplication::focusWidget();
    if (!f || !window->isAncestorOf(f))
        return path;
    const auto stopIn = [window](const QWidget* w) -> const QWidget* {
        for (const QWidget* p = w; p && p != window; p = p->parentWidget())
            if (qobject_cast<const SheetView*>(p))
                return p;  // a grid's editor is the grid's
        return stopOf(w);
    };
    path << stopIn(f);
    for (int i = 0; i < most; ++i) {
        if (!vemo::test::pressAtFocus(Qt::Key_Tab))
            break;
        f = QApplication::focusWidget();
        if (!f || !window->isAncestorOf(f)) {
            path << nullptr;  // the keyboard left the window
            break;
        }
        if (auto* b = qobject_cast<QPushButton*>(f); b && notShown && !b->isDefault() && takesEnter(window, b))
            *notShown << nameOf(b);
        const QWidget* s = stopIn(f);
        if (path.contains(s)) {
            path << s;
            break;
        }
        path << s;
    }
    return path;
}

QString names(const QList<const QWidget*>& ws)
{
    QStringList out;
    for (const QWidget* w : ws)
        out << nameOf(w);
    return out.join(QStringLiteral(", "));
}

// Windows whose order the program's makers fixed themselves, whatever the screen (OK and Cancel
// first, the option entry's boxes in the order its Enter goes): they keep it.
const QStringList OrderAsDesigned = {Win::FinYear, Win::StatDt, Win::RepDt, Win::OptData, Win::CodeChg};

} // namespace

// In Preferences, Tab went from "Update capital gains on start up" to the percentage box: the
// "Bank accounts" box stood between the first two boxes in the order, under them on the screen,
// and a new user never reached it. Every window's controls are reached by Tab, in screen order,
// and a button Tab reaches that Enter then presses (Cancel in the price folders) is drawn as the
// default, not the OK that Enter no longer presses.
TEST_F(EveryWindow, TabReachesEveryControlInTheOrderItStandsOnTheScreen)
{
    QStringList checked, unopened;
    for (const Opening& o : everyOpening(windows)) {
        SCOPED_TRACE(o.trace());
        QPointer<QWidget> w = open(o);
        if (!w) {
            unopened << QString::fromStdString(o.trace());
            close(o, nullptr);
            continue;
        }
        const QSet<const QWidget*> stops = vemo::test::tabStops(w);
        if (stops.size() >= 2) {
            checked << o.window;
            QStringList notShown;
            const QList<const QWidget*> path = tabWalk(w, int(stops.size()) * 2 + 2, &notShown);
            notShown.removeDuplicates();
            EXPECT_TRUE(notShown.isEmpty()) << "Enter presses, not shown as the default: "
                                            << notShown.join(", ").toStdString();
            QStringList missed;
            for (const QWidget* s : stops)
                if (!path.contains(s))
                    missed << nameOf(s);
            missed.sort();
            EXPECT_TRUE(missed.isEmpty()) << "not reached: " << missed.join(", ").toStdString() << "; went "
                                          << names(path).toStdString();
            EXPECT_FALSE(path.contains(nullptr)) << "went " << names(path).toStdString();
            // Once round the window Tab goes back once, from the last control to the first.
            QStringList back;
            for (qsizetype k = 1; k < path.size(); ++k)
                if (path[k - 1] && path[k] && againstTheScreen(path[k - 1], path[k], w))
                    back << nameOf(path[k - 1]) + QStringLiteral(" to ") + nameOf(path[k]);
            if (!OrderAsDesigned.contains(o.window))
                EXPECT_LE(back.size(), 1) << "Tab goes back from " << back.join(", ").toStdString() << "; went "
                                          << names(path).toStdString();
        }
        close(o, w);
    }
    checked.removeDuplicates();
    std::cout << "Tab order checked in " << checked.size() << " windows: " << checked.join(", ").toStdString() << "\n";
    // Every window is opened and checked, those of a report or a file by their menu commands.
    EXPECT_TRUE(unopened.isEmpty()) << "not opened: " << unopened.join(", ").toStdString();
    EXPECT_GE(checked.size(), 20);
}

// With the portfolio list up, Alt+C opened the main menu's Capital Gains (disabled) and not the
// list's Close. A window's own access keys come before the main menus': no main menu shares a
// letter with a control of the active window, and no two controls of one window share one.
TEST_F(EveryWindow, EachWindowsAltKeysGoToItsOwnControlsBeforeTheMainMenus)
{
    QStringList checked;
    for (const Opening& o : everyOpening(windows)) {
        SCOPED_TRACE(o.trace());
        QPointer<QWidget> w = open(o);
        if (!w) {
            ADD_FAILURE() << "not opened; told: " << env.prompter.messages().join(" | ").toStdString();
            close(o, nullptr);
            continue;
        }
        const QList<AccessKey> own = WindowAccessKeys(w);
        if (!own.isEmpty())
            checked << o.window;
        // Two controls of the window with one letter (a menu bar's own items may share one:
        // the letter again goes on to the next).
        for (qsizetype i = 0; i < own.size(); ++i)
            for (qsizetype j = i + 1; j < own.size(); ++j)
                if (own[i].key == own[j].key && !(own[i].control == own[j].control && qobject_cast<QMenuBar*>(own[i].control)))
                    ADD_FAILURE() << "Alt+" << own[i].key.toString().toStdString() << " names both "
                                  << nameOf(own[i].control).toStdString() << " and " << nameOf(own[j].control).toStdString();
        if (!w->isWindow()) {  // a child window, in the main window with its menus
            for (QAction* top : main->menuBar()->actions()) {
                const QKeySequence key = QKeySequence::mnemonic(top->text());
                for (const AccessKey& k : own)
                    if (!key.isEmpty() && k.key == key)
                        ADD_FAILURE() << "Alt+" << key.toString().toStdString() << " names the main menu "
                                      << top->text().toStdString() << " and " << nameOf(k.control).toStdString();
            }
        }
        close(o, w);
    }
    checked.removeDuplicates();
    std::cout << "Access keys checked in " << checked.size() << " windows: " << checked.join(", ").toStdString() << "\n";
    EXPECT_GE(checked.size(), 10);
}

// With the portfolio list up, Alt+C opened the main menu's Capital Gains (disabled, as every
// main menu is while the list is up) and not the list's Close; and a main menu opened from the
// list and left with Esc left the keyboard on the menu bar, Tab going nowhere.
TEST_F(EveryWindow, AltCOnThePortfolioListOpenedCapitalGainsNotItsClose)
{
    using vemo::test::pressAtFocus;
    QPointer<QWidget> list = open({Win::PFSel, {}});
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isAncestorOf(QApplication::focusWidget()));
    QSignalSpy capitalGains(main->topMenu("mnuCapGn"), &QMenu::aboutToShow);

    // Alt+F reaches File (disabled); Esc, or Tab, leaves it, the keyboard back in the list,
    // where Tab moves it on. Tab went on to Help and opened it.
    for (const Qt::Key leave : {Qt::Key_Escape, Qt::Key_Tab}) {
        SCOPED_TRACE(leave == Qt::Key_Escape ? "Esc" : "Tab");
        ASSERT_TRUE(pressAtFocus(Qt::Key_F, Qt::AltModifier));
        ASSERT_EQ(QApplication::focusWidget(), main->menuBar());
        ASSERT_TRUE(pressAtFocus(leave));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_TRUE(list->isAncestorOf(QApplication::focusWidget())) << nameOf(QApplication::focusWidget()).toStdString();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "SS4");
        ASSERT_TRUE(pressAtFocus(Qt::Key_Tab));
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "Command1");
        ASSERT_TRUE(pressAtFocus(Qt::Key_Backtab, Qt::ShiftModifier));
    }

    ASSERT_TRUE(pressAtFocus(Qt::Key_C, Qt::AltModifier));
    QTest::qWait(250);  // a button's key presses it after a moment
    vemo::test::settle();
    EXPECT_EQ(capitalGains.count(), 0);
    EXPECT_FALSE(list && list->isVisible());  // Close pressed
    EXPECT_FALSE(main->isWindowLoaded(Win::PFSel));
}

// In an entry grid Tab from the last cell being typed opened an editor on the next row's first
// cell, which takes no typing, or told that it takes none (the bank ledger's Balance). Tab and
// Shift+Tab from a cell being typed, in every editable grid of every window, leave an editor
// open only on a cell that takes typing, and tell nothing of their own.
TEST_F(EveryWindow, TabFromAnEditOpensNoCellThatTakesNoTyping)
{
    int checked = 0;
    for (const Opening& o : everyOpening(windows)) {
        SCOPED_TRACE(o.trace());
        QPointer<QWidget> w = open(o);
        if (!w) {
            close(o, nullptr);
            continue;
        }
        for (SheetView* g : w->findChildren<SheetView*>()) {
            if (!g->isVisible() || !g->sheetModel()->editable)
                continue;
            SCOPED_TRACE(nameOf(g).toStdString());
            // Whether F2 on a cell opens its editor (what it tells is not counted); false where
            // the window moves the highlight off the cell (the portfolio list's numbers).
            const auto takesTyping = [&](int r, int c) {
                g->setFocus();
                g->setActiveCell(r, c);
                vemo::test::settle();
                if (g->currentIndex().row() + 1 != r || g->currentIndex().column() + 1 != c)
                    return false;
                const qsizetype told = env.prompter.shown.size();
                QTest::keyClick(g, Qt::Key_F2);
                const bool editing = g->isEditing();
                SheetView::dropEdits(g);
                vemo::test::settle();
                env.prompter.shown.resize(told);
                return editing;
            };
            const int cols = g->model()->columnCount();
            for (int r = 1; r <= std::min(g->model()->rowCount(), 6); ++r) {
                // The row's first and last cells that take typing and hold a text (an edit that
                // leaves a cell as empty as it was may ask about what an empty cell means).
                int first = 0, last = 0;
                for (int c = 1; c <= cols; ++c)
                    if (!g->isColumnHidden(c - 1) && !g->sheet().textRC(r, c).trimmed().isEmpty() && takesTyping(r, c))
                        (first ? last : first) = c, last = c;
                for (const auto& [from, key] : {std::pair{last, Qt::Key_Tab}, std::pair{first, Qt::Key_Backtab}}) {
                    if (!from)
                        continue;
                    g->setFocus();
                    g->setActiveCell(r, from);
                    QTest::keyClick(g, Qt::Key_F2);
                    ASSERT_TRUE(g->isEditing());
                    const qsizetype told = env.prompter.shown.size();
                    QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                    vemo::test::settle();
                    const QModelIndex at = g->currentIndex();
                    const bool editing = g->isEditing();
                    EXPECT_EQ(env.prompter.shown.size(), told)
                        << "row " << r << ": " << env.prompter.shown.last().text.toStdString();
                    SheetView::dropEdits(g);
                    vemo::test::settle();
                    if (editing)
                        EXPECT_TRUE(takesTyping(at.row() + 1, at.column() + 1))
                            << "an editor on row " << at.row() + 1 << ", column " << at.column() + 1;
                    ++checked;
                }
            }
        }
        close(o, w);
    }
    EXPECT_GE(checked, 20);
}

// A main menu's letter pressed twice, then Esc, in a window that blocks the menus (the portfolio
// list, an entry window, a report) left the keyboard on the menu bar with nothing highlighted:
// Tab, typing, Esc and the window's own keys did nothing until a click. In every window, the
// menus blocked or not, a letter twice or Alt and a letter, on the main menu bar or the
// window's own, then Esc until the bar holds nothing, leave the keyboard in the window.
TEST_F(EveryWindow, KeysOnAMenuBarLeaveTheKeyboardInTheWindow)
{
    using vemo::test::pressAsDelivered;
    const auto onABar = [] {
        return QApplication::activePopupWidget() || qobject_cast<QMenuBar*>(QApplication::focusWidget());
    };
    QStringList checked;
    for (const Opening& o : everyOpening(windows)) {
        SCOPED_TRACE(o.trace());
        QPointer<QWidget> w = open(o);
        if (!w) {
            close(o, nullptr);
            continue;
        }
        // The first letter of a main menu the window leaves to the main menus (a dialog takes
        // its own keys), and the first of a menu of the window's own bar (not a command of it).
        QList<Qt::Key> letters;
        const QList<QMenuBar*> bars = (w->isWindow() ? QList<QMenuBar*>{} : QList<QMenuBar*>{main->menuBar()})
            + w->findChildren<QMenuBar*>();
        for (QMenuBar* bar : bars)
            for (QAction* top : bar->actions())
                if (const QKeySequence k = QKeySequence::mnemonic(top->text());
                    !k.isEmpty() && top->isVisible() && top->menu() && top->objectName() != QLatin1String("mnuHlp")) {
                    letters << Qt::Key(k[0].key());
                    break;
                }
        for (const Qt::Key letter : letters)
            for (const bool altFirst : {false, true}) {
                const QString keys = (altFirst ? QStringLiteral("Alt, Alt+") : QStringLiteral("Alt+%1, Alt+").arg(QChar(letter)))
                    + QChar(letter);
                SCOPED_TRACE(keys.toStdString());
                QWidget* before = QApplication::focusWidget();
                pressAsDelivered(altFirst ? Qt::Key_Alt : letter, Qt::AltModifier);
                pressAsDelivered(letter, Qt::AltModifier);
                for (int i = 0; i < 4 && onABar(); ++i)
                    pressAsDelivered(Qt::Key_Escape);
                QWidget* f = QApplication::focusWidget();
                EXPECT_FALSE(onABar()) << "Esc never left the menu bar";
                ASSERT_TRUE(w && w->isVisible()) << "the window closed";
                // Back where it was (a window that had no control with the keyboard: the window).
                EXPECT_TRUE(f == before || (!before && f && (f == windowFrame(w) || windowFrame(w)->isAncestorOf(f))))
                    << "the keyboard is in " << nameOf(f).toStdString() << ", not back in " << nameOf(before).toStdString();
                for (QMenuBar* bar : bars)
                    EXPECT_EQ(bar->activeAction(), nullptr);
            }
        // One letter (its menu disabled: the bar holds it highlighted; enabled: its menu opens),
        // then a key of the window's own: it works at once, the keyboard back where it was.
        for (const Qt::Key letter : letters) {
            SCOPED_TRACE("Alt+" + std::string(1, char(letter)) + ", then the window's own Alt+F12");
            QShortcut own(QKeySequence(Qt::ALT | Qt::Key_F12), w);
            int heard = 0;
            QObject::connect(&own, &QShortcut::activated, [&heard] { ++heard; });
            QWidget* before = QApplication::focusWidget();
            pressAsDelivered(letter, Qt::AltModifier);
            pressAsDelivered(Qt::Key_F12, Qt::AltModifier);
            EXPECT_EQ(heard, 1) << "the window's own key did nothing";
            EXPECT_FALSE(onABar());
            QWidget* f = QApplication::focusWidget();
            EXPECT_TRUE(f == before || (!before && f && (f == windowFrame(w) || windowFrame(w)->isAncestorOf(f))))
                << "the keyboard is in " << nameOf(f).toStdString() << ", not back in " << nameOf(before).toStdString();
            for (int i = 0; i < 4 && onABar(); ++i)
                pressAsDelivered(Qt::Key_Escape);
            ASSERT_TRUE(w && w->isVisible()) << "the window closed";
        }
        if (!letters.isEmpty())
            checked << o.window;
        close(o, w);
    }
    checked.removeDuplicates();
    std::cout << "Menu bar keys checked in " << checked.size() << " windows: " << checked.join(", ").toStdString() << "\n";
    EXPECT_GE(checked.size(), 20);
}
