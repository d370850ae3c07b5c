#pragma once
// Describing how a type looks in JSON. One description serves reading (from text or from a
// parsed value) and writing. A description is returned by a function named json_description,
// found by argument-dependent lookup, so it sits beside the type in the type's own namespace:
//
//   struct RateLimit { std::uint64_t max_count = 0; double fill_duration = 0; };
//   struct HttpConfig {
//     std::optional<std::uint64_t> timeout;                        // missing or null: absent
//     std::optional<std::map<std::string, std::string>> header;
//     std::optional<RateLimit> rate_limit;
//   };
//   constexpr auto json_description(json::Type<RateLimit>) {
//     return json::record<RateLimit>("RateLimit",
//                                    json::field("maxCount", &RateLimit::max_count),
//                                    json::field("fillDuration", &RateLimit::fill_duration));
//   }
//   constexpr auto json_description(json::Type<HttpConfig>) {
//     return json::record<HttpConfig>("HttpConfig", json::field("timeout", &HttpConfig::timeout),
//                                     json::field("header", &HttpConfig::header),
//                                     json::field("rateLimit", &HttpConfig::rate_limit));
//   }
//
// Kinds of description:
// - record<R>(name, fields...): an object with the fields' keys, written in the listed order.
//   Reading takes keys in any order, ignores unknown keys, fails on a repeated key ("duplicate
//   field") and on a missing required one ("missing field", the first in listed order). A record
//   may also be given as an array of its values in field order ("invalid length N, expected
//   struct R with M elements" when it ends early). Messages name "struct <name>".
//   - field(key, &R::m): required, unless m is a std::optional (missing or null: absent; written
//     null when absent);
//   - field(key, &R::m, json::defaulted): a missing key keeps the value m has in R{};
//   - inline_record(&R::m): the keys of the record m stand in R's own object. Keys that R's
//     other fields do not take are set aside and m is read from them after R's own fields are
//     checked. A record with an inline member has no array form.
// - tuple_record<R>(&R::a, &R::b): an array [a, b] ("a tuple of size 2").
// - unit_enum<E>(names): a string naming the value; names[i] is E(i). Also read from
//   {"name": null}. Other names fail with "unknown variant `x`, expected ...".
// - tagged<V>(name, tag, names...): V is a std::variant of records, written as one object whose
//   first key `tag` names the alternative and whose other keys are the alternative's. Read from
//   such an object (tag anywhere) or from an array [name, values...].
// - untagged<V>(name): V is a std::variant of records told apart by their keys: the first
//   alternative that reads from the object wins.
// - custom<T>(read, write): functions of one's own over a Reader and a Writer (codec.h offers
//   json::read<U>(reader) and json::write(writer, value) to build them from other types).
//
// Built in: std::string, bool, integers (range checked), float and double, std::optional,
// std::vector, std::map and std::unordered_map with string keys, std::pair and std::tuple
// (arrays), std::filesystem::path (a string; writing a path that is not UTF-8 fails with "path
// contains invalid UTF-8 characters"), nlohmann::json (any value).

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <tuple>
#include <variant>

#include "platform/json/error.h"

namespace scrivly::json {

class Reader;
class Writer;

template <class T>
struct Type {
  using type = T;
};

enum class FieldKind { Required, Defaulted, Inline };

template <FieldKind K, class R, class M>
struct Field {
  static constexpr FieldKind kind = K;
  using Record = R;
  using Member = M;
  std::string_view key;
  M R::*member;
};

struct DefaultedTag {};
inline constexpr DefaultedTag defaulted{};

template <class R, class M>
constexpr Field<FieldKind::Required, R, M> field(std::string_view key, M R::*member) {
  return {key, member};
}
template <class R, class M>
constexpr Field<FieldKind::Defaulted, R, M> field(std::string_view key, M R::*member, DefaultedTag) {
  return {key, member};
}
template <class R, class M>
constexpr Field<FieldKind::Inline, R, M> inline_record(M R::*member) {
  return {{}, member};
}

template <class R, class... Fs>
struct RecordDescription {
  std::string_view name;
  std::tuple<Fs...> fields;
  static constexpr bool has_inline = ((Fs::kind == FieldKind::Inline) || ...);
};
template <class R, class... Fs>
constexpr RecordDescription<R, Fs...> record(std::string_view name, Fs... fields) {
  static_assert((std::is_same_v<typename Fs::Record, R> && ...), "every field must belong to the record");
  return {name, std::tuple<Fs...>(fields...)};
}

template <class R, class... Ms>
struct TupleRecordDescription {
  std::tuple<Ms R::*...> members;
};
template <class R, class... Ms>
constexpr TupleRecordDescription<R, Ms...> tuple_record(Ms R::*... members) {
  return {std::tuple<Ms R::*...>(members...)};
}

template <class E>
struct UnitEnumDescription {
  std::span<const std::string_view> names;
};
template <class E>
constexpr UnitEnumDescription<E> unit_enum(std::span<const std::string_view> names) {
  return {names};
}

template <class V>
struct TaggedDescription {
  std::string_view name;
  std::string_view tag;
  std::array<std::string_view, std::variant_size_v<V>> names;
};
template <class V, class... Names>
constexpr TaggedDescription<V> tagged(std::string_view name, std::string_view tag, Names... names) {
  static_assert(sizeof...(Names) == std::variant_size_v<V>, "one name per alternative");
  return {name, tag, {std::string_view(names)...}};
}

template <class V>
struct UntaggedDescription {
  std::string_view name;
};
template <class V>
constexpr UntaggedDescription<V> untagged(std::string_view name) {
  return {name};
}

template <class T>
struct CustomDescription {
  Result<T> (*read)(Reader&);
  Status (*write)(Writer&, const T&);
};
template <class T>
constexpr CustomDescription<T> custom(Result<T> (*read)(Reader&), Status (*write)(Writer&, const T&)) {
  return {read, write};
}

}  // namespace scrivly::json
