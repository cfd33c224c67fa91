/*
 * Plays a script without a display. It reads and parses the script, loads the session's input
 * files, then runs the commands on the main queue's virtual clock inside one AppSession and prints
 * how many frames were written. An unreadable script or unusable session inputs exit with 2; a
 * parse error or a failing command exits with 1. With reproducible set, the date base, the
 * identifier generator and the time zone are pinned for the session's lifetime, and the zone is
 * put back before the block ends.
 */
#include "runner/headless.h"

#include <optional>
#include <ostream>

#include "platform/foundation/date.h"
#include "platform/foundation/input_file.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/uuid.h"
#include "runner/app_session.h"
#include "runner/script.h"
#include "runner/session_inputs.h"

namespace vendrosk::runner {

namespace {
// 2026-03-04 05:06:07 UTC: where a reproducible run's clock starts.
constexpr double kReproducibleStart = 1772600767;
}  // namespace

int runHeadless(const Options& options, std::ostream& out, std::ostream& err) {
  const auto file = foundation::InputFile::read(*options.script, kMaxScriptBytes);
  if (!file.problem.empty()) {
    err << "vendrosk: cannot read script " << options.script->string() << ": it " << file.problem << "\n";
    return 2;
  }
  auto parsed = parseScript(file.bytes);
  if (auto* problem = std::get_if<ScriptError>(&parsed)) {
    err << problem->describe(options.script->string()) << "\n";
    return 1;
  }

  auto inputs = loadSessionInputs(options, err);
  if (!inputs) return 2;

  auto& queue = foundation::MainQueue::main();
  // Work left queued from earlier is dropped and the clock starts at 0, so the script's waits
  // count from this session's start.
  queue.clear();
  queue.useVirtualClock(0);
  int code = 0;
  {
    // These scoped overrides are declared before the session, so they are undone only after the
    // session has been destroyed at the end of the block.
    std::optional<foundation::ScopedDateBase> fixedDate;
    std::optional<foundation::ScopedUUIDGenerator> countedIds;
    const foundation::TimeZone zone = foundation::TimeZone::current();
    if (options.reproducible) {
      fixedDate.emplace(foundation::Date::fromUnixSeconds(kReproducibleStart));
      countedIds.emplace(foundation::ScopedUUIDGenerator::sequential());
      foundation::TimeZone::setCurrent(foundation::TimeZone::fixed(0));
    }
    AppSession session(options, std::move(*inputs));
    if (options.car) session.connectCar();
    ScriptRunner runner(session, *options.out, options.effectiveScale());
    // parsed holds the commands here, because the error alternative returned above.
    if (auto problem = runner.run(std::get<std::vector<Command>>(parsed))) {
      err << problem->describe(options.script->string()) << "\n";
      code = 1;
    }
    // Printed after a failed command too, counting the frames written before it.
    out << runner.frames().size() << " frame(s) written to " << options.out->string() << "\n";
    foundation::TimeZone::setCurrent(zone);
  }
  // Drops whatever the destroyed session left queued.
  queue.clear();
  return code;
}

}  // namespace vendrosk::runner
