// The effects' range checks, worded for a person.
#include "platform/engine/text/TextEffects.hpp"

#include "platform/core/PlainText.hpp"

namespace brenvale {

namespace {

// The first fault of several checks.
template <class... Faults>
std::string first_of(Faults... faults) {
  // The fold runs left to right and keeps the first text that is not empty, so the order of the
  // arguments decides which fault is reported.
  std::string found;
  ((found = found.empty() ? faults : found), ...);
  return found;
}

}  // namespace

std::string EffectRange::fault(const char* name, float v) const {
  // NaN fails both comparisons in holds(), so it is reported as outside.
  if (holds(v)) return {};
  return std::string(name) + " " + PlainText::number(v) + " is outside " + PlainText::number(min) +
         " to " + PlainText::number(max);
}

std::string colour_fault(const char* name, Color c) {
  // Both ends are allowed; the message does not say which channel is out.
  const EffectRange unit{0, 1};
  if (unit.holds(c.r) && unit.holds(c.g) && unit.holds(c.b) && unit.holds(c.a)) return {};
  return std::string(name) + " has a channel outside 0 to 1";
}

std::string TextShadow::fault() const {
  // The numbers are checked whether or not the effect is on. An angle of 400 with a distance of 2
  // reports only the angle.
  return first_of(colour_fault("colour", colour), kAngle.fault("angle", angle),
                  kDistance.fault("distance", distance), kSoftness.fault("softness", softness));
}

std::string TextGlow::fault() const {
  return first_of(colour_fault("colour", colour), kSize.fault("size", size),
                  kStrength.fault("strength", strength));
}

std::string TextOutline2::fault() const {
  return first_of(colour_fault("colour", colour), kWidth.fault("width", width));
}

std::string TextExtrusion::fault() const {
  return first_of(colour_fault("colour", colour), kDepth.fault("depth", depth),
                  kAngle.fault("angle", angle));
}

}  // namespace brenvale
