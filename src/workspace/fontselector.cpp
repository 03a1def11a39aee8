// Giving the logo text a font.
#include "workspace/fontselector.hpp"

#include <cassert>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "warp/WarpTextExample.hpp"
#include "workspace/DumpJson.hpp"

namespace brenvale {

void fontselector::on_start() {
  textWraper = engine()->find_component<WarpTextExample>(true);
}

void fontselector::setfont() {
  assert(maintext && "a font swatch needs maintext");
  if (!maintext) return;
  maintext->set_font(font);
  maintext->refresh_font_asset();
  if (textWraper) textWraper->startcurving();
}

void fontselector::dump(nlohmann::json& out) const {
  out["font"] = font ? nlohmann::json{{"path", font->path()}, {"name", font->name()}} : nullptr;
  out["maintext"] = dump_json::path(maintext);
  out["textWraper"] = dump_json::path(textWraper);
}

}  // namespace brenvale
