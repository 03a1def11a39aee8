// Watching the design for steps, putting states back, and keeping them in the design file.
#include "history/EditHistory.hpp"

#include "platform/engine/input/InputModule.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "warp/ShapeController.hpp"
#include "warp/SliderController.hpp"
#include "warp/WarpTextExample.hpp"
#include "workspace/DumpFields.hpp"
#include "workspace/Tagline.hpp"
#include "workspace/Uimanager.hpp"
#include "workspace/options.hpp"
#include "workspace/switchcolor.hpp"

namespace brenvale {

// Records the scene's design as undo steps and puts recorded designs back. After start_up, each
// update compares the scene with the present and commits a difference; undo, redo, reset and open
// do the same first, then change history_ and hand over to put_back. That applies the present,
// reads the scene again as the new baseline and saves. default_, taken from the scene before the
// file is loaded, serves as the reset target and as the fallback for values out of limits. The
// methods here reach the scene through the workspace: ui if set, else the shared instance.
Uimanager* EditHistory::workspace() const {
  return ui ? ui.get() : Uimanager::instance.get();
}

void EditHistory::on_start() {
  const std::string& data_dir = engine()->data_dir();
  // A world without a data folder (a bare test) keeps its history in memory only.
  if (!data_dir.empty() && keeps_file) file_.emplace(data_dir, log());
}

void EditHistory::on_update() {
  // The other controllers have all started by the first update: the design has settled.
  if (!ready_) return start_up();
  sync();
  if (engine()->command_down("undo")) undo();
  if (engine()->command_down("redo")) redo();
}

void EditHistory::start_up() {
  // Set before anything else, so that an on_restored handler calling open during put_back does not
  // start up a second time.
  ready_ = true;
  // Has to be read before the stored design is applied, because afterwards the scene no longer
  // shows the first design.
  default_ = read();
  history_ = DesignHistory(default_);
  std::optional<DesignHistory> stored = file_ ? file_->load(limits(), default_) : std::nullopt;
  if (!stored) return;
  history_ = std::move(*stored);
  // Also writes the file again, so values that were put within limits on loading are stored in
  // their corrected form.
  put_back();
  log().log("design: the design in progress is back from " + file_->path().string());
}

DesignLimits EditHistory::limits() const {
  DesignLimits l;
  Uimanager* u = workspace();
  if (!u) return l;
  if (u->box && u->textrect) l.positions = u->centre_positions();
  // These are the same node names that apply_preset looks up, so a name that passes the limits can
  // be found there.
  for (const Handle<options>& op : u->ops)
    if (op) l.presets.push_back(op->node().name());
  Node* entry = u->editext ? u->editext->node().parent() : nullptr;
  // A limit of 0 is passed over and the default of DesignLimits stays, as it does when there is no
  // field.
  if (TextField* field = entry ? entry->get_component<TextField>() : nullptr)
    if (field->character_limit) l.typed_characters = field->character_limit;
  // Without the slider, the range keeps its default from DesignLimits.
  auto range = [](const Handle<Slider>& s, Range& r) {
    if (s) r = {s->min_value(), s->max_value()};
  };
  if (SliderController* c = SliderController::instance.get()) {
    range(c->Mainslider, l.bend);
    range(c->Xslider, l.width);
    range(c->Yslider, l.height);
  }
  if (auto* shapes = engine()->find_component<ShapeController>(true))
    range(shapes->spacing, l.spacing);
  return l;
}

bool EditHistory::finger_down() const {
  for (const Touch& t : engine()->input().touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) return true;
  return false;
}

void EditHistory::sync() {
  // Waiting for the finger to lift makes one drag one step: a slider moved from 0 through 5 to 12
  // is recorded once, at 12.
  if (!ready_ || finger_down()) return;
  // Runs on every update, but the file is written only when a step was really added.
  if (history_.commit(read())) store();
}

void EditHistory::undo() {
  // An edit not yet recorded becomes a step first, so undo takes back that edit and not the one
  // before it.
  sync();
  if (history_.undo()) put_back();
}

void EditHistory::redo() {
  // If this records a fresh edit, the commit clears the redo list and the redo below does nothing.
  sync();
  if (history_.redo()) put_back();
}

void EditHistory::reset() {
  sync();
  // The reset is a step of its own, so undo brings the former design back; when the first design
  // is already showing, nothing happens.
  if (history_.commit(default_)) put_back();
}

void EditHistory::open(DesignState design) {
  // May be called before the first update. Without this, default_ would not be set for the fitting
  // below, and the later start_up would overwrite the step made here.
  if (!ready_) start_up();
  sync();
  // Fitted before the commit, so the history receives only the corrected design.
  for (const std::string& line : limits().fit(design, default_))
    log().error("design: in the design opened: " + line);
  if (history_.commit(std::move(design))) put_back();
}

void EditHistory::put_back() {
  apply(history_.present());
  // What the scene shows is the step from now on, so reading it again is no new step.
  history_.replace_present(read());
  store();
  if (on_restored) on_restored();
}

void EditHistory::store() {
  if (file_) file_->save(history_);
}

DesignState EditHistory::read() const {
  DesignState s;
  Uimanager* u = workspace();
  // Without these parts the result is a default DesignState; apply returns early under the same
  // condition.
  if (!u || !u->maintext || !u->textrect) return s;
  const RichTextLabel& label = *u->maintext;
  s.text = label.text();
  if (u->editext) s.typed = u->editext->text();
  if (label.font()) s.font = label.font()->path();
  if (Uimanager::ok) s.preset = Uimanager::ok->node().name();
  if (label.color_gradient()) s.colours = *label.color_gradient();
  if (MaterialPtr m = label.material()) {
    s.outline = m->color("_OutlineColor");
    s.outline_width = m->float_value("_OutlineWidth");
  }
  s.effects = label.effects();
  if (WarpTextExample* warp = WarpTextExample::instance.get()) {
    s.wrap = warp->wraptype;
    s.shape.warp = warp->shape();
  }
  s.shape.spacing = label.letter_spacing();
  if (SliderController* c = SliderController::instance.get()) {
    if (c->Mainslider) s.bend = c->Mainslider->value();
    if (c->Xslider) s.width = c->Xslider->value();
    if (c->Yslider) s.height = c->Yslider->value();
  }
  const RectTransform& r = u->textrect->rect();
  s.position = r.anchored_position();
  s.rotation = r.local_rotation();
  s.scale = r.local_scale();
  s.wanted_scale = u->wanted_scale();
  if (const Tagline* t = u->tagline()) s.tagline = t->state();
  s.emblem = u->emblem_placement();
  return s;
}

void EditHistory::apply(const DesignState& s) {
  Uimanager* u = workspace();
  if (!u || !u->maintext || !u->textrect) return;
  RichTextLabel& label = *u->maintext;
  apply_text(*u, s);
  apply_font(label, s.font);
  if (MaterialPtr m = label.material()) {
    m->set_color("_OutlineColor", s.outline);
    m->set_float("_OutlineWidth", s.outline_width);
  }
  label.set_effects(s.effects);
  // A preset object of its own: the one the text had may be a layout preset's or the swatches'.
  u->ChangeColor(std::make_shared<ColorGradient>(s.colours));
  apply_preset(*u, s.preset);
  apply_warp(s);
  apply_spacing(label, s.shape.spacing);
  RectTransform& r = u->textrect->rect();
  r.set_anchored_position(s.position);
  r.set_local_rotation(s.rotation);
  r.set_local_scale(s.scale);
  u->set_wanted_scale(s.wanted_scale);
  if (Tagline* t = u->tagline()) t->apply(s.tagline);
  u->place_emblem(s.emblem);
  if (WarpTextExample* warp = WarpTextExample::instance.get()) warp->startcurving();
}

void EditHistory::apply_text(Uimanager& u, const DesignState& s) {
  u.maintext->set_text(s.text);
  if (!u.editext) return;
  Node* entry = u.editext->node().parent();
  if (TextField* field = entry ? entry->get_component<TextField>() : nullptr) {
    field->set_text(s.typed);
  } else {
    u.editext->set_text(s.typed);
  }
}

void EditHistory::apply_font(RichTextLabel& label, const std::string& path) {
  // No font and an empty path mean the same here, so going from the default font to the default
  // font stops at the comparison.
  const std::string now = label.font() ? label.font()->path() : std::string();
  if (path == now) return;
  FontAssetPtr font;
  if (!path.empty()) {
    FontLoad loaded = engine()->fonts().load(path);
    if (!loaded.ok()) {
      log().error("design: the font " + path + " cannot be opened (" + loaded.error() +
                  "); the text keeps its font");
      // The label still has its old font, which put_back then reads into the present, so the next
      // sync does not take the difference for an edit.
      return;
    }
    font = *loaded;
  }
  label.set_font(font);
  label.refresh_font_asset();
}

void EditHistory::apply_preset(Uimanager& u, const std::string& name) {
  // Stays null for an empty or unknown name, which clears the preset applied before. If several
  // nodes share the name, the last one counts.
  options* found = nullptr;
  for (const Handle<options>& op : u.ops)
    if (op && !name.empty() && op->node().name() == name) found = op.get();
  Uimanager::ok = found;
  // The colour panel's PRESET button gives the text the applied preset's gradient.
  switchcolor::DEFAULT = found ? found->color : nullptr;
}

void EditHistory::apply_warp(const DesignState& s) {
  SliderController* c = SliderController::instance.get();
  // All or nothing: with one part missing, neither the mode nor any slider is changed.
  if (!c || !c->Mainslider || !c->Xslider || !c->Yslider || !c->textWraper) return;
  c->Xslider->set_value(s.width);
  c->Yslider->set_value(s.height);
  // The mode first: it puts 1 on the bend slider in arc mode, and the arc in wrap mode.
  c->setwraptype(s.wrap);
  // Comes after setwraptype, which would otherwise put the arc over a stored circle or wave.
  if (s.wrap) c->textWraper->wrap_shape = s.shape.warp;
  c->Mainslider->set_value(s.bend);
  c->follow_sliders();
}

void EditHistory::apply_spacing(RichTextLabel& label, float spacing) {
  // The slider first where there is one: the text follows what it shows.
  if (auto* shapes = engine()->find_component<ShapeController>(true)) shapes->set_spacing(spacing);
  // Set on the label as well, so the spacing is also restored in a scene without a
  // ShapeController.
  label.set_letter_spacing(spacing);
}

// Shows the recorded present, not a fresh reading of the scene, so during a drag it still gives
// the design from before the touch.
void EditHistory::dump(nlohmann::json& out) const {
  DumpFields(out)
      .field("undo_steps", history_.undo_count())
      .field("redo_steps", history_.redo_count())
      .field("present", history_.present().to_json())
      .field("file", file_ ? nlohmann::json(file_->path().string()) : nullptr);
}

}  // namespace brenvale
