/*
 * Parses the command line and picks a headless run or the desktop window. It exits with 2 on bad
 * options or a missing display, 0 after printing help, and 3 when built without the desktop
 * window.
 */
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <variant>

#include "runner/display_check.h"
#include "runner/headless.h"
#include "runner/options.h"

#ifdef VENDROSK_HAS_DESKTOP_WINDOW
#include "vendrosk/desktop_window.h"
#endif

int main(int argc, char** argv) {
  auto parsed = vendrosk::runner::parseOptions(argc, argv);
  // The usage text follows the problem, so the user sees the accepted options.
  if (auto* problem = std::get_if<std::string>(&parsed)) {
    std::cerr << "vendrosk: " << *problem << "\n" << vendrosk::runner::usage();
    return 2;
  }
  const auto& options = std::get<vendrosk::runner::Options>(parsed);
  if (options.help) {
    std::cout << vendrosk::runner::usage();
    return 0;
  }
  // A headless run needs no display check.
  if (options.headless) return vendrosk::runner::runHeadless(options, std::cout, std::cerr);
#ifdef VENDROSK_HAS_DESKTOP_WINDOW
  // The display check comes before any SDL call, so a missing display is one plain message.
  if (const auto problem = vendrosk::runner::missingDisplay(std::getenv)) {
    std::cerr << "vendrosk: " << *problem << "\n";
    return 2;
  }
  return vendrosk::runDesktopWindow(options);
#else
  std::cerr << "vendrosk: built without SDL2, so only --headless runs are possible\n";
  return 3;
#endif
}
