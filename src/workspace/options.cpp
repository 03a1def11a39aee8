// The preset's fields in the driver's dump.
#include "workspace/options.hpp"

#include "workspace/DumpJson.hpp"

namespace brenvale {

void options::dump(nlohmann::json& out) const {
  out["position"] = dump_json::vec(position);
  out["rotation"] = dump_json::vec(rotation);
  out["scale"] = dump_json::vec(scale);
  out["textmeshcolor"] = dump_json::color(textmeshcolor);
  out["color"] = dump_json::gradient(color);
  out["angelScaleFactor"] = angelScaleFactor;
  out["wraptype"] = wraptype;
}

}  // namespace brenvale
