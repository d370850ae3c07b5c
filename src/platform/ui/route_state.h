#pragma once
// RouteState: the shared, read-only value of any type that a history entry carries; read back by
// type. An empty RouteState carries nothing (get<T>() is null for every T).

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace scrivly::ui {

class RouteState {
 public:
  RouteState() = default;

  template <class T>
  static RouteState make(T value) {
    RouteState s;
    s.value_ = std::make_shared<const T>(std::move(value));
    s.type_ = typeid(T);
    return s;
  }

  bool empty() const { return value_ == nullptr; }
  template <class T>
  bool holds() const {
    return value_ && type_ == typeid(T);
  }
  // The value when it is a T, else null. The pointer shares ownership with the entry.
  template <class T>
  std::shared_ptr<const T> get() const {
    if (!holds<T>()) return nullptr;
    return std::static_pointer_cast<const T>(value_);
  }

  // True when both share the same value (or both are empty).
  bool same_value(const RouteState& other) const { return value_ == other.value_; }

 private:
  std::shared_ptr<const void> value_;
  std::type_index type_ = typeid(void);
};

}  // namespace scrivly::ui
