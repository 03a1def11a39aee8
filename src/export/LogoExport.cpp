// Off-screen pictures of the capture area, handed to the gallery.
#include "export/LogoExport.hpp"

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Animator.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "screens/AnimationManager.hpp"
#include "workspace/DumpJson.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

namespace {
constexpr const char* kAlbum = "A Brenvale";
}  // namespace

Uimanager* LogoExport::workspace() const {
  return ui ? ui.get() : Uimanager::instance.get();
}

std::string LogoExport::large_name() const {
  return "Logo " + std::to_string(scale) + "x.jpg";
}

void LogoExport::export_large() {
  start(false);
}

void LogoExport::export_transparent() {
  start(true);
}

void LogoExport::start(bool transparent) {
  if (AnimationManager* flow = AnimationManager::instance.get()) flow->Save();
  start_task(export_picture(transparent));
}

FrameTask LogoExport::export_picture(bool transparent) {
  Uimanager* u = workspace();
  if (!u) {
    log().error("export: no editor workspace to export");
    end_feedback();
    co_return;
  }
  Uimanager::OpaqueForCapture opaque(*u);
  // The frame's drawing brings the text's mesh up to date first.
  co_await EndOfFrame{};
  TexturePtr picture = render(transparent);
  opaque.release();
  GallerySaver* gallery = engine()->service<GallerySaver>();
  if (!picture || !gallery) {
    if (!gallery) log().error("export: no gallery service");
    end_feedback();
    co_return;
  }
  const std::string name = transparent ? kTransparentName : large_name();
  PermissionState state =
      gallery->save(picture, kAlbum, name,
                    [self = Handle<LogoExport>(this)](bool success, const std::string& path) {
                      if (self) self->stored(success, path);
                    });
  log().log(std::string("export: ") + name + ", permission " + permission_state_name(state));
  if (state != PermissionState::Granted) end_feedback();
}

TexturePtr LogoExport::render(bool transparent) {
  Uimanager* u = workspace();
  if (!u || !u->box) return nullptr;
  if (scale < 1 || scale > kMaxScale) {
    log().error("export: a scale of " + std::to_string(scale) + " is outside 1 to " +
                std::to_string(kMaxScale));
    return nullptr;
  }
  Engine::OffscreenRender how{Uimanager::RectTransformToScreenSpace(*u->box),
                              static_cast<float>(scale), transparent};
  TexturePtr picture = engine()->render_offscreen(*u->box, how);
  if (!picture)
    log().error("export: the capture area is " + std::to_string(how.area.width) + " x " +
                std::to_string(how.area.height) + " pixels at " + std::to_string(scale) +
                " times, not a picture; nothing is stored");
  return picture;
}

void LogoExport::stored(bool success, const std::string& path) {
  AnimationManager* flow = AnimationManager::instance.get();
  if (!success) {
    // The gallery has logged why; a failure is never shown as saved.
    end_feedback();
    return;
  }
  log().log("export: stored " + path);
  if (flow) flow->Saved(path);
}

void LogoExport::end_feedback() {
  AnimationManager* flow = AnimationManager::instance.get();
  if (!flow || !flow->saveanim) return;
  flow->saveanim->set_bool("saved", false);
  flow->saveanim->set_bool("saving", false);
}

void LogoExport::dump(nlohmann::json& out) const {
  out["ui"] = dump_json::path(ui);
  out["scale"] = scale;
  out["large_name"] = large_name();
}

}  // namespace brenvale
