// Owners of cairo's objects, for the vector documents: each frees its object as cairo says.
// Only the vector documents' own files include it, so cairo stays out of the rest.
#pragma once

#include <cairo.h>

#include <memory>

namespace brenvale {

struct CairoDeleter {
  void operator()(cairo_t* cr) const;
  void operator()(cairo_surface_t* s) const;
  void operator()(cairo_pattern_t* p) const;
  void operator()(cairo_path_t* p) const;
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, CairoDeleter>;
using PathPtr = std::unique_ptr<cairo_path_t, CairoDeleter>;

}  // namespace brenvale
