#include "platform/services/system/GallerySaver.hpp"

#include "platform/core/DebugLog.hpp"
#include "platform/core/UiQueue.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/system/AtomicFile.hpp"
#include "platform/services/system/FileNames.hpp"

namespace brenvale {

namespace {

constexpr int kJpegQuality = 100;

EncodedImage encode_for(const Texture& texture, const std::string& file_name) {
  if (has_extension(file_name, ".jpg") || has_extension(file_name, ".jpeg")) {
    return ImageCodec::encode_jpeg(texture, kJpegQuality);
  }
  return ImageCodec::encode_png(texture);
}

}  // namespace

const char* permission_state_name(PermissionState state) {
  switch (state) {
    case PermissionState::Denied:
      return "Denied";
    case PermissionState::Granted:
      return "Granted";
    case PermissionState::ShouldAsk:
      return "ShouldAsk";
  }
  return "Denied";
}

struct GallerySaver::Job {
  Texture picture;
  AtomicFile file;
  std::filesystem::path intended;
  Handler handler;
};

GallerySaver::GallerySaver(const std::filesystem::path& pictures_dir, UiQueue& ui, DebugLog& log)
    : pictures_dir_(std::filesystem::absolute(pictures_dir)), ui_(ui), log_(log) {}

GallerySaver::~GallerySaver() {
  alive_->store(false);
}

PermissionState GallerySaver::save(const TexturePtr& texture, const std::string& album,
                                   const std::string& file_name, Handler handler) {
  if (!is_plain_name(album) || !is_plain_name(file_name)) {
    log_.error("gallery: refused album \"" + album + "\" or file name \"" + file_name + "\"");
    return PermissionState::Denied;
  }
  if (!texture || texture->width() <= 0 || texture->height() <= 0) {
    log_.error("gallery: no picture to save as " + file_name);
    return PermissionState::Denied;
  }
  auto folder = album_folder(album);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    log_.error("gallery: cannot create album " + folder.string() + ": " + ec.message());
    return PermissionState::Denied;
  }
  AtomicFile file = AtomicFile::create(folder);
  if (!file.ok()) {
    log_.error("gallery: " + file.error());
    return PermissionState::Denied;
  }
  // The caller may change or drop its texture while the copy is encoded.
  auto job =
      std::make_shared<Job>(Job{*texture, std::move(file), folder / file_name, std::move(handler)});
  worker_.post([this, job] { store(*job); });
  return PermissionState::Granted;
}

void GallerySaver::store(Job& job) {
  EncodedImage encoded = encode_for(job.picture, job.intended.filename().string());
  std::string error = encoded.error;
  StoredFile stored;
  if (error.empty()) error = job.file.write_all(encoded.bytes);
  if (error.empty()) {
    stored = job.file.commit_fresh(job.intended.filename().string());
    error = stored.error;
  }
  bool ok = error.empty();
  if (!ok) log_.error("gallery: could not store " + job.intended.string() + ": " + error);
  if (!job.handler) return;
  std::string path = ok ? stored.path.string() : job.intended.string();
  ui_.post([alive = alive_, handler = std::move(job.handler), ok, path = std::move(path)] {
    if (*alive) handler(ok, path);
  });
}

}  // namespace brenvale
