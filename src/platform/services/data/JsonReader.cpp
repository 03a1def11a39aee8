#include "platform/services/data/JsonReader.hpp"

#include <algorithm>

namespace brenvale {

namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

JsonReader::JsonReader(const nlohmann::json& object, std::string path, JsonKeys keys,
                       std::vector<std::string>& warnings)
    : object_(object), path_(std::move(path)), keys_(keys), warnings_(warnings) {}

std::optional<nlohmann::json> JsonReader::parse_document(std::string_view text,
                                                         std::string& error) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    error = std::string("not JSON: ") + e.what();
    return std::nullopt;
  }
}

std::string JsonReader::mismatch(const std::string& path, std::string_view expected,
                                 const nlohmann::json& value) {
  std::string where = path.empty() ? "document" : path;
  return where + ": expected " + std::string(expected) + ", got " + value.type_name();
}

std::string JsonReader::kept_default(const std::string& path, const std::string& failure) {
  // A failure deeper down (an element of a list) says which field went back to its default.
  if (failure.starts_with(path + ":")) return failure + "; default kept";
  return failure + "; " + path + " keeps its default";
}

// An exact match wins over one that differs only in letter case.
const nlohmann::json* JsonReader::find(std::string_view key) const {
  if (!object_.is_object()) return nullptr;
  auto exact = object_.find(key);
  if (exact != object_.end()) return &*exact;
  if (keys_ == JsonKeys::Exact) return nullptr;
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    if (equal_ignoring_case(it.key(), key)) return &*it;
  }
  return nullptr;
}

std::string JsonReader::child_path(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

std::string JsonReader::read_value(const nlohmann::json& value, const std::string& path, bool& out,
                                   Notes&) {
  if (!value.is_boolean()) return mismatch(path, "a boolean", value);
  out = value.get<bool>();
  return {};
}

std::string JsonReader::read_value(const nlohmann::json& value, const std::string& path,
                                   std::string& out, Notes&) {
  if (!value.is_string()) return mismatch(path, "a string", value);
  out = value.get<std::string>();
  return {};
}

}  // namespace brenvale
