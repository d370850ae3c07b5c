/*
 * Runs a component tree against an in-memory buffer, with its handlers executed on the caller's
 * thread inside these methods. Input goes through send or send_burst, which dispatch to the tree,
 * draw a frame and settle. Settling and the timed waits build on run_ready_and_draw, which pairs
 * ready handlers with a frame. Destruction drops the tree first, then drains the context.
 */
#include "platform/ui/headless.h"

#include <asio/post.hpp>

#include <cstdio>
#include <cstdlib>
#include <variant>

#include "platform/term/key_decoder.h"

namespace scrivly::ui {

namespace {
// A cancelled future ends at its next turn; one that does not is a fault, not something to wait for.
constexpr std::chrono::seconds kDrainTimeout{20};
}  // namespace

// The work guard keeps io_ from running out of work, so run_one_until blocks up to its deadline
// instead of returning at once when nothing is queued.
HeadlessTerminal::HeadlessTerminal(MoveFunction<Element()> make_root, std::uint16_t width, std::uint16_t height)
    : work_(asio::make_work_guard(io_)), buffer_(Rect{0, 0, width, height}) {
  tree_ = std::make_unique<Tree>(std::move(make_root), io_.get_executor());
  tree_->set_terminal_size(Size{width, height});
  // A write from another thread wakes a run_for/run_until wait.
  tree_->set_waker([this] { asio::post(io_, [] {}); });
  draw();
  settle();
}

HeadlessTerminal::~HeadlessTerminal() {
  // Components are removed while the executor still exists; their cancelled futures then
  // finish unwinding here, before the executor goes.
  auto running = tree_->running_futures();
  tree_.reset();
  // Each handler that runs starts a fresh wait, so the limit bounds one idle stretch, not the
  // whole drain.
  while (running->load() > 0) {
    io_.restart();
    if (io_.run_one_for(kDrainTimeout) == 0) {
      std::fprintf(stderr, "HeadlessTerminal: a cancelled future did not end within %lld s\n",
                   static_cast<long long>(kDrainTimeout.count()));
      std::abort();
    }
  }
  io_.restart();
  io_.poll();
}

void HeadlessTerminal::draw() {
  tree_->update();
  buffer_.reset();
  tree_->draw(buffer_, buffer_.area());
  ++frames_;
}

void HeadlessTerminal::send(const term::Event& event) {
  if (is_ctrl_c(event)) {
    ctrl_c_ = true;
    return;
  }
  // The buffer takes the new size before dispatch, so the frame drawn below covers the new area.
  if (const auto* r = std::get_if<term::Resize>(&event)) buffer_.resize(Rect{0, 0, r->cols, r->rows});
  tree_->dispatch(event);
  draw();
  settle();
}

void HeadlessTerminal::send_burst(const std::vector<term::Event>& events) {
  for (const term::Event& event : events) {
    if (is_ctrl_c(event)) {
      ctrl_c_ = true;
      break;
    }
    // Handlers keep the props captured at their render, so a change needs a frame before the next
    // event: with "ny", if n changes the tree, y reaches handlers rendered after n.
    if (tree_->changed_pending()) draw();
    if (const auto* r = std::get_if<term::Resize>(&event)) buffer_.resize(Rect{0, 0, r->cols, r->rows});
    tree_->dispatch(event);
    if (tree_->exit_requested()) break;
  }
  draw();
  settle();
}

void HeadlessTerminal::input(std::string_view bytes) { send_burst(term::decode_keys(bytes)); }

void HeadlessTerminal::press(term::KeyCode code, term::KeyModifiers modifiers) {
  send(term::Event(term::KeyEvent{code, modifiers, term::KeyEventKind::Press}));
}

void HeadlessTerminal::type(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length and each later byte adds six bits: 0xC3 0xA9 gives n = 2 and
    // c = 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1f) : n == 3 ? (b & 0x0f) : (b & 0x07);
    for (std::size_t k = 1; k < n && i + k < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    press_char(c);
    i += n;
  }
}

void HeadlessTerminal::resize(std::uint16_t width, std::uint16_t height) {
  send(term::Event(term::Resize{width, height}));
}

bool HeadlessTerminal::run_ready_and_draw() {
  io_.restart();
  std::size_t ran = io_.poll();
  bool changed = tree_->changed_pending();
  if (changed) draw();
  // A handler may have queued another without changing the tree, so a round that ran something
  // counts as busy.
  return ran > 0 || changed;
}

bool HeadlessTerminal::settle(std::size_t max_rounds) {
  // The bound ends the loop for a tree that changes again at every frame.
  for (std::size_t round = 0; round < max_rounds; ++round)
    if (!run_ready_and_draw()) return true;
  return false;
}

void HeadlessTerminal::run_for(std::chrono::milliseconds duration) {
  auto deadline = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < deadline) {
    io_.restart();
    io_.run_one_until(deadline);
    settle();
  }
}

bool HeadlessTerminal::run_until(MoveFunction<bool()> done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  settle();
  // The condition is tested before the clock, so one met just as time runs out still gives true.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    io_.restart();
    io_.run_one_until(deadline);
    settle();
  }
  return true;
}

std::vector<std::string> HeadlessTerminal::lines() const {
  std::vector<std::string> out;
  Rect area = buffer_.area();
  out.reserve(area.height);
  for (std::uint16_t y = area.y; y < area.bottom(); ++y) {
    std::string row = buffer_.row_text(y);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out.push_back(std::move(row));
  }
  return out;
}

std::string HeadlessTerminal::text() const {
  std::string out;
  for (const std::string& line : lines()) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

}  // namespace scrivly::ui
