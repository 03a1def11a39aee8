// The saved-logo gallery.
#include "gallery/MyCreationManager.hpp"

#include <cmath>
#include <system_error>
#include <vector>

#include "gallery/DesignOpener.hpp"
#include "gallery/setcreation.hpp"
#include "platform/core/Json.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/system/AndroidBridge.hpp"
#include "platform/services/system/DesktopTrash.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "platform/services/system/KeptDesigns.hpp"
#include "platform/services/system/ShareSheet.hpp"
#include "screens/Backevent.hpp"
#include "workspace/DumpFields.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNothingSaved = "null";

// The text after the last directory separator.
std::string file_name_of(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The box a node is shown in, in screen pixels, rounded up.
void shown_size(const Node& node, int& width, int& height) {
  const Rect box = node.rect().screen_rect();
  width = static_cast<int>(std::ceil(box.width));
  height = static_cast<int>(std::ceil(box.height));
}

}  // namespace

void MyCreationManager::reset_statics() {
  lastfilepath.clear();
}

MyCreationManager::~MyCreationManager() {
  reset_statics();
}

std::string MyCreationManager::saved_path() const {
  Preferences* prefs = engine()->service<Preferences>();
  return prefs ? prefs->get_string("path", kNothingSaved) : kNothingSaved;
}

void MyCreationManager::set_shown(const Handle<Node>& node, bool shown) {
  if (node) node->set_active(shown);
}

void MyCreationManager::listfiles() {
  // A load or a message still running is over: the new opening starts from the folder as it
  // is now, and no tile of the old load is added after the new one's.
  stop_all_tasks();
  set_shown(loadingpanel, false);
  set_shown(labeltext, false);
  set_shown(deleteconfirm, false);
  remove_tiles();
  std::string path = saved_path();
  log().log(path);
  if (path == kNothingSaved) {
    start_task(showfailed());
    return;
  }
  std::string album = album_path();
  if (album.empty()) return;
  if (IsDirectoryEmpty(fs::path(album).parent_path().string())) return;
  start_task(ASYNCRONLOAD());
}

void MyCreationManager::remove_tiles() {
  release_pictures();
  if (imagcontenttransform) imagcontenttransform->destroy_children();
}

void MyCreationManager::release_pictures() {
  chosen_.reset();
  if (showim) showim->set_texture(nullptr);
  if (!imagcontenttransform) return;
  imagcontenttransform->for_each_child([](Node& tile) {
    if (auto* view = tile.get_component<RawImageView>()) view->set_texture(nullptr);
  });
}

FrameTask MyCreationManager::ASYNCRONLOAD() {
  std::string album = album_path();
  log().log(album);
  // A removed tile leaves the list at once, so this meets only tiles still standing.
  while (imagcontenttransform && imagcontenttransform->child_count() > 0) {
    imagcontenttransform->child(0)->destroy();
    co_await NextFrame{};
  }
  set_shown(loadingpanel, true);
  log().log(install_data_path);
  std::vector<fs::path> files;
  if (!list_album(fs::path(album).parent_path(), files)) {
    set_shown(loadingpanel, false);
    co_return;
  }
  // All asked for at once: the worker decodes ahead while the tiles are made in order.
  std::vector<BackgroundPictureLoader::PendingPtr> pictures = ask_tile_pictures(files);
  // The first tile comes in a frame of its own at the soonest, however quick its picture.
  if (!files.empty()) {
    co_await NextFrame{};
  }
  std::string first;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A plain pointer, the vector owning the picture: a shared_ptr captured in the condition
    // was freed twice by GCC 12's coroutines.
    if (const BackgroundPictureLoader::Pending* picture = pictures[i].get()) {
      co_await Until{[picture] { return picture->ready(); }};
    }
    if (add_tile(files[i], pictures[i]) && first.empty()) first = files[i].string();
    pictures[i].reset();  // the tile holds its picture now
    co_await NextFrame{};
  }
  set_shown(loadingpanel, false);
  // Entries but no picture among them: nothing to show, and the panel state stays.
  if (first.empty() || !imagcontenttransform || imagcontenttransform->child_count() == 0) co_return;
  open_panel(first);
  co_await NextFrame{};
}

bool MyCreationManager::list_album(const fs::path& folder, std::vector<fs::path>& files) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_regular_file(kind)) files.push_back(it->path());
  }
  if (!ec) return true;
  log().error("gallery: cannot list " + folder.string() + ": " + ec.message());
  return false;
}

std::vector<BackgroundPictureLoader::PendingPtr> MyCreationManager::ask_tile_pictures(
    const std::vector<fs::path>& files) {
  std::vector<BackgroundPictureLoader::PendingPtr> pictures(files.size());
  auto* loader = engine()->service<BackgroundPictureLoader>();
  if (!loader || !img) return pictures;
  int width = 0, height = 0;
  shown_size(*img, width, height);
  for (std::size_t i = 0; i < files.size(); ++i)
    pictures[i] = loader->load(files[i], width, height);
  return pictures;
}

bool MyCreationManager::add_tile(const fs::path& file,
                                 const BackgroundPictureLoader::PendingPtr& pending) {
  if (!pending || !img || !imagcontenttransform) return false;
  const DecodedImage& picture = pending->result();
  if (!picture) {
    log().log("gallery: skipped " + file.string() + ", not a picture: " + picture.error());
    return false;
  }
  Node& tile = img->instantiate(*imagcontenttransform);
  tile.set_name("Tile" + std::to_string(imagcontenttransform->child_count()));  // for scripts
  tile.set_active(true);
  if (auto* view = tile.get_component<RawImageView>()) view->set_texture(*picture);
  if (auto* chooser = tile.get_component<setcreation>()) chooser->PATH = file.string();
  if (Node* name = tile.find(kFileName)) {
    if (auto* text = name->get_component<TextView>()) text->set_text(file.filename().string());
  }
  // The action holds no picture: the tile's own is the one shown, so closing frees it.
  if (auto* button = tile.get_component<Button>())
    button->add_listener(
        [self = Handle<MyCreationManager>(this), path = file.string(), me = Handle<Node>(&tile)] {
          if (self && me) self->choose(*me, path);
        });
  return true;
}

void MyCreationManager::choose(const Node& tile, const std::string& path) {
  auto* view = tile.get_component<RawImageView>();
  setTexture(view ? view->texture() : nullptr, path);
  mark_chosen(tile);
  show_large(path);
}

void MyCreationManager::show_large(const std::string& path) {
  auto* loader = engine()->service<BackgroundPictureLoader>();
  if (!loader || !showim) return;
  int width = 0, height = 0;
  shown_size(showim->node(), width, height);
  chosen_ = loader->load(path, width, height);
  start_task(show_when_decoded(chosen_, path));
}

FrameTask MyCreationManager::show_when_decoded(
    std::weak_ptr<const BackgroundPictureLoader::Pending> asked, std::string path) {
  // At the soonest in the next frame: what a tap shows first is always the tile's picture.
  co_await NextFrame{};
  co_await Until{[&asked] {
    auto picture = asked.lock();
    return !picture || picture->ready();
  }};
  // Let go of meanwhile: another tile was chosen, or the gallery closed.
  BackgroundPictureLoader::PendingPtr picture = asked.lock();
  if (!picture || picture != chosen_) co_return;
  chosen_.reset();
  const DecodedImage& large = picture->result();
  if (!large) {
    log().error("gallery: cannot show " + path + " large: " + large.error());
    co_return;
  }
  if (showim) showim->set_texture(*large);
}

void MyCreationManager::open_panel(const std::string& first_file) {
  Node& first = *imagcontenttransform->child(0);
  if (auto* view = first.get_component<RawImageView>(); view && showim)
    showim->set_texture(view->texture());
  lastfilepath = first_file;
  mark_chosen(first);
  show_large(first_file);
  set_shown(loadingpanel, false);
  set_shown(mycreationpanel, true);
  Backevent::STATUS = Backevent::MYCREATION;
}

void MyCreationManager::mark_chosen(const Node& tile) {
  if (!imagcontenttransform) return;
  imagcontenttransform->for_each_child([&](Node& t) {
    if (Node* mark = t.find(kChosenMark)) mark->set_active(&t == &tile);
  });
}

FrameTask MyCreationManager::showfailed() {
  set_shown(labeltext, true);
  co_await Seconds{kFailedSeconds};
  set_shown(labeltext, false);
}

void MyCreationManager::share() {
  ShareSheet* sheet = engine()->service<ShareSheet>();
  if (!sheet) {
    log().error("share: no share sheet to share " + lastfilepath);
    return;
  }
  sheet->share({Uimanager::share_text(store_link), {lastfilepath}, nullptr});
}

bool MyCreationManager::edit() {
  if (lastfilepath.empty() || !opener) {
    log().error("gallery: no logo is chosen to edit");
    return false;
  }
  if (!opener->open_saved(lastfilepath)) return false;
  // To the editor, as the back key leaves the gallery.
  set_shown(mycreationpanel, false);
  release_pictures();
  Backevent::STATUS = Backevent::STARTPANEL;
  return true;
}

void MyCreationManager::askdelete() {
  if (!lastfilepath.empty()) set_shown(deleteconfirm, true);
}

void MyCreationManager::canceldelete() {
  set_shown(deleteconfirm, false);
}

void MyCreationManager::deletechosen() {
  set_shown(deleteconfirm, false);
  DesktopTrash* trash = engine()->service<DesktopTrash>();
  if (lastfilepath.empty() || !trash) {
    log().error("gallery: no logo is chosen to delete, or no trash to move it to");
    return;
  }
  Result<Trashed> trashed = trash->move(lastfilepath);
  if (!trashed) {
    log().error("gallery: " + trashed.error());
    return;
  }
  log().log("gallery: " + lastfilepath + " is in the trash as " + trashed->file.string());
  if (KeptDesigns* kept = engine()->service<KeptDesigns>())
    if (Result<void> forgot = kept->forget(fs::path(lastfilepath).filename().string()); !forgot)
      log().error("gallery: " + forgot.error());
  lastfilepath.clear();
  // Listed again from the folder as it is now: the panel comes back once tiles are made, and
  // stays closed when the album is empty.
  set_shown(mycreationpanel, false);
  Backevent::STATUS = Backevent::STARTPANEL;
  listfiles();
}

void MyCreationManager::setTexture(TexturePtr RW, const std::string& PATH) {
  chosen_.reset();  // a picture still on its way is not the one to show any more
  if (showim) showim->set_texture(std::move(RW));
  lastfilepath = PATH;
}

bool MyCreationManager::IsDirectoryEmpty(const std::string& path) {
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) {
    log().error("gallery: cannot list " + path + ": " + ec.message());
    return true;
  }
  return it == fs::directory_iterator();
}

std::string MyCreationManager::GetAndroidExternalStoragePath() {
  AndroidBridge* bridge = engine()->service<AndroidBridge>();
  if (!bridge || !bridge->is_android()) return engine()->data_dir();
  auto dcim = bridge->public_dcim_path();
  if (!dcim.ok()) {
    log().error("GetAndroidExternalStoragePath: " + dcim.error());
    return {};
  }
  std::string path = dcim.value() + "/" + kAlbum + "/" + file_name_of(saved_path());
  log().log(path);
  return path;
}

std::string MyCreationManager::album_path() {
  AndroidBridge* bridge = engine()->service<AndroidBridge>();
  if (bridge && bridge->is_android()) return GetAndroidExternalStoragePath();
  // The desktop's album is the folder the gallery-saving service writes.
  GallerySaver* gallery = engine()->service<GallerySaver>();
  if (!gallery) {
    log().error("gallery: no gallery service, so no album to list");
    return {};
  }
  return (gallery->album_folder(kAlbum) / file_name_of(saved_path())).string();
}

void MyCreationManager::dump(nlohmann::json& out) const {
  DumpFields(out)
      .field("img", img)
      .field("mycreationpanel", mycreationpanel)
      .field("loadingpanel", loadingpanel)
      .field("imagcontenttransform", imagcontenttransform)
      .field("showim", showim)
      .field("labeltext", labeltext)
      .field("tiles", imagcontenttransform ? imagcontenttransform->child_count() : 0)
      .field("deleteconfirm", deleteconfirm)
      .field("opener", opener);
  out["lastfilepath"] =
      lastfilepath.empty() ? nlohmann::json(nullptr) : nlohmann::json(lastfilepath);
}

}  // namespace brenvale
