// `brenvale serve DIR [--host H] [--port P]`: its command line, read as every command's is
// (CommandLine), handed to the asset server, which serves in the foreground. Exit codes: 0
// after a clean stop, 1 when it cannot serve, 2 when the command line is wrong.
#pragma once

#include <string>
#include <vector>

namespace brenvale {

class ServeCommand {
 public:
  // args: what follows "serve" on the command line.
  static int run(const std::vector<std::string>& args);
};

}  // namespace brenvale
