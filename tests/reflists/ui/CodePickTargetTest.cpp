/*
 * Checks that a pick target forgets its receiver once the widget is deleted.
 */
#include "core/CodePick.h"
#include <QWidget>
#include <gtest/gtest.h>

using namespace vemo;

namespace {
class Receiver : public QWidget, public CodePickReceiver {
public:
    AfterPick receiveCodePick(const CodePick&) override { return AfterPick::CloseList; }
};
} // namespace

TEST(CodePickTarget, IsGoneWithItsWindow)
{
    CodePickTarget t;
    EXPECT_EQ(t.get(), nullptr);
    auto* w = new Receiver;
    t = CodePickTarget::of(w);
    EXPECT_EQ(t.get(), static_cast<CodePickReceiver*>(w));
    delete w;
    EXPECT_EQ(t.get(), nullptr);
    // Still set though the receiver is gone: a lost receiver stays distinguishable from none
    // chosen, until reset.
    EXPECT_TRUE(t.isSet());
    t.reset();
    EXPECT_FALSE(t.isSet());
}
