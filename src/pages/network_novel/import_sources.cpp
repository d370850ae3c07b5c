/*
 * Reads book sources from a web address or a local file. load_import_sources picks the way by the
 * address prefix, gets a JSON value through fetch_value or parse_file_value, and passes it to
 * ruvesta::ruvestas to be turned into sources. Every failure comes back as a BookSourceError.
 * validate_source_address uses the same prefix test, so the input and the loader agree on what is
 * a web address.
 */
#include "pages/network_novel/import_sources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/base/io_error.h"
#include "platform/json/json.h"
#include "platform/runtime/blocking.h"
#include "ruvesta/book_source/ruvestas.h"
#include "ruvesta/http_client/http_client.h"

namespace scrivly {

namespace {

using ruvesta::BookSourceError;
using ruvesta::EngineResult;

// Matches https as well, since only the first four characters count. Shorter text, even empty,
// compares unequal.
bool is_http_address(const std::string& address) { return address.compare(0, 4, "http") == 0; }

EngineResult<std::string> read_source_file(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error) return err(BookSourceError::io(IoError::from_errno(error.value())));
  // Checked before opening: a pipe or device has no useful size and could block the read.
  if (!std::filesystem::is_regular_file(status))
    return err(BookSourceError::io(IoError::custom("InvalidInput", "not a regular file")));
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return err(BookSourceError::io(IoError::from_errno(error.value())));
  // The cap is applied before the buffer of that size is allocated.
  if (size > kMaxImportFileBytes)
    return err(BookSourceError::io(IoError::custom("FileTooLarge", "book-source file larger than 32 MiB")));
  std::ifstream in(path, std::ios::binary);
  if (!in) return err(BookSourceError::io(IoError::last_os_error()));
  std::string text;
  text.resize(static_cast<std::size_t>(size));
  in.read(text.data(), static_cast<std::streamsize>(size));
  // If the file shrank after its size was taken, the text is cut to the bytes really read, leaving
  // no trailing zeros.
  text.resize(static_cast<std::size_t>(in.gcount()));
  // A file that grew after its size was taken is read no further than the cap.
  if (in && in.peek() != std::char_traits<char>::eof())
    return err(BookSourceError::io(IoError::custom("FileTooLarge", "book-source file larger than 32 MiB")));
  return text;
}

EngineResult<nlohmann::json> parse_file_value(const std::string& path) {
  SCRIVLY_TRY_ASSIGN(std::string text, read_source_file(path));
  json::Result<nlohmann::json> value = json::parse_value(text);
  if (!value) return err(BookSourceError::json(std::move(value).error()));
  return std::move(value).value();
}

rt::Awaitable<EngineResult<nlohmann::json>> fetch_value(std::string address) {
  // No source is known yet at this point, so the client is made from a default one.
  EngineResult<ruvesta::HttpClient> client = ruvesta::HttpClient::create(ruvesta::BookSource{});
  if (!client) co_return err(std::move(client).error());
  EngineResult<net::HttpResponse> response = co_await client->get(std::move(address));
  if (!response) co_return err(std::move(response).error());
  json::Result<nlohmann::json> value = json::parse_value(response->body);
  // A body that isn't JSON is reported as an HTTP error, while the same fault in a file is a JSON
  // error.
  if (!value) co_return err(BookSourceError::http("error decoding response body: " + value.error().display()));
  co_return std::move(value).value();
}

}  // namespace

rt::Awaitable<EngineResult<std::vector<ruvesta::BookSource>>> load_import_sources(std::string address) {
  if (address.empty()) co_return std::vector<ruvesta::BookSource>{};
  EngineResult<nlohmann::json> value = nlohmann::json{};
  if (is_http_address(address)) {
    value = co_await fetch_value(std::move(address));
  } else {
    // A named work item: g++ 12 destroys a lambda's init-capture twice when the lambda is a
    // temporary inside a co_await expression.
    auto work = [path = std::move(address)] { return parse_file_value(path); };
    // Reading and parsing a file blocks, so it runs as blocking work while this coroutine waits.
    value = co_await rt::spawn_blocking(std::move(work));
  }
  if (!value) co_return err(std::move(value).error());
  co_return ruvesta::ruvestas(*value);
}

Validation validate_source_address(const std::string& text) {
  if (is_http_address(text)) return {true, ""};
  std::error_code error;
  // The error_code overload makes a failed lookup count as not found instead of throwing. Only
  // existence is tested here; read_source_file checks the file's type and size at load time.
  if (!text.empty() && std::filesystem::exists(text, error)) return {true, ""};
  return {false, "请输入正确的书源地址"};
}

}  // namespace scrivly
