/*
 * Runs small system programs through RunProgramAndWait and checks the result's started flag, exit
 * code and error text.
 */
#include "core/Launch.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>

using namespace vemo;

TEST(Launch, RunsAndWaitsForTheProgram)
{
    const LaunchResult ok = RunProgramAndWait("/bin/true");
    EXPECT_TRUE(ok.started);
    EXPECT_EQ(ok.exitCode, 0);
    // A program that ran and failed still counts as started; its failure shows in the exit code
    // alone.
    const LaunchResult bad = RunProgramAndWait("/bin/false");
    EXPECT_TRUE(bad.started);
    EXPECT_EQ(bad.exitCode, 1);
}

TEST(Launch, ArgumentsAndWorkingFolderReachTheProgramWithoutAShell)
{
    TestFolder t;
    // One argument holding blanks and shell characters arrives as it is.
    const LaunchResult r = RunProgramAndWait("/bin/sh", {"-c", "printf %s \"$1\" > out.txt", "sh", "a b; rm -rf x"},
                                             t.path());
    ASSERT_TRUE(r.started);
    // The "sh" after the script fills $0, so the last argument is $1; the relative out.txt is
    // found here because the child ran in t's folder.
    EXPECT_EQ(t.read("out.txt"), "a b; rm -rf x");
}

TEST(Launch, AProgramThatCannotStartIsReported)
{
    TestFolder t;
    // A bare "true" must fail too: the name is not searched for in PATH.
    for (const QString& prog : {QString("/no/such/program"), QString("true"), QString()}) {
        const LaunchResult r = RunProgramAndWait(prog);
        EXPECT_FALSE(r.started) << prog.toStdString();
        EXPECT_FALSE(r.error.isEmpty()) << prog.toStdString();
    }
    t.write("notexec", "data");
    EXPECT_FALSE(RunProgramAndWait(t.file("notexec")).started);
    EXPECT_FALSE(RunProgramAndWait("/bin/true", {}, t.file("nofolder")).started);
}
