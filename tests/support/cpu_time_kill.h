#pragma once

#include <signal.h>
#include <time.h>
#include <unistd.h>

namespace testsupport {

// Arms a timer that sends SIGKILL once the process has used `nanoseconds` of CPU time. CPU
// time, not wall time, so that the kill lands inside the work of a save (encoding, writing)
// rather than mostly in the waits for the disk. For a forked child about to do that work.
inline void killAfterCpuTime(long nanoseconds) {
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGKILL;
  timer_t timer;
  if (::timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &timer) != 0) ::_exit(2);
  itimerspec when{};
  when.it_value.tv_sec = nanoseconds / 1000000000;
  when.it_value.tv_nsec = nanoseconds % 1000000000;
  if (::timer_settime(timer, 0, &when, nullptr) != 0) ::_exit(2);
}

inline long cpuNanoseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1000000000L + now.tv_nsec;
}

}  // namespace testsupport
