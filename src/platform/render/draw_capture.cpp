/*
 * Keeps a stack of live captures in one global atomic pointer: each capture links to the one it
 * displaced, and record appends to whichever is on top. A global mutex orders pushes, pops and
 * records, so a capture cannot be unlinked while a command is being appended. Captures must end in
 * reverse order of creation, because each destructor puts back its own predecessor.
 */
#include "platform/render/draw_capture.h"

#include <atomic>

namespace ui {
namespace {

std::mutex& captureMutex() {
  static auto* mutex = new std::mutex();
  return *mutex;
}

std::atomic<DrawCapture*>& current() {
  static std::atomic<DrawCapture*> capture{nullptr};
  return capture;
}

}  // namespace

DrawCapture::DrawCapture() {
  std::lock_guard lock(captureMutex());
  previous_ = current().exchange(this);
}

DrawCapture::~DrawCapture() {
  std::lock_guard lock(captureMutex());
  current().store(previous_);
}

std::vector<DrawCommand> DrawCapture::commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

std::vector<DrawCommand> DrawCapture::commands(DrawCommand::Kind kind) const {
  std::lock_guard lock(mutex_);
  std::vector<DrawCommand> matching;
  for (const auto& command : commands_)
    if (command.kind == kind) matching.push_back(command);
  return matching;
}

void DrawCapture::clear() {
  std::lock_guard lock(mutex_);
  commands_.clear();
}

// A lock-free check, so drawing pays nothing when no capture exists; record checks again under the
// lock.
bool DrawCapture::active() {
  return current().load(std::memory_order_relaxed) != nullptr;
}

void DrawCapture::record(DrawCommand command) {
  std::lock_guard lock(captureMutex());
  if (DrawCapture* capture = current().load()) {
    std::lock_guard inner(capture->mutex_);
    capture->commands_.push_back(std::move(command));
  }
}

}  // namespace ui
