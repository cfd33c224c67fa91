#pragma once

#include "runner/options.h"

namespace vendrosk {

// Opens a desktop window showing the phone screen and runs the app on the real clock until the
// window is closed. Returns the process exit code.
int runDesktopWindow(const runner::Options& options);

}  // namespace vendrosk
