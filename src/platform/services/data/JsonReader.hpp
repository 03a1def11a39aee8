// Reads JSON documents into plain records whose fields are named like the keys.
// A missing key (or null) leaves the field's default, unknown keys are ignored, a value of
// the wrong type fails the whole read with a message naming the key. Nothing throws.
//
// A record lists its fields in `void read_json(JsonReader& r)`, and may ask for keys that
// match regardless of ASCII letter case with `static constexpr JsonKeys json_keys`:
//   struct Entry {
//     static constexpr JsonKeys json_keys = JsonKeys::AnyCase;
//     std::string Name;
//     int Number = 0;
//     void read_json(JsonReader& r) { r.field("Name", Name).field("Number", Number); }
//   };
//   JsonParsed<Entry> parsed = JsonReader::parse<Entry>(text);
// Fields may be bool, integers (range-checked), floating point, std::string, records,
// std::shared_ptr of a record (each read makes a new object, for records shared by reference)
// and std::vector of any of these.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace brenvale {

// How a record's field names match the keys: exactly, or ignoring ASCII letter case.
enum class JsonKeys { Exact, AnyCase };

// The outcome of a parse: a value, or an error text.
template <class T>
struct JsonParsed {
  std::optional<T> value;
  std::string error;
  explicit operator bool() const { return value.has_value(); }
};

class JsonReader;

// A type that reads its own fields.
template <class T>
concept JsonRecord = requires(T& record, JsonReader& reader) {
  record.read_json(reader);
};

class JsonReader {
 public:
  // Reads fields of object (a JSON object); path names it in error messages.
  JsonReader(const nlohmann::json& object, std::string path, JsonKeys keys);

  // Reads the value under key into out, if the key is there and no earlier field failed.
  template <class T>
  JsonReader& field(std::string_view key, T& out) {
    if (!error_.empty()) return *this;
    const nlohmann::json* value = find(key);
    if (value && !value->is_null()) read_value(*value, child_path(key), out);
    return *this;
  }

  bool ok() const { return error_.empty(); }
  // The first failure, e.g. "assets[1].Number: expected an integer, got string".
  const std::string& error() const { return error_; }

  // Parses text as a JSON object and reads it into a new T.
  template <JsonRecord T>
  static JsonParsed<T> parse(std::string_view text) {
    JsonParsed<T> parsed;
    std::optional<nlohmann::json> document = parse_document(text, parsed.error);
    if (!document) return parsed;
    T record{};
    parsed.error = read_record(*document, "", record);
    if (parsed.error.empty()) parsed.value = std::move(record);
    return parsed;
  }

  // Reads an already parsed object into record; returns the error text, empty on success.
  template <JsonRecord T>
  static std::string read_record(const nlohmann::json& object, const std::string& path, T& record) {
    if (!object.is_object()) return mismatch(path, "an object", object);
    JsonReader reader(object, path, keys_of<T>());
    record.read_json(reader);
    return reader.error_;
  }

 private:
  template <class T>
  static constexpr JsonKeys keys_of() {
    if constexpr (requires { T::json_keys; }) {
      return T::json_keys;
    } else {
      return JsonKeys::Exact;
    }
  }

  static std::optional<nlohmann::json> parse_document(std::string_view text, std::string& error);
  static std::string mismatch(const std::string& path, std::string_view expected,
                              const nlohmann::json& value);

  const nlohmann::json* find(std::string_view key) const;
  std::string child_path(std::string_view key) const;

  void read_value(const nlohmann::json& value, const std::string& path, bool& out);
  void read_value(const nlohmann::json& value, const std::string& path, std::string& out);

  template <std::integral I>
  requires(!std::same_as<I, bool>) void read_value(const nlohmann::json& value,
                                                   const std::string& path, I& out) {
    if (!value.is_number_integer()) {
      error_ = mismatch(path, "an integer", value);
    } else if (value.is_number_unsigned()) {
      auto v = value.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
        error_ = path + ": integer out of range";
      } else {
        out = static_cast<I>(v);
      }
    } else {
      auto v = value.get<std::int64_t>();
      if (!std::in_range<I>(v)) {
        error_ = path + ": integer out of range";
      } else {
        out = static_cast<I>(v);
      }
    }
  }

  template <std::floating_point F>
  void read_value(const nlohmann::json& value, const std::string& path, F& out) {
    if (!value.is_number()) {
      error_ = mismatch(path, "a number", value);
    } else {
      out = value.get<F>();
    }
  }

  template <JsonRecord R>
  void read_value(const nlohmann::json& value, const std::string& path, R& out) {
    error_ = read_record(value, path, out);
  }

  // The pointer is replaced only when the new record reads.
  template <JsonRecord R>
  void read_value(const nlohmann::json& value, const std::string& path, std::shared_ptr<R>& out) {
    auto record = std::make_shared<R>();
    error_ = read_record(value, path, *record);
    if (error_.empty()) out = std::move(record);
  }

  // The list is replaced only when every element reads.
  template <class U>
  void read_value(const nlohmann::json& value, const std::string& path, std::vector<U>& out) {
    if (!value.is_array()) {
      error_ = mismatch(path, "an array", value);
      return;
    }
    std::vector<U> items(value.size());
    for (std::size_t i = 0; i < items.size() && error_.empty(); ++i) {
      read_value(value[i], path + "[" + std::to_string(i) + "]", items[i]);
    }
    if (error_.empty()) out = std::move(items);
  }

  const nlohmann::json& object_;
  std::string path_;
  JsonKeys keys_;
  std::string error_;
};

}  // namespace brenvale
