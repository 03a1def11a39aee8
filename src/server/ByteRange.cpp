/*
 * Turns a Range header and a file size into the bytes to send. Text it cannot read gives the
 * default, the whole file; a readable range that selects no byte gives unsatisfiable.
 */
#include "server/ByteRange.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/core/PlainText.hpp"

namespace brenvale {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool starts_with_bytes_unit(std::string_view text) {
  constexpr std::string_view unit = "bytes=";
  return PlainText::same_ignoring_case(text.substr(0, unit.size()), unit);
}

// All digits, no sign, no overflow.
std::optional<std::uint64_t> number(std::string_view digits) {
  std::uint64_t value = 0;
  const char* end = digits.data() + digits.size();
  auto [stop, ec] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Both ends are included: 0 to 99 is 100 bytes. Callers ensure first <= last.
ByteRange part(std::uint64_t first, std::uint64_t last) {
  return {ByteRange::Kind::part, first, last - first + 1};
}

}  // namespace

ByteRange ByteRange::parse(std::string_view header, std::uint64_t size) {
  header = trimmed(header);
  if (!starts_with_bytes_unit(header)) return {};
  const std::string_view range_set = trimmed(header.substr(6));
  const auto dash = range_set.find('-');
  if (dash == std::string_view::npos || range_set.find(',') != std::string_view::npos) return {};
  const std::string_view from = range_set.substr(0, dash);
  const std::string_view to = range_set.substr(dash + 1);
  const ByteRange unsatisfiable{Kind::unsatisfiable};
  if (from.empty()) {  // the last n bytes
    auto n = number(to);
    if (!n) return {};
    if (*n == 0 || size == 0) return unsatisfiable;
    // "-500" on a file of 200 bytes is cut to 200 and gives 0 to 199, where the plain subtraction
    // would wrap round.
    return part(size - std::min(*n, size), size - 1);
  }
  auto first = number(from);
  // An open end, as in "100-", becomes the largest number and is cut to the file's last byte
  // below.
  auto last = to.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : number(to);
  if (!first || !last || *last < *first) return {};
  // This also catches an empty file, so size - 1 below cannot wrap.
  if (*first >= size) return unsatisfiable;
  return part(*first, std::min(*last, size - 1));
}

}  // namespace brenvale
