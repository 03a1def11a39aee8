// librsvg draws into cairo's premultiplied native-endian ARGB; the engine's textures are
// straight RGBA, so each pixel is unpremultiplied on the way out.
#include "tools/SvgRaster.hpp"

#include <cstdint>
#include <cstring>
#include <memory>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace brenvale::tools {

namespace {

// Bounds the memory of one render: 8192 x 8192 pixels at four bytes each is already 256 MiB for
// the cairo surface, and the texture copied from it comes on top.
constexpr int kMostPixels = 8192;

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
// The handle is a GObject, so it is released by dropping its reference.
struct HandleFree {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct ErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};

// Adding half of alpha rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128.
// Alpha must not be 0, and the cap keeps a channel larger than its alpha from wrapping around.
std::uint8_t unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
  return static_cast<std::uint8_t>(
      std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

TexturePtr straight_rgba(cairo_surface_t* surface, int pixels) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  auto out = std::make_shared<Texture>(pixels, pixels, PixelFormat::RGBA32);
  for (int y = 0; y < pixels; ++y) {
    for (int x = 0; x < pixels; ++x) {
      std::uint32_t v;
      // Rows are stride bytes apart. Copying a whole native-endian word lets the shifts below work
      // on either byte order.
      std::memcpy(&v, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, sizeof v);
      const std::uint32_t a = v >> 24;
      // Skipping also keeps a zero divisor out of unpremultiply.
      if (a == 0) continue;  // the texture starts transparent black
      out->set_pixel(x, y,
                     {unpremultiply((v >> 16) & 0xFF, a), unpremultiply((v >> 8) & 0xFF, a),
                      unpremultiply(v & 0xFF, a), static_cast<std::uint8_t>(a)});
    }
  }
  return out;
}

}  // namespace

SvgPicture SvgRaster::render(const std::string& document, int pixels) {
  if (pixels <= 0 || pixels > kMostPixels)
    return {nullptr, "a picture of " + std::to_string(pixels) + " pixels is out of range"};
  GError* raw_error = nullptr;
  std::unique_ptr<RsvgHandle, HandleFree> handle(rsvg_handle_new_from_data(
      reinterpret_cast<const guint8*>(document.data()), document.size(), &raw_error));
  std::unique_ptr<GError, ErrorFree> error(raw_error);
  if (!handle)
    return {nullptr, std::string("not an SVG document: ") + (error ? error->message : "")};
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels));
  // On failure cairo returns a surface in an error state, not null, so the status is what tells.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    return {nullptr, "cairo cannot make a picture of " + std::to_string(pixels) + " pixels"};
  std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
  const RsvgRectangle viewport{0, 0, static_cast<double>(pixels), static_cast<double>(pixels)};
  // raw_error is still null here, as GLib requires, because the load succeeded.
  if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &raw_error)) {
    // The error now owns the message, which is copied into the result before being freed.
    error.reset(raw_error);
    return {nullptr, std::string("librsvg: ") + (raw_error ? raw_error->message : "failed")};
  }
  return {straight_rgba(surface.get(), pixels), ""};
}

}  // namespace brenvale::tools
