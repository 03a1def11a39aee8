// Undo, redo and reset over every edit of the design (text, preset, colour, font, warp, the
// text's shape and spacing, the text's place, turn and size, the emblem's placement as a layer,
// the tag line), and the design kept across runs. It watches the design rather than each
// control: once a frame with no finger down, a design that differs from the last step is a new
// step, so a drag, pinch, twist or slider drag is one step however many frames it takes. Ctrl+Z
// and Ctrl+Shift+Z reach it as the engine's "undo" and "redo" commands.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "history/DesignFile.hpp"
#include "history/DesignHistory.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class RichTextLabel;
class Uimanager;

class EditHistory : public Cloneable<EditHistory> {
 public:
  // The editor workspace whose design this is (Uimanager::instance when left empty).
  Handle<Uimanager> ui;
  // Run after a design was put back (undo, redo, reset, the design restored at start), so
  // the screen shows which font and preset are in force.
  std::function<void()> on_restored;
  // Whether the design and its steps live in the data folder's design file, read at start and
  // written at each step; set before the screen starts. Off, they live in memory only, so a
  // logo made from the command line neither starts from nor touches the design in progress.
  bool keeps_file = true;

  // The step before, the step after; nothing when there is none.
  void undo();
  void redo();
  // Back to the design as the screen first showed it, as a step of its own (undone by undo).
  void reset();
  // A design from elsewhere (a saved logo opened again, a dropped one) as one step, put
  // within this screen's limits first: a field that does not fit takes the first design's
  // value, with a log line naming it.
  void open(DesignState design);

  bool can_undo() const { return history_.undo_count() > 0; }
  bool can_redo() const { return history_.redo_count() > 0; }
  const DesignHistory& history() const { return history_; }
  // The design as the scene shows it now.
  DesignState read() const;

  void on_start() override;
  void on_update() override;
  std::string type_name() const override { return "EditHistory"; }
  void dump(nlohmann::json& out) const override;

 private:
  Uimanager* workspace() const;
  // The first frame: the default design is taken, then the stored one put back.
  void start_up();
  // What a stored design may hold, as this screen's controls allow it.
  DesignLimits limits() const;
  // An edit since the last step becomes a step, unless a finger is still down.
  void sync();
  bool finger_down() const;
  void put_back();
  void store();
  void apply(const DesignState& s);
  void apply_text(Uimanager& u, const DesignState& s);
  void apply_font(RichTextLabel& label, const std::string& path);
  void apply_preset(Uimanager& u, const std::string& name);
  void apply_warp(const DesignState& s);
  void apply_spacing(RichTextLabel& label, float spacing);

  std::optional<DesignFile> file_;
  DesignHistory history_;
  DesignState default_;
  bool ready_ = false;
};

}  // namespace brenvale
