// Reading kept designs back into the editor.
#include "gallery/DesignOpener.hpp"

#include "history/EditHistory.hpp"
#include "platform/core/RegularFile.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "workspace/DumpFields.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

namespace fs = std::filesystem;

// Looked up afresh on each call and null when neither the field nor the instance is there, so
// callers test the result before using it.
Uimanager* DesignOpener::workspace() const {
  return ui ? ui.get() : Uimanager::instance.get();
}

EditHistory* DesignOpener::edit_history() const {
  return history ? history.get() : engine()->find_component<EditHistory>(true);
}

void DesignOpener::on_start() {
  KeptDesigns* kept = engine()->service<KeptDesigns>();
  if (!kept) return;
  // The keeper may outlive this screen: once the opener is gone, saves keep nothing.
  kept->set_source([self = Handle<DesignOpener>(this)]() -> std::optional<DesignKeepsake> {
    if (!self) return std::nullopt;
    return self->keepsake();
  });
}

void DesignOpener::on_update() {
  // A dropped file goes straight to open_file, so a design kept under its name is not looked up.
  // Several dropped in one frame open in turn, and a failure does not stop the ones after it.
  for (const std::string& path : engine()->dropped_files()) open_file(path);
}

DesignKeepsake DesignOpener::keepsake() const {
  DesignKeepsake k;
  if (EditHistory* h = edit_history()) k.design = h->read().to_json();
  if (Uimanager* u = workspace(); u && u->mainLogo) k.emblem = u->mainLogo->texture();
  return k;
}

bool DesignOpener::open_saved(const fs::path& path) {
  if (KeptDesigns* kept = engine()->service<KeptDesigns>()) {
    // The key is the bare file name: "/a/logo.png" and "/b/logo.png" both ask for "logo.png". A
    // read that is ok but empty falls through to open_file without a log line here.
    KeptRead read = kept->read(path.filename().string());
    if (read.ok() && read->has_value() && open_keepsake(read->value(), path.string())) return true;
    if (!read.ok())
      log().error("open: the design kept for " + path.string() + " is refused (" + read.error() +
                  "); the picture itself is read");
  }
  return open_file(path);
}

bool DesignOpener::open_file(const fs::path& path) {
  FileBytes file = RegularFile::read(path, ImageFileLoader::kDefaultMaxFileBytes);
  if (!file.ok()) {
    log().error("open: " + path.string() + " " + file.error);
    return false;
  }
  // A view of file.bytes, not a copy, so file has to stay alive until the last use of bytes below.
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.bytes.data()),
                                      file.bytes.size());
  if (ImageCodec::is_png(bytes)) {
    KeptRead read = KeptDesigns::from_png(bytes);
    if (read.ok() && read->has_value() && open_keepsake(read->value(), path.string())) return true;
    if (!read.ok())
      log().error("open: the design in " + path.string() + " is refused (" + read.error() +
                  "); the picture opens as the emblem");
  }
  // Reached by pictures that are not PNG, by a PNG that holds no design, and by one whose design
  // was refused.
  return open_as_emblem(bytes, path.string());
}

bool DesignOpener::open_keepsake(const DesignKeepsake& keepsake, const std::string& from) {
  std::string error;
  std::optional<DesignState> state = DesignState::from_json(keepsake.design, error);
  EditHistory* h = edit_history();
  Uimanager* u = workspace();
  // All three are tested before anything is changed, so a refusal leaves the emblem and the
  // history as they were and the caller can still try the picture.
  if (!state || !h || !u) {
    log().error("open: the design of " + from + " is refused (" +
                (state ? "there is no editor to open it in" : error) + ")");
    return false;
  }
  // A design kept without an emblem leaves the picture now in the editor in place.
  if (keepsake.emblem) u->setsprite(keepsake.emblem);
  h->open(std::move(*state));
  // Set only on success, so after a failed open dump still names the last file that did open.
  last_opened_ = from;
  log().log("open: " + from + " opens as its design");
  return true;
}

bool DesignOpener::open_as_emblem(std::span<const std::uint8_t> bytes, const std::string& from) {
  DecodedImage picture = ImageCodec::decode(bytes);
  Uimanager* u = workspace();
  // With no workspace the message blames the editor even if decoding failed too; picture.error()
  // is read only when the decode is what failed.
  if (!picture || !u) {
    log().error("open: " + from + " is not a picture (" +
                (u ? picture.error() : std::string("there is no editor to open it in")) + ")");
    return false;
  }
  u->setsprite(*picture);
  last_opened_ = from;
  log().log("open: " + from + " opens as the emblem picture");
  return true;
}

void DesignOpener::dump(nlohmann::json& out) const {
  DumpFields(out).field("ui", ui).field("history", history);
  out["last_opened"] =
      last_opened_.empty() ? nlohmann::json(nullptr) : nlohmann::json(last_opened_);
}

}  // namespace brenvale
