/*
 * Opens a small fixture library at run time, looks up a function in it and calls it, then checks
 * that a missing symbol or library gives an error that names what was sought. The fixture's path
 * comes from the build as a macro.
 */
#include "platform/base/shared_library.h"

#include <gtest/gtest.h>

namespace scrivly {
namespace {

TEST(SharedLibrary, FunctionsOfAnOpenedLibraryCanBeCalled) {
  Result<SharedLibrary, GeneralError> library = SharedLibrary::open(SCRIVLY_FIXTURE_LIBRARY);
  ASSERT_TRUE(library) << library.error().debug();
  // The type must match the C function's real signature, since a symbol lookup carries no type to
  // check. The library object stays alive until after the call.
  Result<int (*)(), GeneralError> answer = library->function<int (*)()>("scrivly_fixture_answer");
  ASSERT_TRUE(answer) << answer.error().debug();
  EXPECT_EQ(answer.value()(), 42);
}

TEST(SharedLibrary, AMissingSymbolIsAnErrorNamingIt) {
  Result<SharedLibrary, GeneralError> library = SharedLibrary::open(SCRIVLY_FIXTURE_LIBRARY);
  ASSERT_TRUE(library) << library.error().debug();
  Result<void*, GeneralError> missing = library->symbol("scrivly_fixture_absent");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("scrivly_fixture_absent"), std::string::npos) << missing.error().debug();
  EXPECT_NE(missing.error().message.find(SCRIVLY_FIXTURE_LIBRARY), std::string::npos) << missing.error().debug();
}

TEST(SharedLibrary, AMissingLibraryIsAnErrorNamingIt) {
  const std::string file = std::string(SCRIVLY_FIXTURE_LIBRARY) + ".absent";
  Result<SharedLibrary, GeneralError> library = SharedLibrary::open(file);
  ASSERT_FALSE(library);
  EXPECT_NE(library.error().message.find(file), std::string::npos) << library.error().debug();
  // The message names the file; the reason it could not be opened is among the causes.
  EXPECT_FALSE(library.error().causes.empty());
}

}  // namespace
}  // namespace scrivly
