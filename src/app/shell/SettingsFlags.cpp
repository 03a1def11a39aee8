/*
 * Adds one text option for each row of the field table and later lays the ones given over the
 * file's settings. The options are bound to no variable: CLI11 keeps their text, and load()
 * fetches it through the stored pointers, so parsing must come first.
 */
#include "app/shell/SettingsFlags.hpp"

#include <CLI/CLI.hpp>
#include <optional>

#include "app/shell/SettingsFile.hpp"

namespace brenvale {

namespace {

std::string help_of(const SettingsFields::Field& field) {
  std::string help = std::string(field.help) + " [" + std::string(field.key) + "]";
  if (std::string value = field.default_text(); !value.empty()) help += " (default " + value + ")";
  return help;
}

CLI::Option* add_value(CLI::App& cli, const std::string& flag, const std::string& value_name,
                       const std::string& help) {
  return cli.add_option(flag, help)
      ->type_name(value_name)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
      ->group(SettingsFlags::kGroup);
}

}  // namespace

// cli owns the options; only pointers to them are kept, each paired with its field.
SettingsFlags::SettingsFlags(CLI::App& cli) {
  file_ = add_value(cli, "--settings", "FILE",
                    "settings file instead of $XDG_CONFIG_HOME/brenvale/settings.json");
  for (const SettingsFields::Field& field : SettingsFields::all())
    flags_.emplace_back(&field, add_value(cli, std::string(field.flag),
                                          std::string(field.value_name), help_of(field)));
}

SettingsLoad SettingsFlags::load(const Environment& env) const {
  std::optional<std::string> named;
  if (file_->count()) named = file_->as<std::string>();
  SettingsLoad load = SettingsFile::read(named, env);
  // Flags are not looked at once the file has failed, so error_in_arguments stays false.
  if (!load.error.empty()) return load;
  for (const auto& [field, option] : flags_) {
    // A flag that was not given must not touch the file's value: with AdsFill 0.5 in the file,
    // only a given --ads-fill 0.2 changes it.
    if (!option->count()) continue;
    const std::string text = option->as<std::string>();
    std::optional<SettingsFields::Value> value = field->from_text(text);
    if (std::string why = field->fault(value); !why.empty()) {
      load.error = "settings: " + std::string(field->flag) + " " + why + " (got \"" +
                   SettingsFields::shown(text) + "\")";
      load.error_in_arguments = true;
      return load;
    }
    // value is set here, since fault() has a complaint for each missing one.
    field->store(load.settings, std::move(*value));
  }
  return load;
}

bool SettingsFlags::owns(const CLI::Option& option) {
  return option.get_group() == kGroup;
}

}  // namespace brenvale
