// The transfer half of reading a remote document.
#include "remote/RemoteDocument.hpp"

namespace brenvale {

bool RemoteDocument::arrived(const HttpRequest& request, DebugLog& log) {
  if (request.ok()) return true;
  log.error(request.error());
  return false;
}

}  // namespace brenvale
