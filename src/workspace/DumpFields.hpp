// Writes a component's fields into the driver's dump, each under its name: a dump() lists its
// fields once, as a read_json() does for JsonReader, and the writer puts each in its JSON form
// (DumpJson: vectors and colours as arrays, gradients as objects, handles as node paths, null
// when empty; anything else as nlohmann writes it).
#pragma once

#include <string_view>
#include <vector>

#include "workspace/DumpJson.hpp"

namespace brenvale {

class DumpFields {
 public:
  explicit DumpFields(nlohmann::json& out) : out_(out) {}

  template <class T>
  DumpFields& field(std::string_view key, const T& value) {
    out_[std::string(key)] = form(value);
    return *this;
  }

 private:
  static nlohmann::json form(Vec2 v) { return dump_json::vec(v); }
  static nlohmann::json form(Vec3 v) { return dump_json::vec(v); }
  static nlohmann::json form(Color c) { return dump_json::color(c); }
  static nlohmann::json form(Color32 c) { return dump_json::color(c); }
  static nlohmann::json form(const ColorGradientPtr& g) { return dump_json::gradient(g); }
  template <class T>
  static nlohmann::json form(const Handle<T>& h) {
    return dump_json::path(h);
  }
  template <class T>
  static nlohmann::json form(const std::vector<Handle<T>>& list) {
    return dump_json::paths(list);
  }
  template <class T>
  static nlohmann::json form(const T& value) {
    return nlohmann::json(value);
  }

  nlohmann::json& out_;
};

}  // namespace brenvale
