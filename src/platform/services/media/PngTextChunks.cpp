// Walking, writing and inflating PNG text chunks (zlib).
#include "platform/services/media/PngTextChunks.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>

namespace brenvale {

namespace {

// Adds a compressed text chunk to an encoded PNG and finds text chunks again by keyword, working
// on the bytes alone. with_text() checks both ends of the file, deflates the text and splices the
// new chunk in front of the closing IEND. read() steps from chunk to chunk by their length fields,
// and hands the first one whose keyword matches to chunk_text(), which undoes the layout of its
// type and calls inflated() where the text is compressed. No state is kept between calls.
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kChunkOverhead = 12;  // length, type, CRC
// A chunk's length is at most 2^31 - 1 (the PNG rules).
constexpr std::uint32_t kMaxChunk = 0x7fffffffu;

std::uint32_t read_u32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The CRC covers a chunk's type and data but not its length field, so callers pass a span that
// starts at the type.
std::uint32_t crc_of(std::span<const std::uint8_t> type_and_data) {
  uLong crc = crc32(0, nullptr, 0);
  // zlib takes lengths as uInt: a chunk longer than that is fed in parts.
  for (std::size_t at = 0; at < type_and_data.size();) {
    const auto n = static_cast<uInt>(std::min<std::size_t>(type_and_data.size() - at, 1u << 30));
    crc = crc32(crc, type_and_data.data() + at, n);
    at += n;
  }
  return static_cast<std::uint32_t>(crc);
}

// A NUL ends the keyword inside a chunk, so one within the keyword would cut it short and read()
// could not match it.
bool is_keyword(std::string_view k) {
  return !k.empty() && k.size() <= PngTextChunks::kMaxKeyword &&
         k.find('\0') == std::string_view::npos;
}

std::optional<std::vector<std::uint8_t>> deflated(std::string_view text) {
  // compressBound() gives the worst case, so one call is enough; compress2() then sets size to the
  // bytes really written, and the buffer is cut to that.
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK)
    return std::nullopt;
  out.resize(size);
  return out;
}

// The zlib stream in, inflated to at most max_bytes; error says why it was refused.
std::string inflated(std::span<const std::uint8_t> in, std::size_t max_bytes, std::string& error) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    error = "the text cannot be inflated";
    return {};
  }
  std::string out;
  std::array<char, std::size_t{64} * 1024> buffer{};
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(std::min<std::size_t>(in.size(), kMaxChunk));
  int status = Z_OK;
  // Input that ends too early leaves inflate() without progress; it then returns Z_BUF_ERROR,
  // which ends the loop and is reported as damage below.
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer.data());
    z.avail_out = static_cast<uInt>(buffer.size());
    status = inflate(&z, Z_NO_FLUSH);
    out.append(buffer.data(), buffer.size() - z.avail_out);
    // Tested after each buffer, so out passes max_bytes by at most one 64 KiB buffer before
    // inflating stops.
    if (out.size() > max_bytes) {
      error = "the text is larger than " + std::to_string(max_bytes) + " bytes";
      break;
    }
  }
  // error must be empty on entry: it decides here, and in the return, whether the text is kept.
  if (error.empty() && status != Z_STREAM_END) error = "the compressed text is damaged";
  inflateEnd(&z);
  return error.empty() ? out : std::string();
}

// The text of one text chunk's data whose keyword matched; rest is what follows its NUL.
std::string chunk_text(std::string_view type, std::span<const std::uint8_t> rest,
                       std::size_t max_bytes, std::string& error) {
  auto as_text = [&](std::span<const std::uint8_t> bytes) {
    if (bytes.size() > max_bytes) {
      error = "the text is larger than " + std::to_string(max_bytes) + " bytes";
      return std::string();
    }
    return std::string(bytes.begin(), bytes.end());
  };
  if (type == "tEXt") return as_text(rest);
  if (type == "zTXt") {
    if (rest.empty() || rest[0] != 0) {
      error = "the text's compression is not zlib";
      return {};
    }
    return inflated(rest.subspan(1), max_bytes, error);
  }
  // iTXt: compression flag and method, then a language tag and a translated keyword.
  if (rest.size() < 2 || rest[0] > 1 || rest[1] != 0) {
    error = "the text's compression is not one PNG knows";
    return {};
  }
  const bool compressed = rest[0] == 1;
  std::span<const std::uint8_t> after = rest.subspan(2);
  // Each pass drops one field and its NUL. For a chunk from with_text() both fields are empty, so
  // two bytes go and the zlib stream is left.
  for (int field = 0; field < 2; ++field) {
    auto nul = std::find(after.begin(), after.end(), 0);
    if (nul == after.end()) {
      error = "the text chunk is cut short";
      return {};
    }
    after = after.subspan(static_cast<std::size_t>(nul - after.begin()) + 1);
  }
  return compressed ? inflated(after, max_bytes, error) : as_text(after);
}

}  // namespace

std::vector<std::uint8_t> PngTextChunks::with_text(std::span<const std::uint8_t> png,
                                                   std::string_view keyword,
                                                   std::string_view text) {
  constexpr std::array<std::uint8_t, 8> kIend = {'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
  const std::size_t min = kSignature.size() + kChunkOverhead;
  // The size test comes first because the later ones index from the end. The last 12 bytes must be
  // an IEND chunk: a zero length, the type, and the CRC, which is constant because the chunk has
  // no data.
  if (!is_keyword(keyword) || png.size() < min ||
      !std::equal(kSignature.begin(), kSignature.end(), png.begin()) ||
      !std::equal(kIend.begin(), kIend.end(), png.end() - 8) || read_u32(&png[png.size() - 12]))
    return {};
  std::optional<std::vector<std::uint8_t>> packed = deflated(text);
  if (!packed) return {};
  std::vector<std::uint8_t> chunk = {'i', 'T', 'X', 't'};
  chunk.insert(chunk.end(), keyword.begin(), keyword.end());
  // The keyword's NUL, compressed with zlib, no language tag, no translated keyword.
  chunk.insert(chunk.end(), {0, 1, 0, 0, 0});
  chunk.insert(chunk.end(), packed->begin(), packed->end());
  // chunk begins with the four type bytes, which the length field does not count but the CRC does.
  if (chunk.size() - 4 > kMaxChunk) return {};

  // Everything but the 12 bytes of IEND is copied unchanged. A chunk that already has this keyword
  // stays and comes first, so read() returns that one's text.
  std::vector<std::uint8_t> out(png.begin(), png.end() - 12);
  put_u32(out, static_cast<std::uint32_t>(chunk.size() - 4));
  out.insert(out.end(), chunk.begin(), chunk.end());
  put_u32(out, crc_of(chunk));
  out.insert(out.end(), png.end() - 12, png.end());
  return out;
}

Result<std::optional<std::string>> PngTextChunks::read(std::span<const std::uint8_t> png,
                                                       std::string_view keyword,
                                                       std::size_t max_bytes) {
  if (png.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), png.begin()))
    return Failure{"not a PNG file"};
  std::size_t at = kSignature.size();
  while (at < png.size()) {
    if (png.size() - at < kChunkOverhead) return Failure{"a chunk is cut short"};
    const std::uint32_t length = read_u32(&png[at]);
    // At least 12 bytes remain here, so the subtraction cannot wrap. With 20 bytes left, the
    // longest data accepted is 8, which also keeps the CRC read below within the file.
    if (length > kMaxChunk || length > png.size() - at - kChunkOverhead)
      return Failure{"a chunk is longer than the file"};
    const std::string_view type(reinterpret_cast<const char*>(&png[at + 4]), 4);
    std::span<const std::uint8_t> data = png.subspan(at + 8, length);
    if (type == "IEND") break;
    if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
      auto nul = std::find(data.begin(), data.end(), 0);
      const std::string_view name(reinterpret_cast<const char*>(data.data()),
                                  static_cast<std::size_t>(nul - data.begin()));
      // Data without a NUL has no complete keyword and is passed over, even if all of it equals
      // keyword. Found, the NUL guarantees that the subspan after it is in range.
      if (nul != data.end() && name == keyword) {
        // Only the matching chunk has its CRC checked; damage in the others does not stop the walk
        // as long as their lengths fit.
        if (crc_of(png.subspan(at + 4, length + 4)) != read_u32(&png[at + 8 + length]))
          return Failure{"the text chunk is damaged (its CRC does not match)"};
        std::string error;
        std::string text = chunk_text(type, data.subspan(name.size() + 1), max_bytes, error);
        // Failure is told by error and not by the text, since an empty text is a valid result.
        if (!error.empty()) return Failure{std::move(error)};
        return std::optional(std::move(text));
      }
    }
    at += kChunkOverhead + length;
  }
  // Reached at IEND, or when the chunks end exactly with the file; having no such keyword is not a
  // failure.
  return std::nullopt;
}

}  // namespace brenvale
