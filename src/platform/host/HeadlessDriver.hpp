// The headless driver: runs a script of steps (a JSON array) against the engine on the fixed
// clock, with no window. Steps post input through the input module, so they reach only what
// a finger would, and report state as one JSON line each on the output stream. Steps that
// wait (for a node, for background work) pace their frames so real time passes between them.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.hpp"
#include "platform/core/Result.hpp"
#include "platform/engine/input/Touch.hpp"
#include "platform/host/Host.hpp"
#include "platform/host/ScriptStep.hpp"

namespace brenvale {

class Node;

class HeadlessDriver : public Host {
 public:
  // The limits of a script; a step beyond one is refused with a message naming the step.
  static constexpr int kMaxNesting = 256;            // levels of [ and { in the script
  static constexpr int kMaxFramesPerStep = 36000;    // "frames", and a gesture's frames
  static constexpr double kMaxSeconds = 600;         // "seconds", and a gesture's "seconds"
  static constexpr double kMaxDegrees = 3600;        // a twist, either way
  static constexpr double kMinScale = 0.01;          // a pinch, from this
  static constexpr double kMaxScale = 100;           // to this
  static constexpr double kMaxCoordinate = 1000000;  // a point's x and y, either way
  static constexpr std::size_t kMaxQuote = 80;       // bytes of a step quoted in a message
  static constexpr int kMaxScrollDrags = 64;         // drags a tap may take to bring a node in
  // Real time a wait (for a node, for background work) may take before it fails.
  static constexpr double kDefaultWaitSeconds = 30;
  static constexpr double kMaxWaitSeconds = 3600;
  // Real time after each frame of a wait: transfers and writers on other threads progress
  // while the fixed clock runs, at most about eight times faster than real time.
  static constexpr std::chrono::milliseconds kWaitPause{2};
  // Frames in a row with no background work that a settle takes as settled: the app's own
  // short steps after a result (a few frames, a tenth of a second) may start more.
  static constexpr int kSettleQuietFrames = 30;

  // script: the parsed steps; out: where dumps and logs go; err: where failures go;
  // wait_seconds: the real time a wait may take, from 0 to kMaxWaitSeconds.
  HeadlessDriver(const nlohmann::json& script, std::ostream& out, std::ostream& err,
                 double wait_seconds = kDefaultWaitSeconds);

  // Parses a script's text; a failure names the fault. A script nested deeper than kMaxNesting
  // is refused before it is parsed.
  static Result<nlohmann::json> parse(const std::string& text);

  int run(Engine& engine) override;

 private:
  // Each returns empty when the step (or its part) ran, else why it was refused.
  using Refusal = std::string;
  using Path = ScriptStep::Given<std::string>;

  Refusal run_step(Engine& engine, const ScriptStep& step);
  // The node at path, or null with refused saying why.
  Node* node_at(Engine& engine, const Path& path, Refusal& refused) const;
  void frames(Engine& engine, int n);
  // Runs paced frames until done holds (checked first, and after each frame); false when
  // the wait's real time ran out first.
  bool frames_until(Engine& engine, const std::function<bool()>& done);
  // Waits for the node at path to exist; with must_show, to be live too, and with text, to read
  // it. Refused, naming the node and what it lacks, when the wait's time runs out.
  Refusal wait_for(Engine& engine, const Path& path, bool must_show, const std::string* text);
  // Runs frames until no background work has been under way for kSettleQuietFrames frames.
  Refusal settle(Engine& engine);
  // Posts each frame's events in turn, one frame each.
  void play(Engine& engine, const std::vector<std::vector<InputEvent>>& frames);
  // The node at path, refused when no finger could touch it (hidden, or of no area).
  Node* reachable_node_at(Engine& engine, const Path& path, Refusal& refused) const;
  // Presses and releases at the node's centre, first dragging the scroll view that hides it
  // until it shows; refused when nothing a finger can scroll brings it into view.
  Refusal tap(Engine& engine, const Path& path);
  Refusal bring_into_view(Engine& engine, Node& node, const std::string& path);
  Refusal slide(Engine& engine, const ScriptStep& step);
  Refusal gesture(Engine& engine, const ScriptStep& step);
  Refusal screenshot(Engine& engine, const std::string& file);
  Refusal log_step(Engine& engine);

  std::vector<ScriptStep> steps_;
  std::ostream& out_;
  std::ostream& err_;
  std::size_t log_mark_ = 0;
  double wait_seconds_;
};

}  // namespace brenvale
