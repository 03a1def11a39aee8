// Reading an effect's COLOUR[,NUMBER...] and checking it.
#include "app/shell/EffectOptions.hpp"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <vector>

#include "platform/core/PlainText.hpp"
#include "workspace/HexColour.hpp"

namespace brenvale {

namespace {

using Kind = EffectsEditor::Kind;

struct Option {
  const char* name;
  const char* what;
};
// Indexed by the value of Kind, so the entries must keep that enum's order.
constexpr Option kOptions[EffectsEditor::kKinds] = {
    {"--shadow",
     "a drop shadow (the angle in degrees anticlockwise from the right, the distance "
     "in ems of the text)"},
    {"--glow", "an outer glow (its size, 1 as far as the glyphs' distance fields reach)"},
    {"--outline2", "a second outline outside the first (its width as --outline-width's)"},
    {"--extrude", "a 3D extrusion, shaded darker toward its end (the depth in ems)"}};

// Empty pieces are kept: "#FFD700,,2" gives three parts, the middle one empty, to be refused later
// as a number. Empty text gives one empty part, so there is always a parts[0].
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    parts.push_back(text.substr(start, comma - start));
  parts.push_back(text.substr(start));
  return parts;
}

// Unused places in the list of names are null. The callers index from 0 up to this count, so the
// names in use must come first.
std::size_t count(Kind kind) {
  std::size_t n = 0;
  for (const char* name : EffectsEditor::numbers(kind)) n += name != nullptr;
  return n;
}

// "COLOUR[,ANGLE,DISTANCE]: ... ANGLE 0 to 360 (315), DISTANCE ...", with the defaults.
std::string usage(Kind kind) {
  // The defaults in the help are read from a fresh TextEffects, so they follow any change to it.
  TextEffects defaults;
  const auto names = EffectsEditor::numbers(kind);
  const auto ranges = EffectsEditor::ranges(kind);
  const auto values = EffectsEditor::fields(defaults, kind);
  std::string form = "COLOUR", limits;
  for (std::size_t i = 0; i < count(kind); ++i) {
    // The first number opens the bracket and the return closes it: the names angle and distance
    // give COLOUR[,ANGLE,DISTANCE].
    form += (i == 0 ? "[," : ",") + PlainText::upper(names[i]);
    limits += "; " + PlainText::upper(names[i]) + " " + PlainText::number(ranges[i].min) + " to " +
              PlainText::number(ranges[i].max) + " (" + PlainText::number(*values[i]) + ")";
  }
  return form + "]: " + kOptions[static_cast<int>(kind)].what + "; COLOUR #RRGGBB" + limits;
}

// Reads text into the effect's colour and numbers, which keep their defaults when left out.
std::string read(Kind kind, const std::string& text, TextEffects& e) {
  const std::string option = kOptions[static_cast<int>(kind)].name;
  const std::vector<std::string> parts = split(text);
  // The one extra part is the colour. This check also keeps the loop below within the effect's
  // names, ranges and values.
  if (parts.size() > count(kind) + 1)
    return option + ": \"" + text + "\" has " + std::to_string(parts.size()) +
           " parts; it takes COLOUR and at most " + std::to_string(count(kind)) + " numbers";
  HexColour::Parsed c = HexColour::parse(parts[0]);
  if (!c.colour)
    return option + ": \"" + parts[0] +
           "\" is not a hex colour (#RRGGBB or #RGB, for example #FFD700)";
  const auto names = EffectsEditor::numbers(kind);
  const auto ranges = EffectsEditor::ranges(kind);
  const auto values = EffectsEditor::fields(e, kind);
  // Part 0 is the colour, so part i belongs to number i - 1.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    char* end = nullptr;
    const float v = std::strtof(p.c_str(), &end);
    // strtof stops at the first character it cannot use, so "3x" leaves end at the x. Empty text
    // leaves end at the terminator, as a good number does, and needs its own test.
    if (p.empty() || *end)
      return option + ": the " + names[i - 1] + " \"" + p + "\" is not a number";
    if (std::string fault = ranges[i - 1].fault(names[i - 1], v); !fault.empty())
      return option + ": " + fault;
    *values[i - 1] = v;
  }
  // The colour and the switch are set last, so a fault leaves them as they were, though numbers
  // read before the fault are already in e.
  EffectsEditor::colour(e, kind) = *c.colour;
  EffectsEditor::on(e, kind) = true;
  return {};
}

}  // namespace

void EffectOptions::define(CLI::App& cli) {
  // CLI11 keeps a reference to each string and fills it when it parses, so this object must stay
  // where it is until then.
  for (int k = 0; k < EffectsEditor::kKinds; ++k)
    cli.add_option(kOptions[k].name, given_[static_cast<std::size_t>(k)],
                   usage(static_cast<Kind>(k)));
}

std::string EffectOptions::apply(TextEffects& e) const {
  for (int k = 0; k < EffectsEditor::kKinds; ++k) {
    const std::string& text = given_[static_cast<std::size_t>(k)];
    // An option that was not given leaves its text empty, and its effect is not touched.
    if (text.empty()) continue;
    if (std::string fault = read(static_cast<Kind>(k), text, e); !fault.empty()) return fault;
  }
  return {};
}

}  // namespace brenvale
