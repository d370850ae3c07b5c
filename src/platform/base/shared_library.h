#pragma once
// A shared library opened at run time, closed when the last owner goes. Opening and looking up
// report failures as values: a missing library or symbol never ends the program.

#include <memory>
#include <string>

#include "platform/base/general_error.h"
#include "platform/base/result.h"

namespace scrivly {

class SharedLibrary {
 public:
  // Opens `file`: a path, or a bare name the system's loader searches for.
  static Result<SharedLibrary, GeneralError> open(const std::string& file);

  // The address of `name`, or an error naming the library and the symbol.
  Result<void*, GeneralError> symbol(const char* name) const;

  // `name` as a function pointer of type F.
  template <class F>
  Result<F, GeneralError> function(const char* name) const {
    Result<void*, GeneralError> found = symbol(name);
    if (!found) return err(std::move(found).error());
    return reinterpret_cast<F>(found.value());
  }

  const std::string& file() const { return file_; }

 private:
  struct Close {
    void operator()(void* handle) const;
  };
  SharedLibrary(std::string file, void* handle) : file_(std::move(file)), handle_(handle) {}

  std::string file_;
  std::unique_ptr<void, Close> handle_;
};

}  // namespace scrivly
