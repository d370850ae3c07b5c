#pragma once
// Element: a description of one component with its props, as a render returns it. Elements are
// move-only (props may carry move-only handlers). A default-constructed element is empty and
// renders nothing.
//
// Identity: a child keeps its component instance (and all its hook state) from one update to
// the next while the element at its position has the same component type and the same key
// (0 unless with_key was used); otherwise the old instance is removed and a new one mounted.
//
// Making elements:
//   component<Fn>(props)   a function component: Element Fn(Hooks&, Props)
//   component<Fn>()        a function component without props: Element Fn(Hooks&)
//   element<C>(props)      a struct component C (a StructComponent<Props>, see component.h)
//   fragment(children...)  several children drawn over the same area, in order

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace scrivly::ui {

namespace detail {

class ComponentBase;

// One per component type; compared by address. `name` is readable, for error messages.
struct TypeTag {
  std::string_view name;
};

struct ElementBody {
  virtual ~ElementBody() = default;
  virtual std::unique_ptr<ComponentBase> create() = 0;
};

}  // namespace detail

class Element {
 public:
  Element() = default;
  Element(Element&&) noexcept = default;
  Element& operator=(Element&&) noexcept = default;

  bool empty() const { return body_ == nullptr; }

  // The same element with a key: a change of key at a position remounts like a change of type.
  Element with_key(std::uint64_t key) && {
    key_ = key;
    return std::move(*this);
  }

  std::uint64_t key() const { return key_; }
  const detail::TypeTag* type() const { return type_; }
  std::string_view type_name() const { return type_ ? type_->name : "empty"; }

  // For component makers: an element of the type `tag` whose body holds the props.
  static Element make(const detail::TypeTag* tag, std::unique_ptr<detail::ElementBody> body) {
    Element e;
    e.type_ = tag;
    e.body_ = std::move(body);
    return e;
  }
  detail::ElementBody* body() { return body_.get(); }

 private:
  const detail::TypeTag* type_ = nullptr;
  std::uint64_t key_ = 0;
  std::unique_ptr<detail::ElementBody> body_;
};

namespace detail {

inline void append_elements(std::vector<Element>& out, Element&& e) { out.push_back(std::move(e)); }
inline void append_elements(std::vector<Element>& out, std::vector<Element>&& list) {
  for (auto& e : list) append_elements(out, std::move(e));
}

}  // namespace detail

// Moves elements and lists of elements into one list, in order. An empty element keeps its
// position (it draws nothing and takes no room), so a conditional child written as
// `cond ? make() : Element{}` does not shift the positions of the children after it.
template <class... E>
std::vector<Element> elements(E&&... items) {
  static_assert((!std::is_lvalue_reference_v<E> && ...), "pass elements with std::move or as temporaries");
  std::vector<Element> out;
  out.reserve(sizeof...(items));
  (detail::append_elements(out, std::forward<E>(items)), ...);
  return out;
}

}  // namespace scrivly::ui
