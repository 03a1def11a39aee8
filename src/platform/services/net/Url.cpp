// Reference resolution through libcurl's URL parser.
#include "platform/services/net/Url.hpp"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace brenvale {

namespace {
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
  void operator()(char* text) const { curl_free(text); }
};
}  // namespace

bool Url::has_scheme(const std::string& address) {
  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
  if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0]))) return false;
  // The colon must come before any character a scheme cannot hold: "mailto:x" has a scheme,
  // "promo/a:b.png" fails at the slash, and "http" alone has no colon.
  for (char c : address) {
    if (c == ':') return true;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return false;
  }
  return false;
}

std::string Url::encode_path(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Unsigned, so that both halves index kHex within 0 to 15 where char is signed. A space, 0x20,
    // becomes "%20". Text already encoded is encoded again: "%20" becomes "%2520".
    auto byte = static_cast<unsigned char>(c);
    // ASCII only, whatever the locale says a letter is.
    bool letter_or_digit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (letter_or_digit || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

std::optional<std::string> Url::resolve(const std::string& base, const std::string& reference) {
  if (has_scheme(reference)) return reference;
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  // Setting a URL on a handle that already holds one resolves it against that one, so base has to
  // be set first.
  if (curl_url_set(url.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  char* text = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return std::nullopt;
  // Takes ownership before the copy is made, so the text is freed even if the copy throws.
  std::unique_ptr<char, TextDeleter> owned(text);
  return std::string(text);
}

}  // namespace brenvale
