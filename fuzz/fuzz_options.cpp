// Reading the command line: the input is the arguments, one a line.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "runner/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  // A fixed program name fills argv[0], so each input line becomes one following argument.
  std::vector<std::string> words{"vendrosk"};
  for (std::string word; std::getline(lines, word);) words.push_back(word);
  std::vector<const char*> argv;
  // These pointers point into the strings in words, which are not changed while parseOptions runs.
  for (const auto& word : words) argv.push_back(word.c_str());
  const auto parsed = vendrosk::runner::parseOptions(static_cast<int>(argv.size()), argv.data());
  if (const auto* options = std::get_if<vendrosk::runner::Options>(&parsed)) {
    // A successful parse must give a finite scale and finite coordinates; NaN or infinity aborts,
    // so the fuzzer records the input.
    if (!std::isfinite(options->effectiveScale()) || !std::isfinite(options->location.latitude) ||
        !std::isfinite(options->location.longitude))
      std::abort();
  }
  return 0;
}
