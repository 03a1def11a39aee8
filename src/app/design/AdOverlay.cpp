// Building and refreshing the advert overlay's nodes.
#include "app/design/AdOverlay.hpp"

#include <algorithm>
#include <cmath>

#include "app/design/Widgets.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/adsdk/SimulatedAdNetwork.hpp"

namespace brenvale {

namespace {
constexpr float kLabelDp = 13.5f;  // a banner label's text height

const char* kind_name(AdKind k) {
  switch (k) {
    case AdKind::Interstitial:
      return "Interstitial advert";
    case AdKind::Rewarded:
      return "Rewarded advert";
    case AdKind::AppOpen:
      return "App-open advert";
  }
  return "Advert";
}
}  // namespace

void AdOverlay::on_create() {
  Node& full = node().create_child("Fullscreen");
  full.rect().stretch();
  Widgets::panel(full, {0.02f, 0.02f, 0.05f, 0.94f}, {0.08f, 0.05f, 0.16f, 0.97f}, 0);
  title_ = &Widgets::text(full, "Title", "Advertisement", 34, {0, 120}, {440, 60});
  countdown_ = &Widgets::text(full, "Countdown", "", 24, {0, 60}, {440, 40});
  Node& close = Widgets::button(full, "Close", "CLOSE", {0, -80}, {220, 64});
  close.get_component<Button>()->bind("close_fullscreen", [this] {
    if (auto* ads = engine()->service<SimulatedAdNetwork>()) ads->close_fullscreen();
  });
  close_ = &close;
  full.set_active(false);
  fullscreen_ = &full;
  // As on a phone, the back key belongs to a full-screen advert while it shows: it does what
  // the close button does once that is there, and nothing before; the app never sees it.
  engine()->add_back_filter([self = Handle<AdOverlay>(this), engine = engine()] {
    auto* ads = self ? engine->service<SimulatedAdNetwork>() : nullptr;
    if (!ads || !ads->fullscreen()) return false;
    ads->close_fullscreen();
    return true;
  });
}

void AdOverlay::on_update() {
  auto* ads = engine()->service<SimulatedAdNetwork>();
  if (!ads) return;
  sync_banners(*ads);
  sync_fullscreen(*ads);
}

Node& AdOverlay::make_banner() {
  Node& b = node().create_child("Banner" + std::to_string(banners_.size()));
  Widgets::panel(b, {0.95f, 0.95f, 0.97f, 1}, {0.85f, 0.86f, 0.9f, 1}, 6);
  TextView& t = Widgets::text(b, "Label", "", 18, {0, 0}, {0, 0});
  t.set_color({0.2f, 0.2f, 0.25f, 1});
  t.node().rect().stretch(8, 4, 8, 4);
  banners_.emplace_back(&b);
  return b;
}

void AdOverlay::sync_banners(SimulatedAdNetwork& ads) {
  auto shown = ads.banners();
  Vec2 screen = {node().rect().screen_rect().width, node().rect().screen_rect().height};
  float units_per_px = 1 / node().rect().lossy_scale().x;
  // The screens are designed on a 480 x 854 canvas standing for a 360 dp phone, shown whole:
  // a dp is as many pixels as 4/3 of a design unit, whatever the window's shape.
  float px_per_dp = std::min(screen.x / 480, screen.y / 854) / 0.75f;
  if (px_per_dp <= 0) return;
  // The app is the phone-shaped column of that canvas; a banner spans the column, as it spans
  // the phone it stands for, and a wide window does not make it a tablet's taller banner.
  const Vec2 column = {std::min(screen.x, screen.y * 480 / 854), screen.y};
  while (banners_.size() < shown.size()) make_banner();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    Node& b = *banners_[i];
    Vec2 size =
        banner_size_dp(shown[i].size, column * (1 / px_per_dp)) * (px_per_dp * units_per_px);
    if (shown[i].position == BannerPosition::Bottom)
      b.rect().place({0.5f, 0}, {0, 0}, size, {0.5f, 0});
    else
      b.rect().place({0.5f, 0.5f}, centre_slot(), size);
    auto* label = b.child(0)->get_component<TextView>();
    label->set_text("AD  " + shown[i].unit_id);
    // In dp, like the banner, so that a wide window does not blow the label past its banner.
    label->set_font_size(kLabelDp * px_per_dp * units_per_px);
    b.set_active(true);
  }
  for (std::size_t i = shown.size(); i < banners_.size(); ++i) banners_[i]->set_active(false);
}

// The screen's design may keep a free slot for the centre banner; without one the banner
// takes the middle of the screen.
Vec2 AdOverlay::centre_slot() const {
  Node* slot = engine()->find(kCentreSlot);
  Vec2 at{};
  if (!slot || !slot->live() ||
      !node().rect().screen_to_local(slot->rect().screen_rect().center(), at))
    return {};
  return at;
}

void AdOverlay::sync_fullscreen(SimulatedAdNetwork& ads) {
  auto full = ads.fullscreen();
  if (!fullscreen_) return;
  fullscreen_->set_active(full.has_value());
  if (!full) return;
  title_->set_text(kind_name(full->kind));
  int left = static_cast<int>(std::ceil(full->seconds_left));
  countdown_->set_text(left > 0 ? "closes in " + std::to_string(left) + " s" : full->unit_id);
  close_->set_active(full->closable);
}

}  // namespace brenvale
