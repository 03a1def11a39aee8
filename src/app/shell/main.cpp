// brenvale: the logo studio. `brenvale` opens the window; `brenvale drive SCRIPT` runs a
// script headless; `brenvale --help` lists the rest.
#include <cstdio>
#include <string>
#include <vector>

#include "app/shell/App.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return brenvale::App::main(args);
}
