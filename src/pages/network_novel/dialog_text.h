#pragma once
// The error dialogs' texts of the network-novel pages: "Some(" + the error's debug text + ")",
// where an engine message (OtherError) stands quoted, as in
// Some(Ruvesta(OtherError("explore rule is none"))).

#include <optional>
#include <string>

#include "error/app_error.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly {

std::string dialog_debug_text(const ruvesta::BookSourceError& error);
std::string dialog_debug_text(const AppError& error);

template <class E>
std::string dialog_message(const std::optional<E>& error) {
  return error ? "Some(" + dialog_debug_text(*error) + ")" : "None";
}

}  // namespace scrivly
