// The golden-file comparison used by the builder tests: its message names the lines.
#include "support/GoldenCsv.h"

using namespace vemo::testing;

TEST(GoldenCsv, DiffNamesEachDifferingLineAndTheCounts)
{
    EXPECT_EQ(goldenDiff({"No.,Name", "1,Growth", "2,Income"}, {"No.,Name", "1,Growht"}),
              "  line 2:\n"
              "    expected \"1,Growth\"\n"
              "    actual   \"1,Growht\"\n"
              "  line 3:\n"
              "    expected \"2,Income\"\n"
              "    actual   (no line)\n"
              "  2 line(s) differ; expected 3 lines, got 2\n");
    EXPECT_EQ(csvLines("a,b\r\n\"two\r\nlines\",c\r\n"), QStringList({"a,b", "\"two", "lines\",c"}));
}
