// The layout tiles show the person's own logo in each layout: a small picture of the capture
// area drawn by the engine from a copy of it that never goes live (so its controllers never
// start), with the layout's place, turn, stretch, colours and bend on the person's text, font,
// tag line and emblem, fitted as the editor fits it. The pictures are made again when the
// text, the font, the tag line or the emblem changes, one tile a frame and only while the
// layout drop-down is open, so no frame pays for more than one small picture.
#pragma once

#include <string>
#include <vector>

#include "history/TaglineState.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

class RawImageView;
class RichTextLabel;
class Tagline;

class LayoutPreviews : public Cloneable<LayoutPreviews> {
 public:
  // The capture area, its emblem, the logo text and the tag line, as the editor shows them.
  Handle<Node> box;
  Handle<RawImageView> emblem;
  Handle<RichTextLabel> text;
  Handle<Tagline> tagline;
  // The preset tiles (each with its options, its TaglineLayout and a "Preview" picture).
  std::vector<Handle<Node>> tiles;
  // What the fit keeps the text off (the workspace's).
  std::vector<Rect> keep_clear;

  // How many tiles have their picture of the design as it stands.
  std::size_t fresh_tiles() const;

  void on_update() override;
  std::string type_name() const override { return "LayoutPreviews"; }
  void dump(nlohmann::json& out) const override;

 private:
  struct Shown {
    std::string text, font;
    const Texture* emblem = nullptr;
    TaglineState tagline;
    bool operator==(const Shown& o) const {
      return text == o.text && font == o.font && emblem == o.emblem &&
             tagline.same_design(o.tagline);
    }
  };
  Shown shown_now() const;
  bool open() const;
  Node* copy();
  void draw_tile(Node& tile);
  void lay_out(Node& copy, Node& tile);

  Shown shown_;
  std::vector<bool> fresh_;
  Handle<Node> stage_;
};

}  // namespace brenvale
