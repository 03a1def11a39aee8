// The one table of the settings: for each field of Settings, its key in the settings file, its
// command-line flag and help line, and what its values must be. The settings file and the
// flags are both made from it, so a setting added here is both at once.
#pragma once

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/shell/Settings.hpp"

namespace brenvale {

class SettingsFields {
 public:
  using Member = std::variant<std::string Settings::*, double Settings::*, bool Settings::*>;
  using Value = std::variant<std::string, double, bool>;

  // The numbers a numeric field takes, and how a fault says so.
  struct Range {
    double min = 0;
    double max = std::numeric_limits<double>::infinity();
    std::string_view requirement;
  };

  struct Field {
    std::string_view key;   // in the settings file
    std::string_view flag;  // on the command line
    std::string_view value_name;
    std::string_view help;
    Member member;
    Range range = {};         // numbers
    bool schemeless = false;  // texts that must not carry "http://" and the like

    // What a value of the field must be ("must be a string"); empty when value fits. No
    // value stands for one of the wrong type.
    std::string fault(const std::optional<Value>& value) const;
    // The value a flag's text gives: the text itself, a number, or a switch (yes, true, on, 1
    // or no, false, off, 0); none when the text is not of the field's type.
    std::optional<Value> from_text(const std::string& text) const;
    // Puts value, of the field's type, into the field of settings.
    void store(Settings& settings, Value value) const;
    // The field's default as a flag would give it ("yes", "1", "brenvale-rewarded").
    std::string default_text() const;
  };

  // Every field, in the order the help lists them.
  static std::span<const Field> all();
  // The field of a settings file key; null when there is none.
  static const Field* by_key(std::string_view key);
  // Text as a fault quotes it back: control characters and non-ASCII bytes become '?'.
  static std::string shown(std::string_view text);
};

}  // namespace brenvale
