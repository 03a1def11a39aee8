// Connecting over sd-bus and turning a failed call into a line for the log.
#include "platform/services/system/SessionBus.hpp"

#include <systemd/sd-bus.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace brenvale {
namespace {

struct BusError {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  ~BusError() { sd_bus_error_free(&error); }
};

// Empty when the call was answered; the peer's error name and message, else errno's text.
std::string answer_text(int r, const BusError& failure) {
  if (r >= 0) return {};
  if (failure.error.name) return std::string(failure.error.name) + ": " + failure.error.message;
  return SessionBus::errno_text(r);
}

// The bus at address, or the user's own when address is empty; null with r < 0.
sd_bus* open_bus(const std::string& address, int& r) {
  sd_bus* raw = nullptr;
  if (address.empty()) {
    r = sd_bus_open_user(&raw);
    return r < 0 ? nullptr : raw;
  }
  if ((r = sd_bus_new(&raw)) < 0) return nullptr;
  if ((r = sd_bus_set_address(raw, address.c_str())) < 0 ||
      (r = sd_bus_set_bus_client(raw, 1)) < 0 || (r = sd_bus_start(raw)) < 0) {
    sd_bus_flush_close_unref(raw);
    return nullptr;
  }
  return raw;
}

}  // namespace

void SessionBus::Closer::operator()(sd_bus* bus) const {
  sd_bus_flush_close_unref(bus);
}

SessionBus::SessionBus(const std::string& address, int timeout_ms) {
  int r = 0;
  bus_.reset(open_bus(address, r));
  if (!bus_) {
    error_ = "no session bus: " + errno_text(r);
    return;
  }
  sd_bus_set_method_call_timeout(bus_.get(), static_cast<std::uint64_t>(timeout_ms) * 1000);
}

SessionBus::~SessionBus() = default;

bool SessionBus::is_open() const {
  return bus_ && sd_bus_is_open(bus_.get()) > 0;
}

std::string SessionBus::call_method(const char* destination, const char* path,
                                    const char* interface, const char* member, const char* types,
                                    ...) {
  BusError failure;
  va_list args;
  va_start(args, types);
  int r = sd_bus_call_methodv(bus_.get(), destination, path, interface, member, &failure.error,
                              nullptr, types, args);
  va_end(args);
  return answer_text(r, failure);
}

std::string SessionBus::call(sd_bus_message* message) {
  BusError failure;
  int r = sd_bus_call(bus_.get(), message, 0, &failure.error, nullptr);
  return answer_text(r, failure);
}

std::string SessionBus::errno_text(int negative_errno) {
  return std::strerror(-negative_errno);
}

}  // namespace brenvale
