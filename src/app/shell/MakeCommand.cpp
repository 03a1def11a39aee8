// The make command's runs for one logo and for a batch.
#include "app/shell/MakeCommand.hpp"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <map>

#include "app/shell/App.hpp"
#include "app/shell/BatchFile.hpp"
#include "app/shell/BatchProgress.hpp"
#include "app/shell/BatchWorkers.hpp"
#include "app/shell/CommandLine.hpp"
#include "app/shell/LogoFileName.hpp"
#include "app/shell/LogoMaker.hpp"
#include "app/shell/MakeOptions.hpp"
#include "app/shell/SettingsFlags.hpp"
#include "app/shell/TerminalText.hpp"
#include "platform/core/Utf8.hpp"

namespace brenvale {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgram = "brenvale make";

// A row of a batch as it is shown: its fault when it is refused before it is made.
struct BatchEntry {
  int line = 0;
  std::string text;
  std::string fault;
  fs::path file;
};

class Run {
 public:
  Run(std::ostream& out, std::ostream& err, bool terminal)
      : out_(out), err_(err), terminal_(terminal) {}

  int start(const std::vector<std::string>& args);

 private:
  // Faults quote what was given (a text, a path), so they are printed escaped.
  int refuse(const std::string& fault, bool point_at_help = false) {
    err_ << kProgram << ": " << TerminalText::escaped(fault);
    if (point_at_help) err_ << " (" << kProgram << " --help lists the options)";
    err_ << "\n";
    return 2;
  }
  // The logo cannot be made: one line, exit code 1.
  int fail(const std::string& fault) {
    err_ << kProgram << ": " << TerminalText::escaped(fault) << "\n";
    return 1;
  }
  int one(const LogoMaker& maker, LogoOrder order, const std::string& output);
  int batch(const LogoMaker& maker, const LogoOrder& design, const MakeOptions& o);
  // The logo file of a row, or the fault; taken notes the names used so far, by line.
  std::string row_output(const BatchRow& row, const MakeOptions& o, fs::path& file);

  std::ostream& out_;
  std::ostream& err_;
  bool terminal_;
  std::map<std::string, int> taken_;
};

int Run::start(const std::vector<std::string>& args) {
  CLI::App cli{"Makes a logo, or one per row of a CSV file, with no window.", kProgram};
  MakeOptions options;
  options.define(cli);
  SettingsFlags flags(cli);
  CommandLine::Parse line = CommandLine::parse(cli, args);
  if (line.outcome == CommandLine::Outcome::Help) {
    out_ << cli.help();
    return 0;
  }
  if (line.outcome == CommandLine::Outcome::Fault) return refuse(line.fault, true);
  const Environment env = Environment::from_process();
  SettingsLoad settings = flags.load(env);
  for (const auto& w : settings.warnings) err_ << w << "\n";
  if (!settings.error.empty()) return refuse(settings.error, settings.error_in_arguments);
  const MakeOptions& o = options;
  if (o.text.empty() && o.batch.empty() && o.design.empty())
    return refuse("give the logo's text, --design FILE or --batch FILE", true);
  LogoOrder design;
  if (Result<void> applied = o.apply(design); !applied) return refuse(applied.error());
  if (o.batch.empty())
    if (Result<void> checked = LogoMaker::check_output(o.output); !checked)
      return refuse(checked.error());
  // Once for every row of a batch, and before anything starts.
  if (Result<void> read = LogoMaker::read_emblem(design); !read) return fail(read.error());
  if (Result<void> read = LogoMaker::read_design(design); !read) return fail(read.error());

  Folders folders;
  std::string assets_dir = o.assets_dir;
  if (Result<void> found = App::find_folders(settings.settings, env, folders, assets_dir); !found)
    return refuse(found.error());
  LogoMaker maker(settings.settings, folders, assets_dir, o.locale);
  return o.batch.empty() ? one(maker, design, o.output) : batch(maker, design, o);
}

int Run::one(const LogoMaker& maker, LogoOrder order, const std::string& output) {
  order.output = output;
  if (Result<void> made = maker.make(order); !made) return fail(made.error());
  out_ << "made " << TerminalText::escaped(output) << "\n";
  return 0;
}

std::string Run::row_output(const BatchRow& row, const MakeOptions& o, fs::path& file) {
  if (!row.error.empty()) return row.error;
  if (row.fields.size() > 2)
    return "expected TEXT or TEXT,FILE, not " + std::to_string(row.fields.size()) + " fields";
  for (const std::string& field : row.fields)
    if (!Utf8::is_valid(field)) return "the row is not valid UTF-8";
  if (row.fields.empty() || row.fields[0].find_first_not_of(" \t") == std::string::npos)
    return "the row's text is empty";
  std::string name;
  if (row.fields.size() == 2 && !row.fields[1].empty()) {
    name = row.fields[1];
    if (std::string fault = LogoFileName::fault(name); !fault.empty()) return fault;
  } else {
    name = LogoFileName::from_text(row.fields[0], "." + o.type);
    if (name.empty()) return "the text \"" + row.fields[0] + "\" gives no file name";
  }
  auto [it, fresh] = taken_.emplace(name, row.line);
  if (!fresh)
    return "the file name \"" + name + "\" is already that of line " + std::to_string(it->second);
  file = fs::path(o.output) / name;
  return {};
}

int Run::batch(const LogoMaker& maker, const LogoOrder& design, const MakeOptions& o) {
  BatchRead read = BatchFile::read(o.batch);
  if (!read) return refuse(read.error());
  std::vector<BatchRow>& rows = *read;
  // A first row "text" or "text,file" is the columns' header.
  if (!rows.empty() && !rows[0].fields.empty() && rows[0].fields[0] == "text")
    rows.erase(rows.begin());
  std::error_code ec;
  fs::create_directories(o.output, ec);
  if (!fs::is_directory(o.output, ec)) return refuse("cannot make the folder " + o.output);

  // Each row's file and fault are settled here, in order, as names may not repeat; the rows
  // that can be made then go to the workers.
  std::vector<BatchEntry> entries;
  std::vector<LogoOrder> orders;
  for (const BatchRow& row : rows) {
    BatchEntry entry{row.line, row.fields.empty() ? std::string() : row.fields[0], {}, {}};
    entry.fault = row_output(row, o, entry.file);
    if (entry.fault.empty()) {
      LogoOrder order = design;
      order.text = entry.text;
      order.output = entry.file;
      orders.push_back(std::move(order));
    }
    entries.push_back(std::move(entry));
  }
  BatchProgress progress(out_, err_, terminal_, static_cast<int>(rows.size()));
  bool any_failed = false;
  std::size_t shown = 0;
  auto show = [&](const BatchEntry& entry, const std::string& fault) {
    if (entry.fault.empty()) progress.start(entry.line, entry.text);
    if (fault.empty()) {
      progress.made(entry.file.string());
      return;
    }
    any_failed = true;
    progress.failed(entry.line, fault);
  };
  // The rows refused before making are shown where they stand among the made ones.
  auto show_refused = [&] {
    while (shown < entries.size() && !entries[shown].fault.empty()) {
      show(entries[shown], entries[shown].fault);
      ++shown;
    }
  };
  BatchWorkers::run(maker, orders, o.jobs, [&](std::size_t, const std::string& fault) {
    show_refused();
    show(entries[shown++], fault);
  });
  show_refused();
  progress.finish();
  return any_failed ? 1 : 0;
}

}  // namespace

int MakeCommand::run(const std::vector<std::string>& args) {
  return run(args, std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1);
}

int MakeCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     bool terminal) {
  return Run(out, err, terminal).start(args);
}

}  // namespace brenvale
