#pragma once

// The file formats and compressions the extract reader understands. libosmium registers each when
// its code is linked in; the reader asks these so that it is, and they are compiled apart from
// the reader because each format's parser is a large piece of templates of its own.
namespace geo::osm {

bool pbfFormatRegistered();
// XML, o5m and OPL, plain or compressed with gzip or bzip2.
bool textFormatsRegistered();

}  // namespace geo::osm
