/*
 * Runs the program as one coroutine on the shared runtime and reports its end through a callback.
 * Clear finishes without starting the reader; every other command line that parses goes to
 * run_reader. Errors returned as values and exceptions that escape both end up as a failed
 * ApplicationOutcome.
 */
#include "app/main/application.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <exception>

#include "app_base/cli/cli.h"
#include "app/main/clear.h"
#include "app/main/reader.h"
#include "platform/runtime/runtime.h"

namespace scrivly {

namespace {

rt::Awaitable<ApplicationOutcome> application_task(std::vector<std::string> args) {
  auto cli = parse_cli(args);
  // The lines below dereference cli, so finish_with must not return here.
  if (!cli.ok()) finish_with(cli.error());
  if (cli->command && std::holds_alternative<commands::Clear>(*cli->command)) {
    auto cleared = clear_data_dir();
    if (!cleared.ok()) co_return ApplicationOutcome{false, cleared.error().display()};
    co_return ApplicationOutcome{};
  }
  co_return co_await run_reader(std::move(cli->command));
}

// The text an escaping exception leaves: a fixed message thrown as a plain string literal is
// passed on, anything else is reported as a panic.
std::string panic_text(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const char* fixed) {
    return fixed ? fixed : kPanicMessage;
  } catch (...) {
    return kPanicMessage;
  }
}

}  // namespace

void start_application(std::vector<std::string> args, OutcomeCallback done) {
  auto& runtime = rt::Runtime::shared();
  asio::co_spawn(runtime.executor(), application_task(std::move(args)),
                 [done = std::move(done)](std::exception_ptr error, ApplicationOutcome outcome) {
                   // The error is tested first because the outcome that comes with it is
                   // default-constructed, and its ok is true.
                   if (error) {
                     done(ApplicationOutcome{false, panic_text(error)});
                     return;
                   }
                   done(std::move(outcome));
                 });
}

}  // namespace scrivly
