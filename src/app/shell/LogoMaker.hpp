// `brenvale make` without the command line: builds the app's engine headless, on a screen
// sized so that the capture area is the picture's size, composes the logo through the
// editor's controls (EditorControls), captures the area as the window's save does and writes
// it as PNG or JPEG. Each logo is what a fresh window makes of it; a batch draws its logos in
// one reused editor (MakerSession) per worker.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/design/editor/EditorLayout.hpp"
#include "app/shell/Folders.hpp"
#include "app/shell/LogoOrder.hpp"
#include "app/shell/Settings.hpp"
#include "platform/core/Result.hpp"
#include "platform/core/Texture.hpp"
#include "platform/engine/ui/VectorExport.hpp"

namespace brenvale {

class Engine;
class EditorControls;

struct ScreenSize {
  int width = 0;
  int height = 0;
};

class LogoMaker {
 public:
  // The sides a logo may have, in pixels.
  static constexpr int kSmallest = 16;
  static constexpr int kLargest = EditorLayout::kLargestExport;
  // Real seconds the catalog and an emblem's picture may take to arrive.
  static constexpr double kNetworkSeconds = 30;
  // JPEG as the album stores it.
  static constexpr int kJpegQuality = 100;

  LogoMaker(Settings settings, Folders folders, std::string assets_dir, std::string locale);

  // Makes the logo and writes it, replacing a file of that name; a failure says the fault.
  // The output's folder must exist.
  Result<void> make(LogoOrder order) const;
  // The faults of an order found before any engine is built (its output, its size, its emblem
  // file and its design file, which it reads); success when it may be made.
  static Result<void> check_order(LogoOrder& order);

  // An emblem given as a file is read into order.emblem_picture, as a picture is read from
  // the album: a regular file of at most ImageFileLoader's size, its pixels within the
  // decoder's cap checked before they are decoded. Success when the picture is read or the
  // emblem is no file (or was read before).
  static Result<void> read_emblem(LogoOrder& order);
  // The design file of order.design_file is read into order.design; success when it is read
  // or none is named.
  static Result<void> read_design(LogoOrder& order);
  // The fault of an output name (its ending) or a size; success when they are fine.
  static Result<void> check_output(const std::filesystem::path& output);
  // Whether the output is written as JPEG (its ending, any case); else PNG.
  static bool is_jpeg(const std::filesystem::path& output);
  // The vector document an output's ending asks for (.svg, .pdf, any case), if it asks for one.
  static std::optional<VectorFormat> vector_format(const std::filesystem::path& output);
  static Result<void> check_size(int size);
  // True when the order's emblem is a catalog category's, fetched from the asset server: only
  // then is the catalog (its server, its documents) needed.
  static bool needs_catalog(const LogoOrder& order);
  // The screen on which the editor's capture area is size pixels square.
  static ScreenSize screen_for(int size);

 private:
  friend class MakerSession;

  Result<void> compose(Engine& engine, EditorControls& controls, const LogoOrder& order) const;
  // The kept design of the order, put in the editor as the window's EDIT puts it.
  Result<void> open_design(Engine& engine, const LogoOrder& order) const;
  Result<void> choose_font(Engine& engine, EditorControls& controls, const std::string& font) const;
  Result<void> choose_emblem(Engine& engine, EditorControls& controls,
                             const LogoOrder& order) const;
  Result<void> choose_catalog_emblem(Engine& engine, EditorControls& controls,
                                     const std::string& category, int number) const;
  Result<void> apply_warp(EditorControls& controls, const LogoOrder& order) const;
  Result<void> apply_outline(Engine& engine, EditorControls& controls,
                             const LogoOrder& order) const;
  // The tag line's text, font and colour, as its controls take them.
  Result<void> apply_tagline(Engine& engine, EditorControls& controls,
                             const LogoOrder& order) const;
  // True for a font given as a file rather than by name.
  static bool names_a_font_file(const std::string& font);
  // Puts the screen where the capture area is size pixels wide; the fault when it cannot.
  Result<void> fit_screen(Engine& engine, int size) const;

  Settings settings_;
  Folders folders_;
  std::string assets_dir_;
  std::string locale_;
};

}  // namespace brenvale
