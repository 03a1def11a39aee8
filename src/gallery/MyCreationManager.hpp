// The gallery of the user's creations: lists the album the saves go to, makes one tile per
// picture (one a frame, behind a loading overlay), shows the chosen one large and shares it.
// Pictures are decoded on a background thread at the size they are shown: the tiles at tile
// size, ahead of the tiles being made, and only the chosen one at the large view's size.
// It has no close of its own: the back key hides the panel, and the gallery lets go of its
// pictures.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/services/media/BackgroundPictureLoader.hpp"

namespace brenvale {

class DesignOpener;
class Node;
class RawImageView;

class MyCreationManager : public Cloneable<MyCreationManager> {
 public:
  // Designer fields.
  // One tile: a raw image view and a button; cloned per file. It may have a child kChosenMark,
  // shown on the chosen tile only, and a child kFileName with a text view, the file's name.
  Handle<Node> img;
  Handle<Node> mycreationpanel;       // the gallery panel, shown when loading ends
  Handle<Node> loadingpanel;          // shown while the tiles are built
  Handle<Node> imagcontenttransform;  // the tiles, in listing order
  Handle<RawImageView> showim;        // the chosen picture, large
  Handle<Node> labeltext;             // the nothing-saved message, shown for 2 seconds
  std::string store_link;             // the end of the share text
  std::string install_data_path;      // where the installed app's own data lies (logged)
  Handle<Node> deleteconfirm;         // asks before DELETE moves the chosen logo to the trash
  Handle<DesignOpener> opener;        // opens the chosen logo again in the editor (EDIT)

  // The picture share sends; empty while unset. Kept across openings of the gallery.
  static inline std::string lastfilepath;
  // Back to its start value (screen reloads, tests). Done when a gallery goes.
  static void reset_statics();
  ~MyCreationManager() override;

  // The album the saves go to. The album is also used when "path" names a file since deleted.
  static constexpr const char* kAlbum = "A Brenvale";
  static constexpr double kFailedSeconds = 2;
  // The parts of a tile that the gallery fills.
  static constexpr const char* kChosenMark = "Chosen";
  static constexpr const char* kFileName = "Name";

  // Opens the gallery: removes the tiles, then shows the nothing-saved message when nothing
  // was ever saved, does nothing more for an empty album, or else (re)starts the load. A call
  // while a load runs starts it afresh.
  void listfiles();
  // Opens the share sheet with the share text and lastfilepath.
  void share();
  // EDIT: the gallery closes and the chosen logo comes back in the editor, as its kept design
  // (one undo step) or, without one, as the emblem picture. False, with a log line and the
  // gallery left open, when nothing was opened.
  bool edit();
  // DELETE: asks first (deleteconfirm); its yes moves the chosen logo to the desktop's trash,
  // forgets its kept design and lists the album again; its no keeps it.
  void askdelete();
  void deletechosen();
  void canceldelete();
  // Shows RW large and makes PATH the picture to share.
  void setTexture(TexturePtr RW, const std::string& PATH);
  // The gallery was closed after a load (the back key, EDIT): lets go of every picture it
  // holds, the tiles' and the large one; the tiles stay, bare, until the next opening.
  void release_pictures();
  // True when the folder holds no entries at all; a folder that cannot be listed counts as
  // empty, with a log line.
  bool IsDirectoryEmpty(const std::string& path);
  // On Android the album folder plus the file name of "path", logged; elsewhere the app's
  // data folder, as the system has it. Empty, with an error line, when Android cannot say.
  std::string GetAndroidExternalStoragePath();
  // Frame tasks, started by listfiles.
  FrameTask ASYNCRONLOAD();
  FrameTask showfailed();

  std::string type_name() const override { return "MyCreationManager"; }
  void dump(nlohmann::json& out) const override;

 private:
  // The album folder plus the file name of "path": the Android lookup on a phone, the
  // gallery-saving service's album elsewhere. Empty when unknown.
  std::string album_path();
  // The saved picture's path, "null" when nothing was saved.
  std::string saved_path() const;
  // Removes every tile and lets go of the picture shown large, so no texture of a removed
  // tile is held.
  void remove_tiles();
  // The album's plain files in the file system's order; false, with a log line, on failure.
  bool list_album(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files);
  // Every file's picture asked for at once, at the size of a tile; none without a loader.
  std::vector<BackgroundPictureLoader::PendingPtr> ask_tile_pictures(
      const std::vector<std::filesystem::path>& files);
  // A tile for the decoded picture of file; false, with a log line, when it is not a picture.
  bool add_tile(const std::filesystem::path& file,
                const BackgroundPictureLoader::PendingPtr& picture);
  // The end of a load: the first tile large, marked, and its file the one to share, the panel
  // up, the panel state MYCREATION.
  void open_panel(const std::string& first_file);
  // A tap on tile: its picture large at once, then the file decoded for the large view.
  void choose(const Node& tile, const std::string& path);
  // Asks for path's picture at the large view's size; it replaces the one shown when it comes.
  void show_large(const std::string& path);
  FrameTask show_when_decoded(std::weak_ptr<const BackgroundPictureLoader::Pending> asked,
                              std::string path);
  // Shows the chosen mark on tile alone.
  void mark_chosen(const Node& tile);
  void set_shown(const Handle<Node>& node, bool shown);

  // The large view's picture on its way; the one holder, so replacing it cancels it.
  BackgroundPictureLoader::PendingPtr chosen_;
};

}  // namespace brenvale
