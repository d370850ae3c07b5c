/*
 * Walks an in-memory Content tree through the Reader interface and converts between Content and
 * nlohmann::json. One pointer, pending_, marks the value to read next: the constructor points it
 * at the root, next_key and next_element point it at a child, and take() hands it out and clears
 * it. Containers accepted by begin() sit on the open_ stack with the index of their next child, so
 * next_key, next_element and end need a successful begin() that has not been ended yet. The reader
 * holds plain pointers into the tree, which must outlive it and stay unchanged while it is read.
 */
#include "platform/json/tree_reader.h"

#include <algorithm>
#include <utility>

#include "platform/json/text_reader.h"

namespace scrivly::json {

std::string describe(const Content& value) {
  switch (value.kind) {
    case Content::Kind::Null: return std::string(kDescribeNull);
    case Content::Kind::Bool: return describe_bool(value.boolean);
    case Content::Kind::Unsigned: return describe_unsigned(value.unsigned_value);
    case Content::Kind::Signed: return describe_signed(value.signed_value);
    case Content::Kind::Float: return describe_float(value.float_value);
    case Content::Kind::String: return describe_string(value.text);
    case Content::Kind::Array: return std::string(kDescribeSequence);
    case Content::Kind::Object: return std::string(kDescribeMap);
  }
  return {};
}

// Clears pending_ as it hands the value out, so a second read without next_key or next_element in
// between sees null rather than the same value again. The null is static because the returned
// reference must stay valid after the call.
const Content& TreeReader::take() {
  static const Content kNull;
  const Content* value = pending_ ? pending_ : &kNull;
  pending_ = nullptr;
  return *value;
}

// The value is consumed even when its kind does not match, so a caller cannot retry with another
// read method after the error. The same holds for the other typed reads.
Result<std::string> TreeReader::read_string(std::string_view expected) {
  const Content& value = take();
  if (value.kind != Content::Kind::String) return err(Error::invalid_type(describe(value), expected));
  return value.text;
}

Result<bool> TreeReader::read_bool(std::string_view expected) {
  const Content& value = take();
  if (value.kind != Content::Kind::Bool) return err(Error::invalid_type(describe(value), expected));
  return value.boolean;
}

// Keeps the stored kind and fills the matching field alone; nothing is converted or narrowed here.
Result<Number> TreeReader::read_number(std::string_view expected) {
  const Content& value = take();
  Number number;
  switch (value.kind) {
    case Content::Kind::Unsigned:
      number.kind = Number::Kind::Unsigned;
      number.unsigned_value = value.unsigned_value;
      return number;
    case Content::Kind::Signed:
      number.kind = Number::Kind::Signed;
      number.signed_value = value.signed_value;
      return number;
    case Content::Kind::Float:
      number.kind = Number::Kind::Float;
      number.float_value = value.float_value;
      return number;
    default: return err(Error::invalid_type(describe(value), expected));
  }
}

Status TreeReader::read_null(std::string_view expected) {
  const Content& value = take();
  if (value.kind != Content::Kind::Null) return err(Error::invalid_type(describe(value), expected));
  return Unit{};
}

// A value other than null stays pending, so the caller can go on to read it with the fitting
// method. With nothing pending the answer is true, in line with the null that take() would give.
Result<bool> TreeReader::take_null() {
  if (pending_ && pending_->kind != Content::Kind::Null) return false;
  take();
  return true;
}

Status TreeReader::skip() {
  take();
  return Unit{};
}

// Copies the whole subtree, since take() gives a const reference.
Result<Content> TreeReader::read_content() { return take(); }

// Accepts the variant as a plain string or as an object with one member whose value is null, and
// returns its index in names: with names "a" and "b", both "b" and {"b": null} give 1. The name is
// looked up before the payload is checked, so an unknown name is reported first.
Result<std::size_t> TreeReader::read_unit_variant(std::span<const std::string_view> names) {
  const Content& value = take();
  const std::string* name = nullptr;
  const Content* payload = nullptr;
  if (value.kind == Content::Kind::String) {
    name = &value.text;
  } else if (value.kind == Content::Kind::Object) {
    // Has to precede front(), which is undefined on an empty list.
    if (value.members.size() != 1) return err(Error::invalid_value(kDescribeMap, "map with a single key"));
    name = &value.members.front().first;
    payload = &value.members.front().second;
  } else {
    return err(Error::invalid_type(describe(value), "string or map"));
  }
  auto found = std::find(names.begin(), names.end(), *name);
  if (found == names.end()) return err(Error::unknown_variant(*name, names));
  if (payload && payload->kind != Content::Kind::Null) return err(Error::invalid_type(describe(*payload), "unit"));
  return static_cast<std::size_t>(found - names.begin());
}

// On a mismatch the value is already consumed and no frame is pushed, so end() must not follow a
// failed begin().
Result<Form> TreeReader::begin(std::string_view expected, bool object_allowed, bool array_allowed) {
  const Content& value = take();
  if (value.kind == Content::Kind::Object && object_allowed) {
    open_.push_back(Frame{&value});
    return Form::Object;
  }
  if (value.kind == Content::Kind::Array && array_allowed) {
    open_.push_back(Frame{&value});
    return Form::Array;
  }
  return err(Error::invalid_type(describe(value), expected));
}

// Yields members in stored order, repeated keys included. Moving pending_ on also drops the
// previous member's value if it was left unread. The returned view points into the tree, not into
// the reader.
Result<std::optional<std::string_view>> TreeReader::next_key() {
  Frame& top = open_.back();
  if (top.next >= top.node->members.size()) return std::optional<std::string_view>();
  const auto& member = top.node->members[top.next++];
  pending_ = &member.second;
  return std::optional<std::string_view>(member.first);
}

Result<bool> TreeReader::next_element() {
  Frame& top = open_.back();
  if (top.next >= top.node->items.size()) return false;
  pending_ = &top.node->items[top.next++];
  return true;
}

Status TreeReader::end(Form form, Status body) {
  // Copied rather than referenced, because pop_back destroys the frame that the length check below
  // still needs.
  Frame top = open_.back();
  open_.pop_back();
  // Without this, a child left unread would be taken as the next value of the outer container.
  pending_ = nullptr;
  // The frame is popped before this return so that open_ stays in step with begin() on failure
  // too; an error from the body wins over the length check.
  if (!body) return body;
  if (form == Form::Array && top.next < top.node->items.size()) {
    std::size_t length = top.node->items.size();
    if (origin_ == Origin::ParsedValue) return err(Error::invalid_length(length, "fewer elements in array"));
    std::string expected = top.next == 1 ? "1 element in sequence" : std::to_string(top.next) + " elements in sequence";
    return err(Error::invalid_length(length, expected));
  }
  return Unit{};
}

namespace {

// The depth argument counts the containers around the value, starting at 0. With kMaxDepth at 128,
// containers at depths 0 to 127 pass and a 129th nested one fails, while a scalar inside the 128th
// is still accepted.
Result<Content> convert(const nlohmann::json& value, int depth) {
  Content out;
  switch (value.type()) {
    case nlohmann::json::value_t::boolean:
      out.kind = Content::Kind::Bool;
      out.boolean = value.get<bool>();
      break;
    case nlohmann::json::value_t::number_unsigned:
      out.kind = Content::Kind::Unsigned;
      out.unsigned_value = value.get<std::uint64_t>();
      break;
    case nlohmann::json::value_t::number_integer: {
      auto number = value.get<std::int64_t>();
      // The library stores a value built from a signed int as number_integer even when it is
      // positive, whereas parsed text "5" is number_unsigned. Mapping both to Unsigned gives equal
      // numbers the same kind.
      if (number >= 0) {
        out.kind = Content::Kind::Unsigned;
        out.unsigned_value = static_cast<std::uint64_t>(number);
      } else {
        out.kind = Content::Kind::Signed;
        out.signed_value = number;
      }
      break;
    }
    case nlohmann::json::value_t::number_float:
      out.kind = Content::Kind::Float;
      out.float_value = value.get<double>();
      break;
    case nlohmann::json::value_t::string:
      out.kind = Content::Kind::String;
      out.text = value.get_ref<const std::string&>();
      break;
    case nlohmann::json::value_t::array:
    case nlohmann::json::value_t::object: {
      if (depth >= kMaxDepth) return err(Error("recursion limit exceeded"));
      if (value.is_array()) {
        out = Content::array();
        out.items.reserve(value.size());
        for (const auto& item : value) {
          SCRIVLY_TRY_ASSIGN(Content converted, convert(item, depth + 1));
          out.items.push_back(std::move(converted));
        }
      } else {
        out = Content::object();
        out.members.reserve(value.size());
        for (const auto& [key, item] : value.items()) {
          SCRIVLY_TRY_ASSIGN(Content converted, convert(item, depth + 1));
          out.members.emplace_back(key, std::move(converted));
        }
      }
      break;
    }
    default: break;  // null, binary and discarded values read as null
  }
  return out;
}

}  // namespace

Result<Content> content_from_value(const nlohmann::json& value) { return convert(value, 0); }

nlohmann::json value_from_content(const Content& content) {
  switch (content.kind) {
    case Content::Kind::Null: return nullptr;
    case Content::Kind::Bool: return content.boolean;
    case Content::Kind::Unsigned: return content.unsigned_value;
    case Content::Kind::Signed: return content.signed_value;
    case Content::Kind::Float: return content.float_value;
    case Content::Kind::String: return content.text;
    case Content::Kind::Array: {
      nlohmann::json out = nlohmann::json::array();
      for (const auto& item : content.items) out.push_back(value_from_content(item));
      return out;
    }
    case Content::Kind::Object: {
      nlohmann::json out = nlohmann::json::object();
      // Assigning through operator[] overwrites an earlier entry, which is what lets the last
      // repeated key win; emplace would keep the first.
      for (const auto& [key, item] : content.members) out[key] = value_from_content(item);
      return out;
    }
  }
  return nullptr;
}

}  // namespace scrivly::json
