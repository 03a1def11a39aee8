// The capture steps: read the frame, hand it to the album or the capture service, share it.
#include "workspace/CaptureFlow.hpp"

#include <cassert>

#include "platform/engine/scene/Engine.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "platform/services/system/ScreenCapture.hpp"
#include "platform/services/system/ShareSheet.hpp"
#include "screens/AnimationManager.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

namespace {

// A capture runs as a frame task: the workspace is made opaque, the task waits for the end of the
// frame, capture_box reads the pixels, and the normal look returns before the result is passed on.
// Album captures go to the gallery and report through a stored or a not-stored callback. Sharing
// through the capture service returns nothing directly; its path arrives as a notice that leads to
// the share sheet. Callbacks given to services hold a handle to the workspace and test it first,
// since they can run after it has gone.
constexpr const char* kAlbum = "A Brenvale";
constexpr const char* kLogoFile = "Logo.jpg";
constexpr const char* kShareFile = "logo";
constexpr const char* kShareType = "png";
// Larger captures are refused: no screen is this big, and a stray scale must not allocate
// gigabytes.
constexpr float kMaxCaptureSide = 16384;

}  // namespace

AnimationManager* CaptureFlow::panel_flow(Uimanager& ui) {
  // The result stays in ui.an, which the reports of capture_and_save and screenshot_saved read
  // later without looking it up again.
  if (!ui.an) ui.an = AnimationManager::instance;
  return ui.an.get();
}

void CaptureFlow::save(Uimanager& ui) {
  // Read by screenshot_saved, which reports a path as saved only when this was set before.
  ui.saved = true;
  if (AnimationManager* flow = panel_flow(ui)) flow->Save();
  ui.start_task(capture_and_save(ui));
  // Marks the request, not its outcome: that comes through Saved or not_saved.
  ui.log().log("saved");
}

FrameTask CaptureFlow::capture_and_save(Uimanager& ui) {
  return capture_to_album(
      ui,
      [](Uimanager& u, const std::string& path) {
        if (u.an) u.an->Saved(path);
      },
      [](Uimanager& u, const std::string& why) {
        if (u.an) u.an->not_saved(why);
      },
      1);
}

// The callbacks are taken by value because the coroutine keeps them across its waits; references
// could outlive what the caller passed.
FrameTask CaptureFlow::capture_to_album(Uimanager& ui, AlbumReport stored, AlbumReport not_stored,
                                        double keep_seconds) {
  // Made before the wait, so that the frame about to be read is drawn opaque.
  Uimanager::OpaqueForCapture opaque(ui);
  co_await EndOfFrame{};
  TexturePtr picture = capture_box(ui);
  // Released as soon as the pixels are read, so neither the callbacks nor the holding time below
  // keep the workspace opaque.
  opaque.release();
  if (!picture) {
    not_stored(ui, "the capture area is empty");
    co_return;
  }
  store_in_album(ui, picture, stored, not_stored);
  // Holds this task's reference to the picture; with 0, as save_and_share passes, it is dropped
  // without a further wait.
  if (keep_seconds > 0) co_await Seconds{keep_seconds};
  picture.reset();
}

void CaptureFlow::capture(Uimanager& ui, Taken taken) {
  ui.start_task(capture_then(ui, std::move(taken)));
}

FrameTask CaptureFlow::capture_then(Uimanager& ui, Taken taken) {
  Uimanager::OpaqueForCapture opaque(ui);
  co_await EndOfFrame{};
  TexturePtr picture = capture_box(ui);
  opaque.release();
  // Called for a failed capture too, with null, so the receiver must test the picture.
  taken(std::move(picture));
}

// Call it only after EndOfFrame has been awaited, with the workspace opaque since before that
// wait.
TexturePtr CaptureFlow::capture_box(Uimanager& ui) {
  assert(ui.box && "Uimanager needs box");
  if (!ui.box) return nullptr;
  // Both limits are inclusive: 1 x 16384 pixels is read, while 0.5 x 200 is refused.
  Rect r = Uimanager::RectTransformToScreenSpace(*ui.box);
  // Written so that NaN fails too.
  if (!(r.width >= 1 && r.height >= 1 && r.width <= kMaxCaptureSide &&
        r.height <= kMaxCaptureSide)) {
    ui.log().log("capture: the capture area is " + std::to_string(r.width) + " x " +
                 std::to_string(r.height) + " pixels, not a picture; nothing is stored");
    return nullptr;
  }
  return ui.engine()->read_pixels(r);
}

// The gallery's callback copies both reports, because it may run after this call has returned and
// the references are gone.
void CaptureFlow::store_in_album(Uimanager& ui, const TexturePtr& picture,
                                 const AlbumReport& stored, const AlbumReport& not_stored) {
  GallerySaver* gallery = ui.engine()->service<GallerySaver>();
  // Starts as a refusal, so a missing gallery takes the same path to not_stored as a denied
  // permission.
  SaveAnswer answer{PermissionState::Denied, "there is no gallery to save into"};
  if (gallery)
    answer = gallery->save(picture, kAlbum, kLogoFile,
                           [self = Handle<Uimanager>(&ui), stored, not_stored](
                               bool success, const std::string& path, const std::string& why) {
                             if (!self) return;
                             // A failure is never told as a save: its path names no file.
                             if (success)
                               stored(*self, path);
                             else
                               not_stored(*self, why);
                           });
  else
    ui.log().error("save: no gallery service");
  ui.log().log(std::string("Permission result: ") + permission_state_name(answer.state));
  // When permission is granted the gallery's callback makes the report; any other state is
  // reported here.
  if (answer.state != PermissionState::Granted) not_stored(ui, answer.why);
}

void CaptureFlow::subscribe(Uimanager& ui) {
  ScreenCapture* captures = ui.engine()->service<ScreenCapture>();
  if (!captures) return;
  // The service may outlive this screen: a notice after it is gone does nothing.
  captures->subscribe([self = Handle<Uimanager>(&ui)](const std::string& path) {
    if (self) self->ScreenshotSaved(path);
  });
}

void CaptureFlow::share(Uimanager& ui) {
  assert(ui.box && "Uimanager needs box");
  ScreenCapture* captures = ui.engine()->service<ScreenCapture>();
  if (!ui.box || !captures) {
    ui.log().error("share: no capture area or no screen-capture service");
    return;
  }
  captures->capture(Uimanager::RectTransformToScreenSpace(*ui.box), kShareFile,
                    Uimanager::temporarylogo, kShareType);
  ui.start_task(opaque_to_end_of_frame(ui));
}

FrameTask CaptureFlow::opaque_to_end_of_frame(Uimanager& ui) {
  Uimanager::OpaqueForCapture opaque(ui);
  // Started after the capture service's task, so resumed after it has read the frame.
  co_await EndOfFrame{};
}

void CaptureFlow::screenshot_saved(Uimanager& ui, const std::string& path) {
  // No file was written: nothing to share, and no saved picture to report or record.
  if (path == ScreenCapture::kFailureWord) {
    ui.log().error("share: the capture for sharing could not be written");
    return;
  }
  // Stored before the share and kept, since save_then_share reads it after its wait.
  ui.savedpath = path;
  ui.sharepath(ui.savedpath);
  // Tested before it is set below: a notice that finds saved false is shared without a report, and
  // leaves it true for the next one.
  if (ui.saved && ui.an) ui.an->Saved(ui.savedpath);
  ui.saved = true;
}

FrameTask CaptureFlow::save_then_share(Uimanager& ui) {
  ui.save();
  co_await Seconds{1.5};
  // savedpath is read after the wait, so a path recorded during those 1.5 s is the one shared.
  share_request(ui, ui.savedpath, false, false);
}

// A failure goes to AnimationManager::instance directly, since this route does not call panel_flow
// and ui.an may still be empty.
FrameTask CaptureFlow::save_and_share(Uimanager& ui) {
  return capture_to_album(
      ui, [](Uimanager& u, const std::string& path) { u.sharepath(path); },
      [](Uimanager&, const std::string& why) {
        if (AnimationManager* flow = AnimationManager::instance.get()) flow->not_saved(why);
      },
      0);
}

void CaptureFlow::share_request(Uimanager& ui, const std::string& path, bool with_text,
                                bool clear_after) {
  ShareSheet* sheet = ui.engine()->service<ShareSheet>();
  if (!sheet) {
    ui.log().error("share: no share sheet to share " + path);
    return;
  }
  ShareRequest request{with_text ? ui.share_text() : std::string(), {path}, nullptr, clear_after};
  // The callback ignores the share's result, so the folder is cleared after a dismissed share as
  // well.
  if (clear_after)
    request.on_complete = [self = Handle<Uimanager>(&ui)](ShareResult, const std::string&) {
      if (self) self->deletefile();
    };
  sheet->share(std::move(request));
}

void CaptureFlow::hide_aids(Uimanager& ui) {
  for (const Handle<Node>& aid : {ui.gesturtuto, ui.fingergestue_gameobject, ui.layer_marker}) {
    // Only aids shown now are hidden and remembered, so one that was already off is not switched
    // on by show_aids. A second call finds them inactive and adds no duplicates.
    if (!aid || !aid->active_self()) continue;
    aid->set_active(false);
    hidden_aids_.push_back(aid);
  }
}

void CaptureFlow::show_aids() {
  for (const Handle<Node>& aid : hidden_aids_)
    if (aid) aid->set_active(true);
  // Emptied so that a later show_aids does not switch on aids that have been turned off since.
  hidden_aids_.clear();
}

}  // namespace brenvale
