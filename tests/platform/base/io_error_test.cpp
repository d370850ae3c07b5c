/*
 * Checks that an error made from an errno value carries the system's text and the number, and that
 * a code the system does not know still gives text.
 */
#include "platform/base/io_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace scrivly {
namespace {

TEST(IoError, TakesTheSystemMessageForACode) {
  const IoError error = IoError::from_errno(ENOENT);
  EXPECT_EQ(error.display(), "No such file or directory (os error " + std::to_string(ENOENT) + ")");
}

TEST(IoError, AnUnknownCodeStillHasAMessage) {
  const IoError error = IoError::from_errno(98765);
  EXPECT_NE(error.display().find("Unknown error"), std::string::npos);
}

}  // namespace
}  // namespace scrivly
