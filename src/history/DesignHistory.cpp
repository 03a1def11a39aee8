// Steps of the history and its JSON form.
#include "history/DesignHistory.hpp"

#include <cstddef>

#include "history/DesignFields.hpp"

namespace brenvale {

namespace {

constexpr int kVersion = 1;

nlohmann::json states_json(const std::vector<DesignState>& states) {
  nlohmann::json out = nlohmann::json::array();
  for (const DesignState& s : states) out.push_back(s.to_json());
  return out;
}

// What a design under key that did not read says.
std::string design_refusal(const char* key, const JsonMiss& miss) {
  return std::string("in \"") + key +
         "\": " + DesignFields::record_refusal(miss, DesignState::kNotObject);
}

// The lists of steps, refused with the first fault.
void read_states(JsonReader& r, const char* key, std::vector<DesignState>& out) {
  if (r.refused()) return;
  std::optional<JsonMiss> miss = r.need(key, out);
  if (!miss) return;
  if (miss->kind == JsonMiss::Kind::Missing ||
      (miss->kind == JsonMiss::Kind::Mismatch && !miss->inside))
    return r.refuse(std::string("\"") + key + "\" is not an array");
  r.refuse(design_refusal(key, *miss));
}

}  // namespace

bool DesignHistory::commit(DesignState next) {
  if (next.same_design(present_)) return false;
  past_.push_back(std::move(present_));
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

void DesignHistory::read_json(JsonReader& r) {
  double version = 0;
  if (r.need("version", version) || version != kVersion)
    return r.refuse("not a design history of version " + std::to_string(kVersion));
  if (!r.has("present")) return r.refuse("no \"present\"");
  if (std::optional<JsonMiss> miss = r.need("present", present_))
    return r.refuse(design_refusal("present", *miss));
  read_states(r, "past", past_);
  read_states(r, "future", future_);
}

std::optional<DesignHistory> DesignHistory::from_json(const nlohmann::json& j, std::string& error) {
  DesignHistory h;
  std::vector<std::string> warnings;
  error = j.is_object() ? JsonReader::read_record(j, "", h, warnings)
                        : "not a design history of version " + std::to_string(kVersion);
  if (!error.empty()) return std::nullopt;
  // A file cannot make the history longer than one the app would keep.
  if (h.past_.size() > kMaxSteps)
    h.past_.erase(h.past_.begin(), h.past_.end() - static_cast<std::ptrdiff_t>(kMaxSteps));
  if (h.future_.size() > kMaxSteps)
    h.future_.erase(h.future_.begin(), h.future_.end() - static_cast<std::ptrdiff_t>(kMaxSteps));
  return h;
}

}  // namespace brenvale
