// How every command reads its words: CLI11 with the house's conventions, said once. A word no
// option takes is "unknown option WORD"; an option that ends the line without its value is
// "--name needs a value" ("settings: --name needs a value" for a settings flag); `--name=`
// gives an option an empty value; -h and --help ask for the help, which CLI11 writes from
// the options themselves.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}  // namespace CLI

namespace brenvale {

class CommandLine {
 public:
  enum class Outcome { Parsed, Help, Fault };
  struct Parse {
    Outcome outcome = Outcome::Parsed;
    std::string fault;  // one line, with Outcome::Fault
  };

  // Parses args, the words after the command's name, into cli's options.
  [[nodiscard]] static Parse parse(CLI::App& cli, const std::vector<std::string>& args);
};

}  // namespace brenvale
