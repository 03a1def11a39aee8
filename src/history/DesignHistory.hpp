// Undo and redo over design states: the present, the states before it and those an undo left
// after it. A new step drops what could be redone; the oldest steps go past kMaxSteps.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "history/DesignLimits.hpp"
#include "history/DesignState.hpp"

namespace brenvale {

class DesignHistory {
 public:
  // Steps kept behind the present (and so the most an undo can go back).
  static constexpr std::size_t kMaxSteps = 100;

  explicit DesignHistory(DesignState present = {}) : present_(std::move(present)) {}

  const DesignState& present() const { return present_; }
  std::size_t undo_count() const { return past_.size(); }
  std::size_t redo_count() const { return future_.size(); }

  // A new step when next is another design than the present (false, and nothing, when it is
  // the same); what could be redone is dropped.
  bool commit(DesignState next);
  // The state before (or after) the present becomes the present; false when there is none.
  bool undo();
  bool redo();
  // The present as the scene shows it after it was put back: no step.
  void replace_present(DesignState state) { present_ = std::move(state); }

  // {"version": 1, "past": [...], "present": {...}, "future": [...]}, oldest first.
  nlohmann::json to_json() const;
  // Empty, with the reason in error, unless j is such a history throughout.
  static std::optional<DesignHistory> from_json(const nlohmann::json& j, std::string& error);
  // Puts every state, the undo and redo steps too, within limits (DesignLimits::fit), fields
  // that do not fit taking first's value: one line per change, naming the state ("present",
  // "undo step 1" the state an undo brings, "redo step 1" the one a redo brings).
  std::vector<std::string> fit(const DesignLimits& limits, const DesignState& first);

 private:
  std::vector<DesignState> past_;    // back: the state just before the present
  std::vector<DesignState> future_;  // back: the state a redo brings
  DesignState present_;
};

}  // namespace brenvale
