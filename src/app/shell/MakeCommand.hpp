// `brenvale make`: its command line (its options and the settings flags, read as every
// command's are: CommandLine), one logo, or with --batch one logo per row of a CSV file.
// Exit codes: 0 made; 1 a logo could not be made (in a batch: any row failed); 2 the command
// line is wrong.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace brenvale {

class MakeCommand {
 public:
  // args: what follows "make" on the command line.
  static int run(const std::vector<std::string>& args);
  // The same, writing to out and err, out being a terminal or not (for the progress bar).
  static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 bool terminal);
};

}  // namespace brenvale
