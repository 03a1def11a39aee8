// The base of nodes and components: a lifetime token that handles watch, so a reference to
// a removed object reads as empty instead of dangling.
#pragma once

#include <cassert>
#include <memory>

namespace brenvale {

class Object {
 public:
  Object() = default;
  // A copy is a new object with a lifetime of its own.
  Object(const Object&) : Object() {}
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): copies nothing; each keeps its lifetime
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() = default;

  std::weak_ptr<const void> lifetime() const { return token_; }

 protected:
  // Ends the lifetime early: handles read empty from here on (called first in destructors).
  void expire() { token_.reset(); }

 private:
  std::shared_ptr<const void> token_ = std::make_shared<char>();
};

// A non-owning reference to a node or component that reads as empty once its target is gone.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) : ptr_(target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) alive_ = target->lifetime();
  }
  Handle(T& target) : Handle(&target) {}  // NOLINT

  T* get() const { return alive_.expired() ? nullptr : ptr_; }
  // Dereferencing asserts the target is there: check an empty handle first, or use get().
  T* operator->() const { return target(); }
  T& operator*() const { return *target(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

 private:
  T* target() const {
    T* t = get();
    assert(t && "an empty Handle dereferenced: its target is gone or was never set");
    return t;
  }

  T* ptr_ = nullptr;
  std::weak_ptr<const void> alive_;
};

}  // namespace brenvale
