// Comparing two frames' draw lists.
#include "platform/engine/render/DrawList.hpp"

#include <unordered_map>

#include "platform/engine/render/DirtyRegion.hpp"

namespace brenvale {

void DrawList::add_changes(const DrawList& before, const DrawList& after, DirtyRegion& region) {
  std::unordered_map<const void*, std::size_t> earlier;
  earlier.reserve(before.items_.size());
  for (std::size_t i = 0; i < before.items_.size(); ++i) earlier.emplace(before.items_[i].owner, i);
  std::vector<bool> kept(before.items_.size(), false);
  // Owners kept as they were must keep their order too: one drawn before an owner it used to
  // follow may now cover it differently.
  std::size_t last_kept = 0;
  bool any_kept = false;
  for (const DrawItem& now : after.items_) {
    auto it = earlier.find(now.owner);
    if (it != earlier.end()) {
      const DrawItem& was = before.items_[it->second];
      bool in_order = !any_kept || it->second > last_kept;
      if (in_order && was.digest == now.digest && was.bounds == now.bounds) {
        kept[it->second] = true;
        last_kept = it->second;
        any_kept = true;
        continue;
      }
    }
    region.add(now.bounds);
  }
  for (std::size_t i = 0; i < before.items_.size(); ++i)
    if (!kept[i]) region.add(before.items_[i].bounds);
}

}  // namespace brenvale
