// Vector documents of a node tree through cairo's document surfaces.
#include "platform/engine/ui/VectorExport.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <string>

#include "platform/engine/ui/CairoHandles.hpp"
#include "platform/engine/ui/VectorSketch.hpp"

namespace brenvale {

namespace {

// Cairo calls this with each piece of output it produces, so the pieces are added in order to the
// string given as closure.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

SurfacePtr document_surface(VectorFormat format, std::string& bytes, double w, double h) {
  // The surface keeps the address of bytes and writes through it until it is finished, so the
  // string has to outlive the surface; render declares it outside the block that holds the
  // surface.
  if (format == VectorFormat::Pdf)
    return SurfacePtr(cairo_pdf_surface_create_for_stream(append, &bytes, w, h));
  SurfacePtr s(cairo_svg_surface_create_for_stream(append, &bytes, w, h));
  cairo_svg_surface_set_document_unit(s.get(), CAIRO_SVG_UNIT_PX);
  return s;
}

}  // namespace

const char* VectorExport::extension(VectorFormat format) {
  return format == VectorFormat::Pdf ? "pdf" : "svg";
}

Result<std::string> VectorExport::render(Node& node, Rect area, float scale, VectorFormat format) {
  // Whole units, as the off-screen picture of the same area has whole pixels.
  const float w = std::floor(area.width * scale), h = std::floor(area.height * scale);
  // Written so that NaN fails too.
  if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide))
    return Failure{"the area is " + std::to_string(w) + " x " + std::to_string(h) + " units"};
  std::string bytes;
  {
    SurfacePtr surface = document_surface(format, bytes, w, h);
    CairoPtr cr(cairo_create(surface.get()));
    VectorSketch(cr.get(), area, scale).node(node);
    // Read before the context goes: a cairo context keeps its first error, and later calls on it
    // then do nothing, so one look after the drawing is enough.
    cairo_status_t drawn = cairo_status(cr.get());
    cr.reset();
    // Finishing writes out the rest of the document through append, so it comes before the
    // surface's status is read and before bytes is returned.
    cairo_surface_finish(surface.get());
    cairo_status_t status = cairo_surface_status(surface.get());
    if (drawn != CAIRO_STATUS_SUCCESS) status = drawn;
    if (status != CAIRO_STATUS_SUCCESS) return Failure{cairo_status_to_string(status)};
  }
  return bytes;
}

}  // namespace brenvale
