// Presets, the logo picture and text, the fade, pages, links, the rate prompt, gestures,
// the clearing of working folders, capture, save and share.
#include "workspace/Uimanager.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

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
#include "platform/engine/ui/ScrollView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/system/AndroidBridge.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "platform/services/system/LinkOpener.hpp"
#include "platform/services/system/ScreenCapture.hpp"
#include "platform/services/system/ShareSheet.hpp"
#include "screens/AnimationManager.hpp"
#include "warp/SliderController.hpp"
#include "warp/WarpTextExample.hpp"
#include "workspace/DumpJson.hpp"
#include "workspace/options.hpp"
#include "workspace/switchcolor.hpp"

namespace brenvale {

namespace {

// Euler angles as the log has always shown them: "(0.0, 90.0, 0.0)".
std::string euler_text(Vec3 e) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", double(e.x), double(e.y), double(e.z));
  return buf;
}

bool finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void set_corner_alpha(ColorGradient& g, float alpha) {
  g.top_left.a = alpha;
  g.top_right.a = alpha;
  g.bottom_left.a = alpha;
  g.bottom_right.a = alpha;
}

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

Uimanager::~Uimanager() {
  // Only the preset object: the label may already be gone.
  if (g && !fade_holders_.list.empty()) set_corner_alpha(*g, 1.0f);
  // An empty instance may be this one: a handle can read empty before its destructor runs.
  if (!instance || instance.get() == this) reset_statics();
}

void Uimanager::on_create() {
  instance = this;
}

void Uimanager::on_start() {
  textWraper = WarpTextExample::instance;
  subscribe_to_captures();
  // The focus of start-up is not told on every host: the share folder is cleared here too.
  deletefile();
}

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

GestureHost* Uimanager::gesture_host() const {
  Engine* e = engine();
  return e ? e->service<GestureHost>() : nullptr;
}

void Uimanager::setoptions(options& op) {
  assert(maintext && textrect && "setoptions needs maintext and textrect");
  if (!maintext || !textrect) return;
  RectTransform& r = textrect->rect();
  Node& text_node = maintext->node();
  wanted_scale_ = {1, 1, 1};
  ok = &op;
  text_node.set_active(false);
  if (MaterialPtr m = maintext->material())
    m->set_color("_OutlineColor", to_color(op.textmeshcolor));
  if (accepts(op, "position", finite(op.position))) r.set_anchored_position(op.position);
  log().log(euler_text(r.world_rotation().to_euler()));
  if (accepts(op, "rotation", finite(op.rotation)))
    r.set_world_rotation(Quaternion::euler(op.rotation));
  // Live again: the label sets its properties-changed flag, so the text is rebuilt.
  text_node.set_active(true);
  switchcolor::DEFAULT = op.color;
  maintext->set_color_gradient(op.color);
  g = maintext->color_gradient();
  maintext->refresh_font_asset();
  if (SliderController* controls = warp_controls()) {
    if (controls->Xslider && accepts(op, "scale.x", std::isfinite(op.scale.x)))
      controls->Xslider->set_value(op.scale.x);
    if (controls->Yslider && accepts(op, "scale.y", std::isfinite(op.scale.y)))
      controls->Yslider->set_value(op.scale.y);
    controls->setwraptype(op.wraptype);
    // After setwraptype, which puts 1 on this slider in wrap mode. In deform mode the locked
    // slider shows the preset's amount too; the bend stays 3 there.
    if (controls->Mainslider && accepts(op, "angelScaleFactor", std::isfinite(op.angelScaleFactor)))
      controls->Mainslider->set_value(op.angelScaleFactor);
  }
  fit_text();
}

void Uimanager::fit_text() {
  if (!maintext || !textrect || !box) return;
  if (SliderController* controls = warp_controls()) controls->follow_sliders();
  // Bends at once, so the vertices measured are the ones drawn.
  if (WarpTextExample* warp = warp_engine()) warp->startcurving();
  RectTransform& holder = textrect->rect();
  holder.set_local_scale(wanted_scale_);
  keep_centre_inside();
  const Mat4 to_box = box->rect().world_matrix().inverse();
  const Vec3 centre = to_box.multiply_point(holder.world_position());
  const Mat4 text_to_box = to_box * maintext->rect().world_matrix();
  const Rect area = inner_area();
  // Scaling the holder about its centre scales every vertex's distance to it alike.
  float fit = 1;
  for (const TextMesh& mesh : maintext->text_info().meshes)
    for (const Vec3& v : mesh.vertices) {
      Vec3 p = text_to_box.multiply_point(v) - centre;
      fit = std::min({fit, room(p.x, area.x - centre.x, area.x_max() - centre.x),
                      room(p.y, area.y - centre.y, area.y_max() - centre.y)});
    }
  if (fit < 1) holder.set_local_scale(wanted_scale_ * fit);
}

float Uimanager::room(float d, float low, float high) {
  // The centre is inside, so low <= 0 <= high; a centre on the edge still keeps some size.
  float f = d > high ? high / d : d < low ? low / d : 1;
  return std::max(f, kSmallestFit);
}

Rect Uimanager::inner_area() const {
  Rect r = box->rect().rect();
  return {r.x + kFitMargin, r.y + kFitMargin, r.width - 2 * kFitMargin, r.height - 2 * kFitMargin};
}

void Uimanager::keep_centre_inside() {
  if (!textrect || !box) return;
  RectTransform& holder = textrect->rect();
  const Mat4 to_box = box->rect().world_matrix().inverse();
  const Vec3 c = to_box.multiply_point(holder.world_position());
  const Rect area = inner_area();
  Vec3 kept{std::clamp(c.x, area.x, area.x_max()), std::clamp(c.y, area.y, area.y_max()), c.z};
  if (kept.x == c.x && kept.y == c.y) return;
  // The move, from the box's units into those of the holder's parent.
  Mat4 box_to_parent = box->rect().world_matrix();
  if (Node* parent = textrect->parent())
    box_to_parent = parent->rect().world_matrix().inverse() * box_to_parent;
  Vec3 move = box_to_parent.multiply_vector(kept - c);
  holder.set_anchored_position(holder.anchored_position() + move.xy());
}

bool Uimanager::accepts(const options& op, const char* field, bool finite) const {
  if (!finite)
    log().log("setoptions: the preset " + op.node().name() + " has a non-finite " + field +
              "; what it sets keeps its value");
  return finite;
}

void Uimanager::setsprite(const RawImageView& img) {
  setsprite(img.texture());
}

void Uimanager::setsprite(TexturePtr img) {
  assert(mainLogo && "Uimanager needs mainLogo");
  if (mainLogo) mainLogo->set_texture(std::move(img));
}

void Uimanager::setmesh() {
  assert(maintext && editext && "setmesh needs maintext and editext");
  if (!maintext || !editext) return;
  TextCulture culture(engine()->options().locale);
  maintext->set_text(culture.to_upper(editext->text()));
  fit_text();
}

void Uimanager::ChangeColor(ColorGradientPtr color) {
  if (maintext) maintext->set_color_gradient(color);
  g = std::move(color);
}

void Uimanager::changetoalpha() {
  if (!maintext) return;
  g = maintext->color_gradient();
  // A capture under way keeps the text opaque; the fade comes back after it.
  if (opaque_holds_ > 0) return;
  set_alpha(0.2f);
}

void Uimanager::changetocolortonormal() {
  set_alpha(1.0f);
  fade_holders_.list.clear();
}

void Uimanager::set_alpha(float alpha) {
  // Before any preset or colour, g is empty: there is nothing to fade or restore.
  if (!g) return;
  set_corner_alpha(*g, alpha);
  if (maintext) maintext->set_color_gradient(g);
}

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

FrameTask Uimanager::rateus() {
  co_await Seconds{4};
  if (Rateuspanel) Rateuspanel->set_active(true);
}

void Uimanager::DeleteDirectory(const std::string& path) {
  Engine* e = instance ? instance->engine() : nullptr;
  FolderClearing(e ? e->service<AndroidBridge>() : nullptr, e ? &e->log() : nullptr).clear(path);
}

// Gestures.

void Uimanager::Activategesture() {
  if (GestureHost* host = gesture_host()) host->set_enabled(true);
  if (fingergestue_gameobject) fingergestue_gameobject->set_active(true);
  CreateScaleGesture();
  CreateRotateGesture();
  CreateLongPressGesture();
}

void Uimanager::disablegesture() {
  GestureHost* host = gesture_host();
  if (!host) return;
  for (GestureRecognizer* r : {static_cast<GestureRecognizer*>(scaleGesture.get()),
                               static_cast<GestureRecognizer*>(rotateGesture.get()),
                               static_cast<GestureRecognizer*>(longPressGesture.get())}) {
    if (!r) continue;
    host->remove(*r);
    end_fade_of(r);
  }
  host->set_enabled(false);
}

template <class R, class Callback>
void Uimanager::replace_gesture(std::shared_ptr<R>& field, std::shared_ptr<R> made,
                                Callback callback) {
  // The old recogniser goes for good, or a second Activategesture would scale twice.
  gesture_links_.unlink(field.get());
  end_fade_of(field.get());
  field = std::move(made);
  // All three may run with each other (and with anything else).
  field->set_allow_simultaneous_execution_with_all(true);
  gesture_links_.link(engine(), field, [this, callback](GestureRecognizer& r) {
    (this->*callback)(static_cast<R&>(r));
  });
}

void Uimanager::CreateScaleGesture() {
  auto pinch = std::make_shared<PinchGestureRecognizer>();
  pinch->set_movement_threshold(0.15f);
  pinch->set_clear_tracked_touches_on_end_or_fail(false);
  replace_gesture(scaleGesture, std::move(pinch), &Uimanager::ScaleGestureCallback);
}

void Uimanager::CreateRotateGesture() {
  auto twist = std::make_shared<TwistGestureRecognizer>();
  twist->set_minimum_tracked_touches(1);
  twist->set_maximum_tracked_touches(2);
  twist->set_angle_threshold(0.05f);
  twist->set_movement_threshold(0.01f);
  twist->set_clear_tracked_touches_on_end_or_fail(true);
  replace_gesture(rotateGesture, std::move(twist), &Uimanager::RotateGestureCallback);
}

void Uimanager::CreateLongPressGesture() {
  auto press = std::make_shared<PressDragGestureRecognizer>();
  press->set_maximum_tracked_touches(1);
  press->set_minimum_duration(0.01);
  replace_gesture(longPressGesture, std::move(press), &Uimanager::LongPressGestureCallback);
}

void Uimanager::hide_hint() {
  if (gesturtuto) gesturtuto->set_active(false);
}

void Uimanager::fade_for(const GestureRecognizer& gesture) {
  changetoalpha();
  std::vector<const GestureRecognizer*>& holders = fade_holders_.list;
  if (std::find(holders.begin(), holders.end(), &gesture) == holders.end())
    holders.push_back(&gesture);
}

void Uimanager::end_fade_if_over(const GestureRecognizer& gesture) {
  const GestureState s = gesture.state();
  if (s == GestureState::Ended) return changetocolortonormal();
  if (s == GestureState::Cancelled || s == GestureState::Failed) end_fade_of(&gesture);
}

void Uimanager::end_fade_of(const GestureRecognizer* gesture) {
  const std::vector<const GestureRecognizer*>& holders = fade_holders_.list;
  if (gesture && std::find(holders.begin(), holders.end(), gesture) != holders.end())
    changetocolortonormal();
}

void Uimanager::ScaleGestureCallback(PinchGestureRecognizer& gesture) {
  hide_hint();
  if (gesture.state() == GestureState::Executing && textrect) {
    fade_for(gesture);
    float m = gesture.scale_multiplier();
    Vec3 s = textrect->rect().local_scale();
    // The width is kept within what a pinch may reach; the other axes follow it.
    if (s.x != 0) m = std::clamp(s.x * m, kSmallestScale, kLargestScale) / s.x;
    wanted_scale_ = s * m;
    textrect->rect().set_local_scale(wanted_scale_);
  }
  end_fade_if_over(gesture);
}

void Uimanager::RotateGestureCallback(TwistGestureRecognizer& gesture) {
  hide_hint();
  if (gesture.state() == GestureState::Executing && textrect) {
    fade_for(gesture);
    textrect->rect().rotate_z(gesture.rotation_delta() * kRad2Deg);
  }
  end_fade_if_over(gesture);
}

void Uimanager::LongPressGestureCallback(PressDragGestureRecognizer& gesture) {
  hide_hint();
  Vec2 focus = gesture.focus();
  if (gesture.state() == GestureState::Began && textrect) {
    offset = canvas_point(focus.x, focus.y);
    offset = offset - textrect->rect().anchored_position();
    hide_hint();
    fade_for(gesture);
  } else if (gesture.state() == GestureState::Executing) {
    DragTo(focus.x, focus.y);
  }
  end_fade_if_over(gesture);
}

Vec2 Uimanager::canvas_point(float x, float y) const {
  assert(canvas && "Uimanager needs canvas");
  Vec2 local;
  if (canvas) canvas->node().rect().screen_to_local({x, y}, local);
  return local;
}

void Uimanager::DragTo(float x, float y) {
  if (!textrect) return;
  Vec2 p = canvas_point(x, y);
  textrect->rect().set_anchored_position(p - offset);
  keep_centre_inside();
}

void Uimanager::Dragbegin(float /*x*/, float /*y*/) {
  hide_hint();
}

// Capture, save and share.

namespace {

constexpr const char* kAlbum = "A Brenvale";
constexpr const char* kLogoFile = "Logo.jpg";
constexpr const char* kShareFile = "logo";
constexpr const char* kShareType = "png";
// Larger captures are refused: no screen is this big, and a stray scale must not allocate
// gigabytes.
constexpr float kMaxCaptureSide = 16384;

}  // namespace

Uimanager::OpaqueForCapture::OpaqueForCapture(Uimanager& ui) : ui_(&ui) {
  ui.hold_opaque();
}

void Uimanager::OpaqueForCapture::release() {
  if (ui_) ui_->release_opaque();
  ui_.reset();
}

void Uimanager::hold_opaque() {
  if (opaque_holds_++ > 0) return;
  if (!fade_holders_.list.empty()) set_alpha(1.0f);
  for (const Handle<Node>& aid : {gesturtuto, fingergestue_gameobject}) {
    if (!aid || !aid->active_self()) continue;
    aid->set_active(false);
    hidden_for_capture_.push_back(aid);
  }
}

void Uimanager::release_opaque() {
  if (--opaque_holds_ > 0) return;
  if (!fade_holders_.list.empty()) set_alpha(0.2f);
  for (const Handle<Node>& aid : hidden_for_capture_)
    if (aid) aid->set_active(true);
  hidden_for_capture_.clear();
}

std::string Uimanager::share_text() const {
  return share_text(store_link);
}

std::string Uimanager::share_text(const std::string& link) {
  return "Logo made with :   \b " + link;
}

AnimationManager* Uimanager::panel_flow() {
  if (!an) an = AnimationManager::instance;
  return an.get();
}

void Uimanager::save() {
  saved = true;
  if (AnimationManager* flow = panel_flow()) flow->Save();
  start_task(capture_and_save());
  log().log("saved");
}

FrameTask Uimanager::capture_and_save() {
  return capture_to_album(
      [](Uimanager& ui, const std::string& path) {
        // The path goes on as reported, stored or not.
        if (ui.an) ui.an->Saved(path);
      },
      1);
}

FrameTask Uimanager::capture_to_album(std::function<void(Uimanager&, const std::string&)> stored,
                                      double keep_seconds) {
  OpaqueForCapture opaque(*this);
  co_await EndOfFrame{};
  TexturePtr picture = capture_box();
  opaque.release();
  if (!picture) co_return;
  store_in_album(picture, [self = Handle<Uimanager>(this), stored](const std::string& path) {
    if (self) stored(*self, path);
  });
  if (keep_seconds > 0) co_await Seconds{keep_seconds};
  picture.reset();
}

void Uimanager::capture(std::function<void(TexturePtr picture)> taken) {
  start_task(capture_then(std::move(taken)));
}

FrameTask Uimanager::capture_then(std::function<void(TexturePtr picture)> taken) {
  OpaqueForCapture opaque(*this);
  co_await EndOfFrame{};
  TexturePtr picture = capture_box();
  opaque.release();
  taken(std::move(picture));
}

TexturePtr Uimanager::capture_box() {
  assert(box && "Uimanager needs box");
  if (!box) return nullptr;
  Rect r = RectTransformToScreenSpace(*box);
  // Written so that NaN fails too.
  if (!(r.width >= 1 && r.height >= 1 && r.width <= kMaxCaptureSide &&
        r.height <= kMaxCaptureSide)) {
    log().log("capture: the capture area is " + std::to_string(r.width) + " x " +
              std::to_string(r.height) + " pixels, not a picture; nothing is stored");
    return nullptr;
  }
  return engine()->read_pixels(r);
}

void Uimanager::store_in_album(const TexturePtr& picture,
                               std::function<void(std::string path)> stored) {
  GallerySaver* gallery = engine()->service<GallerySaver>();
  PermissionState state = PermissionState::Denied;
  if (gallery)
    state = gallery->save(
        picture, kAlbum, kLogoFile,
        [stored = std::move(stored)](bool, std::string path) { stored(std::move(path)); });
  else
    log().error("save: no gallery service");
  log().log(std::string("Permission result: ") + permission_state_name(state));
}

Rect Uimanager::RectTransformToScreenSpace(const Node& t) {
  const RectTransform& r = t.rect();
  Vec3 scale = r.lossy_scale();
  Vec2 size{r.rect().width * scale.x, r.rect().height * scale.y};
  Vec3 p = r.world_position();
  return {p.x - size.x * 0.5f, p.y - size.y * 0.5f, size.x, size.y};
}

Rect Uimanager::RectTransformToScreenSpace2(const Node& t) {
  const RectTransform& r = t.rect();
  Vec3 scale = r.lossy_scale();
  Vec2 size{r.rect().width * scale.x, r.rect().height * scale.y};
  Vec3 p = r.world_position();
  Engine* e = t.engine();
  float screen_height = e ? static_cast<float>(e->screen_height()) : 0.0f;
  Vec2 pivot = r.pivot();
  return {p.x - size.x * pivot.x, screen_height - p.y - size.y * (1 - pivot.y), size.x, size.y};
}

float Uimanager::ScreenCanvasRatio() {
  if (!canvasScaler) canvasScaler = engine()->find_component<CanvasScaler>(true);
  if (!canvasScaler) return 1.0f;
  return static_cast<float>(engine()->screen_width()) / canvasScaler->reference_resolution().x;
}

Vec2 Uimanager::GetRectTransformFitSize(const Node& t) {
  Rect r = t.rect().rect();
  return {r.width * ScreenCanvasRatio(), r.height * ScreenCanvasRatio()};
}

std::string Uimanager::GetAndroidExternalStoragePath() const {
  Engine* e = engine();
  AndroidBridge* bridge = e->service<AndroidBridge>();
  if (!bridge || !bridge->is_android()) return e->data_dir();
  auto path = bridge->public_dcim_path();
  if (path.ok()) return path.value;
  log().error("GetAndroidExternalStoragePath: " + path.error);
  return e->data_dir();
}

void Uimanager::subscribe_to_captures() {
  ScreenCapture* captures = engine()->service<ScreenCapture>();
  if (!captures) return;
  // The service may outlive this screen: a notice after it is gone does nothing.
  captures->subscribe([self = Handle<Uimanager>(this)](const std::string& path) {
    if (self) self->ScreenshotSaved(path);
  });
}

void Uimanager::share() {
  assert(box && "Uimanager needs box");
  ScreenCapture* captures = engine()->service<ScreenCapture>();
  if (!box || !captures) {
    log().error("share: no capture area or no screen-capture service");
    return;
  }
  captures->capture(RectTransformToScreenSpace(*box), kShareFile, temporarylogo, kShareType);
  start_task(opaque_to_end_of_frame());
}

FrameTask Uimanager::opaque_to_end_of_frame() {
  OpaqueForCapture opaque(*this);
  // Started after the capture service's task, so resumed after it has read the frame.
  co_await EndOfFrame{};
}

void Uimanager::savewithshare() {
  share();
  log().log("saved");
}

void Uimanager::ScreenshotSaved(const std::string& path) {
  // No file was written: nothing to share, and no saved picture to report or record.
  if (path == ScreenCapture::kFailureWord) {
    log().error("share: the capture for sharing could not be written");
    return;
  }
  savedpath = path;
  sharepath(savedpath);
  if (saved && an) an->Saved(savedpath);
  saved = true;
}

FrameTask Uimanager::starsharing() {
  save();
  co_await Seconds{1.5};
  share_request(savedpath, false, false);
}

FrameTask Uimanager::TakeScreenshotAndSaveshare() {
  return capture_to_album([](Uimanager& ui, const std::string& path) { ui.sharepath(path); }, 0);
}

void Uimanager::sharepath(const std::string& path) {
  share_request(path, true, true);
}

void Uimanager::share_request(const std::string& path, bool with_text, bool clear_after) {
  ShareSheet* sheet = engine()->service<ShareSheet>();
  if (!sheet) {
    log().error("share: no share sheet to share " + path);
    return;
  }
  ShareRequest request{with_text ? share_text() : std::string(), {path}, nullptr, clear_after};
  if (clear_after)
    request.on_complete = [self = Handle<Uimanager>(this)](ShareResult, const std::string&) {
      if (self) self->deletefile();
    };
  sheet->share(std::move(request));
}

void Uimanager::deletefile() {
  const std::string& data_dir = engine()->data_dir();
  // An engine without a data folder (a bare test world) has no share folder: never "/TempCashe".
  if (data_dir.empty()) return;
  DeleteDirectory(data_dir + "/" + temporarylogo);
}

void Uimanager::on_focus(bool focused) {
  if (focused) deletefile();
}

void Uimanager::dump(nlohmann::json& out) const {
  using namespace dump_json;
  const GestureHost* host = gesture_host();
  out["ops"] = paths(ops);
  out["mainLogo"] = path(mainLogo);
  out["editext"] = path(editext);
  out["maintext"] = path(maintext);
  out["textpanel"] = path(textpanel);
  out["box"] = path(box);
  out["textrect"] = path(textrect);
  out["canvas"] = path(canvas);
  out["rewardedKey"] = rewardedKey;
  out["savedpath"] = savedpath;
  out["ok"] = path(ok);
  out["locked"] = path(locked);
  out["rewardpanel"] = path(rewardpanel);
  out["scrolrect"] = path(scrolrect);
  out["packs"] = paths(packs);
  out["saved"] = saved;
  out["Rateuspanel"] = path(Rateuspanel);
  out["gesturtuto"] = path(gesturtuto);
  out["scaleGesture"] = gesture_json(scaleGesture.get(), host);
  out["rotateGesture"] = gesture_json(rotateGesture.get(), host);
  out["longPressGesture"] = gesture_json(longPressGesture.get(), host);
  out["fingergestue_gameobject"] = path(fingergestue_gameobject);
  out["an"] = path(an);
  out["offset"] = vec(offset);
  out["temporarylogo"] = temporarylogo;
  out["textWraper"] = path(textWraper);
  out["slidcontroller"] = path(slidcontroller);
  out["g"] = gradient(g);
  out["canvasScaler"] = path(canvasScaler);
  out["wanted_scale"] = vec(wanted_scale_);
  out["gesture_host_enabled"] = host ? nlohmann::json(host->enabled()) : nullptr;
}

}  // namespace brenvale
