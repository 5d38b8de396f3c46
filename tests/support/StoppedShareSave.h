#pragma once
// A purchase saved through DORI3.EQY, the user's link into a share, with its posting to Bank3.b1
// of the data folder, stopped after the equity file's turn; then the share unplugged (renamed
// away), as a start finds it. The program folder is settled in `env`.
#include "core/CommitJournal.h"
#include "support/SettingsEnv.h"
#include "support/Stops.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

struct StoppedShareSave {
    QString root, data, share, away;
    bool made = false;  // every step went as planned

    explicit StoppedShareSave(SettingsEnv& env)
        : root(env.dir.path() + QStringLiteral("/prog/")), data(root + QStringLiteral("pfdata/")),
          share(env.dir.path() + QStringLiteral("/share")), away(share + QStringLiteral("-unplugged"))
    {
        env.settleFolders(root);
        EXPECT_TRUE(QDir().mkpath(share));
        env.dir.write("share/DORI3.EQY", "old eqy");
        env.dir.write("prog/pfdata/Bank3.b1", "old bank");
        const bool linked = QFile::link(share + QStringLiteral("/DORI3.EQY"), data + QStringLiteral("DORI3.EQY"));
        EXPECT_TRUE(linked);
        const bool stopped = diesAt("rename", 2, [&] {
            vemo::files::StagedFiles set(data);
            set.describe(QStringLiteral("the purchase of 1000 DORI saved"));
            (void)set.stage(data + QStringLiteral("DORI3.EQY"), "new eqy");
            (void)set.stage(data + QStringLiteral("Bank3.b1"), "new bank");
            (void)set.commit();
        });
        EXPECT_TRUE(stopped);
        const bool unplugged = QDir().rename(share, away);
        EXPECT_TRUE(unplugged);
        made = linked && stopped && unplugged;
    }
};
