#pragma once

#include <string>

#include "kits/geo/region.h"

namespace geo {

// Reads an OpenStreetMap extract (.osm.pbf, .osm, .osm.bz2) in this process: what the preparer
// runs, and what tests and benchmarks use to read their fixtures. The program opens regions
// through Region::open and never links this reader. `progress`, when given, hears how far the
// reading has come.
RegionLoadResult readExtract(const std::string& path, const RegionProgress& progress = {});

}  // namespace geo
