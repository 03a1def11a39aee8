/*
 * Opens the font row's table of faces as engine fonts, and turns an opened font back into the name
 * the table gives it. Both directions go by file path: open builds each path from the table, and
 * name_of compares a font's own path with the same entries. Nothing is kept between calls.
 */
#include "app/design/editor/DisplayFonts.hpp"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"

namespace brenvale {

namespace {

std::string located(const std::string& assets_dir, const char* file) {
  const std::filesystem::path path(file);
  return path.is_absolute() ? path.string() : (std::filesystem::path(assets_dir) / path).string();
}

bool opened_from(const FontAsset& font, const DisplayFont& face) {
  const std::string_view path = font.path(), file = face.file;
  if (path == file) return true;
  // The tail must follow a slash: "/x/fonts/a.otf" matches "fonts/a.otf", "/x/myfonts/a.otf" does
  // not. The strict size test keeps the index from wrapping below zero.
  return path.size() > file.size() && path.ends_with(file) &&
         path[path.size() - file.size() - 1] == '/';
}

}  // namespace

std::vector<FontAssetPtr> DisplayFonts::open(Engine& engine, const std::string& assets_dir) {
  std::vector<FontAssetPtr> out;
  for (const DisplayFont& face : kFaces) {
    std::vector<std::string> files{located(assets_dir, face.file)};
    // more is "" and not null for a one-file face, so its first character can be read.
    if (*face.more) files.push_back(located(assets_dir, face.more));
    FontLoad load = engine.fonts().load_family(files);
    if (!load.ok())
      engine.log().error(std::string("font row: ") + face.name + " cannot be opened (" +
                         load.error() + "); its swatch shows the default font");
    out.push_back(load.ok() ? *load : engine.fonts().default_font());
  }
  return out;
}

std::vector<std::string> DisplayFonts::names() {
  std::vector<std::string> out;
  for (const DisplayFont& face : kFaces) out.emplace_back(face.name);
  return out;
}

std::string DisplayFonts::name_of(const FontAsset& font) {
  const auto* face = std::find_if(std::begin(kFaces), std::end(kFaces),
                                  [&](const DisplayFont& f) { return opened_from(font, f); });
  return face != std::end(kFaces) ? face->name : font.name();
}

}  // namespace brenvale
