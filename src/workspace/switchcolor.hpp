// A colour swatch: a tap colours the whole logo text, or in gradient mode the top and then
// the bottom half of one gradient. Mode and markers are shared by every swatch. Its colour is
// the one set on its button's image; its selection marker is its first child.
#pragma once

#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/engine/text/ColorGradient.hpp"

namespace brenvale {

class ImageView;
class Node;
class Uimanager;

class switchcolor : public Cloneable<switchcolor> {
 public:
  // The editor workspace, found in the scene when the screen starts.
  Handle<Uimanager> ui;
  // The preset this swatch writes its colour into (one object shared by every swatch).
  ColorGradientPtr color;
  // The gradient step indicator.
  Handle<ImageView> colorindice;
  // Indicator pictures: the next tap sets the top colour (color1) or the bottom (color2).
  SpritePtr color1;
  SpritePtr color2;

  // The default gradient, set by Uimanager::setoptions; empty until then.
  static inline ColorGradientPtr DEFAULT;
  // Gradient mode on.
  static inline bool gradiant = false;
  // In gradient mode, 1: the next tap sets the top colour; otherwise the bottom.
  static inline int selectednumber = 1;
  // Markers of the single or top colour, and of the bottom colour.
  static inline Handle<Node> color1g;
  static inline Handle<Node> color2g;

  // Applies this swatch's colour according to the mode.
  void changecol();
  // Gradient mode on; the indicator shows color1 (selectednumber is kept).
  void GRADIAN();
  // Single-colour mode; the indicator is hidden, selectednumber := 1, markers stay.
  void ONECOLOR();
  // The indicator is hidden and the logo text takes DEFAULT, if there is one.
  void defaultcolor();

  // Back to their start values: DEFAULT, gradiant, selectednumber and the markers (screen
  // reloads, tests). Done when the last swatch goes: the state is the colour panel's.
  static void reset_statics();

  void on_start() override;
  std::string type_name() const override { return "switchcolor"; }
  void dump(nlohmann::json& out) const override;

 private:
  // Counts the swatches in existence (bookkeeping, so reset_statics leaves it alone).
  struct Census {
    Census() { ++alive; }
    Census(const Census&) : Census() {}
    Census& operator=(const Census&) { return *this; }
    ~Census() {
      if (--alive == 0) reset_statics();
    }
    static inline int alive = 0;
  };

  Color swatch_color() const;
  // Hides the old marker in slot and makes this swatch's first child the shown one.
  void take_marker(Handle<Node>& slot);
  void show_indicator(const SpritePtr& picture);
  void give_to_text(const ColorGradientPtr& preset);

  Census census_;
};

}  // namespace brenvale
