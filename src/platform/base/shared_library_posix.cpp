#include <dlfcn.h>

#include "platform/base/shared_library.h"

namespace scrivly {

namespace {

std::string last_error() {
  const char* message = dlerror();
  return message ? message : "unknown error";
}

}  // namespace

Result<SharedLibrary, GeneralError> SharedLibrary::open(const std::string& file) {
  // Lazy binding: only the functions called are resolved; local, so that nothing else binds to it.
  void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) return err(GeneralError("cannot load " + file, {last_error()}));
  return SharedLibrary(file, handle);
}

Result<void*, GeneralError> SharedLibrary::symbol(const char* name) const {
  dlerror();  // clears an earlier error: a symbol may be null
  void* address = dlsym(handle_.get(), name);
  if (!address) return err(GeneralError(std::string(name) + " not found in " + file_, {last_error()}));
  return address;
}

void SharedLibrary::Close::operator()(void* handle) const {
  if (handle) dlclose(handle);
}

}  // namespace scrivly
