// A quick second tap during a button's press, wobble or swell: whatever lands during the motion,
// the button ends at the scale it rests at, on every kind of press the screens share.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/Menu.h"
#include "game/frame/Privacy_Popup.h"
#include "game/frame/Setting_Popup.h"
#include "opener_test_support.h"

namespace {

using opener_test::Opener_Screen;
using opener_test::OpenerTest;

struct PressCase {
    const char* name;
    // Opens what holds the button over the opener and returns the button.
    std::function<eng::Node*(opener_test::Opener_Screen*)> open;
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class PressRestTest : public OpenerTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressRestTest, ADoubleTapLeavesTheButtonAtItsRestingScale) {
    for (double gap : {0.05, 0.1, 0.15, 0.2, 0.25}) {
        SCOPED_TRACE("second tap after " + std::to_string(gap) + " s");
        Opener_Screen* opener = RunOpener();
        eng::Node* button = GetParam().open(opener);
        ASSERT_NE(button, nullptr);
        d().advance(2.1);  // popped in, input on
        const float restX = button->getScaleX(), restY = button->getScaleY();
        ASSERT_GT(restX, 0.f);
        d().tapNode(button);
        d().advance(gap);
        d().tapNode(button);
        d().advance(1.0);
        EXPECT_FLOAT_EQ(button->getScaleX(), restX);
        EXPECT_FLOAT_EQ(button->getScaleY(), restY);
        // And once more after it has come to rest: the next press starts from the same scale.
        d().tapNode(button);
        d().advance(1.0);
        EXPECT_FLOAT_EQ(button->getScaleX(), restX);
        EXPECT_FLOAT_EQ(button->getScaleY(), restY);
    }
}

template <class Popup>
Popup* OpenOver(Opener_Screen* opener) {
    return Screen::OpenPopup<Popup>(opener);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PressRestTest,
    ::testing::Values(
        PressCase{"SoundSwitch",
                  [](Opener_Screen* o) { return OpenOver<Setting_Popup>(o)->soundButton(); }},
        PressCase{"MusicSwitch",
                  [](Opener_Screen* o) { return OpenOver<Setting_Popup>(o)->musicButton(); }},
        PressCase{"RateButton",
                  [](Opener_Screen* o) { return OpenOver<Setting_Popup>(o)->rateButton(); }},
        PressCase{"PrivacyLink",
                  [](Opener_Screen* o) { return OpenOver<Privacy_Popup>(o)->linkButton(); }},
        // The skeleton's press animation (input held while it runs).
        PressCase{"SkeletonPress",
                  [](Opener_Screen* o) -> eng::Node* {
                      eng::Node* found = nullptr;
                      eng::testing::Driver::visit(o, [&](eng::Node* n) {
                          if (!found && dynamic_cast<eng::MenuItemImage*>(n)) found = n;
                      });
                      return found;
                  }}),
    [](const ::testing::TestParamInfo<PressCase>& p) { return std::string(p.param.name); });

}  // namespace
