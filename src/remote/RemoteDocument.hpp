// The JSON documents the app fetches (catalog, promotion, notifications), read the one way:
// a failed transfer logs its error text, a body that does not read logs "<what>: <why>", and
// either way the caller gets nothing and ends its fetch. A field that kept its default
// because its value did not fit logs "<what>: <field>: <why>; default kept", and the rest of
// the document stands.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/core/DebugLog.hpp"
#include "platform/services/data/JsonReader.hpp"
#include "platform/services/net/HttpRequest.hpp"

namespace brenvale {

class RemoteDocument {
 public:
  // Whether the finished request brought a body; if not, its error text is in the log.
  static bool arrived(const HttpRequest& request, DebugLog& log);
  // The body of a request that arrived, read as T; nothing, and the log line, if it does not
  // read, and a line for each field that kept its default. what names the document and its
  // address in those lines.
  template <class T>
  static std::optional<T> read(const HttpRequest& request, const std::string& what, DebugLog& log) {
    JsonParsed<T> parsed = JsonReader::parse<T>(request.text());
    if (!parsed) log.error(what + ": " + parsed.error);
    for (const std::string& warning : parsed.warnings) log.error(what + ": " + warning);
    return std::move(parsed.value);
  }
};

}  // namespace brenvale
