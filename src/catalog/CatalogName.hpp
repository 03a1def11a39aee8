// Whether a catalog entry's Name may stand. A name is a folder below "/quenmar/" on the asset
// server and a preferences key, so a name that would lead out of that folder, that holds a
// control character or is empty, or that is one of the app's own preference keys is refused.
// A "/" inside a name (a folder further down) is allowed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvale {

class CatalogName {
 public:
  // Why name is refused, or nothing when it may stand. taken: the preference keys the app
  // keeps for itself besides "path" and "rate".
  static std::optional<std::string> refusal(std::string_view name,
                                            const std::vector<std::string>& taken);
  // name as a log line shows it: quoted, control characters escaped, so it is one line.
  static std::string quoted(std::string_view name);

 private:
  static bool leads_out(std::string_view name);
  static bool has_control_character(std::string_view name);
};

}  // namespace brenvale
