/*
 * Drives the colour swatches of the editor by calling their methods directly and checks the text's
 * gradient, the markers and the indicator picture. A tap, changecol, writes the swatch's colour
 * into one shared gradient: all of it in single-colour mode, or the top and bottom halves in turn
 * after GRADIAN. The mode, the next half and the marked swatches are static members of
 * switchcolor, so all swatches act on the same state. The tests count on starting in single-colour
 * mode with the top half next.
 */
#include "workspace/switchcolor.hpp"

#include <gtest/gtest.h>

#include "support/EditorFixture.hpp"

namespace brenvale {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};

struct switchcolorTest : test_support::EditorFixture {
  test_support::EditorWorld& s() { return *screen; }
  Node& marker(switchcolor* swatch) { return *swatch->node().child(0); }
  // Reached through the red swatch, but a GRADIAN call on another swatch changes this same
  // picture.
  ImageView& indicator() { return *s().red->colorindice; }
  const ColorGradient& shared() { return *s().swatch_preset; }
  // Compares pointers, not colours: the label and the workspace must hold the shared gradient
  // itself, so that later taps written into it reach both.
  void expect_on_text() {
    EXPECT_EQ(s().label->color_gradient(), s().swatch_preset);
    EXPECT_EQ(s().ui->g, s().swatch_preset);
  }
};

TEST_F(switchcolorTest, FindsTheWorkspaceWhenTheScreenStarts) {
  EXPECT_EQ(s().red->ui.get(), s().ui);
}

TEST_F(switchcolorTest, SingleColourMovesTheMarkerAndFillsTheWholeText) {
  // The swatch's colour is the one set on its image, not its sprite's pixels.
  auto green_pixels = std::make_shared<Texture>(1, 1);
  green_pixels->set_pixel(0, 0, {0, 255, 0, 255});
  s().red->node().get_component<ImageView>()->set_sprite(Sprite::whole(green_pixels));
  s().red->changecol();
  EXPECT_TRUE(marker(s().red).active_self());
  EXPECT_EQ(shared(), ColorGradient::solid(kRed));
  s().blue->changecol();
  EXPECT_FALSE(marker(s().red).active_self());
  EXPECT_TRUE(marker(s().blue).active_self());
  // color1g holds the marker node under the tapped swatch, not the swatch itself; that is how the
  // next tap can switch the old marker off.
  EXPECT_EQ(switchcolor::color1g.get(), &marker(s().blue));
  EXPECT_EQ(shared(), ColorGradient::solid(kBlue));
  expect_on_text();
}

TEST_F(switchcolorTest, GradientTapsFillTopThenBottomInTurn) {
  s().red->GRADIAN();
  EXPECT_TRUE(indicator().node().active_self());
  EXPECT_EQ(indicator().sprite(), s().top_next);
  // selectednumber names the half the next tap fills: this one fills the top and moves it from 1
  // to 2, the next fills the bottom and moves it back to 1.
  s().red->changecol();
  EXPECT_EQ(switchcolor::selectednumber, 2);
  EXPECT_EQ(indicator().sprite(), s().bottom_next);
  s().blue->changecol();
  EXPECT_EQ(shared(), ColorGradient::vertical(kRed, kBlue));
  EXPECT_EQ(switchcolor::selectednumber, 1);
  EXPECT_EQ(indicator().sprite(), s().top_next);
  s().green->changecol();
  // The third tap is the top's turn again, so green replaces red while blue stays in the bottom
  // half.
  EXPECT_EQ(shared(), ColorGradient::vertical(kGreen, kBlue));
  // One marker per half: green's for the top, blue's for the bottom.
  EXPECT_FALSE(marker(s().red).active_self());
  EXPECT_TRUE(marker(s().green).active_self());
  EXPECT_TRUE(marker(s().blue).active_self());
  EXPECT_EQ(switchcolor::color1g.get(), &marker(s().green));
  EXPECT_EQ(switchcolor::color2g.get(), &marker(s().blue));
  expect_on_text();
}

TEST_F(switchcolorTest, GradianWhileBottomIsNextShowsTopPictureButTheTapStillSetsTheBottom) {
  s().red->GRADIAN();
  s().red->changecol();
  s().green->GRADIAN();
  EXPECT_EQ(indicator().sprite(), s().top_next);
  // GRADIAN changes the picture but not the turn, which is still 2 from red's tap, so blue goes to
  // the bottom.
  EXPECT_EQ(switchcolor::selectednumber, 2);
  s().blue->changecol();
  EXPECT_EQ(shared(), ColorGradient::vertical(kRed, kBlue));
}

TEST_F(switchcolorTest, OnecolorLeavesTheGradientMarkersUntilTheNextTap) {
  s().red->GRADIAN();
  s().red->changecol();
  s().blue->changecol();
  s().red->GRADIAN();
  s().red->changecol();  // bottom next
  s().green->ONECOLOR();
  EXPECT_FALSE(switchcolor::gradiant);
  // Red's last tap had left this at 2. ONECOLOR puts it back to 1, so a later gradient begins with
  // the top.
  EXPECT_EQ(switchcolor::selectednumber, 1);
  EXPECT_FALSE(indicator().node().active_self());
  EXPECT_TRUE(marker(s().red).active_self());
  EXPECT_TRUE(marker(s().blue).active_self());
  s().green->changecol();
  // Both gradient markers have to go here, the top's and the bottom's, since a single colour is
  // marked by one swatch.
  EXPECT_FALSE(marker(s().red).active_self());
  EXPECT_FALSE(marker(s().blue).active_self());
  EXPECT_TRUE(marker(s().green).active_self());
  EXPECT_EQ(shared(), ColorGradient::solid(kGreen));
}

TEST_F(switchcolorTest, HalfTransparentSwatchPassesItsAlpha) {
  s().half->changecol();
  EXPECT_EQ(shared(), ColorGradient::solid({1, 1, 1, 0.5f}));
  s().half->GRADIAN();
  s().red->changecol();
  s().half->changecol();
  EXPECT_EQ(shared(), ColorGradient::vertical(kRed, {1, 1, 1, 0.5f}));
}

TEST_F(switchcolorTest, DefaultcolorPutsBackThePresetsGradientOnlyOnceThereIsOne) {
  s().red->GRADIAN();
  s().red->defaultcolor();  // DEFAULT still empty
  EXPECT_FALSE(indicator().node().active_self());
  // With no preset applied yet, the label falls back to the gradient it was designed with and the
  // workspace holds none.
  EXPECT_EQ(s().label->color_gradient(), s().text_preset);
  EXPECT_EQ(s().ui->g, nullptr);
  EXPECT_TRUE(switchcolor::gradiant);  // the mode stays
  s().ui->setoptions(*s().wrap_preset);
  s().blue->changecol();
  s().blue->defaultcolor();
  EXPECT_EQ(s().label->color_gradient(), s().wrap_preset->color);
  EXPECT_EQ(s().ui->g, s().wrap_preset->color);
  // Gradient mode outlasted the first reset, so blue's tap filled the top and moved the turn to 2;
  // the second reset leaves the turn alone too.
  EXPECT_EQ(switchcolor::selectednumber, 2);
}

TEST_F(switchcolorTest, RemovingOneSwatchKeepsThePanelsSharedState) {
  s().red->GRADIAN();
  s().red->changecol();
  // The destroyed swatch is not the marked one. Its removal must not reset the static members,
  // because the remaining swatches still depend on them.
  s().half->node().destroy();
  s().frames(1);  // the removal takes effect
  EXPECT_TRUE(switchcolor::gradiant);
  EXPECT_EQ(switchcolor::selectednumber, 2);
  EXPECT_EQ(switchcolor::color1g.get(), &marker(s().red));
}

}  // namespace
}  // namespace brenvale
