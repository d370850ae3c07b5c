/*
 * Opens the libcurl shared library at run time, fills a table with its function pointers and runs
 * curl_global_init, all while one function-local static is initialised. The first caller therefore
 * fixes the outcome, success or error text, for the whole process. load_curl() turns that outcome
 * into a status and curl() hands out the table by reference. load_curl() has to succeed first,
 * because curl() takes the stored value without checking it.
 */
#include "platform/net/curl_api.h"

#include <optional>
#include <string>

#include "platform/base/shared_library.h"

namespace scrivly::net::detail {

namespace {

struct LoadedCurl {
  SharedLibrary library;  // kept open for the table's functions
  CurlApi api;
};

Result<CurlApi, GeneralError> look_up(const SharedLibrary& library) {
  CurlApi api;
  std::optional<GeneralError> missing;
  // The type of each slot selects the function type to look up. Once one name has failed, the
  // remaining calls return at once, so the error reported is the first one.
  auto take = [&](auto& slot, const char* name) {
    if (missing) return;
    auto found = library.function<std::remove_reference_t<decltype(slot)>>(name);
    if (found) slot = found.value();
    else missing = std::move(found).error();
  };
  take(api.easy_init, "curl_easy_init");
  take(api.easy_cleanup, "curl_easy_cleanup");
  take(api.easy_setopt, "curl_easy_setopt");
  take(api.easy_getinfo, "curl_easy_getinfo");
  take(api.easy_strerror, "curl_easy_strerror");
  take(api.slist_append, "curl_slist_append");
  take(api.slist_free_all, "curl_slist_free_all");
  take(api.share_init, "curl_share_init");
  take(api.share_setopt, "curl_share_setopt");
  take(api.share_cleanup, "curl_share_cleanup");
  take(api.multi_init, "curl_multi_init");
  take(api.multi_add_handle, "curl_multi_add_handle");
  take(api.multi_remove_handle, "curl_multi_remove_handle");
  take(api.multi_perform, "curl_multi_perform");
  take(api.multi_info_read, "curl_multi_info_read");
  take(api.multi_poll, "curl_multi_poll");
  take(api.multi_wakeup, "curl_multi_wakeup");
  take(api.url, "curl_url");
  take(api.url_cleanup, "curl_url_cleanup");
  take(api.url_set, "curl_url_set");
  take(api.url_get, "curl_url_get");
  take(api.url_strerror, "curl_url_strerror");
  take(api.free, "curl_free");
  if (missing) return err(std::move(*missing));
  return api;
}

Result<LoadedCurl, std::string> open_curl() {
  auto text_of = [](const GeneralError& error) { return "libcurl could not be loaded: " + error.joined(); };
  Result<SharedLibrary, GeneralError> library = SharedLibrary::open(SCRIVLY_CURL_LIBRARY_FILE);
  if (!library) return err(text_of(library.error()));
  Result<CurlApi, GeneralError> api = look_up(library.value());
  if (!api) return err(text_of(api.error()));
  using GlobalInit = decltype(&::curl_global_init);
  // Looked up apart from the table because it is called just here, before any caller can get the
  // table and create a handle.
  Result<GlobalInit, GeneralError> global_init = library->function<GlobalInit>("curl_global_init");
  if (!global_init) return err(text_of(global_init.error()));
  if (CURLcode code = global_init.value()(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
    return err("libcurl could not be set up: " + std::string(api->easy_strerror(code)));
  return LoadedCurl{std::move(library).value(), api.value()};
}

// Loaded once and kept until exit: the transfer thread runs until then.
const Result<LoadedCurl, std::string>& loaded() {
  // Concurrent first callers wait for a single open_curl(), as the language guarantees for a local
  // static. A failure is stored too, so libcurl is not tried again until the process restarts.
  static const Result<LoadedCurl, std::string>* const curl = new Result<LoadedCurl, std::string>(open_curl());
  return *curl;
}

}  // namespace

Status<HttpError> load_curl(std::string_view url) {
  if (!loaded()) return err(HttpError(HttpErrorKind::Builder, std::string(url), loaded().error()));
  return Unit{};
}

const CurlApi& curl() { return loaded().value().api; }

}  // namespace scrivly::net::detail
