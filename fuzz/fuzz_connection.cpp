// Request bytes through one connection's state machine, arriving in pieces as a client's
// would: whatever the bytes, every answer written is a status line and headers followed by
// exactly the body its access line counts (the one Content-Length says, but for HEAD), each
// answer has one access line of one line, and the connection ends once the client has.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.hpp"
#include "server/AssetFolder.hpp"
#include "server/Connection.hpp"

namespace fs = std::filesystem;
using namespace brenvale;
using fuzz::check;

namespace {

fs::path served_folder() {
  fs::path root =
      fs::temp_directory_path() / ("brenvale-fuzz-connection-" + std::to_string(getpid()));
  fs::create_directories(root / "quenmar" / "Fire");
  std::ofstream(root / "catalog.json") << R"({"assets":[]})";
  std::ofstream(root / "quenmar" / "Fire" / "Fire1.png") << std::string(5000, 'p');
  fs::create_symlink("catalog.json", root / "link.json");
  return fs::canonical(root);
}

// Moves what the connection wrote to the client's side into out.
void take_output(int client, std::string& out) {
  char chunk[65536];
  ssize_t n;
  while ((n = ::recv(client, chunk, sizeof chunk, MSG_DONTWAIT)) > 0)
    out.append(chunk, static_cast<std::size_t>(n));
}

// Sends what the socket takes of bytes; the connection reads in between.
std::string_view give_input(int client, std::string_view bytes) {
  const ssize_t n = ::send(client, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  return n > 0 ? bytes.substr(static_cast<std::size_t>(n)) : bytes;
}

// The words of an access line: method, status and body bytes (the path may hold spaces).
struct AccessLine {
  std::string method;
  int status = 0;
  std::size_t bytes = 0;
};

AccessLine read_access_line(const std::string& line) {
  check(line.find_first_of("\r\n") == std::string::npos, "an access line is one line");
  const auto last = line.rfind(' ');
  const auto before = line.rfind(' ', last - 1);
  check(last != std::string::npos && before != std::string::npos && before > 0,
        "an access line holds a method, a path, a status and a count");
  return {line.substr(0, line.find(' ')), std::stoi(line.substr(before + 1, last - before - 1)),
          std::stoul(line.substr(last + 1))};
}

// Checks out answer by answer against the access lines.
void check_answers(std::string_view out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const AccessLine logged = read_access_line(line);
    const auto end = out.find("\r\n\r\n");
    check(end != std::string_view::npos && out.starts_with("HTTP/1.1 "),
          "an answer starts with a status line and its headers end");
    const std::string_view head = out.substr(0, end + 2);
    check(head.substr(9, 3) == std::to_string(logged.status), "the access line names the status");
    const auto length_at = head.find("\r\nContent-Length: ");
    check(length_at != std::string_view::npos, "an answer says its length");
    const std::size_t length = std::stoul(std::string(head.substr(length_at + 18)));
    check(logged.method == "HEAD" ? logged.bytes == 0 : logged.bytes == length,
          "the body sent is the length announced");
    check(out.size() >= end + 4 + logged.bytes, "the body counted was written");
    out.remove_prefix(end + 4 + logged.bytes);
  }
  check(out.empty(), "nothing is written beyond the answers logged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const AssetFolder folder(served_folder());
  static const ServerLimits limits;
  static const Connection::Hold no_hold;
  static std::vector<char> scratch(4096);
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 97;  // how the client's bytes are cut
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) return 0;
  const int client = ends[1];
  std::vector<std::string> lines;
  const Connection::AccessLog log = [&](const std::string& line) { lines.push_back(line); };
  std::string out;
  auto now = Connection::Clock::time_point{} + std::chrono::hours(1);
  bool open = true;
  {
    Connection connection(UniqueFd(ends[0]), folder, limits, log, no_hold, now);
    // The client's bytes in pieces; then it stalls until the connection's deadline, and
    // ends its sending. No more steps than the bytes allow.
    bool input_done = false;
    for (std::size_t step = 0; open && step < 4 * size + 64; ++step) {
      if (!input.empty()) {
        const std::string_view left = give_input(client, input.substr(0, piece));
        input.remove_prefix(std::min(piece, input.size()) - left.size());
      } else if (!input_done && !connection.wants_to_send()) {
        now = std::max(now, connection.deadline());
        open = connection.on_deadline(now);
        ::shutdown(client, SHUT_WR);
        input_done = true;
      }
      if (open) open = connection.on_ready(now, scratch);
      take_output(client, out);
    }
    check(!open, "the connection ends once the client has sent all and stopped");
    check(lines.size() <= limits.max_requests_per_connection, "no more answers than allowed");
  }
  take_output(client, out);
  ::close(client);
  check_answers(out, lines);
  return 0;
}
