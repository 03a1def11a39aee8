// libjpeg's optimised coding counts the picture's symbols in a first pass and codes them with
// tables fitted to those counts in a second; the scan stays baseline (SOF0).
// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to
// the function that set it up, where only trivially destructible objects live.
#include "platform/services/media/JpegEncoder.hpp"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace brenvale {

namespace {

using Bytes = std::vector<std::uint8_t>;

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

// The whole picture into out, or libjpeg's reason it could not.
Result<void> compress(const Texture& texture, int quality, Bytes& out) {
  jpeg_compress_struct cinfo;
  JpegErrors errors;
  cinfo.err = use_errors(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    return Failure{errors.message};
  }
  jpeg_create_compress(&cinfo);
  const bool rgb = texture.format() == PixelFormat::RGB24;
  const std::size_t stride = static_cast<std::size_t>(texture.width()) * (rgb ? 3 : 4);
  VectorDestination dest =
      vector_destination(out, stride * static_cast<std::size_t>(texture.height()) / 4);
  cinfo.dest = &dest.mgr;
  cinfo.image_width = static_cast<JDIMENSION>(texture.width());
  cinfo.image_height = static_cast<JDIMENSION>(texture.height());
  cinfo.input_components = rgb ? 3 : 4;
  cinfo.in_color_space = rgb ? JCS_RGB : JCS_EXT_RGBA;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  for (int c = 0; c < cinfo.num_components; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(texture.data() + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return {};
}

}  // namespace

EncodedImage JpegEncoder::encode(const Texture& texture, int quality) {
  if (texture.width() == 0 || texture.height() == 0) return Failure{"empty picture"};
  Bytes bytes;
  if (Result<void> done = compress(texture, std::clamp(quality, 1, 100), bytes); !done)
    return Failure{done.error()};
  return bytes;
}

}  // namespace brenvale
