// The kept designs' documents, their files and their PNG chunks.
#include "platform/services/system/KeptDesigns.hpp"

#include <system_error>

#include "platform/core/RegularFile.hpp"
#include "platform/services/data/Base64.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/media/PngTextChunks.hpp"
#include "platform/services/system/AtomicFile.hpp"
#include "platform/services/system/FileNames.hpp"

namespace brenvale {

namespace fs = std::filesystem;

namespace {

constexpr const char* kVersionKey = "brenvale_design";
// Appended to the picture's whole file name, extension included, so "Logo 1.jpg" and "Logo 1.png"
// keep separate documents.
constexpr const char* kEnding = ".json";

// A view, not a copy: the text must outlive the span.
std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Wraps the reason as a failure, which callers can tell from the empty optional that means no
// design is there.
KeptRead refused(std::string why) {
  return Failure{std::move(why)};
}

// The emblem's field: null or absent is none; otherwise a base64 PNG or JPEG.
std::optional<std::string> read_emblem(const nlohmann::json& j, TexturePtr& emblem) {
  if (!j.contains("emblem") || j.at("emblem").is_null()) return std::nullopt;
  const nlohmann::json& e = j.at("emblem");
  if (!e.is_string()) return "\"emblem\" is not a string";
  std::optional<std::vector<std::uint8_t>> picture =
      Base64::decode(e.get_ref<const std::string&>());
  if (!picture) return "\"emblem\" is not base64";
  // Base64 that decodes may still hold anything, so the picture decoder has the last word, and its
  // reason is passed on.
  DecodedImage decoded = ImageCodec::decode(*picture);
  if (!decoded) return "\"emblem\" is not a picture: " + decoded.error();
  emblem = std::move(decoded).value();
  return std::nullopt;
}

}  // namespace

KeptDesigns::KeptDesigns(const fs::path& data_dir) : folder_(data_dir / kFolderName) {}

std::optional<DesignKeepsake> KeptDesigns::current() const {
  return source_ ? source_() : std::nullopt;
}

std::string KeptDesigns::to_text(const DesignKeepsake& keepsake) {
  // The emblem starts as null and is replaced only once encoded, so a design without one still
  // writes the field.
  nlohmann::json doc = {{kVersionKey, kVersion}, {"design", keepsake.design}, {"emblem", nullptr}};
  if (keepsake.emblem) {
    EncodedImage png = ImageCodec::encode_png(*keepsake.emblem);
    // Giving up here, rather than leaving the null, keeps a design from being stored as if it
    // never had an emblem. with_design takes the empty text as nothing to add.
    if (!png) return {};
    doc["emblem"] = Base64::encode(*png);
  }
  // Replacement characters for bytes that are not UTF-8 (a text from an old file) rather
  // than an exception.
  return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

KeptRead KeptDesigns::from_text(std::string_view text) {
  // Checked before parsing, so an oversized text costs no parse. The limit is inclusive: 67108864
  // bytes pass, one more is refused.
  if (text.size() > kMaxBytes)
    return refused("the design is larger than " + std::to_string(kMaxBytes) + " bytes");
  // With exceptions off, malformed text gives a discarded value, which must be tested before
  // anything else is asked of it.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return refused("the design is not JSON");
  // The order matters: at() throws on a value that is not an object or lacks the key, and the
  // earlier tests stop that. A version written as the string "1" does not equal the number 1 and
  // is refused.
  if (!j.is_object() || !j.contains(kVersionKey) || j.at(kVersionKey) != kVersion)
    return refused("not a kept design of version " + std::to_string(kVersion));
  if (!j.contains("design") || !j.at("design").is_object())
    return refused("\"design\" is not an object");
  DesignKeepsake k;
  if (std::optional<std::string> fault = read_emblem(j, k.emblem)) return refused(*fault);
  k.design = std::move(j.at("design"));
  return std::optional(std::move(k));
}

KeptRead KeptDesigns::from_png(std::span<const std::uint8_t> png) {
  // Three outcomes: a chunk that cannot be read is a failure, no chunk is an empty result, and a
  // chunk found goes through the same checks as a document file.
  Result<std::optional<std::string>> chunk = PngTextChunks::read(png, kPngKeyword, kMaxBytes);
  if (!chunk) return refused(chunk.error());
  if (!chunk->has_value()) return std::nullopt;
  return from_text(**chunk);
}

KeptRead KeptDesigns::from_file(const fs::path& path) {
  FileBytes file = RegularFile::read(path, kMaxBytes);
  if (!file.ok()) return refused(path.string() + " " + file.error);
  std::span<const std::uint8_t> bytes = bytes_of(file.bytes);
  // The content decides, not the file's extension: a PNG under any name is searched for its chunk,
  // and everything else must parse as a document.
  if (ImageCodec::is_png(bytes)) {
    KeptRead read = from_png(bytes);
    // from_png treats a missing design as an ordinary empty result, but here the caller named this
    // file to get a design, so it becomes a failure with a reason.
    if (read.ok() && !read->has_value()) return refused("the picture holds no design");
    return read;
  }
  return from_text(file.bytes);
}

std::vector<std::uint8_t> KeptDesigns::with_design(std::vector<std::uint8_t> png,
                                                   const std::string& text) {
  if (text.empty()) return png;
  std::vector<std::uint8_t> out = PngTextChunks::with_text(png, kPngKeyword, text);
  return out.empty() ? png : out;
}

// Joins the name without checking it; keep, read and forget each test is_plain_name first, so that
// a name with folders in it cannot lead out of folder_.
fs::path KeptDesigns::file_of(const std::string& picture_name) const {
  return folder_ / (picture_name + kEnding);
}

Result<void> KeptDesigns::keep(const std::string& picture_name, const std::string& text) const {
  if (!is_plain_name(picture_name))
    return Failure{"\"" + picture_name + "\" is not a plain file name"};
  std::error_code ec;
  // A folder that already exists sets no error, so each keep can call this.
  fs::create_directories(folder_, ec);
  if (ec) return Failure{"cannot make " + folder_.string() + ": " + ec.message()};
  AtomicFile file = AtomicFile::create(folder_);
  if (!file.ok()) return Failure{file.error()};
  if (Result<void> written = file.write_all(bytes_of(text)); !written) return written;
  // The picture's name is given only here, after every byte is written. Just the last path
  // component is passed, as the file was created in folder_ already.
  if (Result<fs::path> stored = file.commit_replacing(file_of(picture_name).filename().string());
      !stored)
    return Failure{stored.error()};
  return {};
}

KeptRead KeptDesigns::read(const std::string& picture_name) const {
  // keep refuses such names, so nothing can be kept under one.
  if (!is_plain_name(picture_name)) return std::nullopt;
  FileBytes file = RegularFile::read(file_of(picture_name), kMaxBytes);
  // Must come before the general test: a picture without a kept design is ordinary, and would
  // otherwise be reported as a failure.
  if (file.fault == FileFault::Missing) return std::nullopt;
  if (!file.ok()) return refused(file_of(picture_name).string() + " " + file.error);
  return from_text(file.bytes);
}

Result<void> KeptDesigns::forget(const std::string& picture_name) const {
  if (!is_plain_name(picture_name)) return {};
  std::error_code ec;
  // Removing a file that does not exist leaves ec clear, so forgetting twice succeeds.
  fs::remove(file_of(picture_name), ec);
  if (ec) return Failure{"cannot remove " + file_of(picture_name).string() + ": " + ec.message()};
  return {};
}

}  // namespace brenvale
