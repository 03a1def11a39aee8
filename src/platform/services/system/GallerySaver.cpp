/*
 * Saves pictures and documents into album folders in two stages. The calling thread checks the
 * names, makes the folder and opens the temporary file, so a refusal is answered at once.
 * Encoding, writing and naming then run as a job on the worker, which owns all it needs: the
 * picture or bytes, the file and the design in force at the call. The outcome goes back through
 * the UI queue, and the handler is called only if the saver is still there.
 */
#include "platform/services/system/GallerySaver.hpp"

#include <cctype>
#include <optional>

#include "platform/core/DebugLog.hpp"
#include "platform/core/UiQueue.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/system/AtomicFile.hpp"
#include "platform/services/system/FileNames.hpp"
#include "platform/services/system/KeptDesigns.hpp"

namespace brenvale {

namespace {

constexpr int kJpegQuality = 100;

// A failure in the system's own words, for a person: "permission denied".
std::string in_words(std::error_code ec) {
  // A code that is not set has no useful message, so it gets a general sentence instead.
  std::string words = ec ? ec.message() : "the file could not be written";
  if (!words.empty())
    words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
  return words;
}

// Why the album folder could not be made.
std::string album_failure(std::error_code ec) {
  // A file where the album or a folder above it should be.
  if (ec == std::errc::not_a_directory || ec == std::errc::file_exists)
    return "a file is in the way of the album folder";
  return in_words(ec);
}

bool is_jpeg_name(const std::string& file_name) {
  return has_extension(file_name, ".jpg") || has_extension(file_name, ".jpeg");
}

// The name alone picks the format: "Logo.JPG" is encoded as JPEG, and any name without a JPEG
// ending, even one with no extension, gets PNG bytes.
EncodedImage encode_for(const Texture& texture, const std::string& file_name) {
  if (is_jpeg_name(file_name)) {
    return ImageCodec::encode_jpeg(texture, kJpegQuality);
  }
  return ImageCodec::encode_png(texture);
}

// Why a picture accepted for the album was not stored.
std::string store_failure(const EncodedImage& encoded, const AtomicFile& file) {
  // Asked first because a failed encoding never reaches the file, whose failure code would then be
  // empty.
  if (!encoded) return "the picture could not be encoded";
  if (file.failure() == std::errc::file_exists) return "no file name is free in the album";
  return in_words(file.failure());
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
  // Reached only by a value outside the enum, which is treated as the most restrictive state.
  return "Denied";
}

// Held through a shared_ptr because std::function needs a copyable callable, and the AtomicFile
// inside can only be moved.
struct GallerySaver::Job {
  std::optional<Texture> picture;  // none: document holds the file's bytes
  std::string document;
  std::optional<AtomicFile> file;  // set by open()
  std::filesystem::path intended;
  Handler handler;
  std::optional<DesignKeepsake> design;
};

GallerySaver::GallerySaver(const std::filesystem::path& pictures_dir, UiQueue& ui, DebugLog& log)
    : pictures_dir_(std::filesystem::absolute(pictures_dir)), ui_(ui), log_(log) {}

GallerySaver::~GallerySaver() {
  alive_->store(false);
}

// Fills the job's file, wished name and design, and reports what can be known before any encoding.
// On a refusal the caller drops the job, and a temporary file already made goes with it.
SaveAnswer GallerySaver::open(const std::string& album, const std::string& file_name, Job& job) {
  // Checked before the names are joined to a folder, so "../x" never becomes part of a path.
  if (!is_plain_name(album) || !is_plain_name(file_name)) {
    log_.error("gallery: refused album \"" + album + "\" or file name \"" + file_name + "\"");
    return {PermissionState::Denied, "the album or file name is not a plain name"};
  }
  auto folder = album_folder(album);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    log_.error("gallery: cannot create album " + folder.string() + ": " + ec.message());
    return {PermissionState::Denied, album_failure(ec)};
  }
  job.file = AtomicFile::create(folder, AtomicFile::Access::Shared);
  if (!job.file->ok()) {
    log_.error("gallery: " + job.file->error());
    return {PermissionState::Denied, in_words(job.file->failure())};
  }
  // The name asked for; the one finally given may differ if it is taken by the time of the commit.
  job.intended = folder / file_name;
  // The design in force now is the one this picture or document was made from.
  if (keeper_) job.design = keeper_->current();
  return {PermissionState::Granted, {}};
}

// Granted means accepted, not yet stored: the handler brings the real outcome later. After any
// other answer the handler is never called, so the caller must act on the returned reason.
SaveAnswer GallerySaver::save(const TexturePtr& texture, const std::string& album,
                              const std::string& file_name, Handler handler) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) {
    log_.error("gallery: no picture to save as " + file_name);
    return {PermissionState::Denied, "there is no picture"};
  }
  auto job = std::make_shared<Job>();
  SaveAnswer answer = open(album, file_name, *job);
  if (answer.state != PermissionState::Granted) return answer;
  // The caller may change or drop its texture while the copy is encoded.
  job->picture = *texture;
  job->handler = std::move(handler);
  worker_.post([this, job] { store(*job); });
  return answer;
}

SaveAnswer GallerySaver::save_document(std::string bytes, const std::string& album,
                                       const std::string& file_name, Handler handler) {
  if (bytes.empty()) {
    log_.error("gallery: no document to save as " + file_name);
    return {PermissionState::Denied, "there is no document"};
  }
  auto job = std::make_shared<Job>();
  SaveAnswer answer = open(album, file_name, *job);
  if (answer.state != PermissionState::Granted) return answer;
  job->document = std::move(bytes);
  job->handler = std::move(handler);
  worker_.post([this, job] { store(*job); });
  return answer;
}

// Runs on the worker. error holds the first failure, and each later step runs only while it is
// empty.
void GallerySaver::store(Job& job) {
  // A document needs no encoding; an empty but successful image stands in, so both kinds pass the
  // same checks below.
  EncodedImage encoded = job.picture ? encode_for(*job.picture, job.intended.filename().string())
                                     : EncodedImage(std::vector<std::uint8_t>{});
  const std::string design = job.design ? KeptDesigns::to_text(*job.design) : std::string();
  // A PNG carries its design, so it opens as one wherever it goes.
  if (job.picture && encoded && !is_jpeg_name(job.intended.filename().string()))
    *encoded = KeptDesigns::with_design(std::move(*encoded), design);
  std::string error = encoded.error();
  std::filesystem::path stored;
  if (error.empty()) {
    // Only a view: the bytes stay in encoded or job.document, which must both outlive the write.
    const std::span<const std::uint8_t> bytes =
        job.picture ? std::span<const std::uint8_t>(*encoded)
                    : std::span(reinterpret_cast<const std::uint8_t*>(job.document.data()),
                                job.document.size());
    error = job.file->write_all(bytes).error();
  }
  if (error.empty()) {
    // If "Logo.png" exists, the file becomes "Logo 1.png", so from here on stored, not intended,
    // says where it is.
    Result<std::filesystem::path> committed =
        job.file->commit_fresh(job.intended.filename().string());
    error = committed.error();
    if (committed) stored = std::move(*committed);
  }
  bool ok = error.empty();
  if (!ok) log_.error("gallery: could not store " + job.intended.string() + ": " + error);
  // Done before the handler is queued, so a handler that looks for the design finds it already
  // kept.
  if (ok) keep(job, design, stored);
  std::string why = ok ? "" : store_failure(encoded, *job.file);
  if (!job.handler) return;
  // On failure there is no stored path, so the handler hears the one that was asked for.
  std::string path = ok ? stored.string() : job.intended.string();
  ui_.post([alive = alive_, handler = std::move(job.handler), ok, path = std::move(path),
            why = std::move(why)] {
    if (*alive) handler(ok, path, why);
  });
}

// Files the design under the name the picture really got, so the two can be matched. A failure
// here is only logged: the picture is already stored and the save still counts as done.
void GallerySaver::keep(const Job& job, const std::string& document,
                        const std::filesystem::path& stored) {
  if (!keeper_ || !job.design) return;
  std::string error = document.empty() ? "its emblem could not be encoded" : "";
  if (error.empty()) error = keeper_->keep(stored.filename().string(), document).error();
  if (!error.empty())
    log_.error("gallery: the design of " + stored.string() + " is not kept: " + error);
}

}  // namespace brenvale
