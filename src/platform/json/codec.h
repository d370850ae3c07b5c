/*
 * Maps C++ types to JSON at compile time: read_into and write choose one branch per type, and a
 * description takes precedence over the built-in handling. Containers and records call them again
 * for their parts, so nesting follows the type. Reading a container starts with begin, which
 * reports the form found, and finishes with end, which is given the status of the body. Tagged and
 * untagged unions and inline records first buffer input in a Content and replay it through a
 * TreeReader. A failed read can leave its target partly filled, and a failed write can leave a
 * container open.
 */
#pragma once
// Reading and writing any described or built-in type (see describe.h) through a Reader or a
// Writer. json::read and json::write are what custom descriptions build on.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/codec_decl.h"
#include "platform/json/describe.h"
#include "platform/json/reader.h"
#include "platform/json/tree_reader.h"
#include "platform/json/writer.h"

namespace scrivly::json {

// Value-initialises the result before reading, so T must allow that, and fields the input may omit
// keep their initial values.
template <class T>
Result<T> read(Reader& in) {
  T value{};
  SCRIVLY_TRY(read_into(in, value));
  return value;
}

namespace detail {

template <class T>
concept Described = requires { json_description(Type<T>{}); };

template <class T>
constexpr auto description_of() {
  return json_description(Type<T>{});
}

// Matches only templates whose parameters are all types; std::array, with its size parameter,
// cannot be tested this way.
template <class T, template <class...> class Template>
struct is_instance : std::false_type {};
template <template <class...> class Template, class... Args>
struct is_instance<Template<Args...>, Template> : std::true_type {};
template <class T, template <class...> class Template>
inline constexpr bool is_instance_v = is_instance<T, Template>::value;

// This family of traits tells the kinds of description apart so that reading and writing can
// branch at compile time. Callers pass a decayed type, since a const one would match no
// specialisation.
template <class D>
struct is_record_description : std::false_type {};
template <class R, class... Fs>
struct is_record_description<RecordDescription<R, Fs...>> : std::true_type {};
template <class D>
struct is_tuple_record_description : std::false_type {};
template <class R, class... Ms>
struct is_tuple_record_description<TupleRecordDescription<R, Ms...>> : std::true_type {};
template <class D>
struct is_unit_enum_description : std::false_type {};
template <class E>
struct is_unit_enum_description<UnitEnumDescription<E>> : std::true_type {};
template <class D>
struct is_tagged_description : std::false_type {};
template <class V>
struct is_tagged_description<TaggedDescription<V>> : std::true_type {};
template <class D>
struct is_untagged_description : std::false_type {};
template <class V>
struct is_untagged_description<UntaggedDescription<V>> : std::true_type {};
template <class D>
struct is_custom_description : std::false_type {};
template <class T>
struct is_custom_description<CustomDescription<T>> : std::true_type {};

// Only maps keyed by std::string qualify. A map with other keys needs its own description, or it
// ends at the static_assert in read_into and write.
template <class T>
inline constexpr bool is_string_map_v = false;
template <class V, class C, class A>
inline constexpr bool is_string_map_v<std::map<std::string, V, C, A>> = true;
template <class V, class H, class E, class A>
inline constexpr bool is_string_map_v<std::unordered_map<std::string, V, H, E, A>> = true;

// The name goes by size and signedness, so distinct C++ types of the same width, such as long and
// long long at 8 bytes, share one in error messages.
template <class I>
constexpr std::string_view integer_name() {
  constexpr bool is_signed = std::is_signed_v<I>;
  switch (sizeof(I)) {
    case 1: return is_signed ? "i8" : "u8";
    case 2: return is_signed ? "i16" : "u16";
    case 4: return is_signed ? "i32" : "u32";
    default: return is_signed ? "i64" : "u64";
  }
}

// Calls f(element, index) for each element of a tuple while f succeeds.
template <class Tuple, class F>
Status try_each(Tuple& tuple, F&& f) {
  Status status = Unit{};
  std::apply(
      [&](auto&... element) {
        // The && fold runs left to right, so the element at position k gets index k, and the first
        // failure stops it with that status left to return. An empty tuple succeeds.
        std::size_t index = 0;
        ((status = f(element, index++), status.ok()) && ...);
      },
      tuple);
  return status;
}

template <class I>
Status read_integer(Reader& in, I& out) {
  constexpr std::string_view name = integer_name<I>();
  SCRIVLY_TRY_ASSIGN(Number number, in.read_number(name));
  switch (number.kind) {
    case Number::Kind::Unsigned:
      // Compared in 64 bits before narrowing, so nothing is cut off first: 300 read as a u8 is
      // greater than 255 and is refused instead of becoming 44.
      if (number.unsigned_value > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
        return err(in.at_value(Error::invalid_value(describe_unsigned(number.unsigned_value), name)));
      }
      out = static_cast<I>(number.unsigned_value);
      return Unit{};
    case Number::Kind::Signed:
      if constexpr (std::is_signed_v<I>) {
        // Only the lower bound is tested, which suffices as long as this kind carries negative
        // numbers. For an i8, -128 passes and -129 fails; an unsigned target has no such branch
        // and refuses the number below.
        if (number.signed_value >= static_cast<std::int64_t>(std::numeric_limits<I>::min())) {
          out = static_cast<I>(number.signed_value);
          return Unit{};
        }
      }
      return err(in.at_value(Error::invalid_value(describe_signed(number.signed_value), name)));
    // A number of this kind is refused even when it has no fraction; it is never rounded to an
    // integer.
    case Number::Kind::Float: break;
  }
  return err(in.at_value(Error::invalid_type(describe_float(number.float_value), name)));
}

template <class F>
Status read_float(Reader& in, F& out) {
  // Integers are accepted as well and may lose precision in the conversion: 16777217 read into a
  // float becomes 16777216.
  SCRIVLY_TRY_ASSIGN(Number number, in.read_number(std::is_same_v<F, float> ? "f32" : "f64"));
  switch (number.kind) {
    case Number::Kind::Unsigned: out = static_cast<F>(number.unsigned_value); break;
    case Number::Kind::Signed: out = static_cast<F>(number.signed_value); break;
    case Number::Kind::Float: out = static_cast<F>(number.float_value); break;
  }
  return Unit{};
}

// The elements of an array read into `targets`, each a pointer to its destination.
template <class... Ts>
Status read_tuple(Reader& in, Ts*... targets) {
  static constexpr std::size_t kSize = sizeof...(Ts);
  const std::string expected = "a tuple of size " + std::to_string(kSize);
  // The two flags name the accepted forms, object first and array second; here only an array will
  // do.
  SCRIVLY_TRY_ASSIGN(Form form, in.begin(expected, false, true));
  std::tuple<Ts*...> all(targets...);
  Status body = try_each(all, [&](auto* target, std::size_t index) -> Status {
    SCRIVLY_TRY_ASSIGN(bool more, in.next_element());
    // The index equals the number of elements already read, so a pair given [1] reports a length
    // of 1.
    if (!more) return err(Error::invalid_length(index, expected));
    return read_into(in, *target);
  });
  // The body's status passes through end on success and failure alike, so the container opened by
  // begin is handed back on both paths.
  return in.end(form, std::move(body));
}

template <class... Ts>
Status write_tuple(Writer& out, const Ts&... values) {
  out.begin_array();
  // The fold calls element before each value and stops at the first failure. The array then stays
  // open, so the output is not usable JSON after an error.
  Status status = Unit{};
  ((out.element(), status = write(out, values), status.ok()) && ...);
  if (!status) return status;
  out.end_array();
  return Unit{};
}

// Declared ahead because the two call each other: read_record_members reads inline records through
// read_record, which reads objects through read_record_members.
template <class R, class... Fs>
Status read_record(Reader& in, R& out, const RecordDescription<R, Fs...>& description, bool array_allowed);

template <class R, class... Fs>
Status read_record_members(Reader& in, R& out, const RecordDescription<R, Fs...>& description) {
  constexpr std::size_t kCount = sizeof...(Fs);
  // One flag per field in description order, used both to refuse a repeated key and to find
  // missing fields at the end.
  std::array<bool, kCount> seen{};
  Content set_aside = Content::object();  // keys left for inline records
  while (true) {
    SCRIVLY_TRY_ASSIGN(std::optional<std::string_view> key, in.next_key());
    if (!key) break;
    std::size_t found = kCount;
    // The || fold stops at the first match. With fields a, b, c and key "b", a raises index to 1
    // and b stores it in found. Inline fields never match a key but still raise index, which keeps
    // it in step with the other loops over the fields.
    std::apply(
        [&](const auto&... field) {
          std::size_t index = 0;
          ((field.kind != FieldKind::Inline && field.key == *key ? (found = index, true) : (++index, false)) || ...);
        },
        description.fields);
    if (found == kCount) {
      // With inline fields present, an unknown key may belong to one of them, so it is kept with
      // its value; otherwise it is read past and ignored.
      if constexpr (RecordDescription<R, Fs...>::has_inline) {
        // The key is only a view, so it is copied before the reader moves on to the value.
        std::string name(*key);
        SCRIVLY_TRY_ASSIGN(Content value, in.read_content());
        set_aside.members.emplace_back(std::move(name), std::move(value));
      } else {
        SCRIVLY_TRY(in.skip());
      }
      continue;
    }
    // The position is known only at run time while every field has its own type, so all fields are
    // visited and just the matching one reads.
    SCRIVLY_TRY(try_each(description.fields, [&](const auto& field, std::size_t index) -> Status {
      if (index != found) return Unit{};
      if (seen[index]) return err(Error::duplicate_field(field.key));
      seen[index] = true;
      return read_into(in, out.*field.member);
    }));
  }
  SCRIVLY_TRY(try_each(description.fields, [&](const auto& field, std::size_t index) -> Status {
    using FieldType = std::decay_t<decltype(field)>;
    // Only a required field whose member is not an optional must appear. An absent optional or
    // defaulted field keeps the value it had before the read.
    if constexpr (FieldType::kind == FieldKind::Required && !is_instance_v<typename FieldType::Member, std::optional>) {
      if (!seen[index]) return err(Error::missing_field(field.key));
    }
    return Unit{};
  }));
  if constexpr (RecordDescription<R, Fs...>::has_inline) {
    SCRIVLY_TRY(try_each(description.fields, [&](const auto& field, std::size_t) -> Status {
      using FieldType = std::decay_t<decltype(field)>;
      if constexpr (FieldType::kind == FieldKind::Inline) {
        // Each inline record gets a fresh reader over the same buffered keys, so several can each
        // pick out their own and pass over the rest. A key that matches one of the outer record's
        // own fields never gets this far.
        TreeReader from_set_aside(set_aside, TreeReader::Origin::Buffered);
        return read_record(from_set_aside, out.*field.member, description_of<typename FieldType::Member>(), false);
      }
      return Unit{};
    }));
  }
  return Unit{};
}

template <class R, class... Fs>
Status read_record_elements(Reader& in, R& out, const RecordDescription<R, Fs...>& description) {
  const std::string expected =
      "struct " + std::string(description.name) + " with " + std::to_string(sizeof...(Fs)) + " elements";
  return try_each(description.fields, [&](const auto& field, std::size_t index) -> Status {
    SCRIVLY_TRY_ASSIGN(bool more, in.next_element());
    if (!more) {
      // A short array is accepted if only defaulted fields are left: with fields a and b, b
      // defaulted, [1] sets a and leaves b alone. Unlike in the object form, a missing optional is
      // an error here. After the end, next_element is asked again for each later field.
      if (field.kind == FieldKind::Defaulted) return Unit{};
      return err(Error::invalid_length(index, expected));
    }
    return read_into(in, out.*field.member);
  });
}

template <class R, class... Fs>
Status read_record(Reader& in, R& out, const RecordDescription<R, Fs...>& description, bool array_allowed) {
  const std::string expected = "struct " + std::string(description.name);
  // Inline fields are matched by key and have no position of their own, so a record with them is
  // never read from an array.
  SCRIVLY_TRY_ASSIGN(Form form, in.begin(expected, true, array_allowed && !description.has_inline));
  Status body = form == Form::Object ? read_record_members(in, out, description)
                                     : read_record_elements(in, out, description);
  return in.end(form, std::move(body));
}

template <class R, class... Fs>
Status write_record_members(Writer& out, const R& value, const RecordDescription<R, Fs...>& description) {
  return try_each(description.fields, [&](const auto& field, std::size_t) -> Status {
    using FieldType = std::decay_t<decltype(field)>;
    if constexpr (FieldType::kind == FieldKind::Inline) {
      // An inline record's members go into the enclosing object with no key of their own, and this
      // repeats for inline records inside it.
      return write_record_members(out, value.*field.member, description_of<typename FieldType::Member>());
    } else {
      out.key(field.key);
      return write(out, value.*field.member);
    }
  });
}

template <class R, class... Fs>
Status write_record(Writer& out, const R& value, const RecordDescription<R, Fs...>& description) {
  out.begin_object();
  SCRIVLY_TRY(write_record_members(out, value, description));
  out.end_object();
  return Unit{};
}

template <class R>
Status read_alternative_record(Reader& in, R& out, bool array_allowed) {
  const auto description = description_of<R>();
  static_assert(is_record_description<std::decay_t<decltype(description)>>::value,
                "union alternatives must be records");
  return read_record(in, out, description, array_allowed);
}

template <class V, std::size_t... I>
Status read_alternative(Reader& in, V& out, std::size_t index, bool array_allowed, std::index_sequence<I...>) {
  Status status = Unit{};
  ((index == I ? (status = read_alternative_record(in, out.template emplace<I>(), array_allowed), true) : false) || ...);
  return status;
}

Result<std::size_t> read_variant_name(Reader& in, std::span<const std::string_view> names);

template <class V>
Status read_tagged(Reader& in, V& out, const TaggedDescription<V>& description) {
  const std::string expected = "internally tagged enum " + std::string(description.name);
  // Two forms are accepted: an object with the tag among its keys, or an array whose first element
  // is the variant name and whose other elements are the fields in order.
  SCRIVLY_TRY_ASSIGN(Form form, in.begin(expected, true, true));
  std::optional<std::size_t> variant;
  // The buffer takes the form of the input, so ["b", 3] leaves [3], which is then read as a record
  // in array form.
  Content rest = form == Form::Object ? Content::object() : Content::array();
  Status body = [&]() -> Status {
    if (form == Form::Array) {
      SCRIVLY_TRY_ASSIGN(bool any, in.next_element());
      if (!any) return err(Error::missing_field(description.tag));
      SCRIVLY_TRY_ASSIGN(variant, read_variant_name(in, description.names));
      while (true) {
        SCRIVLY_TRY_ASSIGN(bool more, in.next_element());
        if (!more) return Unit{};
        SCRIVLY_TRY_ASSIGN(Content item, in.read_content());
        rest.items.push_back(std::move(item));
      }
    }
    while (true) {
      SCRIVLY_TRY_ASSIGN(std::optional<std::string_view> key, in.next_key());
      if (!key) break;
      // The tag may come after other keys, and until it is known their values cannot be given a
      // type, so they are buffered whichever order they come in.
      if (*key == description.tag) {
        if (variant) return err(Error::duplicate_field(description.tag));
        SCRIVLY_TRY_ASSIGN(variant, read_variant_name(in, description.names));
      } else {
        std::string name(*key);
        SCRIVLY_TRY_ASSIGN(Content value, in.read_content());
        rest.members.emplace_back(std::move(name), std::move(value));
      }
    }
    if (!variant) return err(Error::missing_field(description.tag));
    return Unit{};
  }();
  SCRIVLY_TRY(in.end(form, std::move(body)));
  TreeReader from_rest(rest, TreeReader::Origin::Buffered);
  // The body succeeds only once the variant is set, so the dereference holds. The index counts
  // along the description's names, which must therefore follow the order of the variant's
  // alternatives.
  return read_alternative(from_rest, out, *variant, true, std::make_index_sequence<std::variant_size_v<V>>());
}

template <class V>
Status read_untagged(Reader& in, V& out, const UntaggedDescription<V>& description) {
  SCRIVLY_TRY_ASSIGN(Content content, in.read_content());
  bool matched = false;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    auto attempt = [&](auto index) {
      // Each attempt fills its own candidate, so out changes only on success. The alternatives
      // must be default constructible where emplaced, and so must the variant itself.
      V candidate;
      TreeReader from_content(content, TreeReader::Origin::Buffered);
      // The reasons for failed attempts are dropped, and the caller sees just the general message
      // below. Alternatives are read from objects only, not from arrays.
      if (!read_alternative_record(from_content, candidate.template emplace<index.value>(), false).ok()) return false;
      out = std::move(candidate);
      return true;
    };
    // The first alternative that reads successfully wins, so their order matters: one with no
    // required fields also accepts an object made up of keys it does not know, and hides those
    // after it.
    matched = (attempt(std::integral_constant<std::size_t, I>()) || ...);
  }(std::make_index_sequence<std::variant_size_v<V>>());
  if (!matched) return err(Error("data did not match any variant of untagged enum " + std::string(description.name)));
  return Unit{};
}

template <class T>
Status read_described(Reader& in, T& out) {
  const auto description = description_of<T>();
  using D = std::decay_t<decltype(description)>;
  if constexpr (is_record_description<D>::value) {
    return read_record(in, out, description, true);
  } else if constexpr (is_tuple_record_description<D>::value) {
    // Each pointer to member becomes the address of that member in out, so the array elements land
    // directly in the record.
    return std::apply([&](auto... members) { return read_tuple(in, &(out.*members)...); }, description.members);
  } else if constexpr (is_unit_enum_description<D>::value) {
    SCRIVLY_TRY_ASSIGN(std::size_t index, in.read_unit_variant(description.names));
    // The index is cast straight to the enum, so its enumerators must count up from 0 in the order
    // of the names.
    out = static_cast<T>(index);
    return Unit{};
  } else if constexpr (is_tagged_description<D>::value) {
    return read_tagged(in, out, description);
  } else if constexpr (is_untagged_description<D>::value) {
    return read_untagged(in, out, description);
  } else {
    static_assert(is_custom_description<D>::value, "unknown kind of JSON description");
    SCRIVLY_TRY_ASSIGN(out, description.read(in));
    return Unit{};
  }
}

template <class T>
Status write_described(Writer& out, const T& value) {
  const auto description = description_of<T>();
  using D = std::decay_t<decltype(description)>;
  if constexpr (is_record_description<D>::value) {
    return write_record(out, value, description);
  } else if constexpr (is_tuple_record_description<D>::value) {
    return std::apply([&](auto... members) { return write_tuple(out, value.*members...); }, description.members);
  } else if constexpr (is_unit_enum_description<D>::value) {
    // The enumerator's value indexes the names directly, so it must lie within their range.
    out.string(description.names[static_cast<std::size_t>(value)]);
    return Unit{};
  } else if constexpr (is_tagged_description<D>::value) {
    return std::visit(
        [&](const auto& alternative) -> Status {
          // The tag comes first and the alternative's members follow in the same object: with tag
          // "t", variant name "b" and a member x of 3, this gives {"t":"b","x":3}.
          out.begin_object();
          out.key(description.tag);
          out.string(description.names[value.index()]);
          using A = std::decay_t<decltype(alternative)>;
          SCRIVLY_TRY(write_record_members(out, alternative, description_of<A>()));
          out.end_object();
          return Unit{};
        },
        value);
  } else if constexpr (is_untagged_description<D>::value) {
    // Nothing in the output says which alternative was written; reading it back depends on the
    // fields and on the order of the alternatives.
    return std::visit([&](const auto& alternative) { return write(out, alternative); }, value);
  } else {
    static_assert(is_custom_description<D>::value, "unknown kind of JSON description");
    return description.write(out, value);
  }
}

Status read_path(Reader& in, std::filesystem::path& out);
Status write_path(Writer& out, const std::filesystem::path& path);
Status read_any_value(Reader& in, nlohmann::json& out);
void write_any_value(Writer& out, const nlohmann::json& value);

}  // namespace detail

template <class T>
Status read_into(Reader& in, T& out) {
  if constexpr (detail::Described<T>) {
    return detail::read_described(in, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    SCRIVLY_TRY_ASSIGN(out, in.read_string("a string"));
    return Unit{};
  } else if constexpr (std::is_same_v<T, bool>) {
    // bool is an integral type in C++, so this branch has to come before the integer one, which
    // would expect a number.
    SCRIVLY_TRY_ASSIGN(out, in.read_bool("a boolean"));
    return Unit{};
  } else if constexpr (std::is_integral_v<T>) {
    return detail::read_integer(in, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    return detail::read_float(in, out);
  } else if constexpr (detail::is_instance_v<T, std::optional>) {
    // Null empties the optional and anything else is read into a new value. With nested optionals,
    // null therefore empties the outermost.
    SCRIVLY_TRY_ASSIGN(bool is_null, in.take_null());
    if (is_null) {
      out.reset();
      return Unit{};
    }
    return read_into(in, out.emplace());
  } else if constexpr (detail::is_instance_v<T, std::vector>) {
    SCRIVLY_TRY_ASSIGN(Form form, in.begin("a sequence", false, true));
    // Old contents go before the first element is read, so a failure leaves the elements read so
    // far, the last one possibly incomplete.
    out.clear();
    Status body = [&]() -> Status {
      while (true) {
        SCRIVLY_TRY_ASSIGN(bool more, in.next_element());
        if (!more) return Unit{};
        SCRIVLY_TRY(read_into(in, out.emplace_back()));
      }
    }();
    return in.end(form, std::move(body));
  } else if constexpr (detail::is_string_map_v<T>) {
    SCRIVLY_TRY_ASSIGN(Form form, in.begin("a map", true, false));
    out.clear();
    Status body = [&]() -> Status {
      while (true) {
        SCRIVLY_TRY_ASSIGN(std::optional<std::string_view> key, in.next_key());
        if (!key) return Unit{};
        // The copy is made before the value is read, because the key is a view handed out by the
        // reader.
        std::string name(*key);
        typename T::mapped_type value{};
        SCRIVLY_TRY(read_into(in, value));
        // When a key is repeated the last value wins, whereas records refuse duplicates.
        out.insert_or_assign(std::move(name), std::move(value));
      }
    }();
    return in.end(form, std::move(body));
  } else if constexpr (detail::is_instance_v<T, std::pair>) {
    return detail::read_tuple(in, &out.first, &out.second);
  } else if constexpr (detail::is_instance_v<T, std::tuple>) {
    return std::apply([&](auto&... elements) { return detail::read_tuple(in, &elements...); }, out);
  } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
    return detail::read_path(in, out);
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    return detail::read_any_value(in, out);
  } else {
    // The condition depends on T, so it fires only when this branch is compiled for an unsupported
    // type.
    static_assert(detail::Described<T>, "no JSON description for this type: define json_description(json::Type<T>)");
    return Unit{};
  }
}

template <class T>
Status write(Writer& out, const T& value) {
  if constexpr (detail::Described<T>) {
    return detail::write_described(out, value);
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    out.string(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    // As in read_into, bool is handled before the integral types, or it would be written as a
    // number.
    out.boolean(value);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    out.signed_integer(value);
  } else if constexpr (std::is_integral_v<T>) {
    out.unsigned_integer(value);
  } else if constexpr (std::is_same_v<T, float>) {
    out.f32(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    out.f64(static_cast<double>(value));
  } else if constexpr (detail::is_instance_v<T, std::optional>) {
    if (!value) {
      // An empty optional is written as null and not left out, so a record's key appears in the
      // output either way.
      out.null();
      return Unit{};
    }
    return write(out, *value);
  } else if constexpr (detail::is_instance_v<T, std::vector>) {
    out.begin_array();
    for (const auto& item : value) {
      out.element();
      SCRIVLY_TRY(write(out, item));
    }
    out.end_array();
  } else if constexpr (detail::is_string_map_v<T>) {
    out.begin_object();
    // Entries follow the map's own iteration order: sorted by key for a std::map with the default
    // comparison, unspecified for a std::unordered_map, whose output may thus differ between equal
    // maps.
    for (const auto& [key, item] : value) {
      out.key(key);
      SCRIVLY_TRY(write(out, item));
    }
    out.end_object();
  } else if constexpr (detail::is_instance_v<T, std::pair>) {
    return detail::write_tuple(out, value.first, value.second);
  } else if constexpr (detail::is_instance_v<T, std::tuple>) {
    return std::apply([&](const auto&... elements) { return detail::write_tuple(out, elements...); }, value);
  } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
    return detail::write_path(out, value);
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    detail::write_any_value(out, value);
  } else {
    static_assert(detail::Described<T>, "no JSON description for this type: define json_description(json::Type<T>)");
  }
  return Unit{};
}

}  // namespace scrivly::json
