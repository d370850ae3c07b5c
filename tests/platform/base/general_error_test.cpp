/*
 * Checks that an error's message, its causes and context added later are joined from the outermost
 * inwards, parted by colons.
 */
#include "platform/base/general_error.h"

#include <gtest/gtest.h>

namespace scrivly {
namespace {

TEST(GeneralError, JoinedPutsTheCausesAfterTheMessageOnOneLine) {
  EXPECT_EQ(GeneralError("cannot load x").joined(), "cannot load x");
  EXPECT_EQ(GeneralError("cannot load x", {"x: no such file"}).joined(), "cannot load x: x: no such file");
  EXPECT_EQ(GeneralError("outer").context("top").joined(), "top: outer");
}

}  // namespace
}  // namespace scrivly
