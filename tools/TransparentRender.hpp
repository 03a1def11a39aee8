// Renders a tree of nodes built on demand into a picture of its own size with our engine.
// The frame buffer is opaque, so a transparent picture is drawn twice, over black and over
// white, and each pixel's alpha is what the two backgrounds let through.
#pragma once

#include <functional>

#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Engine.hpp"

namespace brenvale::tools {

// Builds the picture's nodes under a canvas whose units are the design's units.
using DesignBuilder = std::function<void(Node& canvas)>;

class TransparentRender {
 public:
  // A picture of width x height pixels; design units are scaled by scale into pixels.
  TransparentRender(int width, int height, float scale);

  // Pixels per design unit.
  float scale() const { return scale_; }
  // The design as RGBA with straight alpha (transparent black where nothing is drawn).
  TexturePtr render(const DesignBuilder& build);
  // The design over an opaque background, as RGB.
  TexturePtr render_opaque(const DesignBuilder& build, Color background);

 private:
  void load(const DesignBuilder& build);
  TexturePtr shot(Color background);

  Engine engine_;
  float scale_;
};

}  // namespace brenvale::tools
