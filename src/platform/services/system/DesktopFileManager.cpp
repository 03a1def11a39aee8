// One ShowItems call over sd-bus, on a connection made for it and closed after it.
#include "platform/services/system/DesktopFileManager.hpp"

#include <systemd/sd-bus.h>

#include <cstring>
#include <memory>

#include "platform/core/DebugLog.hpp"
#include "platform/core/UiQueue.hpp"
#include "platform/services/system/SessionBus.hpp"

namespace brenvale {

namespace {

// unique_ptr skips its deleter for a null pointer, so a message that could not be created needs no
// check of its own.
struct MessageUnref {
  void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

// Succeeds when the file manager took the files.
Result<void> call_show_items(const std::string& address, int timeout_ms,
                             const std::vector<std::string>& uris) {
  // Declared before the message, so the message is released first and the connection closes after
  // it.
  SessionBus bus(address, timeout_ms);
  if (!bus.is_open()) return Failure{bus.error()};
  sd_bus_message* raw = nullptr;
  int r = sd_bus_message_new_method_call(bus.get(), &raw, "org.freedesktop.FileManager1",
                                         "/org/freedesktop/FileManager1",
                                         "org.freedesktop.FileManager1", "ShowItems");
  Message call(raw);
  std::vector<const char*> list;
  // One more than the files, for the null pointer that ends the list. The entries point into uris,
  // which must stay unchanged until the append below.
  list.reserve(uris.size() + 1);
  for (const auto& uri : uris) list.push_back(uri.c_str());
  list.push_back(nullptr);
  // Each step runs only if the one before succeeded, so r keeps the first error.
  if (r >= 0) r = sd_bus_message_append_strv(call.get(), const_cast<char**>(list.data()));
  if (r >= 0) r = sd_bus_message_append(call.get(), "s", "");  // no start-up notification
  if (r < 0) return Failure{"cannot build the ShowItems call: " + SessionBus::errno_text(r)};
  return bus.call(call.get());
}

// strchr also matches the ending NUL of its string, so a zero byte would pass as unreserved;
// file_uri tests for zero first.
bool unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("-._~/", c) != nullptr;
}

}  // namespace

DesktopFileManager::DesktopFileManager(UiQueue& ui, DebugLog& log, std::string bus_address,
                                       int timeout_ms)
    : ui_(ui), log_(log), bus_address_(std::move(bus_address)), timeout_ms_(timeout_ms) {}

// Cleared before the members go, so an answer still waiting in the UI queue returns before it
// touches the log or the caller's done.
DesktopFileManager::~DesktopFileManager() {
  alive_->store(false);
}

std::string DesktopFileManager::file_uri(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (c != 0 && unreserved(c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

void DesktopFileManager::show_items(const std::vector<std::string>& paths,
                                    std::function<void(bool shown)> done) {
  std::vector<std::string> uris;
  uris.reserve(paths.size());
  for (const auto& path : paths) uris.push_back(file_uri(path));
  worker_.post([this, uris = std::move(uris), done = std::move(done), alive = alive_] {
    const std::string error = call_show_items(bus_address_, timeout_ms_, uris).error();
    // Captures no this: the answer may run after the manager has gone, and its share of the flag
    // outlives it.
    ui_.post([alive, error, done, &log = log_] {
      if (!*alive) return;
      if (!error.empty()) log.log("share: no file manager showed the file (" + error + ")");
      if (done) done(error.empty());
    });
  });
}

}  // namespace brenvale
