// Defining make's options and checking what they give.
#include "app/shell/MakeOptions.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/design/editor/DisplayFonts.hpp"
#include "app/design/editor/EditorControls.hpp"
#include "app/shell/LogoMaker.hpp"
#include "app/shell/LogoOrder.hpp"
#include "platform/core/PlainText.hpp"
#include "platform/services/system/FileNames.hpp"
#include "warp/ShapeController.hpp"
#include "workspace/ColourEntry.hpp"
#include "workspace/HexColour.hpp"

namespace brenvale {

namespace fs = std::filesystem;

namespace {

// What make says of a colour it cannot read, naming what was given.
std::string hex_fault(std::string_view text) {
  return "\"" + std::string(text) + "\" is not a hex colour (#RRGGBB or #RGB, for example #FFD700)";
}

// A range as make --help and its refusals write it: "0.2 to 3".
std::string range_text(float low, float high) {
  // A stream prints a float in its short form, 0.2, where std::to_string would give 0.200000.
  std::ostringstream out;
  out << low << " to " << high;
  return out.str();
}

// The outline slider's range, as the colour card shows it: "0 (no outline) to 0.6".
std::string outline_widths() {
  std::ostringstream widest;
  widest << ColourEntry::kWidestOutline;
  return "0 (no outline) to " + widest.str();
}

// The spacing slider's range: "-0.2 to 1".
std::string spacings() {
  std::ostringstream range;
  range << ShapeController::kTightest << " to " << ShapeController::kWidest;
  return range.str();
}

}  // namespace

// CLI11 keeps references to the fields bound here and fills them while parsing, so this object
// must stay where it is until the parse is done. The option pointers kept below belong to cli:
// apply reads their counts, so it needs define to have run and cli to be still alive.
void MakeOptions::define(CLI::App& cli) {
  MakeOptions& o = *this;
  // A positional argument and --text fill the same field; a batch excludes it, as each row brings
  // its own text.
  cli.add_option("text,--text", o.text, "the logo's text (at most 30 characters)");
  cli.add_option(
         "-o,--output", o.output,
         "the logo file, .png or .jpg, or .svg or .pdf (the text as outlines); with --batch, the "
         "folder of the logos")
      ->required();
  cli.add_option("--size", o.size, "the logo's sides in pixels (16 to 4096)")
      ->capture_default_str();
  cli.add_option("--font", o.font,
                 "a font of the font row by name (" + PlainText::listed(DisplayFonts::names()) +
                     "), or a font file");
  cli.add_option("--preset", o.preset, "a layout by name (Blaze ... Royal)");
  auto* one_colour = cli.add_option("--colour,--color", o.colour, "one colour, #RRGGBB");
  // One argument such as #FF0000,#0000FF is split at the comma into the two values expected, so
  // apply finds either no gradient or exactly two colours.
  cli.add_option("--gradient", o.gradient, "a gradient, TOP,BOTTOM (#RRGGBB,#RRGGBB)")
      ->expected(2)
      ->delimiter(',')
      ->excludes(one_colour);
  // The check leaves warp either empty or one of these four names, so apply passes it to
  // warp_shape_named without a fault of its own.
  cli.add_option("--warp", o.warp, "arc, squeeze, circle or wave")
      ->check(CLI::IsMember({"arc", "squeeze", "circle", "wave"}));
  // The pointer is kept because the field alone cannot tell --bend 0 from no --bend: both leave 0
  // in it.
  bend_ = cli.add_option("--bend", o.bend, "the bend of the arc, circle or wave (-30 to 30)");
  spacing_ = cli.add_option("--spacing", o.spacing,
                            "room between letters, in ems of the text's size (" + spacings() + ")");
  warp_width_ = cli.add_option("--warp-width", o.warp_width, "the text's stretch (0.4 to 2)");
  warp_height_ = cli.add_option("--warp-height", o.warp_height, "the text's height (0.4 to 2)");
  cli.add_option("--outline", o.outline, "the outline's colour, #RRGGBB (or #RGB)");
  outline_width_ = cli.add_option("--outline-width", o.outline_width,
                                  "the outline's width, " + outline_widths());
  cli.add_flag("--no-fit", o.no_fit,
               "leave the text as the options left it, even where it crosses the picture's edge");
  cli.add_option("--tagline", o.tagline, "a tag line under the text (at most 30 characters)");
  cli.add_option("--tagline-font", o.tagline_font,
                 "the tag line's font: one of the font row by name, or a font file (default: the "
                 "text's)");
  cli.add_option("--tagline-colour,--tagline-color", o.tagline_colour,
                 "the tag line's colour, #RRGGBB (default white)");
  cli.add_option("--emblem", o.emblem,
                 "Builtin:N, a catalog CATEGORY:N (Wolves:2), or a .png or .jpg file");
  using E = EmblemPlacement;
  emblem_scale_ = cli.add_option("--emblem-scale", o.emblem_scale,
                                 "the emblem's size, times the layout's (" +
                                     range_text(E::kSmallestScale, E::kLargestScale) + ")");
  // A given offset is exactly two values, which apply relies on when it indexes them; their range
  // is checked there.
  cli.add_option("--emblem-offset", o.emblem_offset,
                 "the emblem moved by X,Y sides of the picture, right and up (each " +
                     range_text(-E::kFarthestOffset, E::kFarthestOffset) + ")")
      ->expected(2)
      ->delimiter(',');
  emblem_turn_ = cli.add_option("--emblem-turn", o.emblem_turn,
                                "the emblem turned by degrees, counter-clockwise (" +
                                    range_text(-E::kLargestTurn, E::kLargestTurn) + ")");
  cli.add_option("--emblem-tint", o.emblem_tint,
                 "recolours the emblem, its shading kept: #RRGGBB (or #RGB)");
  cli.add_flag("--text-behind", o.text_behind, "the emblem is drawn over the text");
  cli.add_option("--design", o.design,
                 "a kept design to start from: a design file (--save-design), or a PNG logo the "
                 "app saved; the other options change it from there");
  auto* save_design_option = cli.add_option("--save-design", o.save_design,
                                            "also writes the logo's design to this file (.json)");
  auto* batch_option = cli.add_option(
      "--batch", o.batch, "a CSV file: one logo per row, TEXT[,FILE]; -o names the folder");
  // Each row of a batch has its own text, and one design file could not hold the designs of
  // several logos, so neither option goes with --batch.
  batch_option->excludes(cli.get_option("text"));
  batch_option->excludes(save_design_option);
  cli.add_option("--type", o.type, "with --batch, the format of names made from the text")
      ->check(CLI::IsMember({"png", "jpg"}))
      ->capture_default_str();
  cli.add_option("--jobs", o.jobs, "with --batch, the logos made at once (1 to 256)")
      ->check(CLI::Range(1, 256))
      ->capture_default_str();
  cli.add_option("--locale", o.locale, "for the text's capitals")->capture_default_str();
  cli.add_option("--assets-dir", o.assets_dir, "the app's pictures and sample content");
  // The text's effects, and the picture without its background.
  o.effects.define(cli);
  cli.add_flag("--transparent", o.transparent,
               "a PNG without the capture area's background, as the PNG export writes it");
}

// Colour and width are independent: either may be given without the other, and what is not given
// stays empty in the order, leaving the layout's own.
Result<void> MakeOptions::apply_outline(LogoOrder& order) const {
  const MakeOptions& o = *this;
  if (!o.outline.empty()) {
    order.outline = HexColour::parse(o.outline).colour;
    if (!order.outline) return Failure{"--outline: " + hex_fault(o.outline)};
  }
  // The count decides, not the value: a given 0 means no outline, while the field's default 0
  // means nothing was asked.
  if (!outline_width_->count()) return {};
  // Written as a negated range so that NaN is refused too, since its comparisons here are false.
  // The fault quotes results().front(), the argument as typed, rather than the parsed float.
  if (!(o.outline_width >= 0 && o.outline_width <= ColourEntry::kWidestOutline))
    return Failure{"--outline-width: " + outline_width_->results().front() +
                   " is not a width from " + outline_widths()};
  order.outline_width = o.outline_width;
  return {};
}

// The text and font are copied even when empty, which the order takes as no tag line and the
// logo's font. The colour is set only when given, so that its absence can mean white.
Result<void> MakeOptions::apply_tagline(LogoOrder& order) const {
  const MakeOptions& o = *this;
  order.tagline = o.tagline;
  order.tagline_font = o.tagline_font;
  if (o.tagline_colour.empty()) return {};
  order.tagline_colour = HexColour::parse(o.tagline_colour).colour;
  if (!order.tagline_colour) return Failure{"--tagline-colour: " + hex_fault(o.tagline_colour)};
  return {};
}

// Apart from in_front, which is written on every successful pass, only the parts that were given
// go into order.emblem_placement, so the others keep its defaults. A placement is accepted whether
// or not an emblem was named.
Result<void> MakeOptions::apply_emblem(LogoOrder& order) const {
  const MakeOptions& o = *this;
  using E = EmblemPlacement;
  EmblemPlacement& e = order.emblem_placement;
  // Both ends are included, and NaN falls outside, as its comparisons are false.
  auto within = [](float v, float low, float high) { return v >= low && v <= high; };
  if (emblem_scale_->count()) {
    if (!within(o.emblem_scale, E::kSmallestScale, E::kLargestScale))
      return Failure{"--emblem-scale: " + emblem_scale_->results().front() +
                     " is not a size from " + range_text(E::kSmallestScale, E::kLargestScale)};
    e.scale = o.emblem_scale;
  }
  if (!o.emblem_offset.empty()) {
    const float far = E::kFarthestOffset;
    for (float v : o.emblem_offset)
      if (!within(v, -far, far))
        return Failure{"--emblem-offset: each of X,Y must be from " + range_text(-far, far)};
    e.offset = {o.emblem_offset[0], o.emblem_offset[1]};
  }
  if (emblem_turn_->count()) {
    if (!within(o.emblem_turn, -E::kLargestTurn, E::kLargestTurn))
      return Failure{"--emblem-turn: " + emblem_turn_->results().front() + " is not a turn from " +
                     range_text(-E::kLargestTurn, E::kLargestTurn) + " degrees"};
    e.turn = o.emblem_turn;
  }
  if (!o.emblem_tint.empty()) {
    e.tint = HexColour::parse(o.emblem_tint).colour;
    if (!e.tint) return Failure{"--emblem-tint: " + hex_fault(o.emblem_tint)};
  }
  e.in_front = o.text_behind;
  return {};
}

// Fills the order from the parsed options and stops at the first fault, which leaves the order
// half filled: the caller must drop it then, as Run::start does. It expects a fresh order, since
// colours are appended to order.colours and do not replace what is there.
Result<void> MakeOptions::apply(LogoOrder& order) const {
  const MakeOptions& o = *this;
  order.text = o.text;
  order.font = o.font;
  order.emblem = o.emblem;
  order.size = o.size;
  order.design_file = o.design;
  order.save_design = o.save_design;
  if (!o.preset.empty()) {
    auto names = EditorControls::preset_names();
    // Case is ignored, so blaze finds Blaze; the order then carries the name as it was typed, not
    // the layout's spelling.
    auto same = [&](const std::string& n) { return PlainText::same_ignoring_case(n, o.preset); };
    if (std::none_of(names.begin(), names.end(), same))
      return Failure{"--preset: no layout named \"" + o.preset + "\"; the layouts are " +
                     PlainText::listed(names)};
    order.preset = o.preset;
  }
  // CLI11 refuses --colour together with --gradient, so at most one of them fills the list:
  // --colour #FFD700 gives one colour for the whole text, --gradient #FFFFFF,#000000 gives white
  // for the top and black for the bottom.
  std::vector<std::string> hexes = o.gradient;
  if (!o.colour.empty()) hexes = {o.colour};
  for (const std::string& hex : hexes) {
    auto c = HexColour::parse(hex).colour;
    if (!c) return Failure{(o.colour.empty() ? "--gradient: " : "--colour: ") + hex_fault(hex)};
    order.colours.push_back(*c);
  }
  if (!o.warp.empty()) order.warp = warp_shape_named(o.warp);
  // Left unset when not given, so that the field's default does not pass for a bend that was asked
  // for.
  if (bend_->count()) order.bend = o.bend;
  if (spacing_->count()) {
    if (!(o.spacing >= ShapeController::kTightest && o.spacing <= ShapeController::kWidest))
      return Failure{"--spacing: " + spacing_->results().front() + " is not a spacing from " +
                     spacings() + " ems"};
    order.spacing = o.spacing;
  }
  if (warp_width_->count()) order.warp_width = o.warp_width;
  if (warp_height_->count()) order.warp_height = o.warp_height;
  if (Result<void> applied = apply_outline(order); !applied) return applied;
  if (Result<void> applied = apply_tagline(order); !applied) return applied;
  if (Result<void> applied = apply_emblem(order); !applied) return applied;
  order.fit = !o.no_fit;
  if (std::string fault = o.effects.apply(order.effects); !fault.empty()) return Failure{fault};
  order.transparent = o.transparent;
  // For one logo the ending of the file decides; with a batch -o is a folder, so --type is checked
  // instead.
  if (o.transparent && o.batch.empty() && !o.output.empty() &&
      !has_extension(fs::path(o.output).filename().string(), ".png"))
    return Failure{"--transparent: the logo file \"" + o.output + "\" must end in .png"};
  if (o.transparent && !o.batch.empty() && o.type != "png")
    return Failure{"--transparent: the batch's logos must be PNG (--type png)"};
  return LogoMaker::check_size(o.size);
}

}  // namespace brenvale
