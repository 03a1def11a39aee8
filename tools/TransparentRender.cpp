// Two shots, one over black and one over white, give colour and coverage.
#include "tools/TransparentRender.hpp"

#include <algorithm>

#include "platform/engine/ui/Canvas.hpp"

namespace brenvale::tools {

namespace {

// Frames drawn per shot: the first creates and lays out the labels, the second starts them.
constexpr int kFramesPerShot = 2;

// A pixel seen over black (b) and over white (w) gives straight colour and alpha: over
// black the result is the premultiplied colour, over white it gains what was let through.
Color32 unblend(Color32 b, Color32 w) {
  int through = (w.r - b.r) + (w.g - b.g) + (w.b - b.b);
  int alpha = std::clamp(255 - (through + 1) / 3, 0, 255);
  if (alpha == 0) return {0, 0, 0, 0};
  auto channel = [alpha](int premultiplied) {
    return static_cast<std::uint8_t>(std::min(255, (premultiplied * 255 + alpha / 2) / alpha));
  };
  return {channel(b.r), channel(b.g), channel(b.b), static_cast<std::uint8_t>(alpha)};
}

}  // namespace

TransparentRender::TransparentRender(int width, int height, float scale)
    : engine_({.width = width, .height = height}), scale_(scale) {}

void TransparentRender::load(const DesignBuilder& build) {
  // The engine keeps the builder until the next picture replaces it, but runs it only here.
  engine_.register_screen(0, "design", [this, build](Node& root) {
    Node& canvas = root.create_child("Canvas");
    canvas.add_component<Canvas>().set_scale_factor(scale_);
    build(canvas);
  });
  engine_.load_screen(0);
}

TexturePtr TransparentRender::shot(Color background) {
  engine_.set_clear_color(background);
  for (int i = 0; i < kFramesPerShot; ++i) engine_.frame();
  return engine_.read_pixels({0, 0, static_cast<float>(engine_.screen_width()),
                              static_cast<float>(engine_.screen_height())});
}

TexturePtr TransparentRender::render(const DesignBuilder& build) {
  load(build);
  TexturePtr on_black = shot({0, 0, 0, 1});
  TexturePtr on_white = shot({1, 1, 1, 1});
  auto out = std::make_shared<Texture>(on_black->width(), on_black->height(), PixelFormat::RGBA32);
  for (int y = 0; y < out->height(); ++y)
    for (int x = 0; x < out->width(); ++x)
      out->set_pixel(x, y, unblend(on_black->pixel(x, y), on_white->pixel(x, y)));
  return out;
}

TexturePtr TransparentRender::render_opaque(const DesignBuilder& build, Color background) {
  load(build);
  return shot(background);
}

}  // namespace brenvale::tools
