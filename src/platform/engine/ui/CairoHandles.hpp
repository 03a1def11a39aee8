// Owners of cairo's objects, for the vector documents: each frees its object as cairo says.
// cairo's types are declared here as cairo.h declares them, so that only .cpp files include
// cairo.
#pragma once

#include <memory>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;
typedef struct cairo_path cairo_path_t;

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
