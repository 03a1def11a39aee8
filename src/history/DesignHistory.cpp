// Steps of the history and its JSON form.
#include "history/DesignHistory.hpp"

#include <cstddef>

namespace brenvale {

namespace {

// Keeps undo and redo as two stacks around the present, and turns them into JSON and back. The
// nearest step is at the back of each stack, so undo and redo only move states across the present,
// and the state undone last is redone first. Reading checks structure and version, refusing any
// version but kVersion; values are put in range afterwards by fit.
constexpr int kVersion = 1;

nlohmann::json states_json(const std::vector<DesignState>& states) {
  nlohmann::json out = nlohmann::json::array();
  for (const DesignState& s : states) out.push_back(s.to_json());
  return out;
}

// Appends while it reads, so after a failure out may hold the items before the bad one; from_json
// then returns no history at all.
bool read_states(const nlohmann::json& j, const char* name, std::vector<DesignState>& out,
                 std::string& error) {
  if (!j.contains(name) || !j.at(name).is_array()) {
    error = std::string("\"") + name + "\" is not an array";
    return false;
  }
  for (const nlohmann::json& item : j.at(name)) {
    std::optional<DesignState> s = DesignState::from_json(item, error);
    if (!s) {
      error = std::string("in \"") + name + "\": " + error;
      return false;
    }
    out.push_back(std::move(*s));
  }
  return true;
}

}  // namespace

bool DesignHistory::commit(DesignState next) {
  // A change of the typed text alone counts as the same design: it adds no step, keeps the redo
  // list, and leaves the older typed text in present_.
  if (next.same_design(present_)) return false;
  past_.push_back(std::move(present_));
  // With 100 states already behind the present, the push makes 101 and the oldest, at the front,
  // goes.
  if (past_.size() > kMaxSteps) past_.erase(past_.begin());
  present_ = std::move(next);
  future_.clear();
  return true;
}

bool DesignHistory::undo() {
  if (past_.empty()) return false;
  future_.push_back(std::move(present_));
  present_ = std::move(past_.back());
  past_.pop_back();
  return true;
}

bool DesignHistory::redo() {
  if (future_.empty()) return false;
  past_.push_back(std::move(present_));
  present_ = std::move(future_.back());
  future_.pop_back();
  return true;
}

std::vector<std::string> DesignHistory::fit(const DesignLimits& limits, const DesignState& first) {
  std::vector<std::string> lines;
  auto fit_one = [&](DesignState& s, const std::string& which) {
    for (std::string& note : limits.fit(s, first)) lines.push_back("in " + which + ": " + note);
  };
  fit_one(present_, "present");
  // The back of each list is the step that comes first.
  for (std::size_t i = 0; i < past_.size(); ++i)
    fit_one(past_[past_.size() - 1 - i], "undo step " + std::to_string(i + 1));
  // With three states in future_, i = 0 takes future_[2], the one redo would bring, and names it
  // "redo step 1".
  for (std::size_t i = 0; i < future_.size(); ++i)
    fit_one(future_[future_.size() - 1 - i], "redo step " + std::to_string(i + 1));
  return lines;
}

nlohmann::json DesignHistory::to_json() const {
  return {{"version", kVersion},
          {"past", states_json(past_)},
          {"present", present_.to_json()},
          {"future", states_json(future_)}};
}

std::optional<DesignHistory> DesignHistory::from_json(const nlohmann::json& j, std::string& error) {
  // The order matters: contains guards at, which throws on a missing key.
  if (!j.is_object() || !j.contains("version") || j.at("version") != kVersion) {
    error = "not a design history of version " + std::to_string(kVersion);
    return std::nullopt;
  }
  DesignHistory h;
  if (!j.contains("present")) {
    error = "no \"present\"";
    return std::nullopt;
  }
  std::optional<DesignState> present = DesignState::from_json(j.at("present"), error);
  if (!present) {
    error = "in \"present\": " + error;
    return std::nullopt;
  }
  h.present_ = std::move(*present);
  if (!read_states(j, "past", h.past_, error) || !read_states(j, "future", h.future_, error))
    return std::nullopt;
  // A file cannot make the history longer than one the app would keep.
  if (h.past_.size() > kMaxSteps)
    h.past_.erase(h.past_.begin(), h.past_.end() - static_cast<std::ptrdiff_t>(kMaxSteps));
  // The back is nearest the present here as well, so the front is cut: of 130 entries the first 30
  // go and the nearest 100 stay.
  if (h.future_.size() > kMaxSteps)
    h.future_.erase(h.future_.begin(), h.future_.end() - static_cast<std::ptrdiff_t>(kMaxSteps));
  return h;
}

}  // namespace brenvale
