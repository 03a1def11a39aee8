// Running driver scripts.
#include "platform/host/HeadlessDriver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/ScrollView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/host/SceneDump.hpp"
#include "platform/services/media/ImageCodec.hpp"

namespace brenvale {

namespace {

constexpr const char* kStepKinds[] = {"frames", "seconds", "tap",    "type",       "key",   "slide",
                                      "drag",   "pinch",   "twist",  "focus",      "pause", "dump",
                                      "log",    "wait",    "settle", "screenshot", "drop"};

std::string step_kind(const nlohmann::json& step) {
  if (!step.is_object()) return {};
  for (const char* k : kStepKinds)
    if (step.contains(k)) return k;
  return {};
}

using nlohmann::json;

std::string shown(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// A number from min to max, or the refusal naming what it is for.
double bounded(const json& j, const std::string& what, double min, double max) {
  if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < min ||
      j.get<double>() > max)
    throw std::invalid_argument(what + " must be a number from " + shown(min) + " to " +
                                shown(max));
  return j.get<double>();
}

double number(const json& step, const char* key, double min, double max) {
  return bounded(step.contains(key) ? step[key] : json(), std::string("\"") + key + "\"", min, max);
}

// A whole number from 0 to max; unsigned, as JSON reads 0 and above, so no cast can wrap.
int whole_number(const json& j, const std::string& what, int max) {
  if (!j.is_number_unsigned() || j.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
    throw std::invalid_argument(what + " must be a whole number from 0 to " + std::to_string(max));
  return static_cast<int>(j.get<std::uint64_t>());
}

Vec2 point(const json& gesture, const char* key) {
  const std::string what = std::string("\"") + key + "\"";
  const json& j = gesture.contains(key) ? gesture[key] : json();
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    throw std::invalid_argument(what + " must be [x, y]");
  const double limit = HeadlessDriver::kMaxCoordinate;
  return {static_cast<float>(bounded(j[0], what + " x", -limit, limit)),
          static_cast<float>(bounded(j[1], what + " y", -limit, limit))};
}

// A gesture's object, checked before any of its fields is read.
const json& gesture_of(const json& step, const std::string& kind) {
  if (!step[kind].is_object())
    throw std::invalid_argument("\"" + kind + "\" must be an object of the gesture's fields");
  return step[kind];
}

// The frames a gesture's "seconds" (default half a second) cover.
int gesture_frames(const json& gesture) {
  double seconds = gesture.contains("seconds")
                       ? number(gesture, "seconds", 0, HeadlessDriver::kMaxSeconds)
                       : 0.5;
  return GestureScript::frames_for(seconds);
}

// The deepest nesting of arrays and objects in JSON text, read without parsing it, so a
// hostile script cannot exhaust the stack of anything that walks the parsed tree.
int nesting_depth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// The nearest ancestor of n whose clipping hides the point p, or null when none does.
Node* clipping_ancestor(Node& n, Vec2 p) {
  for (Node* a = n.parent(); a; a = a->parent())
    for (const auto& c : a->components())
      if (c->clips_children() && !a->rect().contains_screen_point(p)) return a;
  return nullptr;
}

// One finger across the viewport that moves the content to bring the node's centre towards
// the viewport's, by at most most of the viewport, so the finger stays inside it.
GestureScript::Frames scroll_drag(const ScrollView& scroll, Node& n) {
  const Rect view = scroll.node().rect().screen_rect();
  const Vec2 want = view.center() - n.rect().screen_rect().center();
  const float reach = 0.8f;
  const Vec2 shift{
      scroll.horizontal ? std::clamp(want.x, -reach * view.width, reach * view.width) : 0,
      scroll.vertical ? std::clamp(want.y, -reach * view.height, reach * view.height) : 0};
  return GestureScript::drag(view.center() - shift * 0.5f, view.center() + shift * 0.5f,
                             GestureScript::frames_for(0.2));
}

// What the node's components read: the "text" of their dumps, as a script sees them.
std::vector<std::string> texts_of(const Node& n) {
  std::vector<std::string> out;
  for (const auto& c : n.components()) {
    json dumped;
    c->dump(dumped);
    if (dumped.contains("text") && dumped["text"].is_string()) out.push_back(dumped["text"]);
  }
  return out;
}

std::string quoted_list(const std::vector<std::string>& texts) {
  std::string out;
  for (const auto& t : texts) out += (out.empty() ? "\"" : ", \"") + t + "\"";
  return out;
}

// The start of a step's JSON, for a message.
std::string quote(const json& step) {
  std::string text = step.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() <= HeadlessDriver::kMaxQuote) return text;
  std::size_t cut = HeadlessDriver::kMaxQuote;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8
  return text.substr(0, cut) + "...";
}

}  // namespace

HeadlessDriver::HeadlessDriver(nlohmann::json script, std::ostream& out, std::ostream& err,
                               double wait_seconds)
    : script_(std::move(script)),
      out_(out),
      err_(err),
      wait_seconds_(std::clamp(wait_seconds, 0.0, kMaxWaitSeconds)) {}

bool HeadlessDriver::parse(const std::string& text, nlohmann::json& script, std::string& error) {
  if (nesting_depth(text) > kMaxNesting) {
    error = "the script is nested deeper than " + std::to_string(kMaxNesting) + " levels";
    return false;
  }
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
      error = "step " + std::to_string(i + 1) + ": not a known step: " + quote(script[i]);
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

void HeadlessDriver::frames(Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.frame();
}

bool HeadlessDriver::frames_until(Engine& engine, const std::function<bool()>& done) {
  using RealClock = std::chrono::steady_clock;
  const auto deadline = RealClock::now() + std::chrono::duration_cast<RealClock::duration>(
                                               std::chrono::duration<double>(wait_seconds_));
  while (!done()) {
    if (RealClock::now() >= deadline) return false;
    engine.frame();
    std::this_thread::sleep_for(kWaitPause);
  }
  return true;
}

void HeadlessDriver::wait_for(Engine& engine, const nlohmann::json& path, bool must_show,
                              const std::string* text) {
  if (!path.is_string()) throw std::invalid_argument("the node path must be a string");
  const std::string where = path.get<std::string>();
  auto ready = [&] {
    const Node* n = engine.find(where);
    if (!n || (must_show && !n->live())) return false;
    if (!text) return true;
    const auto texts = texts_of(*n);
    return std::find(texts.begin(), texts.end(), *text) != texts.end();
  };
  if (frames_until(engine, ready)) return;
  const std::string waited = " after waiting " + shown(wait_seconds_) + " s";
  const Node* n = engine.find(where);
  if (!n) throw std::invalid_argument("no node at path \"" + where + "\"" + waited);
  if (must_show && !n->live())
    throw std::invalid_argument("the node at \"" + where +
                                "\" is still hidden (it or a parent is inactive)" + waited);
  const auto texts = texts_of(*n);
  throw std::invalid_argument(
      "the node at \"" + where + "\" does not read \"" + *text + "\"" + waited + " (" +
      (texts.empty() ? "it has no text" : "it reads " + quoted_list(texts)) + ")");
}

void HeadlessDriver::settle(Engine& engine) {
  int quiet = 0;
  std::vector<Engine::PendingWork> last_seen;  // the work last found under way
  const bool settled = frames_until(engine, [&] {
    auto under_way = engine.pending_work();
    quiet = under_way.empty() ? quiet + 1 : 0;
    if (!under_way.empty()) last_seen = std::move(under_way);
    return quiet > kSettleQuietFrames;
  });
  // Time that ran out before any work was seen leaves nothing to wait for.
  if (settled || last_seen.empty()) return;
  std::string what;
  for (const auto& w : last_seen)
    what += (what.empty() ? "" : ", ") + w.what + ": " + std::to_string(w.count);
  throw std::invalid_argument("background work still under way after waiting " +
                              shown(wait_seconds_) + " s: " + what);
}

void HeadlessDriver::play(Engine& engine, const std::vector<std::vector<InputEvent>>& frames) {
  GestureScript::play(engine, frames);
}

void HeadlessDriver::run_step(Engine& engine, const nlohmann::json& step) {
  const std::string kind = step_kind(step);
  const auto& arg = step[kind];
  if (kind == "frames") {
    frames(engine, whole_number(arg, "\"frames\"", kMaxFramesPerStep));
  } else if (kind == "seconds") {
    frames(engine, GestureScript::frames_for(number(step, "seconds", 0, kMaxSeconds)));
  } else if (kind == "wait") {
    if (step.contains("text") && !step["text"].is_string())
      throw std::invalid_argument("\"text\" must be a string");
    const std::string* text =
        step.contains("text") ? step["text"].get_ptr<const std::string*>() : nullptr;
    wait_for(engine, arg, true, text);
  } else if (kind == "settle") {
    if (arg != true) throw std::invalid_argument("\"settle\" must be true");
    settle(engine);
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
    } else if (arg == "undo" || arg == "redo" || arg == "select_all") {
      play(engine, {{{InputEvent::Kind::Command, 0, {}, arg.get<std::string>()}}});
    } else {
      throw std::invalid_argument(
          "\"key\" must be \"back\", \"enter\", \"backspace\", \"undo\", \"redo\" or "
          "\"select_all\"");
    }
  } else if (kind == "slide") {
    slide(engine, step);
  } else if (kind == "drag") {
    drag(engine, gesture_of(step, kind));
  } else if (kind == "pinch") {
    pinch(engine, gesture_of(step, kind));
  } else if (kind == "twist") {
    twist(engine, gesture_of(step, kind));
  } else if (kind == "focus" || kind == "pause") {
    if (!arg.is_boolean()) throw std::invalid_argument("\"" + kind + "\" must be true or false");
    kind == "focus" ? engine.post_focus(arg.get<bool>()) : engine.post_pause(arg.get<bool>());
    frames(engine, 1);
  } else if (kind == "dump") {
    int depth = step.contains("depth") ? whole_number(step["depth"], "\"depth\"", kMaxNesting) : 0;
    out_ << nlohmann::json{{"dump", SceneDump::node(node_at(engine, arg), depth)}}.dump() << "\n";
  } else if (kind == "log") {
    auto lines = nlohmann::json::array();
    for (const auto& l : engine.log().lines_since(log_mark_))
      lines.push_back({{"text", l.text}, {"error", l.error}});
    nlohmann::json report{{"log", lines}};
    // Lines the log no longer keeps are counted, so a script knows some went unseen.
    if (std::size_t dropped = engine.log().dropped_since(log_mark_)) report["dropped"] = dropped;
    log_mark_ = engine.log().size();
    out_ << report.dump() << "\n";
  } else if (kind == "drop") {
    if (!arg.is_string() || arg.get<std::string>().empty() ||
        arg.get<std::string>().find('\0') != std::string::npos)
      throw std::invalid_argument("\"drop\" must be a file name, without NUL bytes");
    play(engine, {{{InputEvent::Kind::Drop, 0, {}, arg.get<std::string>()}}});
  } else if (kind == "screenshot") {
    if (!arg.is_string() || arg.get<std::string>().empty() ||
        arg.get<std::string>().find('\0') != std::string::npos)
      throw std::invalid_argument("\"screenshot\" must be a file name, without NUL bytes");
    screenshot(engine, arg.get<std::string>());
  }
}

Node& HeadlessDriver::reachable_node_at(Engine& engine, const nlohmann::json& path) const {
  Node& n = node_at(engine, path);
  if (!n.live())
    throw std::invalid_argument("the node at \"" + path.get<std::string>() +
                                "\" is hidden (it or a parent is inactive)");
  const Rect on_screen = n.rect().screen_rect();
  if (!(on_screen.width > 0 && on_screen.height > 0) ||
      !n.rect().contains_screen_point(on_screen.center()))
    throw std::invalid_argument("the node at \"" + path.get<std::string>() +
                                "\" has no area on screen (zero size or scale)");
  return n;
}

void HeadlessDriver::tap(Engine& engine, const nlohmann::json& path) {
  // A node still to come (a catalog button) is waited for; one there but hidden is refused.
  wait_for(engine, path, false, nullptr);
  Node& n = reachable_node_at(engine, path);
  bring_into_view(engine, n, path.get<std::string>());
  Vec2 c = n.rect().screen_rect().center();
  play(engine, {{{InputEvent::Kind::TouchDown, 0, c}}, {{InputEvent::Kind::TouchUp, 0, c}}});
}

void HeadlessDriver::bring_into_view(Engine& engine, Node& n, const std::string& path) {
  for (int drag = 0; drag < kMaxScrollDrags; ++drag) {
    Node* clip = clipping_ancestor(n, n.rect().screen_rect().center());
    if (!clip) return;
    auto* scroll = clip->get_component<ScrollView>();
    if (!scroll)
      throw std::invalid_argument("the node at \"" + path + "\" lies outside \"" + clip->path() +
                                  "\", which hides it and does not scroll");
    const Vec2 before = scroll->content_offset();
    play(engine, scroll_drag(*scroll, n));
    if (scroll->content_offset() == before)
      throw std::invalid_argument("the node at \"" + path + "\" lies outside the view of \"" +
                                  clip->path() + "\", and dragging it does not bring the node in");
  }
  throw std::invalid_argument("the node at \"" + path + "\" is still out of view after " +
                              std::to_string(kMaxScrollDrags) + " drags");
}

void HeadlessDriver::slide(Engine& engine, const nlohmann::json& step) {
  Node& n = reachable_node_at(engine, step["slide"]);
  auto* slider = n.get_component<Slider>();
  if (!slider) throw std::invalid_argument("the node has no slider");
  double v = number(step, "value", slider->min_value(), slider->max_value());
  float span = slider->max_value() - slider->min_value();
  float t = span != 0 ? static_cast<float>((v - double(slider->min_value())) / double(span)) : 0;
  Rect r = n.rect().rect();
  Vec3 p = n.rect().world_matrix().multiply_point({r.x + r.width * t, r.y + r.height * 0.5f, 0});
  Vec2 at{p.x, p.y};
  play(engine, {{{InputEvent::Kind::TouchDown, 0, at}}, {{InputEvent::Kind::TouchUp, 0, at}}});
}

void HeadlessDriver::drag(Engine& engine, const nlohmann::json& gesture) {
  Vec2 from = point(gesture, "from");
  Vec2 to = point(gesture, "to");
  play(engine, GestureScript::drag(from, to, gesture_frames(gesture)));
}

void HeadlessDriver::pinch(Engine& engine, const nlohmann::json& gesture) {
  Vec2 c = point(gesture, "at");
  double k = number(gesture, "scale", kMinScale, kMaxScale);
  play(engine, GestureScript::pinch(c, static_cast<float>(k), gesture_frames(gesture)));
}

void HeadlessDriver::twist(Engine& engine, const nlohmann::json& gesture) {
  Vec2 c = point(gesture, "at");
  double degrees = number(gesture, "degrees", -kMaxDegrees, kMaxDegrees);
  play(engine, GestureScript::twist(c, static_cast<float>(degrees), gesture_frames(gesture)));
}

void HeadlessDriver::screenshot(Engine& engine, const std::string& file) {
  auto png = ImageCodec::encode_png(engine.frame_buffer());
  std::ofstream f(file, std::ios::binary);
  if (!png.error.empty() || !f.write(reinterpret_cast<const char*>(png.bytes.data()),
                                     static_cast<std::streamsize>(png.bytes.size())))
    throw std::runtime_error("could not write the screenshot to " + file);
}

}  // namespace brenvale
