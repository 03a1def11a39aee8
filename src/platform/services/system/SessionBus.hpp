// A connection to a session bus for a client of a desktop service (notifications, the file
// manager): made, used and closed on one thread. Method calls wait for their reply at most
// the time-out given; a connection that breaks reads as no longer open.
#pragma once

#include <memory>
#include <string>

struct sd_bus;
struct sd_bus_message;

namespace brenvale {

class SessionBus {
 public:
  // The bus at address, or the user's own when address is empty (DBUS_SESSION_BUS_ADDRESS,
  // else the runtime folder's bus). See is_open() and error().
  SessionBus(const std::string& address, int timeout_ms);
  // Sends what is still queued, then closes.
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  // Connected, and not disconnected since.
  bool is_open() const;
  // Why it could not connect: "no session bus: " and the reason.
  const std::string& error() const { return error_; }
  // For building a call to hand to call().
  sd_bus* get() const { return bus_.get(); }

  // Calls member with arguments of the D-Bus signature types, given as sd_bus_call_method
  // takes them, and waits for the reply; "" when it answered, else why not.
  std::string call_method(const char* destination, const char* path, const char* interface,
                          const char* member, const char* types, ...);
  // Sends a call built on get() and waits for its reply the same way.
  std::string call(sd_bus_message* message);

  // The text of a negative errno as sd-bus returns it.
  static std::string errno_text(int negative_errno);

 private:
  struct Closer {
    void operator()(sd_bus* bus) const;
  };
  std::unique_ptr<sd_bus, Closer> bus_;
  std::string error_;
};

}  // namespace brenvale
