// The designed editor as the text-fitting tests drive it: a name typed and applied, a preset
// chosen by its page, and the rectangle of every vertex the logo text draws, for checking that
// the text stays where a layout puts it.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "app/design/editor/PresetDesigns.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "support/DesignedEditor.hpp"

namespace brenvale::test_support {

struct FittedText : DesignedEditor {
  RichTextLabel& label() {
    return *node("Editor/Box/TextHolder/Text").get_component<RichTextLabel>();
  }
  void name(const std::string& text) {
    node("Editor/TextPanel/Entry").get_component<TextField>()->set_text(text);
    click("Editor/TextPanel/Apply");
  }
  void preset(int i) {
    const int page = i / PresetDesigns::kPerPage + 1;
    click("Editor/Styling/LayoutDrop/Presets/Page" + std::to_string(page));
    click("Editor/Styling/LayoutDrop/Presets/Scroll/Pack" + std::to_string(page) + "/" +
          PresetDesigns::all()[static_cast<std::size_t>(i)].name);
  }
  // Every vertex of every mesh l draws, bent, carried by to from the label's own units.
  static Rect drawn(const RichTextLabel& l, const Mat4& to) {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const TextMesh& mesh : l.text_info().meshes)
      for (const Vec3& v : mesh.vertices) {
        Vec3 p = to.multiply_point(v);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

inline bool inside(Rect inner, Rect outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x_max() <= outer.x_max() &&
         inner.y_max() <= outer.y_max();
}

inline std::string show(Rect r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") .. (" +
         std::to_string(r.x_max()) + ", " + std::to_string(r.y_max()) + ")";
}

}  // namespace brenvale::test_support
