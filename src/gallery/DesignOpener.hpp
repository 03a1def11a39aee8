// Opens logos again: a logo whose design was kept (in the data folder under its file's name,
// or inside a PNG as its design chunk) comes back in the editor as that design, one undo step,
// with its emblem picture; any other picture becomes the logo's emblem. Files dropped onto the
// window are opened so. It also tells the gallery saver, at each save, what design to keep.
// A design read from a file is checked as the design file's are (DesignState, then the
// editor's limits); one that is refused is a log line, and the picture opens as an emblem.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/engine/scene/Component.hpp"
#include "platform/services/system/KeptDesigns.hpp"

namespace brenvale {

class EditHistory;
class Uimanager;

class DesignOpener : public Cloneable<DesignOpener> {
 public:
  // The editor workspace and its history (Uimanager::instance and the scene's EditHistory
  // when left empty).
  Handle<Uimanager> ui;
  Handle<EditHistory> history;

  // A logo of the album: the design kept for its file name, else its own design chunk, else
  // the picture as the emblem. False, with a log line, when nothing could be opened.
  bool open_saved(const std::filesystem::path& path);
  // A file from elsewhere: a PNG's design chunk, else the picture as the emblem.
  bool open_file(const std::filesystem::path& path);
  // The design in force and the emblem picture it is drawn with, as a save keeps them.
  DesignKeepsake keepsake() const;
  // keepsake as the editor puts it back: the design (checked) and the emblem. False, with a
  // log line naming from, when the design is refused.
  bool open_keepsake(const DesignKeepsake& keepsake, const std::string& from);

  void on_start() override;
  void on_update() override;
  std::string type_name() const override { return "DesignOpener"; }
  void dump(nlohmann::json& out) const override;

 private:
  Uimanager* workspace() const;
  EditHistory* edit_history() const;
  // The picture in bytes as the emblem; false, with a log line, when it is none.
  bool open_as_emblem(std::span<const std::uint8_t> bytes, const std::string& from);

  std::string last_opened_;
};

}  // namespace brenvale
