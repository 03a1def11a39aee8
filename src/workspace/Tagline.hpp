// The tag line: a second, smaller line of text in the logo text's rectangle, under or over the
// text where the layout puts it, in its own font (or the logo text's), colour and letter
// spacing, bent only where the layout asks. Its node is a child of that rectangle, so a drag,
// a pinch or a twist of the text takes it along. Its text is drawn in capitals by the rules
// of the device's locale, as the logo text is; an empty text draws nothing.
#pragma once

#include <string>

#include "history/TaglineState.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

class RichTextLabel;
class TaglineLayout;

class Tagline : public Cloneable<Tagline> {
 public:
  // Its own label (on this node), and the logo text, whose font it draws in when it has none
  // of its own. Set by the screen design.
  Handle<RichTextLabel> label;
  Handle<RichTextLabel> logo;
  // Auto-size: a tag line wider than its rectangle is set smaller, down to this.
  static constexpr float kSmallestSize = 9;

  const TaglineState& state() const { return state_; }
  // The whole tag line at once (undo, redo, a design restored at start). A font that cannot
  // be opened leaves the tag line in the logo's font, with a log line.
  void apply(const TaglineState& s);
  // What was typed; drawn in capitals.
  void set_typed(const std::string& typed);
  // A font file of its own; empty: the logo text's.
  void set_font(const std::string& path);
  void set_colour(Color colour);
  // Space between letters, in ems (clamped to the state's range).
  void set_spacing(float em);
  // Where a layout puts it.
  void place(const TaglineLayout& layout);
  // Rebuilds its glyphs now, spaced and bent, so that what is measured is what is drawn.
  void refresh();

  void on_start() override;
  void on_update() override;
  std::string type_name() const override { return "Tagline"; }
  void dump(nlohmann::json& out) const override;

 private:
  void show();
  void follow_logo_font();
  // The label's mesh modifier: the letters spaced apart, then laid on an arc.
  void shape(RichTextLabel& l) const;

  TaglineState state_;
  FontAssetPtr own_font_;
};

}  // namespace brenvale
