// Writing and reading the effects, field by field.
#include "history/EffectsJson.hpp"

#include <stdexcept>

#include "history/DesignFields.hpp"

namespace brenvale {

namespace {

using F = DesignFields;

// The object of one effect, or null when the design leaves it out.
const nlohmann::json* effect(const nlohmann::json& j, const char* name) {
  if (!j.contains(name)) return nullptr;
  const nlohmann::json& e = j.at(name);
  if (!e.is_object())
    throw std::invalid_argument(std::string("the effect \"") + name + "\" is not an object");
  return &e;
}

std::string named(const char* effect, const std::string& fault) {
  return fault.empty() ? fault : std::string(effect) + " " + fault;
}

}  // namespace

nlohmann::json EffectsJson::write(const TextEffects& e) {
  const TextShadow& sh = e.shadow;
  const TextGlow& g = e.glow;
  const TextOutline2& o = e.outline2;
  const TextExtrusion& x = e.extrusion;
  return {{"shadow",
           {{"on", sh.on},
            {"colour", F::colour_json(sh.colour)},
            {"angle", sh.angle},
            {"distance", sh.distance},
            {"softness", sh.softness}}},
          {"glow",
           {{"on", g.on},
            {"colour", F::colour_json(g.colour)},
            {"size", g.size},
            {"strength", g.strength}}},
          {"outline2", {{"on", o.on}, {"colour", F::colour_json(o.colour)}, {"width", o.width}}},
          {"extrusion",
           {{"on", x.on},
            {"colour", F::colour_json(x.colour)},
            {"depth", x.depth},
            {"angle", x.angle}}}};
}

TextEffects EffectsJson::read(const nlohmann::json& j) {
  if (!j.is_object()) throw std::invalid_argument("\"effects\" is not an object");
  TextEffects e;
  if (const nlohmann::json* sh = effect(j, "shadow")) {
    e.shadow = {F::flag(*sh, "on"), F::colour(*sh, "colour"), F::number_field(*sh, "angle"),
                F::number_field(*sh, "distance"), F::number_field(*sh, "softness")};
  }
  if (const nlohmann::json* g = effect(j, "glow")) {
    e.glow = {F::flag(*g, "on"), F::colour(*g, "colour"), F::number_field(*g, "size"),
              F::number_field(*g, "strength")};
  }
  if (const nlohmann::json* o = effect(j, "outline2"))
    e.outline2 = {F::flag(*o, "on"), F::colour(*o, "colour"), F::number_field(*o, "width")};
  if (const nlohmann::json* x = effect(j, "extrusion")) {
    e.extrusion = {F::flag(*x, "on"), F::colour(*x, "colour"), F::number_field(*x, "depth"),
                   F::number_field(*x, "angle")};
  }
  return e;
}

std::string EffectsJson::fault(const TextEffects& e) {
  for (std::string f :
       {named("shadow", e.shadow.fault()), named("glow", e.glow.fault()),
        named("outline2", e.outline2.fault()), named("extrusion", e.extrusion.fault())})
    if (!f.empty()) return f;
  return {};
}

}  // namespace brenvale
