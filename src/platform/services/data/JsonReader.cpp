/*
 * Turns JSON text into a parsed tree and does the part of reading records that does not depend on
 * the field's type: finding keys, building the paths used in messages, and reading booleans and
 * strings. The line of each top-level key is noted during the parse, because the tree does not
 * keep it, and is looked up later by line_of(). A value that does not fit comes back as a Miss,
 * which the header's templates turn into a warning, a refusal or a failed read. A reader keeps
 * references to its object and warnings, so both must outlive it.
 */
#include "platform/services/data/JsonReader.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "platform/core/PlainText.hpp"

namespace brenvale {

namespace {

// Hands the parser the text a character at a time, counting the line breaks it has passed:
// the parser reads no further than the closing quote of a key before it reports the key.
class LineCountingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // The count is held by pointer because iterators are copied freely: all copies add to the same
  // total.
  LineCountingIterator(const char* at, int* breaks) : at_(at), breaks_(breaks) {}
  reference operator*() const { return *at_; }
  LineCountingIterator& operator++() {
    if (*at_ == '\n') ++*breaks_;
    ++at_;
    return *this;
  }
  LineCountingIterator operator++(int) {
    LineCountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const LineCountingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  int* breaks_;
};

}  // namespace

// The object, warnings and lines are not copied; only the path and the key mode belong to the
// reader.
JsonReader::JsonReader(const nlohmann::json& object, std::string path, JsonKeys keys,
                       std::vector<std::string>& warnings, const KeyLines* lines)
    : object_(object), path_(std::move(path)), keys_(keys), warnings_(warnings), lines_(lines) {}

std::optional<nlohmann::json> JsonReader::parse_document(std::string_view text, std::string& error,
                                                         KeyLines& lines) {
  int breaks = 0;
  auto note_line = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    // Depth 1 is the top-level object; a key given twice keeps its last place, as its value.
    if (event == nlohmann::json::parse_event_t::key && depth == 1)
      lines[parsed.get<std::string>()] = breaks + 1;
    // The parser drops a value from the tree when its callback returns false.
    return true;
  };
  try {
    return nlohmann::json::parse(LineCountingIterator(text.data(), &breaks),
                                 LineCountingIterator(text.data() + text.size(), &breaks),
                                 note_line);
  } catch (const nlohmann::json::exception& e) {
    // The parser's exceptions end here and become error text. Lines may already hold the keys read
    // before the failure.
    error = std::string(kNotJson) + e.what();
    return std::nullopt;
  }
}

// Tracks the current depth and keeps its peak, skipping brackets inside strings: {"a":[1,"]"]}
// gives 2.
int JsonReader::nesting_depth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Skips the escaped character too, so \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::vector<std::string> JsonReader::keys() const {
  std::vector<std::string> names;
  // key() works only on an object's iterator; read_object() checks for an object before it makes a
  // reader.
  for (auto it = object_.begin(); it != object_.end(); ++it) names.push_back(it.key());
  return names;
}

// The key must be spelled as in the text, as keys() returns it, even when the record ignores
// letter case.
int JsonReader::line_of(std::string_view key) const {
  if (!lines_) return 0;
  auto it = lines_->find(key);
  return it == lines_->end() ? 0 : it->second;
}

JsonReader::Miss JsonReader::mismatch(const std::string& path, std::string_view expected,
                                      const nlohmann::json& value) {
  std::string where = path.empty() ? "document" : path;
  return {path, where + ": expected " + std::string(expected) + ", got " + value.type_name()};
}

std::string JsonReader::kept_default(const std::string& path, const Miss& miss) {
  // A failure deeper down (an element of a list) says which field went back to its default.
  if (miss.why.starts_with(path + ":")) return miss.why + "; default kept";
  // The colon in the test above keeps "assets" from matching "assets[0].locked: expected a
  // boolean, got string", so that message ends with "; assets keeps its default".
  return miss.why + "; " + path + " keeps its default";
}

// An exact match wins over one that differs only in letter case.
const nlohmann::json* JsonReader::find(std::string_view key) const {
  if (!object_.is_object()) return nullptr;
  auto exact = object_.find(key);
  if (exact != object_.end()) return &*exact;
  if (keys_ == JsonKeys::Exact) return nullptr;
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    // When several keys differ only in case, the first in name order wins: "NAME" before "Name".
    if (PlainText::same_ignoring_case(it.key(), key)) return &*it;
  }
  return nullptr;
}

std::string JsonReader::child_path(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

std::optional<JsonReader::Miss> JsonReader::read_value(const nlohmann::json& value,
                                                       const std::string& path, bool& out, Notes&) {
  // Nothing is converted: 0, 1 and "true" are mismatches. Checking the type first also keeps get()
  // from throwing and leaves out untouched.
  if (!value.is_boolean()) return mismatch(path, "a boolean", value);
  out = value.get<bool>();
  return std::nullopt;
}

std::optional<JsonReader::Miss> JsonReader::read_value(const nlohmann::json& value,
                                                       const std::string& path, std::string& out,
                                                       Notes&) {
  if (!value.is_string()) return mismatch(path, "a string", value);
  out = value.get<std::string>();
  return std::nullopt;
}

}  // namespace brenvale
