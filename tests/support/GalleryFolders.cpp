// The gallery's services and album pictures for tests.
#include "support/GalleryFolders.hpp"

#include <fstream>
#include <memory>
#include <vector>

#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/media/BackgroundPictureLoader.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "platform/services/system/DesktopTrash.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "platform/services/system/KeptDesigns.hpp"
#include "platform/services/system/ShareSheet.hpp"
#include "support/ShareTargets.hpp"

namespace brenvale::test_support {

namespace fs = std::filesystem;

void provide_gallery_services(Engine& engine, const fs::path& dir) {
  // The folder must exist before the next line names a database file inside it.
  fs::create_directories(dir / "data");
  engine.provide(std::make_shared<Preferences>((dir / "data" / "preferences.sqlite").string()));
  // One ImageFileLoader serves both as a service of its own and as the loader behind the
  // background pictures.
  auto files = std::make_shared<ImageFileLoader>(engine.log());
  engine.provide(files);
  engine.provide(std::make_shared<BackgroundPictureLoader>(files));
  auto saver = std::make_shared<GallerySaver>(dir / "Pictures", engine.ui_queue(), engine.log());
  // The saver and the engine hold the same KeptDesigns, so a design kept while saving is found by
  // whoever asks the engine for that service.
  auto kept = std::make_shared<KeptDesigns>(dir / "data");
  saver->keep_designs(kept);
  engine.provide(saver);
  engine.provide(kept);
  engine.provide(std::make_shared<DesktopTrash>(dir / "Trash"));
  engine.provide(std::make_shared<ShareSheet>(engine.ui_queue(), engine.log(),
                                              working_share_targets(dir / "data" / "Shared")));
}

void finish_pictures(Engine& engine) {
  if (auto* pictures = engine.service<BackgroundPictureLoader>()) pictures->wait_idle();
}

fs::path album_below(const fs::path& dir) {
  // "Pictures" here has to stay the folder handed to GallerySaver above, or pictures written by a
  // test land outside the gallery's album.
  return dir / "Pictures" / "A Brenvale";
}

// Only jpeg picks the format, never the ending of name: "a.png" with jpeg true holds JPEG bytes. A
// file already there under that name is replaced.
fs::path write_picture(const fs::path& album, const std::string& name, Color32 colour, int width,
                       int height, bool jpeg) {
  Texture t(width, height, PixelFormat::RGB24);
  t.fill(colour);
  auto bytes = jpeg ? ImageCodec::encode_jpeg(t, 100).value() : ImageCodec::encode_png(t).value();
  fs::create_directories(album);
  // The stream is a temporary, closed at the end of this statement, so the bytes are written out
  // before the path is returned.
  std::ofstream(album / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return album / name;
}

}  // namespace brenvale::test_support
