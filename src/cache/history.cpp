/*
 * Keeps the history list ordered and capped in memory, and moves it to and from its file. Loading
 * and saving turn errors of other kinds into General ones. Percentages that are not finite are
 * replaced both in add_history and before writing, because the fields are public and JSON has no
 * number for them.
 */
#include "cache/history.h"

#include <algorithm>
#include <cmath>

#include "cache/history_json.h"
#include "cache/state_record.h"

namespace scrivly {

namespace {

// The errors of the history's reader and writer are general errors with the same text.
AppError as_general(const AppError& error) {
  if (error.kind() == AppError::Kind::General) return error;
  return AppError::general(error.display());
}

// The reference points into `item` itself, so assigning through it changes whichever alternative
// is held.
double& percent_of(HistoryItem& item) {
  return std::visit([](auto& alternative) -> double& { return alternative.percent; }, item);
}

bool has_non_finite_percent(const HistoryRecord& history) {
  return std::any_of(history.histories.begin(), history.histories.end(), [](const HistoryEntry& entry) {
    return !std::isfinite(std::visit([](const auto& alternative) { return alternative.percent; }, entry.second));
  });
}

}  // namespace

void HistoryRecord::add_history(std::string key, HistoryItem item) {
  double& percent = percent_of(item);
  if (!std::isfinite(percent)) percent = 0;
  auto same_key = std::find_if(histories.begin(), histories.end(),
                               [&](const HistoryEntry& entry) { return entry.first == key; });
  // With keys A, B, C, D and a new C, the shift gives A, A, B, D and the front is then
  // overwritten: C, A, B, D. The size does not change, so the limit needs no check.
  if (same_key != histories.end()) {
    // Move the entries before it one place back and put the new one first.
    std::move_backward(histories.begin(), same_key, same_key + 1);
    histories.front() = HistoryEntry(std::move(key), std::move(item));
    return;
  }
  histories.insert(histories.begin(), HistoryEntry(std::move(key), std::move(item)));
  // One removal balances the one insertion above: 100 entries become 101 and then 100 again.
  if (histories.size() > kMaxHistoryEntries) histories.pop_back();
}

double reading_percent(std::size_t index, std::size_t count) {
  if (count == 0) return 0;
  // Index 3 of 12 gives 25, and the last index, 11, about 91.7: 100 is not reached while the index
  // is below the count.
  return 100.0 * static_cast<double>(index) / static_cast<double>(count);
}

AppResult<std::filesystem::path> history_path() { return state_file_path(kHistoryFileName); }

AppResult<History> load_history() {
  SCRIVLY_TRY_ASSIGN(auto path, history_path());
  AppResult<HistoryRecord> record =
      read_state_record<HistoryRecord>(path, [](IoError error) { return AppError::general(error.display()); });
  if (!record.ok()) return err(as_general(record.error()));
  return History::loaded(std::move(record).value());
}

AppResult<Unit> save_history(const HistoryRecord& history) {
  SCRIVLY_TRY_ASSIGN(auto path, history_path());
  AppResult<Unit> written = Unit{};
  if (has_non_finite_percent(history)) {
    // The record is const, so the correction is made in a copy, which is paid for only when a bad
    // value is present.
    HistoryRecord finite = history;
    for (auto& entry : finite.histories) {
      double& percent = percent_of(entry.second);
      if (!std::isfinite(percent)) percent = 0;
    }
    written = write_state_record(path, finite);
  } else {
    written = write_state_record(path, history);
  }
  if (!written.ok()) return err(as_general(written.error()));
  return Unit{};
}

}  // namespace scrivly
