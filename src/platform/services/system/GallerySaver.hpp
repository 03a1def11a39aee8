// Saves pictures into an album of the user's pictures folder (on the desktop the album is
// the folder <pictures>/<album>). Encoding and writing run on a background thread; the
// completion handler runs on the UI thread, through the UiQueue, once the file is stored.
// Pictures are made as other programs make them in that folder: 0666 less the umask. With a
// keeper, each picture also keeps the design that made it (asked for at each save, on the UI
// thread): in the data folder under the stored file's name, and inside a PNG as its chunk.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Texture.hpp"
#include "platform/services/system/BackgroundWorker.hpp"

namespace brenvale {

class DebugLog;
class KeptDesigns;
class UiQueue;

// The storage-permission state a save returns at once.
enum class PermissionState { Denied = 0, Granted = 1, ShouldAsk = 2 };

// "Denied", "Granted" or "ShouldAsk".
const char* permission_state_name(PermissionState state);

// What a save answers at once: the permission state and, when it is not Granted, why nothing
// will be stored, in a few words for a person ("permission denied").
struct SaveAnswer {
  PermissionState state = PermissionState::Denied;
  std::string why;
};

class GallerySaver {
 public:
  // success; the stored file's absolute path (the intended path when storing failed); and
  // when it failed, why, in a few words for a person ("no space left on device").
  using Handler = std::function<void(bool success, std::string path, std::string why)>;

  // The UI queue and the log must outlive the saver.
  GallerySaver(const std::filesystem::path& pictures_dir, UiQueue& ui, DebugLog& log);
  // Finishes every save already accepted; their handlers are not called any more.
  ~GallerySaver();
  GallerySaver(const GallerySaver&) = delete;
  GallerySaver& operator=(const GallerySaver&) = delete;

  // UI thread. Copies the picture and returns at once. Granted: the file will be stored as
  // file_name in the album, or under the first free name "stem N.ext" when that exists,
  // as JPEG at quality 100 for ".jpg"/".jpeg" (any case) and PNG otherwise. Denied (and
  // nothing stored, handler never called): the album cannot be created or written, a name
  // is not a plain folder entry, or there is no picture.
  SaveAnswer save(const TexturePtr& texture, const std::string& album, const std::string& file_name,
                  Handler handler);

  // The same for a document already encoded (an SVG or a PDF): its bytes are stored as they
  // are, under file_name or the first free "stem N.ext". Denied for an empty document.
  SaveAnswer save_document(std::string bytes, const std::string& album,
                           const std::string& file_name, Handler handler);

  // UI thread, before the first save: where the designs of the saves are kept.
  void keep_designs(std::shared_ptr<KeptDesigns> keeper) { keeper_ = std::move(keeper); }

  // The folder of an album, where save writes its files (it need not exist yet).
  std::filesystem::path album_folder(const std::string& album) const {
    return pictures_dir_ / album;
  }

  // Blocks until every accepted save has been written and its handler posted (tests).
  void wait_idle() { worker_.wait_idle(); }
  // Any thread: accepted saves not yet written, their handlers not yet posted.
  std::size_t pending() const { return worker_.pending(); }

 private:
  struct Job;
  // Checks the names, makes the album and opens its file; Granted with the job's file set.
  SaveAnswer open(const std::string& album, const std::string& file_name, Job& job);
  void store(Job& job);
  // The design's document kept for the stored file, with a log line when it cannot be.
  void keep(const Job& job, const std::string& document, const std::filesystem::path& stored);

  std::filesystem::path pictures_dir_;
  UiQueue& ui_;
  DebugLog& log_;
  std::shared_ptr<KeptDesigns> keeper_;
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
  BackgroundWorker worker_;  // last: its jobs use the members above until it is joined
};

}  // namespace brenvale
