// Making one logo headless.
#include "app/shell/LogoMaker.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include "app/design/editor/CustomFonts.hpp"
#include "app/design/editor/EditorControls.hpp"
#include "app/shell/MakerSession.hpp"
#include "catalog/AssetManager.hpp"
#include "gallery/DesignOpener.hpp"
#include "history/DesignState.hpp"
#include "platform/core/DebugLog.hpp"
#include "platform/core/PlainText.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "platform/services/system/FileNames.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

namespace fs = std::filesystem;

namespace {

// The editor's design canvas and its capture area's side on it (368 units at scale 0.8).
constexpr float kCanvasWidth = 480;
constexpr float kCanvasHeight = 854;
constexpr float kBoxSide = 368 * 0.8f;
constexpr const char* kFontEndings[] = {".ttf", ".otf", ".ttc", ".otc"};

// A screen of that width, a pixel taller than the design's shape, so the width sets the scale.
ScreenSize with_width(int width) {
  return {
      width,
      static_cast<int>(std::ceil(static_cast<float>(width) * kCanvasHeight / kCanvasWidth)) + 1};
}

// Runs frames until done holds or real_seconds have passed; false on the time-out. The
// pause lets background work (downloads) on while nothing is due.
bool run_until(Engine& engine, const std::function<bool()>& done, double real_seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(real_seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

LogoMaker::LogoMaker(Settings settings, Folders folders, std::string assets_dir, std::string locale)
    : settings_(std::move(settings)),
      folders_(std::move(folders)),
      assets_dir_(std::move(assets_dir)),
      locale_(std::move(locale)) {}

Result<void> LogoMaker::read_emblem(LogoOrder& order) {
  if (order.emblem_picture || !LogoOrder::names_a_file(order.emblem, {".png", ".jpg", ".jpeg"}))
    return {};
  DebugLog unused;  // read() logs nothing: the fault is returned
  DecodedImage decoded = ImageFileLoader(unused).read(order.emblem);
  if (!decoded)
    return Failure{"cannot read the emblem picture " + order.emblem + ": " + decoded.error()};
  order.emblem_picture = std::move(decoded).value();
  return {};
}

Result<void> LogoMaker::read_design(LogoOrder& order) {
  if (order.design || order.design_file.empty()) return {};
  KeptRead read = KeptDesigns::from_file(order.design_file);
  std::string error = read.error();
  if (read.ok() && read->has_value()) DesignState::from_json(read.value()->design, error);
  if (!error.empty())
    return Failure{"cannot read the design " + order.design_file.string() + ": " + error};
  order.design = std::move(read.value());
  return {};
}

bool LogoMaker::is_jpeg(const fs::path& output) {
  const std::string name = output.filename().string();
  return has_extension(name, ".jpg") || has_extension(name, ".jpeg");
}

std::optional<VectorFormat> LogoMaker::vector_format(const fs::path& output) {
  const std::string name = output.filename().string();
  if (has_extension(name, ".svg")) return VectorFormat::Svg;
  if (has_extension(name, ".pdf")) return VectorFormat::Pdf;
  return std::nullopt;
}

Result<void> LogoMaker::check_output(const fs::path& output) {
  const std::string name = output.filename().string();
  if (has_extension(name, ".png") || is_jpeg(output) || vector_format(output)) return {};
  return Failure{"the logo file \"" + output.string() +
                 "\" must end in .png, .jpg, .jpeg, .svg or .pdf"};
}

Result<void> LogoMaker::check_size(int size) {
  if (size >= kSmallest && size <= kLargest) return {};
  return Failure{"the size must be " + std::to_string(kSmallest) + " to " +
                 std::to_string(kLargest) + " pixels, not " + std::to_string(size)};
}

bool LogoMaker::needs_catalog(const LogoOrder& order) {
  if (order.emblem.empty() || order.emblem_picture ||
      LogoOrder::names_a_file(order.emblem, {".png", ".jpg", ".jpeg"}))
    return false;
  // A malformed name is refused by choose_emblem, with or without the catalog.
  const std::string category = order.emblem.substr(0, order.emblem.rfind(':'));
  return !PlainText::same_ignoring_case(category, EditorControls::kBuiltinCategory);
}

ScreenSize LogoMaker::screen_for(int size) {
  // The design is letterboxed: on a screen taller than the design's shape, its width sets the
  // scale, and the area's side is kBoxSide times width / kCanvasWidth, cut to whole pixels.
  return with_width(
      static_cast<int>(std::ceil(static_cast<float>(size) * kCanvasWidth / kBoxSide)));
}

Result<void> LogoMaker::fit_screen(Engine& engine, int size) const {
  auto side = [&] {
    Node* box = engine.find("Editor/Box");
    return box ? static_cast<int>(Uimanager::RectTransformToScreenSpace(*box).width) : 0;
  };
  // screen_for is exact for the sizes tried; a rounding of another float is caught here.
  ScreenSize screen = screen_for(size);
  for (int attempt = 0; attempt < 4 && side() != size; ++attempt) {
    screen = with_width(screen.width + (side() < size ? 1 : -1));
    engine.set_screen_size(screen.width, screen.height);
    engine.frame();
  }
  if (side() == size) return {};
  return Failure{"cannot size the capture area to " + std::to_string(size) + " pixels (it is " +
                 std::to_string(side()) + ")"};
}

Result<void> LogoMaker::make(LogoOrder order) const {
  if (Result<void> checked = check_order(order); !checked) return checked;
  MakerSession session(*this, order.size, needs_catalog(order));
  return session.make(order);
}

Result<void> LogoMaker::check_order(LogoOrder& order) {
  if (Result<void> checked = check_output(order.output); !checked) return checked;
  if (order.transparent && !has_extension(order.output.filename().string(), ".png"))
    return Failure{"a transparent logo is a PNG: \"" + order.output.string() +
                   "\" must end in .png"};
  if (Result<void> checked = check_size(order.size); !checked) return checked;
  if (Result<void> read = read_emblem(order); !read) return read;
  return read_design(order);
}

Result<void> LogoMaker::compose(Engine& engine, EditorControls& controls,
                                const LogoOrder& order) const {
  Result<void> done;
  if (!order.text.empty()) done = controls.set_text(order.text);
  if (done && !order.font.empty()) done = choose_font(engine, controls, order.font);
  if (done && !order.preset.empty()) done = controls.apply_preset(order.preset);
  if (!done) return done;
  if (order.colours.size() == 1) controls.one_colour(order.colours[0]);
  if (order.colours.size() == 2) controls.gradient(order.colours[0], order.colours[1]);
  done = apply_outline(engine, controls, order);
  if (done) done = apply_tagline(engine, controls, order);
  if (done) done = apply_warp(controls, order);
  if (done && order.effects.any()) done = controls.set_effects(order.effects);
  if (done && !order.emblem.empty()) done = choose_emblem(engine, controls, order);
  // After the picture: a new picture keeps the placement, so either order gives this logo.
  if (done && order.emblem_placement != EmblemPlacement{})
    controls.place_emblem(order.emblem_placement);
  engine.frame();  // the warp controls follow their sliders, the colour card its width slider
  // The sliders may have stretched and bent the text past the area's edge since its layout
  // fitted it: it is fitted again, as the editor fits it after a layout.
  // A kept design was fitted when it was made, and is drawn as it was.
  if (done && order.fit && !order.design && Uimanager::instance) Uimanager::instance->fit_text();
  return done;
}

Result<void> LogoMaker::apply_outline(Engine& engine, EditorControls& controls,
                                      const LogoOrder& order) const {
  if (!order.outline && !order.outline_width) return {};
  controls.show_custom_colours();
  engine.frame();  // the card's entry starts
  Result<void> done;
  if (order.outline) done = controls.outline(*order.outline);
  if (done && order.outline_width) done = controls.outline_width(*order.outline_width);
  return done;
}

bool LogoMaker::names_a_font_file(const std::string& font) {
  return LogoOrder::names_a_file(
      font, {kFontEndings[0], kFontEndings[1], kFontEndings[2], kFontEndings[3]});
}

Result<void> LogoMaker::choose_font(Engine& engine, EditorControls& controls,
                                    const std::string& font) const {
  if (!names_a_font_file(font)) return controls.choose_font_named(font);
  FontLoad load = CustomFonts::open(engine, font);
  if (!load.ok()) return Failure{load.error()};
  return controls.choose_font(*load);
}

Result<void> LogoMaker::apply_tagline(Engine& engine, EditorControls& controls,
                                      const LogoOrder& order) const {
  Result<void> done;
  if (!order.tagline.empty()) done = controls.set_tagline(order.tagline);
  if (done && !order.tagline_font.empty()) {
    if (names_a_font_file(order.tagline_font)) {
      FontLoad load = CustomFonts::open(engine, order.tagline_font);
      if (!load.ok()) return Failure{load.error()};
      controls.choose_tagline_font(*load);
    } else {
      done = controls.choose_tagline_font_named(order.tagline_font);
    }
  }
  if (done && order.tagline_colour) controls.tagline_colour(*order.tagline_colour);
  return done;
}

Result<void> LogoMaker::apply_warp(EditorControls& controls, const LogoOrder& order) const {
  if (order.warp) controls.set_warp_shape(*order.warp);
  Result<void> done;
  if (order.bend) done = controls.slide(EditorControls::kBend, *order.bend);
  if (done && order.spacing) done = controls.slide(EditorControls::kSpacing, *order.spacing);
  if (done && order.warp_width) done = controls.slide(EditorControls::kWidth, *order.warp_width);
  if (done && order.warp_height) done = controls.slide(EditorControls::kHeight, *order.warp_height);
  return done;
}

Result<void> LogoMaker::choose_emblem(Engine& engine, EditorControls& controls,
                                      const LogoOrder& order) const {
  if (order.emblem_picture) {
    controls.set_emblem(order.emblem_picture);
    return {};
  }
  const std::string& emblem = order.emblem;
  const auto colon = emblem.rfind(':');
  const std::string number_text = colon == std::string::npos ? "" : emblem.substr(colon + 1);
  char* end = nullptr;
  const long number = std::strtol(number_text.c_str(), &end, 10);
  if (colon == 0 || number_text.empty() || *end || number < 1 || number > 10000)
    return Failure{"the emblem \"" + emblem +
                   "\" is neither CATEGORY:NUMBER (Builtin:3, Wolves:2) nor a .png or .jpg file"};
  return choose_catalog_emblem(engine, controls, emblem.substr(0, colon), static_cast<int>(number));
}

Result<void> LogoMaker::choose_catalog_emblem(Engine& engine, EditorControls& controls,
                                              const std::string& category, int number) const {
  std::string name = category;
  if (PlainText::same_ignoring_case(category, EditorControls::kBuiltinCategory)) {
    name = EditorControls::kBuiltinCategory;
  } else {
    // The catalog's categories are known once its document has arrived.
    auto* catalog = engine.find_component<AssetManager>(true);
    if (!run_until(
            engine, [&] { return catalog->colec.has_value(); }, kNetworkSeconds))
      return Failure{"the emblem catalog did not arrive from " + catalog->AssetsUrl};
    std::string known = EditorControls::kBuiltinCategory;
    bool found = false;
    for (const auto& entry : catalog->colec->assets) {
      if (PlainText::same_ignoring_case(entry->Name, category)) {
        name = entry->Name;
        found = true;
      }
      known += ", " + entry->Name;
    }
    if (!found)
      return Failure{"no emblem category \"" + category + "\"; the categories are " + known};
    if (!run_until(
            engine, [&] { return controls.category_ready(name); }, kNetworkSeconds))
      return Failure{"the emblem category \"" + name + "\" did not arrive"};
  }
  if (Result<void> opened = controls.open_category(name); !opened) return opened;
  // Each emblem button is made at once, and takes taps once its picture has arrived.
  auto settled = [&] { return controls.emblem_ready(number) || controls.emblem_count() < number; };
  if (!run_until(engine, settled, kNetworkSeconds))
    return Failure{"emblem " + std::to_string(number) + " of \"" + name + "\" did not arrive"};
  return controls.choose_emblem(number);
}

Result<void> LogoMaker::open_design(Engine& engine, const LogoOrder& order) const {
  if (!order.design) return {};
  auto* opener = engine.find_component<DesignOpener>(true);
  if (!opener || !opener->open_keepsake(*order.design, order.design_file.string()))
    return Failure{"the design " + order.design_file.string() + " cannot be opened in the editor"};
  engine.frame();  // the warp follows the design's sliders
  return {};
}

}  // namespace brenvale
