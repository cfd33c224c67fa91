/*
 * Reports whether including libosmium's PBF input code registered its parser.
 */
#include <osmium/io/pbf_input.hpp>

#include "kits/geo/osm/extract_formats.h"

namespace geo::osm {

bool pbfFormatRegistered() {
  return osmium::io::detail::get_registered_pbf_parser();
}

}  // namespace geo::osm
