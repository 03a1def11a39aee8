/*
 * Finds the end of an HTTP request head in received bytes and reads the head into a RequestHead. A
 * caller checks the first byte, measures the head until its blank line has arrived, then parses
 * just that block. Parsing goes from the request line to the headers and stops at the first fault,
 * leaving its status in error, so the other fields count only while error is 0. Headers it does
 * not know must still be well formed.
 */
#include "server/RequestHead.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "platform/core/PlainText.hpp"

namespace brenvale {
namespace {

bool is_token(std::string_view text) {
  constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || extra.find(c) != std::string_view::npos;
  });
}

// Header names, connection tokens and URL schemes are compared in lower case, as HTTP ignores
// their case.
std::string lower(std::string_view text) {
  return PlainText::lower(std::string(text));
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The lines of a block, line ends removed; empty when a line holds a stray CR.
std::vector<std::string_view> lines_of(std::string_view block) {
  // The views point into the block, so they are valid only as long as its bytes are.
  std::vector<std::string_view> lines;
  while (!block.empty()) {
    const auto end = block.find('\n');
    std::string_view line = block.substr(0, end);
    block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A CR within a line could be taken for a line end by another reader, so the whole block is
    // given up and parse answers 400.
    if (line.find('\r') != std::string_view::npos) return {};
    lines.push_back(line);
  }
  return lines;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast matters: tolower is undefined for a negative char, which a byte above 127 can be.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Decodes once only: "%2F" gives 2 * 16 + 15 = 47, a slash, while "%252F" gives the text "%2F". A
// broken escape refuses the whole text.
std::optional<std::string> percent_decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie within the text: in "a%4" the escape starts at 1, and 1 + 2 is not
    // below 3, so it is refused.
    const int high = i + 2 < text.size() ? hex_digit(text[i + 1]) : -1;
    const int low = high >= 0 ? hex_digit(text[i + 2]) : -1;
    if (low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// The path of an origin-form target ("/a/b?q") or an absolute one ("http://h/a/b").
std::optional<std::string> path_of(std::string_view target) {
  const std::string scheme = lower(target.substr(0, 8));
  if (scheme.starts_with("http://") || scheme.starts_with("https://")) {
    const auto slash = target.find('/', target.find("//") + 2);
    target = slash == std::string_view::npos ? "/" : target.substr(slash);
  }
  if (target.empty() || target.front() != '/') return std::nullopt;
  // The query is cut off before decoding, so an encoded "%3F" stays a question mark within the
  // path.
  return percent_decoded(target.substr(0, target.find_first_of("?#")));
}

// 0 for HTTP/1.0, 1 for HTTP/1.1; else the refusing status, negated.
int minor_version(std::string_view version) {
  if (version == "HTTP/1.1") return 1;
  if (version == "HTTP/1.0") return 0;
  // A well-formed version such as "HTTP/2.0" gets 505; anything of another shape, such as
  // "HTTP/2", gets 400.
  const bool other = version.size() == 8 && version.starts_with("HTTP/") &&
                     std::isdigit(static_cast<unsigned char>(version[5])) && version[6] == '.' &&
                     std::isdigit(static_cast<unsigned char>(version[7]));
  return other ? -505 : -400;
}

bool read_request_line(std::string_view line, RequestHead& head, int& minor) {
  const auto first = line.find(' ');
  const auto second = line.find(' ', first + 1);
  // Exactly two spaces are accepted, so a raw space in the target is refused rather than guessed
  // at.
  if (first == std::string_view::npos || second == std::string_view::npos ||
      line.find(' ', second + 1) != std::string_view::npos) {
    head.error = 400;
    return false;
  }
  head.method = std::string(line.substr(0, first));
  minor = minor_version(line.substr(second + 1));
  auto path = path_of(line.substr(first + 1, second - first - 1));
  // A bad method or target is reported before a bad version. The method is kept even then, the
  // path is not.
  if (!is_token(head.method) || !path)
    head.error = 400;
  else if (minor < 0)
    head.error = -minor;
  else
    head.path = std::move(*path);
  return head.error == 0;
}

struct ConnectionTokens {
  bool close = false;
  bool keep_alive = false;
};

void read_connection_tokens(std::string_view value, ConnectionTokens& tokens) {
  while (!value.empty()) {
    const auto comma = value.find(',');
    const std::string token = lower(trimmed(value.substr(0, comma)));
    // The flags only ever turn on, so tokens add up over a list and over repeated Connection
    // headers.
    tokens.close |= token == "close";
    tokens.keep_alive |= token == "keep-alive";
    value.remove_prefix(comma == std::string_view::npos ? value.size() : comma + 1);
  }
}

bool read_content_length(std::string_view value, bool seen, RequestHead& head) {
  std::uint64_t length = 0;
  const char* end = value.data() + value.size();
  auto [stop, ec] = std::from_chars(value.data(), end, length);
  // The whole value must be digits, so "12, 12" is refused at its comma. A repeated header passes
  // only with the same length: two different ones would leave unclear where the next request
  // begins.
  if (value.empty() || ec != std::errc() || stop != end || (seen && length != head.content_length))
    return false;
  head.content_length = length;
  return true;
}

}  // namespace

bool RequestHead::may_begin_with(char first) {
  // Line ends pass because blank lines may come before a request line. The first byte of a TLS
  // handshake, 22, is no token character and fails here.
  return first == '\r' || first == '\n' || is_token(std::string_view(&first, 1));
}

std::size_t RequestHead::measure(std::string_view bytes) {
  // Looks for a line end directly followed by another, with or without a CR. The result counts the
  // blank line too: "GET / HTTP/1.1\r\n\r\n" gives 18. 0 means the head is not complete yet.
  for (auto at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at)) {
    ++at;
    if (bytes.substr(at, 1) == "\n") return at + 1;
    if (bytes.substr(at, 2) == "\r\n") return at + 2;
  }
  return 0;
}

RequestHead RequestHead::parse(std::string_view block) {
  RequestHead head;
  const std::vector<std::string_view> lines = lines_of(block);
  int minor = 1;
  if (lines.empty()) head.error = 400;
  if (head.error || !read_request_line(lines.front(), head, minor)) return head;
  ConnectionTokens connection;
  bool length_seen = false;
  // The blank line that ends the head is itself in the list, as an empty line, and stops the loop.
  for (std::size_t i = 1; i < lines.size() && !lines[i].empty(); ++i) {
    const std::string_view line = lines[i];
    const auto colon = line.find(':');
    // A space before the colon also fails here, as it would become part of the name.
    if (colon == std::string_view::npos || !is_token(line.substr(0, colon))) {
      head.error = 400;  // folded lines start with white space, which no name holds
      return head;
    }
    const std::string name = lower(line.substr(0, colon));
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (name == "connection") {
      read_connection_tokens(value, connection);
    } else if (name == "content-length") {
      if (!read_content_length(value, length_seen, head)) head.error = 400;
      length_seen = true;
    } else if (name == "transfer-encoding") {
      head.unframed_body = true;
    } else if (name == "range") {
      // A second Range header makes the request ambiguous: the whole file answers it.
      head.range = head.range ? std::string() : std::string(value);
    } else if (name == "if-range") {
      head.if_range = true;
    }
    if (head.error) return head;
  }
  // "close" wins over "keep-alive". Without either, HTTP/1.1 stays open and HTTP/1.0 closes.
  head.keep_alive = !connection.close && (minor == 1 || connection.keep_alive);
  return head;
}

}  // namespace brenvale
