// Reading, setting aside and writing the design file.
#include "history/DesignFile.hpp"

#include <span>

#include "platform/core/DebugLog.hpp"
#include "platform/core/RegularFile.hpp"
#include "platform/services/system/AtomicFile.hpp"

namespace brenvale {

// Moves the undo history between memory and the file at path_. Loading reads the bytes, parses
// them and passes the result through DesignHistory::fit; a failed read or parse ends in set_aside,
// and the caller gets no history. Saving serialises the whole history each time and replaces the
// file only at the commit.
DesignFile::DesignFile(const std::filesystem::path& folder, DebugLog& log)
    : path_(folder / kFileName), log_(log) {}

std::optional<DesignHistory> DesignFile::load(const DesignLimits& limits,
                                              const DesignState& first) {
  FileBytes file = RegularFile::read(path_, kMaxBytes);
  // A missing file is the ordinary first start, not damage, so nothing is logged or renamed.
  if (file.fault == FileFault::Missing) return std::nullopt;
  std::string error = file.error;
  std::optional<DesignHistory> history = file.ok() ? parse(file.bytes, error) : std::nullopt;
  if (!history) {
    set_aside(error);
    return std::nullopt;
  }
  for (const std::string& line : history->fit(limits, first)) log_.error("design: " + line);
  return history;
}

std::optional<DesignHistory> DesignFile::parse(const std::string& text, std::string& error) {
  // The false turns parse exceptions off: bad text yields a discarded value, tested next.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  return DesignHistory::from_json(j, error);
}

void DesignFile::set_aside(const std::string& fault) {
  std::filesystem::path aside = path_;
  aside += ".damaged";
  std::error_code ec;
  std::filesystem::remove_all(aside, ec);
  // rename sets ec anew, so the log line tells how the rename went, not the removal before it.
  std::filesystem::rename(path_, aside, ec);
  log_.error(
      "design: " + path_.string() + " is damaged (" + fault + "); " +
      (ec ? "it could not be set aside: " + ec.message() : "it is kept as " + aside.string()) +
      ", and the design starts afresh");
}

bool DesignFile::save(const DesignHistory& history) {
  const std::string text = history.to_json().dump();
  AtomicFile file = AtomicFile::create(path_.parent_path());
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  std::string error = file.ok() ? file.write_all(bytes).error() : file.error();
  // Reached only when creating and writing both succeeded, so text that was cut short does not
  // replace the stored design.
  if (error.empty()) error = file.commit_replacing(path_.filename().string()).error();
  if (!error.empty()) log_.error("design: could not write " + path_.string() + ": " + error);
  return error.empty();
}

}  // namespace brenvale
