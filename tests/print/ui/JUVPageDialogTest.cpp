// The page set-up window on a PDF printer.
#include "print/ui/JUVPageDialog.h"
#include "print/PrintDevice.h"
#include "core/Ini.h"
#include "support/SettingsEnv.h"
#include "support/ShownWindow.h"
#include "support/StoredSettings.h"
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPageSize>
#include <gtest/gtest.h>
#include <cmath>

using namespace vemo;

namespace {

// Settings for a portrait page on a PDF printer that writes into a folder of its own. OpenDevice
// captures this, so the object must stay in place and outlive every dialog that may open the
// device.
struct PageEnv : SettingsEnv {
    TestFolder out;
    PageEnv()
    {
        app.settings.SysPath = dir.path() + "/";
        app.print.RepOrient = 1;
        app.print.PrnMarginLines = 8;
        app.print.OpenDevice = [this] { return PrintDevice::pdf(out.file("page.pdf")); };
    }
};

// ASSERT_NE needs a void function and leaves only this helper; the calling test runs on after a
// missing action.
void trigger(QWidget& w, const char* action)
{
    QAction* a = w.findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
}

// Positions come in picture units and are divided into widget pixels, so 500 units at 10 units per
// pixel would land on pixel 50. A release reports no button as still held, as Qt does for real
// events. sendEvent delivers at once, so the caller can check the picture on its next line.
void mouse(QWidget* w, QEvent::Type type, double unitsX, double unitsY, double unitsPerPixel)
{
    const QPointF at(unitsX / unitsPerPixel, unitsY / unitsPerPixel);
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A point is 20 twips: A4 is 595 by 842 points, which gives 11900 by 16840 twips.
const double A4W = QPageSize(QPageSize::A4).sizePoints().width() * 20;  // twips
const double A4H = QPageSize(QPageSize::A4).sizePoints().height() * 20;

} // namespace

TEST(JUVPage, FirstUseShowsThePageAndClosingUntouchedWritesNothing)
{
    PageEnv env;
    JUVPageDialog d(env.app);
    EXPECT_EQ(d.windowTitle(), "Printer Page (Portrait)");
    const PagePicture& pic = d.picture();
    // One picture unit is three twips, so the A4 width of 11900 becomes about 3967 units.
    EXPECT_NEAR(pic.width(), A4W / 3, 1);
    EXPECT_NEAR(pic.height(), A4H / 3, 1);
    // A PDF page is printable to its edges: top and left at the edge, bottom and right
    // 1000 picture units inside.
    EXPECT_NEAR(pic.top, 0, 0.01);
    EXPECT_NEAR(pic.left, 0, 0.01);
    EXPECT_NEAR(pic.bottom, A4H / 3 - 1000, 1);
    EXPECT_NEAR(pic.right, A4W / 3 - 1000, 1);
    d.show();
    trigger(d, "mnuClose");
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(QFile::exists(env.vemoIni()));
}

TEST(JUVPage, DefaultMarginsAreStoredOnClosing)
{
    PageEnv env;
    JUVPageDialog d(env.app);
    d.show();
    trigger(d, "mnuDefault");
    const double h = d.picture().height(), w = d.picture().width();
    d.close();
    // Five percent of the picture, times three to get back to twips: about 842 at the top and 595
    // at the left on A4. Bottom and right are kept as fractions instead, so they need no such
    // conversion.
    const qint32 top = qint32(std::nearbyint(3 * 0.05 * h));
    const qint32 left = qint32(std::nearbyint(3 * 0.05 * w));
    EXPECT_EQ(env.app.print.PPTop, top);
    EXPECT_EQ(env.app.print.PPLft, left);
    EXPECT_FLOAT_EQ(env.app.print.PPBot, 0.9f);
    EXPECT_FLOAT_EQ(env.app.print.PPRht, 0.94f);
    EXPECT_EQ(ReadVemoIni("JUVPage", "PPTop"), QString::number(top));
    // Fractions are stored without the leading zero.
    EXPECT_EQ(ReadVemoIni("JUVPage", "PPBot"), ".9");
    EXPECT_EQ(ReadVemoIni("JUVPage", "PPLft"), QString::number(left));
    EXPECT_EQ(ReadVemoIni("JUVPage", "PPRht"), ".94");
    EXPECT_EQ(ReadVemoIni("JUVPage", "Orient"), "1");
    // Written in the order of the page set-up.
    const QString ini = env.iniText();
    EXPECT_LT(ini.indexOf("PPTop"), ini.indexOf("PPBot"));
    EXPECT_LT(ini.indexOf("PPRht"), ini.indexOf("Orient"));
}

TEST(JUVPage, LandscapeTurnsThePictureAndIsStored)
{
    PageEnv env;
    JUVPageDialog d(env.app);
    d.show();
    trigger(d, "mnuLandscape");
    EXPECT_EQ(d.windowTitle(), "Printer Page (Landscape)");
    EXPECT_GT(d.picture().width(), d.picture().height());
    // The orientation in memory changes at once; the ini entry is checked only after closing.
    EXPECT_EQ(env.app.print.RepOrient, 2);
    trigger(d, "mnuClose");
    EXPECT_EQ(ReadVemoIni("JUVPage", "Orient"), "2");
}

TEST(JUVPage, DraggingTheLeftLineMovesTheLeftMargin)
{
    PageEnv env;
    // The margins are set before the dialog is built, so that it starts from them; in twips they
    // are three times the picture position.
    env.app.print.PPLft = 1500;  // picture 500
    env.app.print.PPTop = 3000;  // picture 1000
    JUVPageDialog d(env.app);
    d.show();
    PagePictureWidget* pw = d.pictureWidget();
    const double u = pw->unitsPerPixel();
    EXPECT_NEAR(pw->width() * u, d.picture().width(), u);  // the widget is the picture

    // The press falls on the left line at 500 and well below the top line at 1000, so only the
    // left one can be taken.
    mouse(pw, QEvent::MouseButtonPress, 500, 2000, u);
    EXPECT_EQ(d.picture().lineTaken(), 'L');
    mouse(pw, QEvent::MouseMove, 900, 2000, u);
    mouse(pw, QEvent::MouseButtonRelease, 900, 2000, u);
    // A position may be off by one pixel, which is u picture units; the stored margin below is in
    // twips, so its tolerance is three times as large.
    EXPECT_NEAR(d.picture().left, 900, u);
    EXPECT_NEAR(d.picture().top, 1000, 0.01);
    d.close();
    EXPECT_NEAR(env.app.print.PPLft, 2700, 3 * u);
    // The line that was not dragged must come back as exactly the 3000 it started from.
    EXPECT_EQ(env.app.print.PPTop, 3000);
}

// Closed once its message is answered, it gives the keyboard back to the window under it.
TEST(JUVPage, NoPrinterSaysSoAndCloses)
{
    PageEnv env;
    // Replaced before the dialog is built, because the constructor already asks for the device and
    // reports its absence.
    env.app.print.OpenDevice = [] { return std::unique_ptr<PrintDevice>(); };
    QMainWindow under;
    ASSERT_TRUE(vemo::test::showActive(&under));
    JUVPageDialog d(env.app, &under);
    EXPECT_EQ(env.prompter.messages(), QStringList{"There is no default printer."});
    EXPECT_EQ(env.prompter.lastMessage()->title, "Printer Page");
    EXPECT_TRUE(env.app.print.NoPrinter);
    // Showing the window brings the second message, after which it closes itself; settle comes
    // before the checks so that this can finish.
    d.show();
    vemo::test::settle();
    EXPECT_EQ(env.prompter.messages().value(1),
              "There is no default printer and therefore cannot show Page setup");
    EXPECT_EQ(env.prompter.lastMessage()->title, "Page");
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(QFile::exists(env.vemoIni()));
    EXPECT_EQ(QApplication::activeWindow(), &under);
}

TEST(JUVPage, MarginReductionIsAskedAndWrittenToVemoPtDat)
{
    PageEnv env;
    JUVPageDialog d(env.app);
    // Answers for the two prompts in order: 12 for the first, then no value, which stands for a
    // cancel.
    env.prompter.inputs = {QString("12"), std::nullopt};
    trigger(d, "mnuAdjust");
    ASSERT_FALSE(env.prompter.shown.isEmpty());
    EXPECT_EQ(env.prompter.shown.last().title, "Print Margin Reduction");
    EXPECT_TRUE(env.prompter.shown.last().text.endsWith("The default is 8\r\n\r\nAllowable range 1 to 25"));
    EXPECT_EQ(env.app.print.PrnMarginLines, 12);
    // The number is written with a space on each side and a CR LF line end.
    EXPECT_EQ(env.dir.read("VemoPt.dat"), QByteArray(" 12 \r\n"));
    trigger(d, "mnuAdjust");  // cancelled
    // Cancelling does not keep the 12 entered before: the default of 8 returns, both in memory and
    // in the file.
    EXPECT_EQ(env.app.print.PrnMarginLines, 8);
    EXPECT_EQ(env.dir.read("VemoPt.dat"), QByteArray(" 8 \r\n"));
}
