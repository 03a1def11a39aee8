/*
 * Gathers the usable fonts from one folder under the engine's data directory. The folder is listed
 * and filtered by file ending, the paths are sorted, and each goes through open(), which tests it
 * on a separate asset before the engine's shared library loads it. A file that fails is logged and
 * skipped, so one bad font doesn't cost the others.
 */
#include "app/design/editor/CustomFonts.hpp"

#include <algorithm>
#include <system_error>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/services/system/FileNames.hpp"

namespace brenvale {

namespace fs = std::filesystem;

namespace {

bool looks_like_font_file(const fs::directory_entry& entry) {
  std::error_code ec;
  if (!entry.is_regular_file(ec)) return false;
  const std::string name = entry.path().filename().string();
  return std::any_of(std::begin(CustomFonts::kEndings), std::end(CustomFonts::kEndings),
                     [&](const char* ending) { return has_extension(name, ending); });
}

}  // namespace

FontLoad CustomFonts::open(Engine& engine, const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return Failure{"no font file \"" + path + "\""};
  // Checked on an asset of its own, so that a refused file never enters the library.
  FontLoad probe = FontAsset::load(path);
  if (!probe.ok()) return probe;
  // A file can load and still be unfit for use, so the damage report is checked as well, and its
  // text becomes the failure's message.
  if (std::string damage = (*probe)->damage(); !damage.empty()) return Failure{damage};
  return engine.fonts().load(path);
}

std::vector<FontAssetPtr> CustomFonts::from_data_folder(Engine& engine) {
  if (engine.data_dir().empty()) return {};
  const fs::path folder = fs::path(engine.data_dir()) / kFolder;
  std::error_code ec;
  std::vector<fs::path> files;
  // A missing folder sets ec at once and the loop never runs, giving an empty list. An error
  // midway ends the scan but keeps the files found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (looks_like_font_file(*it)) files.push_back(it->path());
  // Directory order is unspecified, so sorting keeps the fonts in the same order from run to run.
  std::sort(files.begin(), files.end());
  std::vector<FontAssetPtr> fonts;
  for (const fs::path& file : files) {
    FontLoad load = open(engine, file.string());
    if (load.ok())
      fonts.push_back(*load);
    else
      engine.log().error("custom fonts: " + load.error() + "; it is left out of the font row");
  }
  return fonts;
}

}  // namespace brenvale
