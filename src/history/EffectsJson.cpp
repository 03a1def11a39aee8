// Writing and reading the effects, field by field.
#include "history/EffectsJson.hpp"

#include "history/DesignFields.hpp"

namespace brenvale {

namespace {

using F = DesignFields;

// An effect's fields, read in place: whether it is on, its colour and the rest's.
template <class Effect, class Rest>
struct EffectFields {
  Effect& e;
  Rest rest;
  // Reads the two fields all four effects share, then hands over to rest for the effect's own
  // numbers, which go into the same e.
  void read_json(JsonReader& r) {
    F::need(r, "on", e.on);
    F::need(r, "colour", e.colour);
    rest(r, e);
  }
};

// The effect under name, if the design gives it.
template <class Effect, class Rest>
void effect(JsonReader& r, const char* name, Effect& e, Rest rest) {
  // An effect the design leaves out is not touched, so e keeps the values it came with. The check
  // for an earlier refusal skips the remaining effects once one has been refused.
  if (r.refused() || !r.has(name)) return;
  EffectFields<Effect, Rest> fields{e, rest};
  // The reader reports what went wrong as a miss, and the text given here is for an effect that is
  // there but is no object, as with "glow": 3.
  if (std::optional<JsonMiss> miss = r.need(name, fields))
    r.refuse(F::record_refusal(*miss, std::string("the effect \"") + name + "\" is not an object"));
}

// Holds the caller's effects by reference, so they are filled in place. Each lambda names only
// what its effect has beyond "on" and "colour"; a new field goes both here and in write, under the
// same key.
struct EffectsFields {
  TextEffects& e;
  void read_json(JsonReader& r) {
    effect(r, "shadow", e.shadow, [](JsonReader& in, TextShadow& s) {
      F::need(in, "angle", s.angle);
      F::need(in, "distance", s.distance);
      F::need(in, "softness", s.softness);
    });
    effect(r, "glow", e.glow, [](JsonReader& in, TextGlow& g) {
      F::need(in, "size", g.size);
      F::need(in, "strength", g.strength);
    });
    effect(r, "outline2", e.outline2,
           [](JsonReader& in, TextOutline2& o) { F::need(in, "width", o.width); });
    effect(r, "extrusion", e.extrusion, [](JsonReader& in, TextExtrusion& x) {
      F::need(in, "depth", x.depth);
      F::need(in, "angle", x.angle);
    });
  }
};

// Puts the effect's name before its fault: "size 3 is outside 0.1 to 1" becomes "glow size 3 is
// outside 0.1 to 1". An empty fault stays empty, since fault() takes that to mean nothing is
// wrong.
std::string named(const char* effect, const std::string& fault) {
  return fault.empty() ? fault : std::string(effect) + " " + fault;
}

}  // namespace

// Effects that are off are written too, with all their numbers, so their settings are there when
// they are turned on again.
nlohmann::json EffectsJson::write(const TextEffects& e) {
  const TextShadow& sh = e.shadow;
  const TextGlow& g = e.glow;
  const TextOutline2& o = e.outline2;
  const TextExtrusion& x = e.extrusion;
  return {
      {"shadow",
       {{"on", sh.on},
        {"colour", F::json_of(sh.colour)},
        {"angle", sh.angle},
        {"distance", sh.distance},
        {"softness", sh.softness}}},
      {"glow",
       {{"on", g.on},
        {"colour", F::json_of(g.colour)},
        {"size", g.size},
        {"strength", g.strength}}},
      {"outline2", {{"on", o.on}, {"colour", F::json_of(o.colour)}, {"width", o.width}}},
      {"extrusion",
       {{"on", x.on}, {"colour", F::json_of(x.colour)}, {"depth", x.depth}, {"angle", x.angle}}}};
}

void EffectsJson::read(JsonReader& r, const char* key, TextEffects& out) {
  // A design without the key leaves out as the caller set it up.
  if (r.refused() || !r.has(key)) return;
  EffectsFields fields{out};
  if (std::optional<JsonMiss> miss = r.need(key, fields))
    r.refuse(F::record_refusal(*miss, std::string("\"") + key + "\" is not an object"));
}

std::string EffectsJson::fault(const TextEffects& e) {
  // All four are checked before the loop starts, but only the first fault is returned, in the
  // order shadow, glow, outline2, extrusion.
  for (std::string f :
       {named("shadow", e.shadow.fault()), named("glow", e.glow.fault()),
        named("outline2", e.outline2.fault()), named("extrusion", e.extrusion.fault())})
    if (!f.empty()) return f;
  return {};
}

}  // namespace brenvale
