/*
 * Turns the words after `serve` into ServeOptions and runs the server with them. CLI11 first
 * gathers the words, putting the host straight into the options; read() then checks the port and
 * the folder, which CLI11 leaves as text. A fault of either step goes to stderr with the help and
 * returns 2 before the server is called.
 */
#include "app/shell/ServeCommand.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <optional>
#include <system_error>

#include "app/shell/CommandLine.hpp"
#include "server/AssetServer.hpp"

namespace brenvale {

namespace {

// What the command line gives, as CLI11 fills it.
struct ServeWords {
  std::vector<std::string> dirs;
  // Kept as text so that a fault can quote what was typed; unset leaves the port of the options at
  // its default.
  std::optional<std::string> port;
};

// cli holds references to words and options, so both must outlive the parse.
void define(CLI::App& cli, ServeWords& words, AssetServer::ServeOptions& options) {
  cli.add_option("DIR", words.dirs, "the folder to serve")->type_name("");
  cli.add_option("--host", options.host,
                 "IP address to bind (default 127.0.0.1; localhost also works)")
      ->type_name("H")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  cli.add_option("--port", words.port, "port to bind; 0, the default, takes a free port")
      ->type_name("P")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// The folder and the port of the words into options; the fault, empty when they read.
std::string read(const ServeWords& words, AssetServer::ServeOptions& options) {
  if (words.port) {
    const std::string& text = *words.port;
    // The whole text must be the number: "80x" stops at the x and is refused, while "70000" parses
    // and fails the range check.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), options.port);
    if (ec != std::errc() || end != text.data() + text.size() || options.port < 0 ||
        options.port > 65535)
      return "--port must be a number from 0 to 65535 (got \"" + text + "\")";
  }
  if (words.dirs.empty()) return "which folder? give DIR";
  // DIR is bound to a list so that a second folder can be quoted here.
  if (words.dirs.size() > 1)
    return "one folder only (got \"" + words.dirs[0] + "\" and \"" + words.dirs[1] + "\")";
  options.dir = words.dirs[0];
  return {};
}

}  // namespace

int ServeCommand::run(const std::vector<std::string>& args) {
  CLI::App cli{"Serves the files of DIR over HTTP (GET and HEAD) until SIGINT or SIGTERM.",
               "brenvale serve"};
  ServeWords words;
  AssetServer::ServeOptions options;
  define(cli, words, options);
  CommandLine::Parse parsed = CommandLine::parse(cli, args);
  if (parsed.outcome == CommandLine::Outcome::Help) {
    std::cout << cli.help();
    return 0;
  }
  std::string fault = parsed.fault;
  if (fault.empty()) fault = read(words, options);
  if (!fault.empty()) {
    std::cerr << "serve: " << fault << "\n" << cli.help();
    return 2;
  }
  return AssetServer::run_command(options);
}

}  // namespace brenvale
