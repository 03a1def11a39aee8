// Exports the logo beyond the screen's resolution: the capture area drawn again off-screen at
// `scale` times (as sharp as a screen that size would show it, not an enlarged capture), as a
// JPEG, or without its background as a transparent PNG that keeps the emblem and the text.
// Both go into the album beside the saved logos, under fresh names, with the saving feedback.
#pragma once

#include <string>

#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class Uimanager;

class LogoExport : public Cloneable<LogoExport> {
 public:
  // The editor workspace: its capture area, and the text it holds opaque for a picture
  // (Uimanager::instance when left empty).
  Handle<Uimanager> ui;
  // Picture pixels to a screen pixel of the capture area (1 to kMaxScale).
  int scale = 3;
  static constexpr int kMaxScale = 8;
  static constexpr const char* kTransparentName = "Logo.png";

  // At the end of this frame, the capture area at `scale` times into the album as
  // "Logo <scale>x.jpg" (or the first free "Logo <scale>x N.jpg").
  void export_large();
  // The same, without the capture area's background, as a PNG with its alpha: "Logo.png".
  void export_transparent();
  // "Logo 3x.jpg" for a scale of 3.
  std::string large_name() const;
  // The picture an export stores, drawn now; null, with a log line, when it has no pixels.
  TexturePtr render(bool transparent);

  std::string type_name() const override { return "LogoExport"; }
  void dump(nlohmann::json& out) const override;

 private:
  Uimanager* workspace() const;
  void start(bool transparent);
  FrameTask export_picture(bool transparent);
  void stored(bool success, const std::string& path, const std::string& why);
  // The panel flow's notice that nothing was stored, and why.
  void not_saved(const std::string& why);
};

}  // namespace brenvale
