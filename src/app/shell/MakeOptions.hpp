// The make command's options as CLI11 fills them, and the logo they order: each is checked
// before any engine is built, and a fault names its option and what was given.
#pragma once

#include <string>
#include <vector>

#include "app/shell/EffectOptions.hpp"
#include "platform/core/Cores.hpp"
#include "platform/core/Result.hpp"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace brenvale {

struct LogoOrder;

class MakeOptions {
 public:
  // What the command line gives.
  std::string text, font, preset, colour, warp, emblem, output, batch, locale = "en_US";
  std::string assets_dir, type = "png", outline, emblem_tint, design, save_design;
  std::string tagline, tagline_font, tagline_colour;
  std::vector<std::string> gradient;
  std::vector<float> emblem_offset;
  float bend = 0, warp_width = 1, warp_height = 1, outline_width = 0, spacing = 0;
  float emblem_scale = 1, emblem_turn = 0;
  int size = 1080;
  int jobs = usable_cores();
  bool no_fit = false, text_behind = false;
  bool transparent = false;
  EffectOptions effects;

  // Adds the options to cli; they fill this object's fields.
  void define(CLI::App& cli);
  // The design of the options into order, checked before any engine is built, or the fault.
  Result<void> apply(LogoOrder& order) const;

 private:
  // The outline, the tag line and the emblem's placement of the options into order, or the
  // fault.
  Result<void> apply_outline(LogoOrder& order) const;
  Result<void> apply_tagline(LogoOrder& order) const;
  Result<void> apply_emblem(LogoOrder& order) const;

  // The options whose being given counts, not only their values.
  CLI::Option* bend_ = nullptr;
  CLI::Option* warp_width_ = nullptr;
  CLI::Option* warp_height_ = nullptr;
  CLI::Option* outline_width_ = nullptr;
  CLI::Option* spacing_ = nullptr;
  CLI::Option* emblem_scale_ = nullptr;
  CLI::Option* emblem_turn_ = nullptr;
};

}  // namespace brenvale
