// vendrosk-prepare <source.osm.pbf> <prepared file>: reads an extract and writes the kits' data
// to a prepared file. The app runs it as a child process, so that a source that crashes the
// decoder or makes it run away with memory takes only this process down. Progress goes to stdout
// as "progress <fraction> <stage>" lines; a failure to read the source is the last line on stderr
// and exit status 1, one to write the prepared file the same with status 3.

#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>

#include "kits/geo/osm/extract_reader.h"
#include "kits/geo/prepared_file.h"
#include "kits/geo/region.h"
#include "kits/navigation/landmarks.h"
#include "kits/navigation/road_graph.h"
#include "kits/navigation/router.h"
#include "kits/search/place_index_file.h"

namespace {

void report(double fraction, const std::string& stage) {
  std::printf("progress %.3f %s\n", fraction, stage.c_str());
  std::fflush(stdout);
}

// Reading the source is most of the work; the rest are the graph, its landmarks and the index.
constexpr double kReadShare = 0.7;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vendrosk-prepare <source.osm.pbf> <prepared file>\n";
    return 2;
  }
  const std::string source = argv[1];
  const auto identity = geo::SourceIdentity::of(source);
  if (!identity) {
    std::cerr << source << ": could not be read\n";
    return 1;
  }
  const auto loaded = geo::readExtract(
      source, [](double fraction, const std::string& stage) { report(fraction * kReadShare, stage); });
  if (!loaded) {
    std::cerr << loaded.error << "\n";
    return 1;
  }
  // The region's own section is written while the road network and the search index are built
  // from it: all three only read the region.
  geo::PreparedFileWriter file(argv[2], *identity);
  auto regionWritten = std::async(std::launch::async, [&] { loaded.region->writePrepared(file); });
  auto indexed =
      std::async(std::launch::async, [&] { return search::PlaceIndex::fromRegion(loaded.region); });
  report(kReadShare, "Building the road network");
  const auto graph = nav::RoadGraph::buildFromRegion(*loaded.region);
  std::unique_ptr<nav::Landmarks> landmarks;
  if (graph->nodeCount() >= nav::Landmarks::kMinimumNodes) {
    report(0.8, "Finding landmarks");
    landmarks = std::make_unique<nav::Landmarks>(*graph, nav::Router::kLandmarks);
  }
  report(0.9, "Indexing places");
  const auto index = indexed.get();
  report(0.95, "Writing");
  regionWritten.get();
  graph->writePrepared(file, landmarks.get());
  search::writePreparedPlaceIndex(index, file);
  if (const std::string error = file.commit(); !error.empty()) {
    std::cerr << error << "\n";
    return 3;
  }
  report(1, "Done");
  // The system takes the memory back at once; freeing the region piece by piece would only keep
  // the app waiting for this process to end.
  std::_Exit(0);
}
