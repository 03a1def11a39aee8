// cairo's destroy calls behind the owners.
#include "platform/engine/ui/CairoHandles.hpp"

namespace brenvale {

// Gives each kind of cairo object its own destroy call, chosen by pointer type, so one deleter
// serves all four owners.
void CairoDeleter::operator()(cairo_t* cr) const {
  cairo_destroy(cr);
}

void CairoDeleter::operator()(cairo_surface_t* s) const {
  cairo_surface_destroy(s);
}

void CairoDeleter::operator()(cairo_pattern_t* p) const {
  cairo_pattern_destroy(p);
}

void CairoDeleter::operator()(cairo_path_t* p) const {
  cairo_path_destroy(p);
}

}  // namespace brenvale
