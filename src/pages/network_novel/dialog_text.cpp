/*
 * Turns errors into the dialogs' debug text; an AppError holding an engine error goes through the
 * engine overload, so a nested OtherError message is quoted too.
 */
#include "pages/network_novel/dialog_text.h"

#include "platform/base/debug_text.h"

namespace scrivly {

std::string dialog_debug_text(const ruvesta::BookSourceError& error) {
  if (error.kind() == ruvesta::BookSourceErrorKind::OtherError)
    return debug_variant("OtherError", debug_quote(error.display()));
  return error.debug();
}

std::string dialog_debug_text(const AppError& error) {
  if (const auto* engine = std::get_if<ruvesta::BookSourceError>(&error.payload()))
    return debug_variant("Ruvesta", dialog_debug_text(*engine));
  return error.debug();
}

}  // namespace scrivly
