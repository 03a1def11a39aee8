// Running driver scripts.
#include "platform/host/HeadlessDriver.hpp"

#include <cmath>
#include <fstream>
#include <ostream>

#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/host/SceneDump.hpp"
#include "platform/services/media/ImageCodec.hpp"

namespace brenvale {

namespace {

constexpr const char* kStepKinds[] = {"frames", "seconds", "tap",   "type",      "key",
                                      "slide",  "drag",    "pinch", "twist",     "focus",
                                      "pause",  "dump",    "log",   "screenshot"};

std::string step_kind(const nlohmann::json& step) {
  if (!step.is_object()) return {};
  for (const char* k : kStepKinds)
    if (step.contains(k)) return k;
  return {};
}

Vec2 point(const nlohmann::json& j, const char* what) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    throw std::invalid_argument(std::string(what) + " must be [x, y]");
  return {j[0].get<float>(), j[1].get<float>()};
}

double number(const nlohmann::json& j, const char* key) {
  if (!j.contains(key) || !j[key].is_number())
    throw std::invalid_argument(std::string("\"") + key + "\" must be a number");
  return j[key].get<double>();
}

}  // namespace

HeadlessDriver::HeadlessDriver(nlohmann::json script, std::ostream& out, std::ostream& err)
    : script_(std::move(script)), out_(out), err_(err) {}

bool HeadlessDriver::parse(const std::string& text, nlohmann::json& script, std::string& error) {
  script = nlohmann::json::parse(text, nullptr, false);
  if (script.is_discarded()) {
    error = "the script is not valid JSON";
    return false;
  }
  if (!script.is_array()) {
    error = "the script must be a JSON array of steps";
    return false;
  }
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (step_kind(script[i]).empty()) {
      error = "step " + std::to_string(i + 1) + ": not a known step: " + script[i].dump();
      return false;
    }
  }
  return true;
}

int HeadlessDriver::run(Engine& engine) {
  log_mark_ = engine.log().size();
  for (std::size_t i = 0; i < script_.size(); ++i) {
    const auto& step = script_[i];
    try {
      run_step(engine, step);
    } catch (const std::exception& e) {
      err_ << "brenvale drive: step " << (i + 1) << " (" << step_kind(step) << "): " << e.what()
           << "\n";
      return 2;
    }
  }
  out_.flush();
  return 0;
}

Node& HeadlessDriver::node_at(Engine& engine, const nlohmann::json& path) const {
  if (!path.is_string()) throw std::invalid_argument("the node path must be a string");
  Node* n = engine.find(path.get<std::string>());
  if (!n) throw std::invalid_argument("no node at path \"" + path.get<std::string>() + "\"");
  return *n;
}

int HeadlessDriver::frames_for(const Engine&, double seconds) const {
  return GestureScript::frames_for(seconds);
}

void HeadlessDriver::frames(Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.frame();
}

void HeadlessDriver::play(Engine& engine, const std::vector<std::vector<InputEvent>>& frames) {
  GestureScript::play(engine, frames);
}

void HeadlessDriver::run_step(Engine& engine, const nlohmann::json& step) {
  const std::string kind = step_kind(step);
  const auto& arg = step[kind];
  if (kind == "frames") {
    if (!arg.is_number_integer() || arg.get<int>() < 0)
      throw std::invalid_argument("\"frames\" must be a whole number");
    frames(engine, arg.get<int>());
  } else if (kind == "seconds") {
    frames(engine, frames_for(engine, number(step, "seconds")));
  } else if (kind == "tap") {
    tap(engine, arg);
  } else if (kind == "type") {
    if (!arg.is_string()) throw std::invalid_argument("\"type\" must be a string");
    play(engine, {{{InputEvent::Kind::Text, 0, {}, arg.get<std::string>()}}});
  } else if (kind == "key") {
    if (arg == "back") {
      play(engine, {{{InputEvent::Kind::Back}}});
    } else if (arg == "enter" || arg == "backspace") {
      auto k = arg == "enter" ? InputEvent::Kind::Enter : InputEvent::Kind::Backspace;
      play(engine, {{{k}}});
    } else {
      throw std::invalid_argument("\"key\" must be \"back\", \"enter\" or \"backspace\"");
    }
  } else if (kind == "slide") {
    slide(engine, step);
  } else if (kind == "drag") {
    drag(engine, arg);
  } else if (kind == "pinch") {
    pinch(engine, arg);
  } else if (kind == "twist") {
    twist(engine, arg);
  } else if (kind == "focus" || kind == "pause") {
    if (!arg.is_boolean()) throw std::invalid_argument("\"" + kind + "\" must be true or false");
    kind == "focus" ? engine.post_focus(arg.get<bool>()) : engine.post_pause(arg.get<bool>());
    frames(engine, 1);
  } else if (kind == "dump") {
    int depth = step.value("depth", 0);
    out_ << nlohmann::json{{"dump", SceneDump::node(node_at(engine, arg), depth)}}.dump() << "\n";
  } else if (kind == "log") {
    auto lines = nlohmann::json::array();
    for (const auto& l : engine.log().lines_since(log_mark_))
      lines.push_back({{"text", l.text}, {"error", l.error}});
    log_mark_ = engine.log().size();
    out_ << nlohmann::json{{"log", lines}}.dump() << "\n";
  } else if (kind == "screenshot") {
    if (!arg.is_string()) throw std::invalid_argument("\"screenshot\" must be a file name");
    screenshot(engine, arg.get<std::string>());
  }
}

void HeadlessDriver::tap(Engine& engine, const nlohmann::json& path) {
  Node& n = node_at(engine, path);
  Vec2 c = n.rect().screen_rect().center();
  play(engine, {{{InputEvent::Kind::TouchDown, 0, c}}, {{InputEvent::Kind::TouchUp, 0, c}}});
}

void HeadlessDriver::slide(Engine& engine, const nlohmann::json& step) {
  Node& n = node_at(engine, step["slide"]);
  auto* slider = n.get_component<Slider>();
  if (!slider) throw std::invalid_argument("the node has no slider");
  double v = number(step, "value");
  float span = slider->max_value() - slider->min_value();
  float t = span != 0 ? static_cast<float>((v - double(slider->min_value())) / double(span)) : 0;
  Rect r = n.rect().rect();
  Vec3 p = n.rect().world_matrix().multiply_point({r.x + r.width * t, r.y + r.height * 0.5f, 0});
  Vec2 at{p.x, p.y};
  play(engine, {{{InputEvent::Kind::TouchDown, 0, at}}, {{InputEvent::Kind::TouchUp, 0, at}}});
}

void HeadlessDriver::drag(Engine& engine, const nlohmann::json& gesture) {
  Vec2 from = point(gesture.value("from", nlohmann::json()), "\"from\"");
  Vec2 to = point(gesture.value("to", nlohmann::json()), "\"to\"");
  play(engine, GestureScript::drag(from, to, frames_for(engine, gesture.value("seconds", 0.5))));
}

void HeadlessDriver::pinch(Engine& engine, const nlohmann::json& gesture) {
  Vec2 c = point(gesture.value("at", nlohmann::json()), "\"at\"");
  double k = number(gesture, "scale");
  if (k <= 0) throw std::invalid_argument("\"scale\" must be above 0");
  play(engine, GestureScript::pinch(c, static_cast<float>(k),
                                    frames_for(engine, gesture.value("seconds", 0.5))));
}

void HeadlessDriver::twist(Engine& engine, const nlohmann::json& gesture) {
  Vec2 c = point(gesture.value("at", nlohmann::json()), "\"at\"");
  float degrees = static_cast<float>(number(gesture, "degrees"));
  play(engine, GestureScript::twist(c, degrees, frames_for(engine, gesture.value("seconds", 0.5))));
}

void HeadlessDriver::screenshot(Engine& engine, const std::string& file) {
  auto png = ImageCodec::encode_png(engine.frame_buffer());
  std::ofstream f(file, std::ios::binary);
  if (!png.error.empty() || !f.write(reinterpret_cast<const char*>(png.bytes.data()),
                                     static_cast<std::streamsize>(png.bytes.size())))
    throw std::runtime_error("could not write the screenshot to " + file);
}

}  // namespace brenvale
