// A private session bus of the test's own (dbus-daemon on a socket in a fresh folder), and a
// service on it that owns a well-known name and answers method calls on its own thread, for
// the clients of desktop services (notifications, the file manager).
#pragma once

#include <dbus/dbus.h>
#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brenvale::test_support {

class PrivateBus {
 public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  bool running() const { return pid_ != 0; }
  const std::string& address() const { return address_; }

 private:
  // A daemon listens there: a connection to the socket is accepted.
  static bool accepts(const std::filesystem::path& socket);
  static inline int counter_ = 0;
  std::filesystem::path dir_;
  std::string address_;
  pid_t pid_ = 0;
};

class BusService {
 public:
  // Answers a method call on the service's thread: the reply, or null for an error reply.
  // What the call carried may be noted in heard, which received() then returns.
  using Answer = std::function<DBusMessage*(DBusMessage* call, std::vector<std::string>& heard)>;

  BusService(const std::string& address, const std::string& name, Answer answer);
  ~BusService();
  BusService(const BusService&) = delete;
  BusService& operator=(const BusService&) = delete;

  // The name is ours and calls are being answered.
  bool ready() const { return owned_; }
  // What the answers noted so far.
  std::vector<std::string> received();

 private:
  void serve();
  void reply_to(DBusMessage* call);

  DBusConnection* conn_ = nullptr;
  Answer answer_;
  std::mutex mutex_;
  std::vector<std::string> heard_;
  bool owned_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace brenvale::test_support
