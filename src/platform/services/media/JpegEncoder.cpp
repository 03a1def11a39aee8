// Each strip is coded by libjpeg as a picture of its own with the standard tables and read
// back as Huffman symbols; the counts of all strips make the optimal tables, with which every
// strip's symbols are coded again. A restart marker between strips resets the DC prediction
// just as a strip's own start does, so the joined scan is one valid picture.
// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to
// the function that set it up, where only trivially destructible objects live.
#include "platform/services/media/JpegEncoder.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <system_error>
#include <thread>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/core/Cores.hpp"
#include "platform/services/media/HuffmanTable.hpp"
#include "platform/services/media/JpegScan.hpp"

namespace brenvale {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kBlock = 8;
constexpr int kMaxThreads = 8;
constexpr int kStripsWanted = 16;
constexpr int kMinStripBlocks = 16;  // below this a strip's fixed cost outweighs its share
constexpr int kMaxRestartInterval = 65535;

struct JpegErrors {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpeg_fail(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

jpeg_error_mgr* use_errors(JpegErrors& errors) {
  jpeg_error_mgr* mgr = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = jpeg_fail;
  return mgr;
}

// libjpeg's output straight into a vector, grown as it fills.
struct VectorDestination {
  jpeg_destination_mgr mgr;  // first, so libjpeg's pointer is ours
  Bytes* out;
  std::size_t first_size;
};

void vector_init(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  dest->out->resize(dest->first_size);
  dest->mgr.next_output_byte = dest->out->data();
  dest->mgr.free_in_buffer = dest->out->size();
}

boolean vector_grow(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  const std::size_t used = dest->out->size();
  bool grown = true;
  try {
    dest->out->resize(used * 2);
  } catch (const std::bad_alloc&) {
    grown = false;
  }
  if (!grown) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  dest->mgr.next_output_byte = dest->out->data() + used;
  dest->mgr.free_in_buffer = dest->out->size() - used;
  return TRUE;
}

void vector_term(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
  dest->out->resize(dest->out->size() - dest->mgr.free_in_buffer);
}

VectorDestination vector_destination(Bytes& out, std::size_t first_size) {
  VectorDestination dest{};
  dest.mgr.init_destination = vector_init;
  dest.mgr.empty_output_buffer = vector_grow;
  dest.mgr.term_destination = vector_term;
  dest.out = &out;
  dest.first_size = std::max<std::size_t>(first_size, 4096);
  return dest;
}

// Rows [first_row, first_row + rows) as a JPEG of their own, with tables fitted to them when
// optimise is set and the standard ones otherwise.
std::string compress_rows(const Texture& texture, int first_row, int rows, int quality,
                          bool optimise, Bytes& out) {
  jpeg_compress_struct cinfo;
  JpegErrors errors;
  cinfo.err = use_errors(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    return errors.message;
  }
  jpeg_create_compress(&cinfo);
  const bool rgb = texture.format() == PixelFormat::RGB24;
  const std::size_t stride = static_cast<std::size_t>(texture.width()) * (rgb ? 3 : 4);
  VectorDestination dest = vector_destination(out, stride * static_cast<std::size_t>(rows) / 2);
  cinfo.dest = &dest.mgr;
  cinfo.image_width = static_cast<JDIMENSION>(texture.width());
  cinfo.image_height = static_cast<JDIMENSION>(rows);
  cinfo.input_components = rgb ? 3 : 4;
  cinfo.in_color_space = rgb ? JCS_RGB : JCS_EXT_RGBA;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  for (int c = 0; c < cinfo.num_components; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.optimize_coding = optimise ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    const std::size_t y = static_cast<std::size_t>(first_row) + cinfo.next_scanline;
    JSAMPROW row = const_cast<JSAMPROW>(texture.data() + y * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return "";
}

// One strip on its way: coded alone with the standard tables, read back as symbols, then
// its scan coded again with the whole picture's tables.
struct Strip {
  int first_row = 0;
  int rows = 0;
  JpegScan scan;
  Bytes data;
  std::string error;
};

void put_u16(Bytes& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xff));
}

void put_tables(Bytes& out, const JpegScan::Tables& tables) {
  std::size_t length = 2;
  for (const HuffmanTable& t : tables)
    if (!t.values.empty()) length += 17 + t.values.size();
  out.insert(out.end(), {0xff, 0xc4});
  put_u16(out, length);
  for (std::size_t slot = 0; slot < tables.size(); ++slot) {
    const HuffmanTable& t = tables[slot];
    if (t.values.empty()) continue;
    out.push_back(static_cast<std::uint8_t>((slot / 2) << 4 | slot % 2));  // class, slot
    out.insert(out.end(), t.bits.begin() + 1, t.bits.end());
    out.insert(out.end(), t.values.begin(), t.values.end());
  }
}

// The strips' scans joined into one picture of height rows, a restart every interval MCUs.
Bytes join(const std::vector<Strip>& strips, const JpegScan::Tables& tables, int height,
           std::size_t interval) {
  const JpegScan& first = strips.front().scan;
  std::size_t total = first.headers().size() + 1024;
  for (const Strip& strip : strips) total += strip.data.size() + 2;
  Bytes out;
  out.reserve(total);
  out = first.headers();
  out[first.height_field()] = static_cast<std::uint8_t>(height >> 8);
  out[first.height_field() + 1] = static_cast<std::uint8_t>(height & 0xff);
  put_tables(out, tables);
  out.insert(out.end(), {0xff, 0xdd, 0x00, 0x04});  // the restart interval
  put_u16(out, interval);
  out.insert(out.end(), first.scan_header().begin(), first.scan_header().end());
  for (std::size_t i = 0; i < strips.size(); ++i) {
    out.insert(out.end(), strips[i].data.begin(), strips[i].data.end());
    if (i + 1 < strips.size())
      out.insert(out.end(), {0xff, static_cast<std::uint8_t>(0xd0 + i % 8)});
  }
  out.insert(out.end(), {0xff, 0xd9});
  return out;
}

// Runs task(0) to task(count - 1) on up to threads threads, the calling one among them.
template <class Task>
void run_on_threads(int count, int threads, const Task& task) {
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i; (i = next.fetch_add(1)) < count;) task(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < std::min(threads, count); ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the threads started, and this one, do the rest
    }
  }
  work();
  for (std::thread& thread : pool) thread.join();
}

JpegScan::Tables tables_for(const std::vector<Strip>& strips) {
  JpegScan::Tables tables;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    HuffmanTable::Counts sum{};
    for (const Strip& strip : strips)
      for (std::size_t s = 0; s < sum.size(); ++s) sum[s] += strip.scan.counts()[t][s];
    tables[t] = HuffmanTable::optimal(sum);
  }
  return tables;
}

int strip_blocks(const Texture& texture, const JpegStrips& options) {
  const int block_rows = (texture.height() + kBlock - 1) / kBlock;
  const int mcus_per_row = (texture.width() + kBlock - 1) / kBlock;
  int blocks = options.rows > 0
                   ? (options.rows + kBlock - 1) / kBlock
                   : std::max(kMinStripBlocks, (block_rows + kStripsWanted - 1) / kStripsWanted);
  return std::max(1, std::min(blocks, kMaxRestartInterval / std::max(1, mcus_per_row)));
}

int thread_count(const JpegStrips& options) {
  if (options.threads > 0) return options.threads;
  return std::min(usable_cores(), kMaxThreads);
}

std::string first_error(const std::vector<Strip>& strips) {
  for (const Strip& strip : strips)
    if (!strip.error.empty()) return strip.error;
  return "";
}

std::string encode_in_strips(const Texture& texture, int quality, int blocks, int threads,
                             Bytes& out) {
  const int rows_per_strip = blocks * kBlock;
  std::vector<Strip> strips((texture.height() + rows_per_strip - 1) / rows_per_strip);
  for (std::size_t i = 0; i < strips.size(); ++i) {
    strips[i].first_row = static_cast<int>(i) * rows_per_strip;
    strips[i].rows = std::min(rows_per_strip, texture.height() - strips[i].first_row);
  }
  const int count = static_cast<int>(strips.size());
  run_on_threads(count, threads, [&](int i) {
    Strip& s = strips[i];
    Bytes coded;
    s.error = compress_rows(texture, s.first_row, s.rows, quality, false, coded);
    if (!s.error.empty()) return;
    s.scan = JpegScan::read(coded);
    s.error = s.scan.error();
  });
  if (std::string why = first_error(strips); !why.empty()) return why;
  const JpegScan::Tables tables = tables_for(strips);
  run_on_threads(count, threads,
                 [&](int i) { strips[i].data = strips[i].scan.code(tables, strips[i].error); });
  if (std::string why = first_error(strips); !why.empty()) return why;
  const auto mcus_per_row = static_cast<std::size_t>((texture.width() + kBlock - 1) / kBlock);
  out = join(strips, tables, texture.height(), mcus_per_row * static_cast<std::size_t>(blocks));
  return "";
}

}  // namespace

EncodedImage JpegEncoder::encode(const Texture& texture, int quality, JpegStrips options) {
  if (texture.width() == 0 || texture.height() == 0) return {{}, "empty picture"};
  quality = std::clamp(quality, 1, 100);
  EncodedImage result;
  const int blocks = strip_blocks(texture, options);
  if (blocks * kBlock >= texture.height()) {
    result.error = compress_rows(texture, 0, texture.height(), quality, true, result.bytes);
  } else {
    result.error = encode_in_strips(texture, quality, blocks, thread_count(options), result.bytes);
  }
  if (!result.error.empty()) result.bytes.clear();
  return result;
}

}  // namespace brenvale
