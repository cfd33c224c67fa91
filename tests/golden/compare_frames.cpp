// Compares frames a headless run wrote with the stored golden images.
// Usage: compare_frames GOLDEN_DIR FRAMES_DIR NAME...
// With VENDROSK_UPDATE_GOLDENS=1 the frames replace the golden images instead.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/render/pixel_buffer.h"

namespace {

// Antialiasing may move a channel by a step or two between library builds; anything more is a
// change of what is drawn. A few stray pixels are forgiven, a visible change is not.
constexpr int kChannelTolerance = 6;
constexpr double kDifferingPixelShare = 0.001;

bool updating() {
  const char* value = std::getenv("VENDROSK_UPDATE_GOLDENS");
  return value && std::string(value) == "1";
}

int channelDifference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    int d = std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    most = std::max(most, d);
  }
  return most;
}

// Empty when the frame matches; otherwise why not, with the differing pixels painted red over a
// faded copy of the frame in `diff`.
std::string compare(const ui::PixelBuffer& golden, const ui::PixelBuffer& frame, ui::PixelBuffer& diff) {
  if (golden.width() != frame.width() || golden.height() != frame.height())
    return "size " + std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + ", golden " +
           std::to_string(golden.width()) + "x" + std::to_string(golden.height());
  long differing = 0;
  int worst = 0;
  diff.reset(frame.width(), frame.height());
  for (int y = 0; y < frame.height(); ++y) {
    auto* g = reinterpret_cast<const std::uint32_t*>(golden.data() + y * golden.stride());
    auto* f = reinterpret_cast<const std::uint32_t*>(frame.data() + y * frame.stride());
    auto* out = reinterpret_cast<std::uint32_t*>(diff.data() + y * diff.stride());
    for (int x = 0; x < frame.width(); ++x) {
      int d = channelDifference(g[x], f[x]);
      worst = std::max(worst, d);
      if (d > kChannelTolerance) ++differing;
      out[x] = d > kChannelTolerance ? 0xffff0000u : 0xff000000u | ((f[x] >> 2) & 0x003f3f3fu);
    }
  }
  const long allowed = static_cast<long>(kDifferingPixelShare * frame.width() * frame.height());
  if (differing <= allowed) return {};
  return std::to_string(differing) + " pixels differ (at most " + std::to_string(allowed) +
         " may), largest channel difference " + std::to_string(worst);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: compare_frames GOLDEN_DIR FRAMES_DIR NAME...\n";
    return 2;
  }
  const std::filesystem::path goldens = argv[1], frames = argv[2];
  int failures = 0;
  for (int i = 3; i < argc; ++i) {
    const std::string name = std::string(argv[i]) + ".png";
    const auto framePath = frames / name, goldenPath = goldens / name;
    if (updating()) {
      std::filesystem::create_directories(goldens);
      std::filesystem::copy_file(framePath, goldenPath, std::filesystem::copy_options::overwrite_existing);
      std::cout << "rewrote " << goldenPath.string() << "\n";
      continue;
    }
    auto frame = ui::PixelBuffer::fromPngFile(framePath.string());
    auto golden = ui::PixelBuffer::fromPngFile(goldenPath.string());
    ui::PixelBuffer diff;
    std::string problem = frame.empty()    ? "the run wrote no readable frame"
                          : golden.empty() ? "no golden image (VENDROSK_UPDATE_GOLDENS=1 writes it)"
                                           : compare(golden, frame, diff);
    if (!problem.empty()) {
      if (!diff.empty()) diff.writePng((frames / (std::string(argv[i]) + "-diff.png")).string());
      std::cout << name << ": " << problem << "\n";
      ++failures;
    }
  }
  if (failures > 0)
    std::cout << "frames kept in " << frames.string()
              << "; rerun with VENDROSK_UPDATE_GOLDENS=1 when the change is meant\n";
  return failures == 0 ? 0 : 1;
}
