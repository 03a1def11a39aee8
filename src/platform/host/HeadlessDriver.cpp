// Running driver scripts.
#include "platform/host/HeadlessDriver.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/core/Utf8.hpp"
#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/ScrollView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/host/SceneDump.hpp"
#include "platform/host/StepChecks.hpp"
#include "platform/services/media/ImageCodec.hpp"

namespace brenvale {

namespace {

using nlohmann::json;

// The deepest nesting of arrays and objects in JSON text, read without parsing it, so a
// hostile script cannot exhaust the stack of anything that walks the parsed tree.
int nesting_depth(std::string_view text) {
  // Brackets inside strings do not count: [[], {"a": "["}] has a depth of 2. Unbalanced text can
  // drive depth below zero, which does no harm, as only the deepest value is returned and the
  // parser judges the syntax later.
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Steps over the escaped character, so that an escaped quote does not end the string.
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
  // Starts at the parent, because a node's clipping applies to its children and not to itself.
  for (Node* a = n.parent(); a; a = a->parent())
    for (const auto& c : a->components())
      if (c->clips_children() && !a->rect().contains_screen_point(p)) return a;
  return nullptr;
}

// One finger across the viewport that moves the content to bring the node's centre towards
// the viewport's, by at most most of the viewport, so the finger stays inside it.
GestureScript::Frames scroll_drag(const ScrollView& scroll, Node& n) {
  const Rect view = scroll.node().rect().screen_rect();
  // How far the content has to move; the finger makes the same movement.
  const Vec2 want = view.center() - n.rect().screen_rect().center();
  const float reach = 0.8f;
  const Vec2 shift{
      scroll.horizontal ? std::clamp(want.x, -reach * view.width, reach * view.width) : 0,
      scroll.vertical ? std::clamp(want.y, -reach * view.height, reach * view.height) : 0};
  // The drag is laid evenly around the viewport's centre, so at the full reach of 0.8 the finger
  // goes no further than 0.4 of the size to either side: in a view 100 wide, from 10 to 90. An
  // axis that does not scroll has no shift.
  return GestureScript::drag(view.center() - shift * 0.5f, view.center() + shift * 0.5f,
                             GestureScript::frames_for(0.2));
}

// What the node's components read: the "text" of their dumps, as a script sees them.
std::vector<std::string> texts_of(const Node& n) {
  std::vector<std::string> out;
  for (const auto& c : n.components()) {
    json dumped;
    c->dump(dumped);
    // A component that dumped nothing leaves a null value, for which contains is false, so it is
    // passed over.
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
  // Invalid UTF-8 is replaced, because dump would otherwise throw while an error message is being
  // put together.
  std::string text = step.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() <= HeadlessDriver::kMaxQuote) return text;
  // Cuts at the end of a whole character, so the message remains valid UTF-8.
  return text.substr(0, Utf8::whole_prefix(text, HeadlessDriver::kMaxQuote)) + "...";
}

}  // namespace

HeadlessDriver::HeadlessDriver(const nlohmann::json& script, std::ostream& out, std::ostream& err,
                               double wait_seconds)
    : out_(out), err_(err), wait_seconds_(std::clamp(wait_seconds, 0.0, kMaxWaitSeconds)) {
  // Reading a step does not refuse it: a field of the wrong type is noted in the step, for example
  // as fits being false, and turned down when the step runs.
  for (const nlohmann::json& step : script) steps_.push_back(ScriptStep::read(step));
}

bool HeadlessDriver::parse(const std::string& text, nlohmann::json& script, std::string& error) {
  // Must come before the parsing, as it is what limits the depth of the tree that the parser, dump
  // and quote walk through.
  if (nesting_depth(text) > kMaxNesting) {
    error = "the script is nested deeper than " + std::to_string(kMaxNesting) + " levels";
    return false;
  }
  // The last argument turns exceptions off, so bad text gives a discarded value, tested next.
  script = nlohmann::json::parse(text, nullptr, false);
  if (script.is_discarded()) {
    error = "the script is not valid JSON";
    return false;
  }
  if (!script.is_array()) {
    error = "the script must be a JSON array of steps";
    return false;
  }
  // Only the kind of each step is checked here, before anything runs. Wrong fields are found by
  // run_step, so the steps before such a step will already have been played. run_step refuses no
  // unknown kind, which makes this check the one that catches a misspelt step.
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (ScriptStep::kind_of(script[i]).empty()) {
      error = "step " + std::to_string(i + 1) + ": not a known step: " + quote(script[i]);
      return false;
    }
  }
  return true;
}

int HeadlessDriver::run(Engine& engine) {
  // The first log step reports from here on, leaving out what was logged before the script began.
  log_mark_ = engine.log().size();
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    Refusal refused;
    // The driver refuses steps by its own return; a fault the engine throws ends the run too.
    try {
      // An empty refusal means the step went through. The first one that is not empty ends the run
      // with 2, and the steps after it are not played; a run to the end gives 0.
      refused = run_step(engine, steps_[i]);
    } catch (const std::exception& e) {
      refused = e.what();
    }
    if (!refused.empty()) {
      err_ << "brenvale drive: step " << (i + 1) << " (" << steps_[i].kind << "): " << refused
           << "\n";
      return 2;
    }
  }
  out_.flush();
  return 0;
}

Node* HeadlessDriver::node_at(Engine& engine, const Path& path, Refusal& refused) const {
  if (!path.fits) {
    refused = "the node path must be a string";
    return nullptr;
  }
  Node* n = engine.find(path.value);
  if (!n) refused = "no node at path \"" + path.value + "\"";
  return n;
}

void HeadlessDriver::frames(Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.frame();
}

bool HeadlessDriver::frames_until(Engine& engine, const std::function<bool()>& done) {
  using RealClock = std::chrono::steady_clock;
  // The limit is in real time, not in frames, since the work waited for may run outside the
  // engine's frames.
  const auto deadline = RealClock::now() + std::chrono::duration_cast<RealClock::duration>(
                                               std::chrono::duration<double>(wait_seconds_));
  // The condition is tested before the time, so even with a wait of 0 seconds something already
  // true succeeds, and without running a frame. On failure no frame has run since the last test.
  while (!done()) {
    if (RealClock::now() >= deadline) return false;
    engine.frame();
    std::this_thread::sleep_for(kWaitPause);
  }
  return true;
}

// Waits for a node to exist, with must_show also for it to be live, and with a non-null text also
// for one of its components to read exactly that text.
HeadlessDriver::Refusal HeadlessDriver::wait_for(Engine& engine, const Path& path, bool must_show,
                                                 const std::string* text) {
  if (!path.fits) return "the node path must be a string";
  const std::string& where = path.value;
  auto ready = [&] {
    // Looked up afresh in each round, since the frames in between can create or remove nodes.
    const Node* n = engine.find(where);
    if (!n || (must_show && !n->live())) return false;
    if (!text) return true;
    const auto texts = texts_of(*n);
    return std::find(texts.begin(), texts.end(), *text) != texts.end();
  };
  if (frames_until(engine, ready)) return {};
  // Looks again at the node to say which condition failed. No frame has run since ready last
  // returned false, so once the node is found and not hidden, the text was what was missing; that
  // is why text can be dereferenced at the end.
  const std::string waited = " after waiting " + StepChecks::shown(wait_seconds_) + " s";
  const Node* n = engine.find(where);
  if (!n) return "no node at path \"" + where + "\"" + waited;
  if (must_show && !n->live())
    return "the node at \"" + where + "\" is still hidden (it or a parent is inactive)" + waited;
  const auto texts = texts_of(*n);
  return "the node at \"" + where + "\" does not read \"" + *text + "\"" + waited + " (" +
         (texts.empty() ? "it has no text" : "it reads " + quoted_list(texts)) + ")";
}

HeadlessDriver::Refusal HeadlessDriver::settle(Engine& engine) {
  int quiet = 0;
  std::vector<Engine::PendingWork> last_seen;  // the work last found under way
  const bool settled = frames_until(engine, [&] {
    auto under_way = engine.pending_work();
    // The checks without work have to follow one another: any work found sets the count back to 0.
    // This covers work that starts a little after other work has ended, such as a second load set
    // off by the first.
    quiet = under_way.empty() ? quiet + 1 : 0;
    // Kept for the message, because the list may be empty at the moment time runs out.
    if (!under_way.empty()) last_seen = std::move(under_way);
    return quiet > kSettleQuietFrames;
  });
  // Time that ran out before any work was seen leaves nothing to wait for.
  if (settled || last_seen.empty()) return {};
  std::string what;
  for (const auto& w : last_seen)
    what += (what.empty() ? "" : ", ") + w.what + ": " + std::to_string(w.count);
  return "background work still under way after waiting " + StepChecks::shown(wait_seconds_) +
         " s: " + what;
}

void HeadlessDriver::play(Engine& engine, const std::vector<std::vector<InputEvent>>& frames) {
  GestureScript::play(engine, frames);
}

// Carries out one step and returns why it was refused, or nothing. checks gathers what is wrong
// with the fields, and each branch looks at its refusal before using the values it read, so a step
// with a bad field has no effect on the engine.
HeadlessDriver::Refusal HeadlessDriver::run_step(Engine& engine, const ScriptStep& step) {
  const std::string& kind = step.kind;
  StepChecks checks;
  if (kind == "frames") {
    const int n = checks.whole_number(step.whole, "\"frames\"", kMaxFramesPerStep);
    if (checks.refusal().empty()) frames(engine, n);
  } else if (kind == "seconds") {
    const double seconds = checks.number(step.number, "\"seconds\"", 0, kMaxSeconds);
    if (checks.refusal().empty()) frames(engine, GestureScript::frames_for(seconds));
  } else if (kind == "wait") {
    if (step.wait_text.given && !step.wait_text.fits) return "\"text\" must be a string";
    // Here the node has to be visible as well, unlike in tap, which refuses a hidden node instead
    // of waiting for it to show.
    return wait_for(engine, step.text, true,
                    step.wait_text.given ? &step.wait_text.value : nullptr);
  } else if (kind == "settle") {
    if (!step.flag.fits || !step.flag.value) return "\"settle\" must be true";
    return settle(engine);
  } else if (kind == "tap") {
    return tap(engine, step.text);
  } else if (kind == "type") {
    if (!step.text.fits) return "\"type\" must be a string";
    // The braces are a list of frames, each a list of events: one frame with one text event here,
    // two frames in tap.
    play(engine, {{{InputEvent::Kind::Text, 0, {}, step.text.value}}});
  } else if (kind == "key") {
    // A key that is not a string becomes an empty one and so ends in the message listing the
    // allowed keys.
    const std::string& key = step.text.fits ? step.text.value : std::string();
    if (key == "back") {
      play(engine, {{{InputEvent::Kind::Back}}});
    } else if (key == "enter" || key == "backspace") {
      auto k = key == "enter" ? InputEvent::Kind::Enter : InputEvent::Kind::Backspace;
      play(engine, {{{k}}});
    } else if (key == "undo" || key == "redo" || key == "select_all") {
      play(engine, {{{InputEvent::Kind::Command, 0, {}, key}}});
    } else {
      return "\"key\" must be \"back\", \"enter\", \"backspace\", \"undo\", \"redo\" or "
             "\"select_all\"";
    }
  } else if (kind == "slide") {
    return slide(engine, step);
  } else if (kind == "drag" || kind == "pinch" || kind == "twist") {
    return gesture(engine, step);
  } else if (kind == "focus" || kind == "pause") {
    if (!step.flag.fits) return "\"" + kind + "\" must be true or false";
    kind == "focus" ? engine.post_focus(step.flag.value) : engine.post_pause(step.flag.value);
    frames(engine, 1);
  } else if (kind == "dump") {
    const int depth =
        step.depth.given ? checks.whole_number(step.depth, "\"depth\"", kMaxNesting) : 0;
    if (!checks.refusal().empty()) return checks.refusal();
    Refusal refused;
    Node* n = node_at(engine, step.text, refused);
    if (!n) return refused;
    out_ << nlohmann::json{{"dump", SceneDump::node(*n, depth)}}.dump() << "\n";
  } else if (kind == "log") {
    return log_step(engine);
  } else if (kind == "drop") {
    const std::string& file = checks.file_name(step.text, kind);
    if (checks.refusal().empty()) play(engine, {{{InputEvent::Kind::Drop, 0, {}, file}}});
  } else if (kind == "screenshot") {
    const std::string& file = checks.file_name(step.text, kind);
    if (checks.refusal().empty()) return screenshot(engine, file);
  }
  return checks.refusal();
}

HeadlessDriver::Refusal HeadlessDriver::log_step(Engine& engine) {
  auto lines = nlohmann::json::array();
  for (const auto& l : engine.log().lines_since(log_mark_))
    lines.push_back({{"text", l.text}, {"error", l.error}});
  nlohmann::json report{{"log", lines}};
  // Lines the log no longer keeps are counted, so a script knows some went unseen.
  if (std::size_t dropped = engine.log().dropped_since(log_mark_)) report["dropped"] = dropped;
  // Moves the mark past the lines just reported, so the next log step gives only newer ones.
  log_mark_ = engine.log().size();
  out_ << report.dump() << "\n";
  return {};
}

// Finds a node that a touch can hit, without waiting for it or scrolling to it. refused must be
// empty on entry, since any text in it makes the result null.
Node* HeadlessDriver::reachable_node_at(Engine& engine, const Path& path, Refusal& refused) const {
  Node* n = node_at(engine, path, refused);
  if (!n) return nullptr;
  const Rect on_screen = n->rect().screen_rect();
  if (!n->live()) {
    refused = "the node at \"" + path.value + "\" is hidden (it or a parent is inactive)";
  } else if (!(on_screen.width > 0 && on_screen.height > 0) ||
             !n->rect().contains_screen_point(on_screen.center())) {
    refused = "the node at \"" + path.value + "\" has no area on screen (zero size or scale)";
  }
  return refused.empty() ? n : nullptr;
}

HeadlessDriver::Refusal HeadlessDriver::tap(Engine& engine, const Path& path) {
  // A node still to come (a catalog button) is waited for; one there but hidden is refused.
  Refusal refused = wait_for(engine, path, false, nullptr);
  Node* n = refused.empty() ? reachable_node_at(engine, path, refused) : nullptr;
  if (!n) return refused;
  // Done after the checks for a live node with an area, as the drags aim at the node's centre.
  refused = bring_into_view(engine, *n, path.value);
  if (!refused.empty()) return refused;
  // Taken only now, since scrolling may have moved the node.
  Vec2 c = n->rect().screen_rect().center();
  // Press and release go into separate frames.
  play(engine, {{{InputEvent::Kind::TouchDown, 0, c}}, {{InputEvent::Kind::TouchUp, 0, c}}});
  return {};
}

HeadlessDriver::Refusal HeadlessDriver::bring_into_view(Engine& engine, Node& n,
                                                        const std::string& path) {
  // One drag moves at most 0.8 of the viewport, so a distant node takes several. The hiding
  // ancestor is sought again each time: once the inner view shows the node, an outer one may still
  // hide it, and that one is dragged next.
  for (int drag = 0; drag < kMaxScrollDrags; ++drag) {
    Node* clip = clipping_ancestor(n, n.rect().screen_rect().center());
    if (!clip) return {};
    auto* scroll = clip->get_component<ScrollView>();
    if (!scroll)
      return "the node at \"" + path + "\" lies outside \"" + clip->path() +
             "\", which hides it and does not scroll";
    const Vec2 before = scroll->content_offset();
    play(engine, scroll_drag(*scroll, n));
    // An unchanged offset means that further drags would not help either, for instance at the end
    // of the content or when the node lies along an axis that does not scroll.
    if (scroll->content_offset() == before)
      return "the node at \"" + path + "\" lies outside the view of \"" + clip->path() +
             "\", and dragging it does not bring the node in";
  }
  return "the node at \"" + path + "\" is still out of view after " +
         std::to_string(kMaxScrollDrags) + " drags";
}

HeadlessDriver::Refusal HeadlessDriver::slide(Engine& engine, const ScriptStep& step) {
  Refusal refused;
  Node* n = reachable_node_at(engine, step.text, refused);
  if (!n) return refused;
  auto* slider = n->get_component<Slider>();
  if (!slider) return "the node has no slider";
  StepChecks checks;
  // The limits are the slider's own, so the position worked out below stays on its track.
  double v = checks.number(step.value, "\"value\"", slider->min_value(), slider->max_value());
  if (!checks.refusal().empty()) return checks.refusal();
  float span = slider->max_value() - slider->min_value();
  // The value as a fraction of the range: 15 between 10 and 20 gives 0.5, halfway along the node's
  // width. A slider whose ends are equal is touched at its left end, which avoids dividing by
  // zero.
  float t = span != 0 ? static_cast<float>((v - double(slider->min_value())) / double(span)) : 0;
  Rect r = n->rect().rect();
  // Worked out in local units and then taken to the screen by the matrix, so a rotated or scaled
  // slider is touched at the right spot.
  Vec3 p = n->rect().world_matrix().multiply_point({r.x + r.width * t, r.y + r.height * 0.5f, 0});
  Vec2 at{p.x, p.y};
  play(engine, {{{InputEvent::Kind::TouchDown, 0, at}}, {{InputEvent::Kind::TouchUp, 0, at}}});
  return {};
}

// A gesture's object is checked before any of its fields is read.
HeadlessDriver::Refusal HeadlessDriver::gesture(Engine& engine, const ScriptStep& step) {
  const std::string& kind = step.kind;
  if (!step.gesture.fits) return "\"" + kind + "\" must be an object of the gesture's fields";
  const ScriptStep::Gesture& g = step.gesture.value;
  StepChecks checks;
  GestureScript::Frames played;
  if (kind == "drag") {
    const Vec2 from = checks.point(g.from, "from");
    const Vec2 to = checks.point(g.to, "to");
    // The frames are built even when a field was refused; they are played only after the check at
    // the end, so a bad gesture moves nothing.
    played = GestureScript::drag(from, to, checks.gesture_frames(g));
  } else {
    const Vec2 c = checks.point(g.at, "at");
    const double amount = kind == "pinch"
                              ? checks.number(g.scale, "\"scale\"", kMinScale, kMaxScale)
                              : checks.number(g.degrees, "\"degrees\"", -kMaxDegrees, kMaxDegrees);
    const int n = checks.gesture_frames(g);
    played = kind == "pinch" ? GestureScript::pinch(c, static_cast<float>(amount), n)
                             : GestureScript::twist(c, static_cast<float>(amount), n);
  }
  if (checks.refusal().empty()) play(engine, played);
  return checks.refusal();
}

HeadlessDriver::Refusal HeadlessDriver::screenshot(Engine& engine, const std::string& file) {
  auto png = ImageCodec::encode_png(engine.frame_buffer());
  std::ofstream f(file, std::ios::binary);
  // An encoding error skips the write, and a file that did not open makes the write fail, so both
  // end in the same message.
  if (!png.error.empty() || !f.write(reinterpret_cast<const char*>(png.bytes.data()),
                                     static_cast<std::streamsize>(png.bytes.size())))
    return "could not write the screenshot to " + file;
  return {};
}

}  // namespace brenvale
