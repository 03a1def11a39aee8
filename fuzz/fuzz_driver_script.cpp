// The driver's script reader and its steps: any text is refused with a message, or runs on a
// small screen (a slider, a field, a button) to its end or to a step's clear failure.
// Scripts that would only cost time (many frames) or write files (screenshots) are parsed
// but not run.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzCheck.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/host/HeadlessDriver.hpp"

namespace {

using namespace brenvale;
using nlohmann::json;

constexpr double kMaxFrames = 240;

double seconds_in(const json& holder) {
  if (!holder.is_object()) return 0;
  auto s = holder.find("seconds");
  return s != holder.end() && s->is_number() ? std::fabs(s->get<double>()) : 0.5;
}

// At least as many frames as the driver will run for the step, whichever kind it takes.
double frames_asked(const json& step) {
  double frames = 2;
  if (auto n = step.find("frames"); n != step.end() && n->is_number())
    frames += std::fabs(n->get<double>());
  if (auto s = step.find("seconds"); s != step.end() && s->is_number())
    frames += std::fabs(s->get<double>()) * 60;
  for (const char* gesture : {"drag", "pinch", "twist"})
    if (auto g = step.find(gesture); g != step.end()) frames += seconds_in(*g) * 60 + 2;
  return frames;
}

bool cheap_and_harmless(const json& script) {
  double frames = 0;
  for (const json& step : script) {
    if (step.contains("screenshot")) return false;
    frames += frames_asked(step);
  }
  return frames <= kMaxFrames;
}

void build(Node& root) {
  Node& canvas = root.create_child("Canvas");
  canvas.add_component<Canvas>();
  Node& slider = canvas.create_child("Slider");
  slider.rect().place({0.5f, 0.8f}, {}, {40, 8});
  slider.add_component<Slider>();
  Node& field = canvas.create_child("Field");
  field.rect().place({0.5f, 0.5f}, {}, {40, 10});
  field.add_component<TextField>();
  Node& button = canvas.create_child("Button");
  button.rect().place({0.5f, 0.2f}, {}, {20, 10});
  button.add_component<Button>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brenvale::Result<json> parsed =
      HeadlessDriver::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (!parsed) {
    fuzz::check(!parsed.error().empty(), "a refused script has a message");
    return 0;
  }
  const json& script = *parsed;
  if (!cheap_and_harmless(script)) return 0;
  Engine engine({.width = 64, .height = 64});
  engine.register_screen(0, "fuzz", build);
  engine.load_screen(0);
  std::ostringstream out, err;
  // Nothing on this screen appears later, so waiting for a missing node would only cost time.
  int code = HeadlessDriver(script, out, err, 0).run(engine);
  fuzz::check(code == 0 || (code == 2 && !err.str().empty()), "a run ends or names its fault");
  return 0;
}
