// Text views' text and dump; drawing goes through the glyph painter.
#include "platform/ui/TextView.hpp"

#include <nlohmann/json.hpp>

namespace brenvale {

void TextView::set_text(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  changed();
}

void TextView::draw(Renderer& /*renderer*/) const {}

void TextView::dump(nlohmann::json& out) const {
  out["text"] = text_;
  out["font_size"] = font_size;
  out["color"] = {color.r, color.g, color.b, color.a};
}

}  // namespace brenvale
