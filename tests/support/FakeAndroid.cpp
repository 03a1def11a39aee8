/*
 * Plays the Java side of Android in memory and records what was asked of it. Each call that
 * returns a Result first passes through enter, which logs it, checks its objects and reports an
 * injected failure. Calls that yield a Java object then register it under a label, and later calls
 * read that label to decide their answer. One mutex guards the shared state and is taken
 * separately for each step, never across a whole call.
 */
#include "support/FakeAndroid.hpp"

namespace brenvale {

namespace {

// The size is above 1 once something follows the bracket, so {"a", "b"} gives "[a,b]" and an empty
// list gives "[]".
std::string joined(const std::vector<std::string>& items) {
  std::string out = "[";
  for (const auto& item : items) out += (out.size() > 1 ? "," : "") + item;
  return out + "]";
}

}  // namespace

// The failure applies to every later call of that name until it is replaced or cleared. The
// message must not be empty, since enter reports success as an empty string.
void FakeAndroid::fail(const std::string& name, const std::string& message) {
  std::lock_guard lock(mutex_);
  failures_[name] = message;
}

void FakeAndroid::clear_failures() {
  std::lock_guard lock(mutex_);
  failures_.clear();
}

std::vector<std::string> FakeAndroid::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

int FakeAndroid::live_objects() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(live_.size());
}

int FakeAndroid::open_frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

int FakeAndroid::soft_input_mode() const {
  std::lock_guard lock(mutex_);
  return soft_input_mode_;
}

std::vector<std::vector<std::string>> FakeAndroid::scans() const {
  std::lock_guard lock(mutex_);
  return scans_;
}

// The queue is swapped out and the lock dropped before the bodies run, because they may call
// methods that take the mutex. Work they queue waits for the next run.
void FakeAndroid::run_android_ui_thread() {
  std::vector<std::function<void()>> bodies;
  {
    std::lock_guard lock(mutex_);
    bodies.swap(ui_thread_);
  }
  for (auto& body : bodies) body();
}

// Returns an empty string when the call may go ahead. The call is logged even if it fails, as in
// "find_class android.os.Environment", and a null or released object is reported before any
// injected failure.
std::string FakeAndroid::enter(const std::string& name, const std::string& arguments,
                               std::vector<const JavaObject*> objects) {
  std::lock_guard lock(mutex_);
  calls_.push_back(arguments.empty() ? name : name + " " + arguments);
  for (const JavaObject* object : objects) {
    if (!*object || !live_.contains(object->id())) return "java.lang.NullPointerException";
  }
  auto failure = failures_.find(name);
  return failure == failures_.end() ? std::string() : failure->second;
}

// The number identifies the object and the label says what it represents, so two objects with one
// label are still counted and released separately.
JavaObject FakeAndroid::hand_out(const std::string& label) {
  std::lock_guard lock(mutex_);
  std::uint64_t id = next_id_++;
  live_[id] = label;
  return JavaObject(*this, id);
}

// Takes the mutex itself, so it must not be called with the lock held. Callers use it before enter
// or after enter has returned.
std::string FakeAndroid::label_of(const JavaObject& object) const {
  std::lock_guard lock(mutex_);
  auto found = live_.find(object.id());
  return found == live_.end() ? "null" : found->second;
}

void FakeAndroid::release(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto found = live_.find(id);
  // Releasing an id that is not live is logged as "release unknown" and changes nothing else, so a
  // test can spot it in the calls.
  calls_.push_back("release " + (found == live_.end() ? std::string("unknown") : found->second));
  if (found != live_.end()) live_.erase(found);
}

void FakeAndroid::pop_local_frame() {
  std::lock_guard lock(mutex_);
  calls_.push_back("pop_local_frame");
  // Balances the increment in push_local_frame; open_frames is back at 0 when each pushed frame
  // has been popped.
  --frames_;
}

Result<void> FakeAndroid::attach_current_thread() {
  if (auto error = enter("attach_current_thread", ""); !error.empty()) return Failure{error};
  return {};
}

Result<LocalFrame> FakeAndroid::push_local_frame(int capacity) {
  if (auto error = enter("push_local_frame", std::to_string(capacity)); !error.empty()) {
    return Failure{error};
  }
  // Reached only on success, so a failed push leaves the count unchanged and creates no frame to
  // pop.
  std::lock_guard lock(mutex_);
  ++frames_;
  return LocalFrame(*this);
}

Result<JavaObject> FakeAndroid::find_class(const std::string& java_name) {
  if (auto error = enter("find_class", java_name); !error.empty()) return Failure{error};
  return hand_out("class " + java_name);
}

Result<std::string> FakeAndroid::get_static_string_field(const JavaObject& java_class,
                                                         const std::string& field) {
  auto error = enter("get_static_string_field", label_of(java_class) + " " + field, {&java_class});
  if (!error.empty()) return Failure{error};
  // The label shows which class was looked up, so the field is found only on an object made by
  // find_class for that exact name.
  if (label_of(java_class) != "class android.os.Environment" || field != "DIRECTORY_DCIM") {
    return Failure{"java.lang.NoSuchFieldError: " + field};
  }
  return directory_dcim;
}

Result<JavaObject> FakeAndroid::get_external_storage_public_directory(const JavaObject& environment,
                                                                      const std::string& type) {
  auto error = enter("get_external_storage_public_directory", type, {&environment});
  if (!error.empty()) return Failure{error};
  // The path travels inside the label: with storage "/sdcard" and type "DCIM" it is "File
  // /sdcard/DCIM", and get_absolute_path returns what follows the first five characters.
  return hand_out("File " + external_storage + "/" + type);
}

Result<std::string> FakeAndroid::get_absolute_path(const JavaObject& file) {
  // Read before enter because it is also the logged argument; a released file is logged as "null"
  // and then refused.
  std::string label = label_of(file);
  if (auto error = enter("get_absolute_path", label, {&file}); !error.empty())
    return Failure{error};
  if (label.rfind("File ", 0) != 0) return Failure{"java.lang.NoSuchMethodError: getAbsolutePath"};
  return label.substr(5);
}

Result<JavaObject> FakeAndroid::current_activity() {
  if (auto error = enter("current_activity", ""); !error.empty()) return Failure{error};
  return hand_out("activity");
}

Result<JavaObject> FakeAndroid::get_application_context(const JavaObject& activity) {
  auto error = enter("get_application_context", "", {&activity});
  if (!error.empty()) return Failure{error};
  return hand_out("context");
}

Result<JavaObject> FakeAndroid::get_window(const JavaObject& activity) {
  if (auto error = enter("get_window", "", {&activity}); !error.empty()) return Failure{error};
  return hand_out("window");
}

Result<void> FakeAndroid::set_soft_input_mode(const JavaObject& window, int mode) {
  auto error = enter("set_soft_input_mode", std::to_string(mode), {&window});
  if (!error.empty()) return Failure{error};
  std::lock_guard lock(mutex_);
  soft_input_mode_ = mode;
  return {};
}

Result<void> FakeAndroid::run_on_ui_thread(const JavaObject& activity, std::function<void()> body) {
  if (auto error = enter("run_on_ui_thread", "", {&activity}); !error.empty())
    return Failure{error};
  std::lock_guard lock(mutex_);
  // Success means only that the body is queued; it runs when the test calls run_android_ui_thread.
  ui_thread_.push_back(std::move(body));
  return {};
}

Result<void> FakeAndroid::scan_file(const JavaObject& scanner_class, const JavaObject& context,
                                    const std::vector<std::string>& paths,
                                    const std::vector<std::string>& mime_types) {
  auto error =
      enter("scan_file", joined(paths) + " " + joined(mime_types), {&scanner_class, &context});
  if (!error.empty()) return Failure{error};
  std::lock_guard lock(mutex_);
  // Only the paths are kept here; the MIME types can be checked through the logged call.
  scans_.push_back(paths);
  return {};
}

}  // namespace brenvale
