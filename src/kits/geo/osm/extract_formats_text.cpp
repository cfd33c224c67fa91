/*
 * Supplies the reader's check for the text formats; these includes link each parser and
 * compression into libosmium's registry.
 */
#include <osmium/io/any_compression.hpp>
#include <osmium/io/o5m_input.hpp>
#include <osmium/io/opl_input.hpp>
#include <osmium/io/xml_input.hpp>

#include "kits/geo/osm/extract_formats.h"

namespace geo::osm {

bool textFormatsRegistered() {
  // Any one missing registration makes this false, and readExtract then refuses the file.
  return osmium::io::detail::get_registered_xml_parser() && osmium::io::detail::get_registered_o5m_parser() &&
         osmium::io::detail::get_registered_opl_parser() &&
         osmium::io::detail::get_registered_gzip_compression() &&
         osmium::io::detail::get_registered_bzip2_compression();
}

}  // namespace geo::osm
