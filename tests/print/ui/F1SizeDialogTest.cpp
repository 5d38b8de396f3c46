/*
 * Tests the window that sets the sheet's display scale from eight option buttons. One test builds
 * the window over a list of stored zooms and reads which button is checked. The other runs it
 * through ShowDisplayScale, whose callback clicks in the user's place, and hands the resulting
 * zoom to a SheetView.
 */
#include "print/ui/F1SizeDialog.h"
#include "widgets/SheetView.h"
#include "support/SettingsEnv.h"
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace vemo;

TEST(F1SizeDialog, ShowsThePresentScale)
{
    // Values are matched exactly, not rounded: 140 lies between the offered 130 and 150, yet
    // option 2 is checked.
    const struct { int zoom; int option; } cases[] = {
        {80, 0}, {90, 1}, {100, 2}, {110, 3}, {130, 5}, {150, 6}, {200, 7},
        {75, 2}, {0, 2}, {140, 2},  // any other value: "100% (normal)"
    };
    for (const auto& c : cases) {
        SettingsEnv env;
        env.app.settings.Zoom = c.zoom;
        F1Size d(env.app);
        EXPECT_EQ(d.windowTitle(), "Spreadsheet Display");
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(d.Option1[i]->isChecked(), i == c.option) << c.zoom << " " << i;
    }
    SettingsEnv env;
    F1Size d(env.app);
    EXPECT_EQ(d.Option1[0]->text(), "80% ");
    EXPECT_EQ(d.Option1[2]->text(), "100% (normal)");
    EXPECT_EQ(d.Command1->text(), "SAVE");
}

TEST(F1SizeDialog, SaveSetsZoomCancelKeepsIt)
{
    SettingsEnv env;
    env.app.settings.Zoom = 75;
    // SAVE with the preselected option turns an odd value into 100.
    EXPECT_TRUE(ShowDisplayScale(env.app, nullptr, [](F1Size& d) { d.Command1->click(); }));
    EXPECT_EQ(env.app.settings.Zoom, 100);

    EXPECT_TRUE(ShowDisplayScale(env.app, nullptr, [](F1Size& d) {
        d.Option1[5]->click();
        d.Command1->click();
    }));
    EXPECT_EQ(env.app.settings.Zoom, 130);

    // Option 7 stands for 200, so a zoom still at 130 shows that choosing an option changes
    // nothing until SAVE.
    EXPECT_FALSE(ShowDisplayScale(env.app, nullptr, [](F1Size& d) {
        d.Option1[7]->click();
        d.Command2->click();
    }));
    EXPECT_EQ(env.app.settings.Zoom, 130);
    EXPECT_FALSE(QFile::exists(env.vemoIni()));  // the scale is not stored

    SheetView grid;
    grid.sheet().setMaxCol(1);
    ApplyZoom(grid, env.app.settings.Zoom);
    EXPECT_EQ(grid.sheet().zoom(), 130);
}
