// The workspace's operations: the logo picture and text, pages, links, the rate prompt and the
// clearing of working folders are done here; presets, the text's fit and placement, gestures,
// the fade, capture, save and share and the screen geometry forward to the helpers. Then the
// dump.
#include "workspace/Uimanager.hpp"

#include <cassert>

#include "export/FolderClearing.hpp"
#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/gesture/PinchGestureRecognizer.hpp"
#include "platform/engine/gesture/PressDragGestureRecognizer.hpp"
#include "platform/engine/gesture/TwistGestureRecognizer.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/text/TextCulture.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/CanvasScaler.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/ScreenSpace.hpp"
#include "platform/engine/ui/ScrollView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/system/AndroidBridge.hpp"
#include "platform/services/system/LinkOpener.hpp"
#include "screens/AnimationManager.hpp"
#include "warp/SliderController.hpp"
#include "warp/WarpTextExample.hpp"
#include "workspace/DumpFields.hpp"
#include "workspace/PresetApplier.hpp"
#include "workspace/Tagline.hpp"
#include "workspace/TextPlacement.hpp"
#include "workspace/options.hpp"

namespace brenvale {

namespace {

// A recogniser that was not made yet is dumped as null; one that exists without a host, or after
// it left the host, shows registered as false.
nlohmann::json gesture_json(const GestureRecognizer* r, const GestureHost* host) {
  if (!r) return nullptr;
  return {{"state", gesture_state_name(r->state())},
          {"registered", host && host->contains(*r)},
          {"tracked_touches", r->tracked_touch_count()}};
}

}  // namespace

void Uimanager::reset_statics() {
  instance.reset();
  ok.reset();
  rewardedKey.clear();
}

// The fade comes off g first, while the members it works with are still alive. If a newer
// workspace has already become instance, the statics are its own and stay untouched.
Uimanager::~Uimanager() {
  fade_.let_go(g.get());
  // An empty instance may be this one: a handle can read empty before its destructor runs.
  if (!instance || instance.get() == this) reset_statics();
}

// The last workspace created wins; the static DeleteDirectory then works with that one's engine.
void Uimanager::on_create() {
  instance = this;
}

// The warp engine may not exist yet at this point; warp_engine() looks again at first use if the
// handle is still empty.
void Uimanager::on_start() {
  textWraper = WarpTextExample::instance;
  CaptureFlow::subscribe(*this);
  // The focus of start-up is not told on every host: the share folder is cleared here too.
  deletefile();
}

// Looks up the controls on first use and again after the cached handle has emptied. With asserts
// compiled out it can return null, which is why the callers test the result.
SliderController* Uimanager::warp_controls() {
  if (!slidcontroller) slidcontroller = SliderController::instance;
  assert(slidcontroller && "Uimanager needs the warp controls (SliderController)");
  return slidcontroller.get();
}

WarpTextExample* Uimanager::warp_engine() {
  if (!textWraper) textWraper = WarpTextExample::instance;
  assert(textWraper && "Uimanager needs the warp engine (WarpTextExample)");
  return textWraper.get();
}

// If the text can't be placed, the preset stops there, with controls and fit untouched. Otherwise
// the controls are set before the fit, since fit_text reads the sliders, bends the text by them
// and measures the outcome.
void Uimanager::setoptions(options& op) {
  PresetApplier preset(op, log());
  if (!preset.place_text(*this)) return;
  if (SliderController* controls = warp_controls()) preset.set_controls(*controls);
  fit_text();
}

// Sliders first, then the bend, then the measuring: in another order the fit would judge the shape
// of the previous settings. Without warp controls or engine, the vertices are measured as they
// stand.
void Uimanager::fit_text() {
  if (!maintext || !textrect || !box) return;
  if (SliderController* controls = warp_controls()) controls->follow_sliders();
  // Bends at once, so the vertices measured are the ones drawn.
  if (WarpTextExample* warp = warp_engine()) warp->startcurving();
  TextPlacement(*box, *textrect).fit(wanted_scale_, *maintext, keep_clear);
}

Tagline* Uimanager::tagline() const {
  return textrect ? TextPlacement::tagline_of(*textrect) : nullptr;
}

// Moves the centre only and leaves the scale alone, so during a drag the edges of the text may
// cross the area's border and keep_clear plays no part.
void Uimanager::keep_centre_inside() {
  if (textrect && box) TextPlacement(*box, *textrect).keep_centre_inside();
}

Rect Uimanager::centre_positions() const {
  return textrect && box ? TextPlacement(*box, *textrect).centre_positions() : Rect{};
}

void Uimanager::setsprite(const RawImageView& img) {
  setsprite(img.texture());
}

void Uimanager::setsprite(TexturePtr img) {
  assert(mainLogo && "Uimanager needs mainLogo");
  if (mainLogo) mainLogo->set_texture(std::move(img));
}

// The new text is set before fit_text, which bends and measures it at once. wanted_scale_ is not
// changed, so a pinch made earlier still holds for the new words.
void Uimanager::setmesh() {
  assert(maintext && editext && "setmesh needs maintext and editext");
  if (!maintext || !editext) return;
  TextCulture culture(engine()->options().locale);
  maintext->set_text(culture.to_upper(editext->text()));
  fit_text();
}

// The text gets its copy of the pointer before color is moved into g; swapped round, it would be
// handed an empty one. g is set even when there is no text.
void Uimanager::ChangeColor(ColorGradientPtr color) {
  if (maintext) maintext->set_color_gradient(color);
  g = std::move(color);
}

void Uimanager::changetoalpha() {
  fade_.fade(*this);
}

void Uimanager::changetocolortonormal() {
  fade_.restore(*this);
}

// Pages are switched off before the index is checked, so with asserts compiled out a bad index (3
// with three pages) leaves no page showing and the scroll content as it was. An empty handle at a
// valid index gives the scroll view null as its content.
void Uimanager::changepack(int index) {
  for (const Handle<Node>& page : packs)
    if (page) page->set_active(false);
  assert(index >= 0 && static_cast<std::size_t>(index) < packs.size() && "changepack index");
  if (index < 0 || static_cast<std::size_t>(index) >= packs.size()) return;
  Node* page = packs[static_cast<std::size_t>(index)].get();
  if (page) page->set_active(true);
  if (scrolrect) scrolrect->set_content(page);
}

void Uimanager::showedittext() {
  if (textpanel) textpanel->set_active(true);
}

void Uimanager::openurl(const std::string& url) {
  if (LinkOpener* links = engine()->service<LinkOpener>()) {
    links->open(url);
    return;
  }
  log().log("openurl: no link service to open " + url);
}

// The panel is tested after the wait, not before it, because it may be gone four seconds later.
FrameTask Uimanager::rateus() {
  co_await Seconds{4};
  if (Rateuspanel) Rateuspanel->set_active(true);
}

// Being static, it has no engine of its own and borrows that of instance. Without one,
// FolderClearing gets null for both the bridge and the log.
void Uimanager::DeleteDirectory(const std::string& path) {
  Engine* e = instance ? instance->engine() : nullptr;
  FolderClearing(e ? e->service<AndroidBridge>() : nullptr, e ? &e->log() : nullptr).clear(path);
}

// Gestures.

void Uimanager::Activategesture() {
  if (GestureHost* host = TextGestures::host(*this)) host->set_enabled(true);
  if (fingergestue_gameobject) fingergestue_gameobject->set_active(true);
  // New recognisers are made on each activation: the fields may still hold those that
  // disablegesture took out of the host, and these calls replace them.
  CreateScaleGesture();
  CreateRotateGesture();
  CreateLongPressGesture();
  choose_layer(chosen_layer());  // the marker shows again
}

void Uimanager::disablegesture() {
  // Must run before the layer is chosen again, so that choose_layer finds the gestures off and the
  // marker can go.
  TextGestures::take_off(*this, fade_);
  choose_layer(chosen_layer());  // the marker goes
}

void Uimanager::choose_layer(LogoLayer layer) {
  choice_.choose(*this, layer);
}

// The press-and-drag recogniser stands for all three, because Activategesture links them together
// and take_off removes them together. An enabled host alone is not enough.
bool Uimanager::gestures_on() const {
  const GestureHost* host = TextGestures::host(*this);
  return host && host->enabled() && longPressGesture && host->contains(*longPressGesture);
}

void Uimanager::place_emblem(const EmblemPlacement& placement) {
  emblem_.place(*this, placement);
}

void Uimanager::CreateScaleGesture() {
  gestures_.make_pinch(*this, fade_);
}

void Uimanager::CreateRotateGesture() {
  gestures_.make_twist(*this, fade_);
}

void Uimanager::CreateLongPressGesture() {
  gestures_.make_press_drag(*this, fade_);
}

// The chosen layer decides who handles the report. A true result means the attempt moved
// something, so it can no longer count as a tap, and the fade begins or goes on. end_if_over runs
// on each report, whatever the result: the text's pinch returns false outside the running state,
// and an ending attempt must still get its fade taken off.
void Uimanager::ScaleGestureCallback(PinchGestureRecognizer& gesture) {
  hide_hint();
  const bool emblem = chosen_layer() == LogoLayer::Emblem;
  if (emblem ? emblem_.pinch(*this, gesture) : TextGestures::pinch(*this, gesture)) {
    choice_.spoil_tap();
    fade_.fade_for(*this, gesture);
  }
  fade_.end_if_over(*this, gesture);
}

void Uimanager::RotateGestureCallback(TwistGestureRecognizer& gesture) {
  hide_hint();
  const bool emblem = chosen_layer() == LogoLayer::Emblem;
  // The same path as the pinch: the layer is read anew on each report, so a change of layer takes
  // effect with the next one.
  if (emblem ? emblem_.twist(*this, gesture) : TextGestures::twist(*this, gesture)) {
    choice_.spoil_tap();
    fade_.fade_for(*this, gesture);
  }
  fade_.end_if_over(*this, gesture);
}

// Unlike the pinch and the twist, it does not spoil the tap itself; the press is what a tap is
// made of, so choice_ follows its reports and decides.
void Uimanager::LongPressGestureCallback(PressDragGestureRecognizer& gesture) {
  hide_hint();
  const bool emblem = chosen_layer() == LogoLayer::Emblem;
  if (emblem ? emblem_.press_drag(*this, gesture) : TextGestures::press_drag(*this, gesture))
    fade_.fade_for(*this, gesture);
  // After the move: a tap that chooses the other layer has not moved this one.
  choice_.follow(*this, gesture);
  // Comes last, after the move and the choice of layer, so that the fade of a finished attempt is
  // taken off once both have had the report.
  fade_.end_if_over(*this, gesture);
}

// The offset stays as the press left it even when the centre is pulled back to the border. A
// finger that runs past the edge and returns therefore finds the text at the same distance from it
// as before.
void Uimanager::DragTo(float x, float y) {
  if (!textrect) return;
  Vec2 p = TextGestures::canvas_point(*this, x, y);
  textrect->rect().set_anchored_position(p - offset);
  keep_centre_inside();
}

void Uimanager::Dragbegin(float /*x*/, float /*y*/) {
  hide_hint();
}

void Uimanager::hide_hint() {
  if (gesturtuto) gesturtuto->set_active(false);
}

// Capture, save and share.

Uimanager::OpaqueForCapture::OpaqueForCapture(Uimanager& ui) : ui_(&ui) {
  // Each hold made here is matched by one release_opaque, from release() or the destructor,
  // whichever comes first.
  ui.hold_opaque();
}

// Emptying the handle makes a second call do nothing, so the destructor after an early release()
// does not release twice. The test also covers a workspace that went away during the capture.
void Uimanager::OpaqueForCapture::release() {
  if (ui_) ui_->release_opaque();
  ui_.reset();
}

// The editing aids follow the answer of fade_: they are hidden only when its hold_opaque returns
// true and shown only when its release_opaque does. Calls must stay paired, or overlapping
// captures would bring the aids back at the wrong time.
void Uimanager::hold_opaque() {
  if (fade_.hold_opaque(*this)) capture_.hide_aids(*this);
}

void Uimanager::release_opaque() {
  if (fade_.release_opaque(*this)) capture_.show_aids();
}

std::string Uimanager::share_text() const {
  return share_text(store_link);
}

std::string Uimanager::share_text(const std::string& link) {
  return "Logo made with :   \b " + link;
}

void Uimanager::save() {
  CaptureFlow::save(*this);
}

void Uimanager::capture(std::function<void(TexturePtr picture)> taken) {
  CaptureFlow::capture(*this, std::move(taken));
}

Rect Uimanager::RectTransformToScreenSpace(const Node& t) {
  return ScreenSpace::centred(t);
}

Rect Uimanager::RectTransformToScreenSpace2(const Node& t) {
  return ScreenSpace::from_top_left(t);
}

// The scaler is looked up once and kept; while none is found, each call searches again. A screen
// 1080 wide over a reference width of 720 gives 1.5.
float Uimanager::ScreenCanvasRatio() {
  if (!canvasScaler) canvasScaler = engine()->find_component<CanvasScaler>(true);
  return ScreenSpace::canvas_ratio(engine()->screen_width(), canvasScaler.get());
}

Vec2 Uimanager::GetRectTransformFitSize(const Node& t) {
  return ScreenSpace::fit_size(t, ScreenCanvasRatio());
}

// The private data folder is the answer in three cases: no bridge, a bridge that is not on
// Android, and a failed DCIM lookup. Only the last is logged, so callers get a path and no sign of
// the failure.
std::string Uimanager::GetAndroidExternalStoragePath() const {
  Engine* e = engine();
  AndroidBridge* bridge = e->service<AndroidBridge>();
  if (!bridge || !bridge->is_android()) return e->data_dir();
  auto path = bridge->public_dcim_path();
  if (path.ok()) return path.value();
  log().error("GetAndroidExternalStoragePath: " + path.error());
  return e->data_dir();
}

void Uimanager::share() {
  CaptureFlow::share(*this);
}

void Uimanager::savewithshare() {
  share();
  log().log("saved");
}

void Uimanager::ScreenshotSaved(const std::string& path) {
  CaptureFlow::screenshot_saved(*this, path);
}

// Not a coroutine itself: it passes on the task that CaptureFlow makes, and the caller has to
// start it.
FrameTask Uimanager::starsharing() {
  return CaptureFlow::save_then_share(*this);
}

FrameTask Uimanager::TakeScreenshotAndSaveshare() {
  return CaptureFlow::save_and_share(*this);
}

void Uimanager::sharepath(const std::string& path) {
  CaptureFlow::share_request(*this, path, true, true);
}

void Uimanager::deletefile() {
  const std::string& data_dir = engine()->data_dir();
  // An engine without a data folder (a bare test world) has no share folder: never "/TempCashe".
  if (data_dir.empty()) return;
  // A data folder of "/data/app" gives "/data/app/TempCashe".
  DeleteDirectory(data_dir + "/" + temporarylogo);
}

// Losing focus does nothing. Where start-up does report focus, the folder is cleared both here and
// in on_start, which does no harm as the second pass finds nothing left to remove.
void Uimanager::on_focus(bool focused) {
  if (focused) deletefile();
}

void Uimanager::dump(nlohmann::json& out) const {
  // Read once, so that the three recogniser entries and gesture_host_enabled describe the same
  // host; without a host that last entry is null.
  const GestureHost* host = TextGestures::host(*this);
  // Static values (rewardedKey, ok, temporarylogo) are written along with the members. instance,
  // keep_clear and store_link are not part of the dump.
  DumpFields(out)
      .field("ops", ops)
      .field("mainLogo", mainLogo)
      .field("editext", editext)
      .field("maintext", maintext)
      .field("textpanel", textpanel)
      .field("box", box)
      .field("textrect", textrect)
      .field("canvas", canvas)
      .field("rewardedKey", rewardedKey)
      .field("savedpath", savedpath)
      .field("ok", ok)
      .field("locked", locked)
      .field("rewardpanel", rewardpanel)
      .field("scrolrect", scrolrect)
      .field("packs", packs)
      .field("saved", saved)
      .field("Rateuspanel", Rateuspanel)
      .field("gesturtuto", gesturtuto)
      .field("scaleGesture", gesture_json(scaleGesture.get(), host))
      .field("rotateGesture", gesture_json(rotateGesture.get(), host))
      .field("longPressGesture", gesture_json(longPressGesture.get(), host))
      .field("fingergestue_gameobject", fingergestue_gameobject)
      .field("an", an)
      .field("offset", offset)
      .field("temporarylogo", temporarylogo)
      .field("textWraper", textWraper)
      .field("slidcontroller", slidcontroller)
      .field("g", g)
      .field("canvasScaler", canvasScaler)
      .field("wanted_scale", wanted_scale_)
      .field("gesture_host_enabled", host ? nlohmann::json(host->enabled()) : nullptr)
      .field("layer_marker", layer_marker)
      .field("emblem_controls", emblem_controls)
      .field("chosen_layer", logo_layer_name(chosen_layer()))
      .field("emblem", emblem_placement().to_json());
}

}  // namespace brenvale
