// One ShowItems call over sd-bus, on a connection made for it and closed after it.
#include "platform/services/system/DesktopFileManager.hpp"

#include <systemd/sd-bus.h>

#include <cstring>
#include <memory>

#include "platform/core/DebugLog.hpp"
#include "platform/core/UiQueue.hpp"

namespace brenvale {

namespace {

struct BusCloser {
  void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageUnref {
  void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
struct BusError {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  ~BusError() { sd_bus_error_free(&error); }
};
using Bus = std::unique_ptr<sd_bus, BusCloser>;
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

std::string errno_text(int negative_errno) {
  return std::strerror(-negative_errno);
}

// The session bus at address, or the user's own when address is empty; null with r < 0.
Bus open_bus(const std::string& address, int& r) {
  sd_bus* raw = nullptr;
  if (address.empty()) {
    r = sd_bus_open_user(&raw);
    return Bus(r < 0 ? nullptr : raw);
  }
  if ((r = sd_bus_new(&raw)) < 0) return nullptr;
  Bus bus(raw);
  if ((r = sd_bus_set_address(raw, address.c_str())) < 0 ||
      (r = sd_bus_set_bus_client(raw, 1)) < 0 || (r = sd_bus_start(raw)) < 0)
    return nullptr;
  return bus;
}

// Empty when the file manager took the files, otherwise why not.
std::string call_show_items(const std::string& address, int timeout_ms,
                            const std::vector<std::string>& uris) {
  int r = 0;
  Bus bus = open_bus(address, r);
  if (!bus) return "no session bus: " + errno_text(r);
  sd_bus_set_method_call_timeout(bus.get(), static_cast<uint64_t>(timeout_ms) * 1000);
  sd_bus_message* raw = nullptr;
  r = sd_bus_message_new_method_call(bus.get(), &raw, "org.freedesktop.FileManager1",
                                     "/org/freedesktop/FileManager1",
                                     "org.freedesktop.FileManager1", "ShowItems");
  Message call(raw);
  std::vector<const char*> list;
  list.reserve(uris.size() + 1);
  for (const auto& uri : uris) list.push_back(uri.c_str());
  list.push_back(nullptr);
  if (r >= 0) r = sd_bus_message_append_strv(call.get(), const_cast<char**>(list.data()));
  if (r >= 0) r = sd_bus_message_append(call.get(), "s", "");  // no start-up notification
  if (r < 0) return "cannot build the ShowItems call: " + errno_text(r);
  BusError failure;
  sd_bus_message* reply = nullptr;
  r = sd_bus_call(bus.get(), call.get(), 0, &failure.error, &reply);
  Message answered(reply);
  if (r >= 0) return {};
  if (failure.error.name) return std::string(failure.error.name) + ": " + failure.error.message;
  return errno_text(r);
}

bool unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("-._~/", c) != nullptr;
}

}  // namespace

DesktopFileManager::DesktopFileManager(UiQueue& ui, DebugLog& log, std::string bus_address,
                                       int timeout_ms)
    : ui_(ui), log_(log), bus_address_(std::move(bus_address)), timeout_ms_(timeout_ms) {}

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
    std::string error = call_show_items(bus_address_, timeout_ms_, uris);
    ui_.post([alive, error, done, &log = log_] {
      if (!*alive) return;
      if (!error.empty()) log.log("share: no file manager showed the file (" + error + ")");
      if (done) done(error.empty());
    });
  });
}

}  // namespace brenvale
