// The make command's options, and its runs for one logo and for a batch.
#include "app/shell/MakeCommand.hpp"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "app/design/editor/DisplayFonts.hpp"
#include "app/design/editor/EditorControls.hpp"
#include "app/shell/App.hpp"
#include "app/shell/BatchFile.hpp"
#include "app/shell/BatchProgress.hpp"
#include "app/shell/BatchWorkers.hpp"
#include "app/shell/CommandLine.hpp"
#include "app/shell/EffectOptions.hpp"
#include "app/shell/LogoFileName.hpp"
#include "app/shell/LogoMaker.hpp"
#include "app/shell/SettingsFlags.hpp"
#include "app/shell/TerminalText.hpp"
#include "platform/core/Cores.hpp"
#include "platform/core/Utf8.hpp"
#include "platform/services/system/FileNames.hpp"
#include "warp/ShapeController.hpp"
#include "workspace/ColourEntry.hpp"
#include "workspace/HexColour.hpp"

namespace brenvale {

namespace fs = std::filesystem;

namespace {

// What make says of a colour it cannot read, naming what was given.
std::string hex_fault(std::string_view text) {
  return "\"" + std::string(text) + "\" is not a hex colour (#RRGGBB or #RGB, for example #FFD700)";
}

constexpr const char* kProgram = "brenvale make";

// What the command line gives, as CLI11 fills it.
struct MakeOptions {
  std::string text, font, preset, colour, warp, emblem, output, batch, locale = "en_US";
  std::string assets_dir, type = "png", outline, emblem_tint, design, save_design;
  std::string tagline, tagline_font, tagline_colour;
  std::vector<std::string> gradient;
  std::vector<float> emblem_offset;
  float bend = 0, warp_width = 1, warp_height = 1, outline_width = 0, spacing = 0;
  float emblem_scale = 1, emblem_turn = 0;
  int size = 1080;
  int jobs = usable_cores();
  bool no_fit = false, text_behind = false;
  bool transparent = false;
  EffectOptions effects;
};

// A row of a batch as it is shown: its fault when it is refused before it is made.
struct BatchEntry {
  int line = 0;
  std::string text;
  std::string fault;
  fs::path file;
};

struct Parsed {
  MakeOptions options;
  CLI::Option* bend = nullptr;
  CLI::Option* warp_width = nullptr;
  CLI::Option* warp_height = nullptr;
  CLI::Option* outline_width = nullptr;
  CLI::Option* spacing = nullptr;
  CLI::Option* emblem_scale = nullptr;
  CLI::Option* emblem_turn = nullptr;
};

// A range as make --help and its refusals write it: "0.2 to 3".
std::string range_text(float low, float high) {
  std::ostringstream out;
  out << low << " to " << high;
  return out.str();
}

// The outline slider's range, as the colour card shows it: "0 (no outline) to 0.6".
std::string outline_widths() {
  std::ostringstream widest;
  widest << ColourEntry::kWidestOutline;
  return "0 (no outline) to " + widest.str();
}

// The spacing slider's range: "-0.2 to 1".
std::string spacings() {
  std::ostringstream range;
  range << ShapeController::kTightest << " to " << ShapeController::kWidest;
  return range.str();
}

// "a, b, c".
std::string listed(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : ", ") + name;
  return all;
}

void define(CLI::App& cli, Parsed& p) {
  MakeOptions& o = p.options;
  cli.add_option("text,--text", o.text, "the logo's text (at most 30 characters)");
  cli.add_option(
         "-o,--output", o.output,
         "the logo file, .png or .jpg, or .svg or .pdf (the text as outlines); with --batch, the "
         "folder of the logos")
      ->required();
  cli.add_option("--size", o.size, "the logo's sides in pixels (16 to 4096)")
      ->capture_default_str();
  cli.add_option(
      "--font", o.font,
      "a font of the font row by name (" + listed(DisplayFonts::names()) + "), or a font file");
  cli.add_option("--preset", o.preset, "a layout by name (Blaze ... Royal)");
  auto* colour = cli.add_option("--colour,--color", o.colour, "one colour, #RRGGBB");
  cli.add_option("--gradient", o.gradient, "a gradient, TOP,BOTTOM (#RRGGBB,#RRGGBB)")
      ->expected(2)
      ->delimiter(',')
      ->excludes(colour);
  cli.add_option("--warp", o.warp, "arc, squeeze, circle or wave")
      ->check(CLI::IsMember({"arc", "squeeze", "circle", "wave"}));
  p.bend = cli.add_option("--bend", o.bend, "the bend of the arc, circle or wave (-30 to 30)");
  p.spacing =
      cli.add_option("--spacing", o.spacing,
                     "room between letters, in ems of the text's size (" + spacings() + ")");
  p.warp_width = cli.add_option("--warp-width", o.warp_width, "the text's stretch (0.4 to 2)");
  p.warp_height = cli.add_option("--warp-height", o.warp_height, "the text's height (0.4 to 2)");
  cli.add_option("--outline", o.outline, "the outline's colour, #RRGGBB (or #RGB)");
  p.outline_width = cli.add_option("--outline-width", o.outline_width,
                                   "the outline's width, " + outline_widths());
  cli.add_flag("--no-fit", o.no_fit,
               "leave the text as the options left it, even where it crosses the picture's edge");
  cli.add_option("--tagline", o.tagline, "a tag line under the text (at most 30 characters)");
  cli.add_option("--tagline-font", o.tagline_font,
                 "the tag line's font: one of the font row by name, or a font file (default: the "
                 "text's)");
  cli.add_option("--tagline-colour,--tagline-color", o.tagline_colour,
                 "the tag line's colour, #RRGGBB (default white)");
  cli.add_option("--emblem", o.emblem,
                 "Builtin:N, a catalog CATEGORY:N (Wolves:2), or a .png or .jpg file");
  using E = EmblemPlacement;
  p.emblem_scale = cli.add_option("--emblem-scale", o.emblem_scale,
                                  "the emblem's size, times the layout's (" +
                                      range_text(E::kSmallestScale, E::kLargestScale) + ")");
  cli.add_option("--emblem-offset", o.emblem_offset,
                 "the emblem moved by X,Y sides of the picture, right and up (each " +
                     range_text(-E::kFarthestOffset, E::kFarthestOffset) + ")")
      ->expected(2)
      ->delimiter(',');
  p.emblem_turn = cli.add_option("--emblem-turn", o.emblem_turn,
                                 "the emblem turned by degrees, counter-clockwise (" +
                                     range_text(-E::kLargestTurn, E::kLargestTurn) + ")");
  cli.add_option("--emblem-tint", o.emblem_tint,
                 "recolours the emblem, its shading kept: #RRGGBB (or #RGB)");
  cli.add_flag("--text-behind", o.text_behind, "the emblem is drawn over the text");
  cli.add_option("--design", o.design,
                 "a kept design to start from: a design file (--save-design), or a PNG logo the "
                 "app saved; the other options change it from there");
  auto* save_design = cli.add_option("--save-design", o.save_design,
                                     "also writes the logo's design to this file (.json)");
  auto* batch = cli.add_option("--batch", o.batch,
                               "a CSV file: one logo per row, TEXT[,FILE]; -o names the folder");
  batch->excludes(cli.get_option("text"));
  batch->excludes(save_design);
  cli.add_option("--type", o.type, "with --batch, the format of names made from the text")
      ->check(CLI::IsMember({"png", "jpg"}))
      ->capture_default_str();
  cli.add_option("--jobs", o.jobs, "with --batch, the logos made at once (1 to 256)")
      ->check(CLI::Range(1, 256))
      ->capture_default_str();
  cli.add_option("--locale", o.locale, "for the text's capitals")->capture_default_str();
  cli.add_option("--assets-dir", o.assets_dir, "the app's pictures and sample content");
  // The text's effects, and the picture without its background.
  o.effects.define(cli);
  cli.add_flag("--transparent", o.transparent,
               "a PNG without the capture area's background, as the PNG export writes it");
}

// The outline of the options into order; the fault, if any.
std::string outline_from(const Parsed& p, LogoOrder& order) {
  const MakeOptions& o = p.options;
  if (!o.outline.empty()) {
    order.outline = HexColour::parse(o.outline).colour;
    if (!order.outline) return "--outline: " + hex_fault(o.outline);
  }
  if (!p.outline_width->count()) return {};
  if (!(o.outline_width >= 0 && o.outline_width <= ColourEntry::kWidestOutline))
    return "--outline-width: " + p.outline_width->results().front() + " is not a width from " +
           outline_widths();
  order.outline_width = o.outline_width;
  return {};
}

// The tag line of the options into order; the fault, if any.
std::string tagline_from(const MakeOptions& o, LogoOrder& order) {
  order.tagline = o.tagline;
  order.tagline_font = o.tagline_font;
  if (o.tagline_colour.empty()) return {};
  order.tagline_colour = HexColour::parse(o.tagline_colour).colour;
  if (!order.tagline_colour) return "--tagline-colour: " + hex_fault(o.tagline_colour);
  return {};
}

// The emblem's placement of the options into order; the fault, if any.
std::string emblem_from(const Parsed& p, LogoOrder& order) {
  const MakeOptions& o = p.options;
  using E = EmblemPlacement;
  EmblemPlacement& e = order.emblem_placement;
  auto within = [](float v, float low, float high) { return v >= low && v <= high; };
  if (p.emblem_scale->count()) {
    if (!within(o.emblem_scale, E::kSmallestScale, E::kLargestScale))
      return "--emblem-scale: " + p.emblem_scale->results().front() + " is not a size from " +
             range_text(E::kSmallestScale, E::kLargestScale);
    e.scale = o.emblem_scale;
  }
  if (!o.emblem_offset.empty()) {
    const float far = E::kFarthestOffset;
    for (float v : o.emblem_offset)
      if (!within(v, -far, far))
        return "--emblem-offset: each of X,Y must be from " + range_text(-far, far);
    e.offset = {o.emblem_offset[0], o.emblem_offset[1]};
  }
  if (p.emblem_turn->count()) {
    if (!within(o.emblem_turn, -E::kLargestTurn, E::kLargestTurn))
      return "--emblem-turn: " + p.emblem_turn->results().front() + " is not a turn from " +
             range_text(-E::kLargestTurn, E::kLargestTurn) + " degrees";
    e.turn = o.emblem_turn;
  }
  if (!o.emblem_tint.empty()) {
    e.tint = HexColour::parse(o.emblem_tint).colour;
    if (!e.tint) return "--emblem-tint: " + hex_fault(o.emblem_tint);
  }
  e.in_front = o.text_behind;
  return {};
}

// The design of the options, checked before any engine is built; the fault, if any.
std::string design_from(const Parsed& p, LogoOrder& order) {
  const MakeOptions& o = p.options;
  order.text = o.text;
  order.font = o.font;
  order.emblem = o.emblem;
  order.size = o.size;
  order.design_file = o.design;
  order.save_design = o.save_design;
  if (!o.preset.empty()) {
    auto names = EditorControls::preset_names();
    auto same = [&](const std::string& n) {
      return std::equal(n.begin(), n.end(), o.preset.begin(), o.preset.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
      });
    };
    if (std::none_of(names.begin(), names.end(), same))
      return "--preset: no layout named \"" + o.preset + "\"; the layouts are " + listed(names);
    order.preset = o.preset;
  }
  std::vector<std::string> hexes = o.gradient;
  if (!o.colour.empty()) hexes = {o.colour};
  for (const std::string& hex : hexes) {
    auto c = HexColour::parse(hex).colour;
    if (!c) return (o.colour.empty() ? "--gradient: " : "--colour: ") + hex_fault(hex);
    order.colours.push_back(*c);
  }
  if (!o.warp.empty()) order.warp = warp_shape_named(o.warp);
  if (p.bend->count()) order.bend = o.bend;
  if (p.spacing->count()) {
    if (!(o.spacing >= ShapeController::kTightest && o.spacing <= ShapeController::kWidest))
      return "--spacing: " + p.spacing->results().front() + " is not a spacing from " + spacings() +
             " ems";
    order.spacing = o.spacing;
  }
  if (p.warp_width->count()) order.warp_width = o.warp_width;
  if (p.warp_height->count()) order.warp_height = o.warp_height;
  if (std::string fault = outline_from(p, order); !fault.empty()) return fault;
  if (std::string fault = tagline_from(o, order); !fault.empty()) return fault;
  if (std::string fault = emblem_from(p, order); !fault.empty()) return fault;
  order.fit = !o.no_fit;
  if (std::string fault = o.effects.apply(order.effects); !fault.empty()) return fault;
  order.transparent = o.transparent;
  if (o.transparent && o.batch.empty() && !o.output.empty() &&
      !has_extension(fs::path(o.output).filename().string(), ".png"))
    return "--transparent: the logo file \"" + o.output + "\" must end in .png";
  if (o.transparent && !o.batch.empty() && o.type != "png")
    return "--transparent: the batch's logos must be PNG (--type png)";
  return LogoMaker::check_size(o.size).error();
}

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
  Parsed parsed;
  define(cli, parsed);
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
  const MakeOptions& o = parsed.options;
  if (o.text.empty() && o.batch.empty() && o.design.empty())
    return refuse("give the logo's text, --design FILE or --batch FILE", true);
  LogoOrder design;
  if (std::string fault = design_from(parsed, design); !fault.empty()) return refuse(fault);
  if (o.batch.empty())
    if (Result<void> checked = LogoMaker::check_output(o.output); !checked)
      return refuse(checked.error());
  // Once for every row of a batch, and before anything starts.
  if (Result<void> read = LogoMaker::read_emblem(design); !read) return fail(read.error());
  if (Result<void> read = LogoMaker::read_design(design); !read) return fail(read.error());

  Folders folders;
  std::string assets_dir = o.assets_dir;
  if (std::string fault = App::find_folders(settings.settings, env, folders, assets_dir);
      !fault.empty())
    return refuse(fault);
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
