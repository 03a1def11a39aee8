// Holds the asset server's answers to chosen paths until the test lets them go, so a test
// decides the order in which a client's downloads arrive. The other paths are answered as
// usual, and a held connection costs the server nothing but its slot.
#pragma once

#include <memory>
#include <string>

namespace brenvale {
class AssetServer;
}

namespace brenvale::test_support {

class AnswerGate {
 public:
  // Installs itself on server, which must not be started yet. The server may outlive the
  // gate; the paths held then stay held until the server stops.
  explicit AnswerGate(AssetServer& server);
  AnswerGate(const AnswerGate&) = delete;
  AnswerGate& operator=(const AnswerGate&) = delete;

  // Answers to path ("/quenmar/Fire/Fire1.png") wait from now on.
  void hold(const std::string& path);
  // Lets the waiting answers to path go, and any later ones.
  void release(const std::string& path);
  // Whether an answer to path has been held back: the client has asked for it.
  bool has_held(const std::string& path) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  AssetServer& server_;
};

}  // namespace brenvale::test_support
