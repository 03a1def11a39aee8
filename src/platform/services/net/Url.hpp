// Web addresses: a reference read from a remote document (a picture's address) made absolute
// against the document's own address, as a browser resolves a link (RFC 3986), and text made
// fit to stand in an address's path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brenvale {

class Url {
 public:
  // reference as it stands when it is absolute (it has a scheme); otherwise resolved against
  // base ("/promo/a.png" against "http://host:8080/docs/p.json" is
  // "http://host:8080/promo/a.png"). None when base is not an absolute address or reference
  // cannot be read as one.
  static std::optional<std::string> resolve(const std::string& base, const std::string& reference);
  // True when address begins with a scheme ("http:", "mailto:").
  static bool has_scheme(const std::string& address);
  // text as path segments joined by "/": every byte but the unreserved ones (letters, digits,
  // "-", ".", "_", "~") and "/" percent-encoded, so a space, "%", "?", "#" or a non-Latin
  // letter (as its UTF-8 bytes) names the same file on every server.
  static std::string encode_path(std::string_view text);
};

}  // namespace brenvale
