// The tag line placement's dump.
#include "workspace/TaglineLayout.hpp"

#include "platform/core/Json.hpp"
#include "workspace/DumpFields.hpp"

namespace brenvale {

void TaglineLayout::dump(nlohmann::json& out) const {
  out["position"] = {position.x, position.y};
  DumpFields(out).field("size", size).field("bend", bend);
}

}  // namespace brenvale
