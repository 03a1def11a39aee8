// What one frame drew, draw call owner by owner in drawing order: a digest of everything that
// went into each owner's calls and the pixels they may have touched. Two lists tell which
// pixels can differ between the frames they describe; everywhere else the same calls, in the
// same order, drew the same picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/render/PixelBounds.hpp"

namespace brenvale {

class DirtyRegion;

struct DrawItem {
  const void* owner = nullptr;  // the thing that drew (a component)
  std::uint64_t digest = 0;
  PixelBounds bounds;
};

class DrawList {
 public:
  void add(const DrawItem& item) { items_.push_back(item); }
  const std::vector<DrawItem>& items() const { return items_; }

  // Adds to region every pixel that before and after may draw differently: both places of an
  // owner whose inputs or bounds changed or that moved in the order, and the place of one that
  // came or went.
  static void add_changes(const DrawList& before, const DrawList& after, DirtyRegion& region);

 private:
  std::vector<DrawItem> items_;
};

}  // namespace brenvale
