#pragma once
// One visitor made of several lambdas, for std::visit:
//   std::visit(Overloaded{[](const A& a) { ... }, [](const B& b) { ... }}, variant);

namespace scrivly {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace scrivly
