// The tag line placement's dump.
#include "workspace/TaglineLayout.hpp"

#include "platform/core/Json.hpp"

namespace brenvale {

void TaglineLayout::dump(nlohmann::json& out) const {
  out["position"] = {position.x, position.y};
  out["size"] = size;
  out["bend"] = bend;
}

}  // namespace brenvale
