// The preset's fields in the driver's dump.
#include "workspace/options.hpp"

#include "workspace/DumpFields.hpp"

namespace brenvale {

void options::dump(nlohmann::json& out) const {
  DumpFields(out)
      .field("position", position)
      .field("rotation", rotation)
      .field("scale", scale)
      .field("textmeshcolor", textmeshcolor)
      .field("color", color)
      .field("angelScaleFactor", angelScaleFactor)
      .field("wraptype", wraptype);
}

}  // namespace brenvale
