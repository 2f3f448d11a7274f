#pragma once
// Weak references to objects and components that answer "gone" once deleted.
#include <memory>

namespace engine {

struct LifeToken {
  bool alive = true;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) {  // NOLINT: implicit on purpose, handles stand in for pointers
    if (p) {
      ptr_ = p;
      token_ = p->lifeToken();
    }
  }
  template <class U>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool gone() const { return get() == nullptr; }
  // True when the handle was set to something, whether or not it is still alive.
  bool wasSet() const { return token_ != nullptr; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

// A callback that calls `method` on `obj` while it lives and does nothing once
// it is gone: bindWeak(this, &Game::onTap) in place of a lambda holding a Handle.
template <class T, class... Args>
auto bindWeak(T* obj, void (T::*method)(Args...)) {
  return [h = Handle<T>(obj), method](Args... args) {
    if (T* t = h.get()) (t->*method)(args...);
  };
}

// A piece's callback that hands the piece itself to the game, in place of the
// id it reports (so the game need not search its pieces for it); nothing when
// the game or the piece is gone:
//   drag->onReleaseAction = bindPiece(this, &GamePuzzle::onItemRelease, drag);
template <class T, class P, class Q>
auto bindPiece(T* obj, void (T::*method)(P&), Q* piece) {
  return [h = Handle<T>(obj), p = Handle<Q>(piece), method](auto&&...) {
    T* t = h.get();
    Q* q = p.get();
    if (t && q) (t->*method)(*q);
  };
}

}  // namespace engine
