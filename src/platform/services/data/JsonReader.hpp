// Reads JSON documents into plain records whose fields are named like the keys.
// A missing key (or null) leaves the field's default and unknown keys are ignored. A field
// whose value the field cannot hold (a wrong type, an integer out of its range, a list with
// such an element) keeps its default too, and the read goes on: each such field is named in
// a warning, so one bad value never costs the rest of the document. Only text that is not
// JSON, or a document that is not an object, fails the read. Nothing throws.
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
// Fields may be bool, integers (range-checked), floating point (finite; one past a float's
// range reads as infinite), std::string, records, std::shared_ptr of a record (each read makes
// a new object, for records shared by reference), std::vector of any of these and std::array
// of any of these (a list of exactly its size). A list is read whole or not at all.
//
// A document a person writes by hand (a settings file) may want every value to fit instead:
// its record walks keys() and take()s each one, naming a value that does not fit in its own
// words, and line_of() says where a top-level key stands in the text.
//
// A document whose every field must be there (a stored file the app wrote itself) reads each
// with need(), which says why a value does not fit (JsonMiss), and refuses the whole record
// with refuse(): its words become the error of read_record() and parse().
#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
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

// The outcome of a parse: a value, or an error text. With a value, warnings name each field
// that kept its default because its value did not fit, e.g.
// "assets[0].locked: expected a boolean, got string; default kept".
template <class T>
struct JsonParsed {
  std::optional<T> value;
  std::string error;
  std::vector<std::string> warnings;
  explicit operator bool() const { return value.has_value(); }
};

// Why need() found no value under a key that its field can hold.
struct JsonMiss {
  enum class Kind { Missing, Mismatch, Refused };
  Kind kind = Kind::Missing;
  // The value at fault lies inside the key's (an element of a list, a record's field).
  bool inside = false;
  // The reader's words ("colour[3]: expected a number, got string"), or a record's refusal.
  std::string why;
};

class JsonReader;

// A type that reads its own fields.
template <class T>
concept JsonRecord = requires(T& record, JsonReader& reader) {
  record.read_json(reader);
};

class JsonReader {
 public:
  // The error of a text that is not JSON starts so, followed by the parser's own message
  // ("[json.exception.parse_error.101] parse error at line 1, column 13: ..."); any other
  // error of parse() is a document that is not an object.
  static constexpr std::string_view kNotJson = "not JSON: ";
  // The line (from 1) of each key of the document's top-level object.
  using KeyLines = std::map<std::string, int, std::less<>>;

  // Reads fields of object (a JSON object); path names it in warnings, which go to warnings.
  // lines, if given, are those of object's keys in the text it was parsed from.
  JsonReader(const nlohmann::json& object, std::string path, JsonKeys keys,
             std::vector<std::string>& warnings, const KeyLines* lines = nullptr);

  // Reads the value under key into out, if the key is there. A value out cannot hold leaves
  // out as it was, with a warning.
  template <class T>
  JsonReader& field(std::string_view key, T& out) {
    const nlohmann::json* value = find(key);
    if (!value || value->is_null()) return *this;
    const std::string path = child_path(key);
    std::vector<std::string> inner;
    std::optional<Miss> miss = read_value(*value, path, out, inner);
    if (!miss) {
      warnings_.insert(warnings_.end(), inner.begin(), inner.end());
    } else {
      warnings_.push_back(kept_default(path, *miss));
    }
    return *this;
  }

  // Reads the value under key into out and says whether it fitted: false, with out as it was,
  // when the key is missing, its value is null or out cannot hold it. No warning is added.
  template <class T>
  bool take(std::string_view key, T& out) {
    const nlohmann::json* value = find(key);
    if (!value) return false;
    Notes inner;
    if (read_value(*value, child_path(key), out, inner)) return false;
    warnings_.insert(warnings_.end(), inner.begin(), inner.end());
    return true;
  }

  // Reads the value under key into out; when there is none, or out cannot hold it, returns
  // why, with out possibly part read. A null value is a mismatch.
  template <class T>
  std::optional<JsonMiss> need(std::string_view key, T& out) {
    const nlohmann::json* value = find(key);
    if (!value) return JsonMiss{JsonMiss::Kind::Missing, false, child_path(key) + ": missing"};
    const std::string path = child_path(key);
    Notes inner;
    std::optional<Miss> miss = read_value(*value, path, out, inner);
    if (!miss) {
      warnings_.insert(warnings_.end(), inner.begin(), inner.end());
      return std::nullopt;
    }
    return JsonMiss{miss->refused ? JsonMiss::Kind::Refused : JsonMiss::Kind::Mismatch,
                    miss->path != path, std::move(miss->why)};
  }

  // Whether the object has key (with any value, null too).
  bool has(std::string_view key) const { return find(key) != nullptr; }
  // Refuses the record being read: the read fails with why (the first refusal's).
  void refuse(std::string why) {
    if (!refused_) refused_ = std::move(why);
  }
  bool refused() const { return refused_.has_value(); }

  // The keys of the object, ordered by name.
  std::vector<std::string> keys() const;
  // The line (from 1) of key in the text of the document, for the top-level object's keys
  // when parse() made the reader; 0 otherwise.
  int line_of(std::string_view key) const;

  // The deepest nesting of arrays and objects in JSON text, read without parsing it, so a
  // hostile document can be refused before anything walks its parsed tree.
  static int nesting_depth(std::string_view text);

  // Parses text as a JSON object and reads it into a new T.
  template <JsonRecord T>
  static JsonParsed<T> parse(std::string_view text) {
    JsonParsed<T> parsed;
    KeyLines lines;
    std::optional<nlohmann::json> document = parse_document(text, parsed.error, lines);
    if (!document) return parsed;
    T record{};
    parsed.error = read_record(*document, "", record, parsed.warnings, &lines);
    if (parsed.error.empty()) parsed.value = std::move(record);
    return parsed;
  }

  // Reads an already parsed object into record, adding to warnings; returns the error text
  // (object is not an object), empty on success.
  template <JsonRecord T>
  static std::string read_record(const nlohmann::json& object, const std::string& path, T& record,
                                 std::vector<std::string>& warnings,
                                 const KeyLines* lines = nullptr) {
    std::optional<Miss> miss = read_object(object, path, record, warnings, lines);
    return miss ? miss->why : std::string();
  }

 private:
  using Notes = std::vector<std::string>;
  // Why a value does not fit: path names the value at fault.
  struct Miss {
    std::string path;
    std::string why;
    bool refused = false;
  };

  template <JsonRecord T>
  static std::optional<Miss> read_object(const nlohmann::json& object, const std::string& path,
                                         T& record, Notes& warnings,
                                         const KeyLines* lines = nullptr) {
    if (!object.is_object()) return mismatch(path, "an object", object);
    JsonReader reader(object, path, keys_of<T>(), warnings, lines);
    record.read_json(reader);
    if (reader.refused_) return Miss{path, std::move(*reader.refused_), true};
    return std::nullopt;
  }

  template <class T>
  static constexpr JsonKeys keys_of() {
    if constexpr (requires { T::json_keys; }) {
      return T::json_keys;
    } else {
      return JsonKeys::Exact;
    }
  }

  static std::optional<nlohmann::json> parse_document(std::string_view text, std::string& error,
                                                      KeyLines& lines);
  static Miss mismatch(const std::string& path, std::string_view expected,
                       const nlohmann::json& value);
  // The warning of a field at path that kept its default because of miss.
  static std::string kept_default(const std::string& path, const Miss& miss);

  const nlohmann::json* find(std::string_view key) const;
  std::string child_path(std::string_view key) const;

  // Each read_value reads value into out and returns nothing, or returns why it cannot and
  // leaves out as it was; warnings of records read inside go to notes.
  static std::optional<Miss> read_value(const nlohmann::json& value, const std::string& path,
                                        bool& out, Notes& notes);
  static std::optional<Miss> read_value(const nlohmann::json& value, const std::string& path,
                                        std::string& out, Notes& notes);

  template <std::integral I>
  requires(!std::same_as<I, bool>) static std::optional<Miss> read_value(
      const nlohmann::json& value, const std::string& path, I& out, Notes&) {
    if (!value.is_number_integer()) return mismatch(path, "an integer", value);
    if (value.is_number_unsigned()) {
      auto v = value.get<std::uint64_t>();
      if (!std::in_range<I>(v)) return Miss{path, path + ": integer out of range"};
      out = static_cast<I>(v);
    } else {
      auto v = value.get<std::int64_t>();
      if (!std::in_range<I>(v)) return Miss{path, path + ": integer out of range"};
      out = static_cast<I>(v);
    }
    return std::nullopt;
  }

  template <std::floating_point F>
  static std::optional<Miss> read_value(const nlohmann::json& value, const std::string& path,
                                        F& out, Notes&) {
    if (!value.is_number()) return mismatch(path, "a number", value);
    const double d = value.get<double>();
    if (!std::isfinite(d)) return Miss{path, path + ": not a finite number"};
    constexpr double largest = std::numeric_limits<F>::max();
    out = std::abs(d) > largest
              ? std::copysign(std::numeric_limits<F>::infinity(), static_cast<F>(d))
              : static_cast<F>(d);
    return std::nullopt;
  }

  template <JsonRecord R>
  static std::optional<Miss> read_value(const nlohmann::json& value, const std::string& path,
                                        R& out, Notes& notes) {
    return read_object(value, path, out, notes);
  }

  // The pointer is replaced only when the new record reads.
  template <JsonRecord R>
  static std::optional<Miss> read_value(const nlohmann::json& value, const std::string& path,
                                        std::shared_ptr<R>& out, Notes& notes) {
    auto record = std::make_shared<R>();
    std::optional<Miss> miss = read_object(value, path, *record, notes);
    if (!miss) out = std::move(record);
    return miss;
  }

  // The list is replaced only when every element reads; the notes of a list that does not
  // read are dropped with it.
  template <class U>
  static std::optional<Miss> read_value(const nlohmann::json& value, const std::string& path,
                                        std::vector<U>& out, Notes& notes) {
    if (!value.is_array()) return mismatch(path, "an array", value);
    std::vector<U> items(value.size());
    if (std::optional<Miss> miss = read_items(value, path, items, notes)) return miss;
    out = std::move(items);
    return std::nullopt;
  }

  template <class U, std::size_t N>
  static std::optional<Miss> read_value(const nlohmann::json& value, const std::string& path,
                                        std::array<U, N>& out, Notes& notes) {
    if (!value.is_array() || value.size() != N)
      return mismatch(path, "an array of " + std::to_string(N), value);
    std::array<U, N> items = out;
    if (std::optional<Miss> miss = read_items(value, path, items, notes)) return miss;
    out = std::move(items);
    return std::nullopt;
  }

  // Reads each element of the array value into items, of its size.
  template <class Items>
  static std::optional<Miss> read_items(const nlohmann::json& value, const std::string& path,
                                        Items& items, Notes& notes) {
    Notes inner;
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::optional<Miss> miss =
          read_value(value[i], path + "[" + std::to_string(i) + "]", items[i], inner);
      if (miss) return miss;
    }
    notes.insert(notes.end(), inner.begin(), inner.end());
    return std::nullopt;
  }

  const nlohmann::json& object_;
  std::string path_;
  JsonKeys keys_;
  std::vector<std::string>& warnings_;
  const KeyLines* lines_;
  std::optional<std::string> refused_;
};

}  // namespace brenvale
