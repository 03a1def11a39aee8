/*
 * Starts a dbus-daemon for the test and runs a small service on it. PrivateBus spawns the daemon
 * and waits for its socket; a BusService then connects to that address, claims its name and starts
 * a thread that passes method calls to the test's Answer. The bus should outlive its services, and
 * the test and the service thread share the noted calls under a mutex.
 */
#include "support/PrivateBus.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

extern char** environ;

namespace brenvale::test_support {

namespace fs = std::filesystem;

PrivateBus::PrivateBus() {
  dir_ = fs::path(::testing::TempDir()) /
         ("bus-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  fs::path socket = dir_ / "bus";
  address_ = "unix:path=" + socket.string();
  std::string listen = "--address=" + address_;
  // With --nofork the spawned process is the daemon itself, so pid_ is the one the destructor must
  // end and reap.
  std::vector<char*> argv = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"),
                             const_cast<char*>("--nofork"), listen.data(), nullptr};
  posix_spawn_file_actions_t quiet;  // its warnings about fd limits are noise here
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawnp(&pid_, "dbus-daemon", &quiet, nullptr, argv.data(), environ) != 0) pid_ = 0;
  posix_spawn_file_actions_destroy(&quiet);
  // The socket's file comes at bind, a moment before the daemon listens: wait until a
  // connection is taken, or a busy machine's first client is refused.
  for (int i = 0; pid_ && i < 500 && !accepts(socket); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool PrivateBus::accepts(const fs::path& socket) {
  sockaddr_un to{};
  to.sun_family = AF_UNIX;
  const std::string path = socket.string();
  // A path that fills sun_path leaves no room for the closing zero, which otherwise comes from the
  // zeroed struct.
  if (path.size() >= sizeof(to.sun_path)) return false;
  path.copy(to.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == 0;
  ::close(fd);
  return ok;
}

PrivateBus::~PrivateBus() {
  if (pid_) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  fs::remove_all(dir_);
}

BusService::BusService(const std::string& address, const std::string& name, Answer answer)
    : answer_(std::move(answer)) {
  DBusError err;
  dbus_error_init(&err);
  // A private connection is this object's own, so the destructor may close it; a shared one must
  // not be closed.
  conn_ = dbus_connection_open_private(address.c_str(), &err);
  if (conn_ && dbus_bus_register(conn_, &err)) {
    owned_ = dbus_bus_request_name(conn_, name.c_str(), DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) ==
             DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
  }
  dbus_error_free(&err);
  if (owned_) thread_ = std::thread([this] { serve(); });
}

BusService::~BusService() {
  stop_ = true;
  // The thread uses conn_, so it is joined before the connection closes. It sees stop_ soon, as
  // each wait in serve lasts at most 20 ms.
  if (thread_.joinable()) thread_.join();
  if (conn_) {
    dbus_connection_close(conn_);
    dbus_connection_unref(conn_);
  }
}

void BusService::serve() {
  while (!stop_ && dbus_connection_read_write(conn_, 20)) {
    while (DBusMessage* msg = dbus_connection_pop_message(conn_)) {
      if (dbus_message_get_type(msg) == DBUS_MESSAGE_TYPE_METHOD_CALL) reply_to(msg);
      dbus_message_unref(msg);
    }
  }
}

std::vector<std::string> BusService::received() {
  std::lock_guard lock(mutex_);
  return heard_;
}

void BusService::reply_to(DBusMessage* call) {
  DBusMessage* reply = nullptr;
  {
    // Held while the answer runs, so an Answer that called received() would deadlock.
    std::lock_guard lock(mutex_);
    reply = answer_(call, heard_);
  }
  if (!reply) reply = dbus_message_new_error(call, DBUS_ERROR_FAILED, "refused by the test");
  dbus_connection_send(conn_, reply, nullptr);
  dbus_connection_flush(conn_);
  // The answer hands over its reference to the reply, dropped here; the call itself is released by
  // serve.
  dbus_message_unref(reply);
}

}  // namespace brenvale::test_support
