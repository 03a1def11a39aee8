// One headless editor that `brenvale make` draws logos of one size in, made once and reused:
// before each logo the design goes back to the one the screen first showed (the history's
// reset) and the emblem to the first one, so each logo is what a fresh window makes of it.
// Only the capture area is drawn, once a logo; the catalog is fetched only when asked for.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Result.hpp"
#include "platform/core/Texture.hpp"
#include "platform/engine/ui/VectorExport.hpp"

namespace brenvale {

class AssetServer;
class EditorControls;
class Engine;
class LogoMaker;
struct LogoOrder;

class MakerSession {
 public:
  // The editor's screen is sized so that its capture area is size pixels square. Without
  // catalog its logos take no emblem of the catalog: no asset server is started and nothing
  // is fetched.
  MakerSession(const LogoMaker& maker, int size, bool catalog);
  ~MakerSession();
  MakerSession(const MakerSession&) = delete;
  MakerSession& operator=(const MakerSession&) = delete;

  // Makes order's logo (of the session's size) and writes it; a failure says the fault.
  Result<void> make(const LogoOrder& order);

 private:
  Result<void> start();
  void reset();
  // The logo into its file (and its design into order.save_design, when named).
  Result<void> capture(const LogoOrder& order);
  // The capture area as a PNG (design in its chunk; transparent when order asks) or JPEG
  // picture, captured in this frame.
  Result<void> raster(const LogoOrder& order, const std::string& design);
  // The capture area as a vector document of its pixels' size, drawn in this frame.
  Result<void> document(VectorFormat format, const std::filesystem::path& output);
  // The capture area as SAVE captures it, or drawn again without its background as the PNG
  // export draws it; null when there is none.
  TexturePtr screen_capture();
  // The capture area drawn as SAVE captures it, the frame buffer itself handed over (RGBA):
  // the opaque PNG is encoded within it, with no copy of the pixels.
  std::optional<Texture> drawn_capture();
  TexturePtr render_transparent();

  const LogoMaker& maker_;
  int size_;
  bool catalog_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<AssetServer> server_;
  std::unique_ptr<EditorControls> controls_;
  TexturePtr first_emblem_;
  std::optional<Result<void>> started_;  // set by the first make
};

}  // namespace brenvale
