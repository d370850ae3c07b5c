/*
 * Raises a loading flag after a delay and lowers it on completion, touching done only inside the
 * flag's write, so whichever runs second leaves the flag down.
 */
#include "hooks/init_run.h"

#include "platform/runtime/time.h"

namespace scrivly {

rt::Awaitable<void> raise_loading_after_delay(CompletionFlag done, ui::State<bool> loading,
                                              std::chrono::milliseconds delay) {
  co_await rt::sleep(delay);
  loading.write([&](bool& flag) {
    if (!done->load()) flag = true;
  });
}

void finish_loading(const CompletionFlag& done, ui::State<bool> loading) {
  loading.write([&](bool& flag) {
    done->store(true);
    flag = false;
  });
}

}  // namespace scrivly
