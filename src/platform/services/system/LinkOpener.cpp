/*
 * Checks a link's characters, scheme and what follows the scheme, then passes it to the launch
 * function as an argument of xdg-open. A refused link is logged and never reaches the launcher; a
 * failed launch is logged too, and both return false.
 */
#include "platform/services/system/LinkOpener.hpp"

#include <algorithm>

#include "platform/core/DebugLog.hpp"
#include "platform/core/PlainText.hpp"

namespace brenvale {

namespace {

// ASCII letters only, whatever the locale.
bool is_alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The scheme before the first ':' in lower case, empty when there is no valid one.
std::string scheme_of(std::string_view url) {
  auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !is_alpha(url[0])) return {};
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    bool allowed = is_alpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!allowed) return {};
    scheme.push_back(c);
  }
  return PlainText::lower(scheme);
}

// Takes what follows the scheme's colon: "//a" passes, while "//" and "///a" have no host.
bool has_host(std::string_view rest) {
  return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
}

}  // namespace

LinkOpener::LinkOpener(DebugLog& log, LaunchFn launch) : log_(log), launch_(std::move(launch)) {}

bool LinkOpener::is_openable(std::string_view url) {
  bool clean = std::none_of(url.begin(), url.end(), [](char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // would count as control characters.
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
  });
  if (!clean) return false;
  std::string scheme = scheme_of(url);
  // Skips the scheme and its colon: for "mailto:a@b", 6 + 1 leaves "a@b". The min keeps substr
  // from throwing on an empty url, where the start would be 1.
  auto rest = url.substr(std::min(url.size(), scheme.size() + 1));
  if (scheme == "http" || scheme == "https") return has_host(rest);
  return scheme == "mailto" && !rest.empty();
}

bool LinkOpener::open(const std::string& url) {
  if (!is_openable(url)) {
    log_.error("link not opened, not an absolute http, https or mailto link: " + url);
    return false;
  }
  Result<void> result = launch_({"xdg-open", url});
  if (!result) log_.error("could not open link " + url + ": " + result.error());
  return result.ok();
}

}  // namespace brenvale
