// The code pick-list inside the real main window, driven from the keyboard as a user does:
// the entry window's code box opens it, Enter picks, and the keyboard is back in the entry
// window, never in the list left hidden.
#include "entry/ui/EntryWindows.h"
#include "entry/ui/PFDataWindow.h"
#include "reflists/ui/ASXListWindow.h"
#include "reflists/ui/RefListWindows.h"
#include "shell/MainWindow.h"
#include "shell/ShellWindows.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/SheetView.h"
#include "widgets/WindowRegistry.h"
#include "support/Keyboard.h"
#include "support/RecordFixtures.h"
#include "support/SelectedPortfolio.h"
#include "support/SettingsEnv.h"
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFile>
#include <QPointer>
#include <QRect>
#include <gtest/gtest.h>
#include <memory>

using namespace vemo;

namespace {

AsxRecord asx(const char* code, const char* name, const char* cls)
{
    AsxRecord r;
    r.Code = QString::fromLatin1(code);
    r.SecName = QString::fromLatin1(name);
    r.IndClass = QString::fromLatin1(cls);
    return r;
}

struct PickListKeys : ::testing::Test {
    SettingsEnv env;
    WindowRegistry registry;
    std::unique_ptr<Main> main;

    PickListKeys()
    {
        const QString root = env.dir.path() + "/home/vemowin/";
        env.settleApp(root);
        App& app = env.app;
        app.shell = nullptr;  // the main window serves the windows
        vemo::testing::selectPortfolio(app, 1, "Growth");
        vemo::testing::writeRecords(app.settings.DataPath + "ASXCodes.lst",
                                    std::vector<AsxRecord>{asx("BHP", "BHP BILLITON", "060"),
                                                           asx("CBA", "COMMONWEALTH BANK", "080"),
                                                           asx("NAB", "NATIONAL AUSTRALIA BANK", "080")});
        registerShellWindows(registry);
        registerEntryWindows(registry);
        registerRefListWindows(registry);
        main = std::make_unique<Main>(app, registry);
        main->show();
        main->MDIForm_Activate();
        vemo::test::settle();
    }
    ~PickListKeys() override { main.reset(); }
};

} // namespace

// After a pick the list was hidden with the keyboard still in it: what the user typed next
// went into the hidden list, changing a code there, and the entry window had no keyboard.
TEST_F(PickListKeys, TheKeyboardStayedInTheHiddenList)
{
    using vemo::test::pressAtFocus;
    auto* entry = qobject_cast<PFData*>(main->openWindow(Win::PFData));
    ASSERT_NE(entry, nullptr);
    vemo::test::settle();
    ASSERT_EQ(QApplication::focusWidget(), entry->Text(1));
    pressAtFocus(Qt::Key_F4);  // the code list, as the list button opens it
    auto* list = qobject_cast<ASXList*>(main->loadWindow(Win::ASXList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), list->grid());
    pressAtFocus(Qt::Key_Down);
    pressAtFocus(Qt::Key_Return);  // picks CBA as a double click does
    EXPECT_EQ(entry->Text(1)->text(), "CBA");
    EXPECT_FALSE(windowFrame(list)->isVisible());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), windowFrame(entry));
    ASSERT_EQ(QApplication::focusWidget(), entry->Text(1));

    EXPECT_TRUE(vemo::test::typeAtFocus("\n"));  // on to the date, which the pick filled
    EXPECT_EQ(QApplication::focusWidget(), entry->Text(2));
    EXPECT_EQ(list->grid()->sheet().textRC(2, 1).trimmed(), "CBA");
    EXPECT_FALSE(list->grid()->isEditing());
}

// At the main window's first size the code list, opened beside the entry window and then
// widened to its columns, ran past the right edge of the child area: its names and close box
// were out of sight.
TEST_F(PickListKeys, TheCodeListWidenedPastTheChildArea)
{
    auto* entry = qobject_cast<PFData*>(main->openWindow(Win::PFData));
    ASSERT_NE(entry, nullptr);
    vemo::test::settle();
    vemo::test::pressAtFocus(Qt::Key_F4);
    vemo::test::settle();
    auto* list = qobject_cast<ASXList*>(main->loadWindow(Win::ASXList));
    ASSERT_NE(list, nullptr);
    const QRect area = main->mdiArea()->viewport()->rect();
    const QRect frame = windowFrame(list)->geometry();
    EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height() << " in " << area.width() << "x" << area.height();
}

// The entry window unloaded the code list as it closed, and again as its code box opened the
// list afresh, even when Escape at the list's "... has changed Save Changes ?" said to keep it:
// the name typed in the list went with it, unsaved, and the file was as before.
TEST_F(PickListKeys, EscapeAtTheCodeListsQuestionStillLostItsEditsWithTheList)
{
    using vemo::test::pressAtFocus;
    const QString file = env.app.settings.DataPath + "ASXCodes.lst";
    for (const bool closing : {true, false}) {
        SCOPED_TRACE(closing ? "the entry window closed" : "the list opened again from the code box");
        auto* entry = qobject_cast<PFData*>(main->openWindow(Win::PFData));
        ASSERT_NE(entry, nullptr);
        vemo::test::settle();
        pressAtFocus(Qt::Key_F4);  // the code list, the keyboard in it
        QPointer<ASXList> list = qobject_cast<ASXList*>(main->loadWindow(Win::ASXList));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), list->grid());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        list->grid()->setActiveCell(1, 2);  // the name of BHP
        ASSERT_TRUE(vemo::test::typeAtFocus("BHP GROUP\r"));
        ASSERT_TRUE(list->changed());

        env.prompter.clear();
        env.prompter.answers = {MsgAnswer::Cancel};  // what Escape answers
        if (closing)
            EXPECT_TRUE(closeWindow(entry));
        else
            entry->Picture1_Click();
        vemo::test::settle();
        ASSERT_EQ(env.prompter.messages().join('|').toStdString(), "ASX Codes List has changed\r\nSave Changes ?");
        ASSERT_FALSE(list.isNull());
        EXPECT_TRUE(main->isWindowLoaded(Win::ASXList));
        EXPECT_TRUE(windowFrame(list)->isVisible());  // in sight, with what was typed
        EXPECT_TRUE(list->changed());
        EXPECT_EQ(list->grid()->sheet().textRC(1, 2).trimmed(), "BHP GROUP");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        f.close();

        env.prompter.answers = {MsgAnswer::No};  // now let go
        EXPECT_TRUE(closeWindow(list));
        if (!closing)
            EXPECT_TRUE(closeWindow(entry));
        vemo::test::settle();
    }
}

// The entry window closing asked the code list to close and then took it down, which closed it
// once more: the list ran its closing twice (its layout stored twice, a failure to store it told
// twice).
TEST_F(PickListKeys, TheCodeListRanItsClosingTwiceAsTheEntryWindowWent)
{
    auto* entry = qobject_cast<PFData*>(main->openWindow(Win::PFData));
    ASSERT_NE(entry, nullptr);
    vemo::test::settle();
    vemo::test::pressAtFocus(Qt::Key_F4);
    QPointer<ASXList> list = qobject_cast<ASXList*>(main->loadWindow(Win::ASXList));
    ASSERT_NE(list, nullptr);
    struct Closes : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::Close;
            return false;
        }
    } closes;
    list->installEventFilter(&closes);
    EXPECT_TRUE(closeWindow(entry));
    vemo::test::settle();
    EXPECT_TRUE(list.isNull());
    EXPECT_EQ(closes.count, 1);
}
