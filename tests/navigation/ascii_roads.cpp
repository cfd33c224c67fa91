/*
 * Turns a text picture of roads into an OpenStreetMap XML extract, writes it to a temporary file,
 * reads it back with geo::readExtract and builds a RoadGraph from the region, so routing tests use
 * data that went through the real loader. drawRoads first records the cell of each junction
 * character, then walks from every junction east, south, south-east and south-west along road
 * characters to find the pieces, then writes nodes, ways tagged from RoadTables, and restriction
 * relations. Junction coordinates are recovered by matching the loaded nodes' OSM ids back to the
 * ids given to each character.
 */
#include "ascii_roads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kits/geo/osm/extract_reader.h"

namespace navtest {
namespace {

// Row 0, column 0 of the picture lands on this point.
constexpr location::Coordinate kOrigin{43.7300, 7.4200};

bool isNode(char c) {
  // The cast to unsigned char keeps std::isalnum defined for negative char values.
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The value for the piece a-b in a table keyed by junction chains, if any.
template <typename Value>
const Value* lookUp(const std::map<std::string, Value>& table, char a, char b) {
  for (const auto& [chain, value] : table) {
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
      if ((chain[i] == a && chain[i + 1] == b) || (chain[i] == b && chain[i + 1] == a)) return &value;
    }
  }
  return nullptr;
}

// Escapes text for use inside a double-quoted XML attribute.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// "k=v k2=v2" read over `tags` (later values replace earlier ones).
void addTags(std::map<std::string, std::string>& tags, const std::string& text) {
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    const auto equals = word.find('=');
    // A word with no '=' becomes a key with an empty value.
    tags[word.substr(0, equals)] = equals == std::string::npos ? "" : word.substr(equals + 1);
  }
}

void writeTags(std::ostream& out, const std::map<std::string, std::string>& tags) {
  for (const auto& [key, value] : tags)
    out << "<tag k=\"" << escaped(key) << "\" v=\"" << escaped(value) << "\"/>";
}

// One road run between two junctions as found in the picture, with from being the junction the
// walk started at.
struct Piece {
  char from, to;
  geo::OneWay oneWay;
  bool ferry;
};

}  // namespace

location::Coordinate AsciiRoads::offset(char node, double northMetres, double eastMetres) const {
  // LocalPlane takes east before north, so the arguments are swapped here; at.at throws
  // std::out_of_range for a character that is not a junction.
  return location::LocalPlane(at.at(node)).coordinate({eastMetres, northMetres});
}

AsciiRoads drawRoads(const std::vector<std::string>& picture, const RoadTables& tables) {
  // Anything outside the picture, including past the end of a short line, reads as a space, so
  // walks stop at the edges.
  const auto cell = [&](int row, int col) -> char {
    if (row < 0 || row >= static_cast<int>(picture.size())) return ' ';
    const std::string& line = picture[static_cast<std::size_t>(row)];
    return col >= 0 && col < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(col)] : ' ';
  };
  const location::LocalPlane plane(kOrigin);
  std::map<char, std::pair<int, int>> cells;
  for (int row = 0; row < static_cast<int>(picture.size()); ++row) {
    for (int col = 0; col < static_cast<int>(picture[static_cast<std::size_t>(row)].size()); ++col) {
      // If a junction character appears twice, the later cell replaces the earlier one.
      if (isNode(cell(row, col))) cells[cell(row, col)] = {row, col};
    }
  }
  struct Direction {
    int dRow, dCol;
    const char* road;  // characters of the road in this direction
    char forward, backward;
  };
  // Only four of the eight directions are walked, so each piece is found once, from its upper or
  // left end; '>' and 'v' point from that end to the far one and make the way forward, '<' and '^'
  // backward; diagonals take no arrows.
  const Direction directions[] = {
      {0, 1, "-<>~", '>', '<'}, {1, 0, "|v^~", 'v', '^'}, {1, 1, "\\", 0, 0}, {1, -1, "/", 0, 0}};
  std::vector<Piece> pieces;
  for (const auto& [node, position] : cells) {
    for (const Direction& d : directions) {
      Piece piece{node, 0, geo::OneWay::no, false};
      int r = position.first + d.dRow, c = position.second + d.dCol;
      bool any = false;
      while (cell(r, c) != ' ' && std::string(d.road).find(cell(r, c)) != std::string::npos) {
        // When a run holds several arrows, the last one met decides the direction.
        if (d.forward && cell(r, c) == d.forward) piece.oneWay = geo::OneWay::forward;
        if (d.backward && cell(r, c) == d.backward) piece.oneWay = geo::OneWay::backward;
        piece.ferry |= cell(r, c) == '~';
        any = true;
        r += d.dRow;
        c += d.dCol;
      }
      // A piece needs at least one road character and a junction right after the run, so adjacent
      // junctions like "AB", or a road ending in blank space, give no way.
      if (!any || !isNode(cell(r, c))) continue;
      piece.to = cell(r, c);
      pieces.push_back(piece);
    }
  }

  // Node ids follow the junctions' order in `cells`; way ids the pieces' order.
  std::map<char, int> nodeIds;
  std::ostringstream osm;
  osm << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n";
  char coordinate[64];
  for (const auto& [node, position] : cells) {
    // C++17 evaluates the right side of this assignment first, so the first junction in character
    // order gets id 1, the next 2, and so on.
    nodeIds[node] = static_cast<int>(nodeIds.size()) + 1;
    const location::Coordinate at =
        plane.coordinate({position.second * kCellMetres, -position.first * kCellMetres});
    std::snprintf(coordinate, sizeof coordinate, "lat=\"%.7f\" lon=\"%.7f\"", at.latitude, at.longitude);
    osm << "<node id=\"" << nodeIds[node] << "\" " << coordinate << "/>\n";
  }
  // Returns the 1-based way id of the piece joining a and b in either order; an absent piece
  // records a test failure and gives 0.
  const auto wayOf = [&](char a, char b) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if ((pieces[i].from == a && pieces[i].to == b) || (pieces[i].from == b && pieces[i].to == a))
        return i + 1;
    }
    ADD_FAILURE() << "no road " << a << "-" << b;
    return std::size_t{0};
  };
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    osm << "<way id=\"" << i + 1 << "\"><nd ref=\"" << nodeIds[piece.from] << "\"/><nd ref=\""
        << nodeIds[piece.to] << "\"/>";
    std::map<std::string, std::string> tags;
    // A ferry gets no highway tag, so table classes do not apply to it.
    if (piece.ferry) {
      addTags(tags, "route=ferry motorcar=yes");
    } else {
      const auto* roadClass = lookUp(tables.classes, piece.from, piece.to);
      tags["highway"] = geo::toString(roadClass ? *roadClass : geo::RoadClass::residential);
    }
    // "-1" marks travel against the way's node order, that is from `to` back to `from`.
    if (piece.oneWay != geo::OneWay::no) tags["oneway"] = piece.oneWay == geo::OneWay::forward ? "yes" : "-1";
    if (const auto* name = lookUp(tables.names, piece.from, piece.to)) tags["name"] = *name;
    // Extra tags are added last, so they override the class, one-way and name set above.
    if (const auto* extra = lookUp(tables.tags, piece.from, piece.to)) addTags(tags, *extra);
    writeTags(osm, tags);
    osm << "</way>\n";
  }
  for (std::size_t i = 0; i < tables.restrictions.size(); ++i) {
    const auto& [path, tags] = tables.restrictions[i];
    EXPECT_GE(path.size(), 3u) << "a restriction is from, via and to junctions: " << path;
    if (path.size() < 3) continue;
    osm << "<relation id=\"" << i + 1 << "\"><member type=\"way\" ref=\"" << wayOf(path[0], path[1])
        << "\" role=\"from\"/>";
    // Three junctions give a via node at the middle one; longer lists take via ways instead, so
    // "ABCE" runs from A-B via B-C to C-E.
    if (path.size() == 3) osm << "<member type=\"node\" ref=\"" << nodeIds[path[1]] << "\" role=\"via\"/>";
    for (std::size_t k = 1; k + 2 < path.size(); ++k) {
      osm << "<member type=\"way\" ref=\"" << wayOf(path[k], path[k + 1]) << "\" role=\"via\"/>";
    }
    osm << "<member type=\"way\" ref=\"" << wayOf(path[path.size() - 2], path.back()) << "\" role=\"to\"/>";
    std::map<std::string, std::string> relationTags;
    // type=restriction comes first, so a table entry could replace it.
    addTags(relationTags, "type=restriction " + tags);
    writeTags(osm, relationTags);
    osm << "</relation>\n";
  }
  osm << "</osm>\n";

  // The process id plus this per-process counter gives each drawing its own file, even when
  // drawings run in parallel.
  static std::atomic<int> drawings{0};
  const auto path = std::filesystem::temp_directory_path() / ("vendrosk-roads-" + std::to_string(getpid()) +
                                                              "-" + std::to_string(drawings++) + ".osm");
  std::ofstream(path) << osm.str();
  const auto loaded = geo::readExtract(path.string());
  // The file is removed right after reading, whether or not the read succeeded.
  std::filesystem::remove(path);
  EXPECT_TRUE(loaded) << loaded.error;
  AsciiRoads roads;
  // After a failed read an empty region is used, so the caller still gets a graph and the failure
  // is reported only once.
  roads.region = loaded ? loaded.region : std::make_shared<geo::Region>();
  for (const geo::Node& node : roads.region->nodes()) {
    for (const auto& [name, id] : nodeIds) {
      if (id == node.osmId) roads.at[name] = node.coordinate;
    }
  }
  roads.graph = nav::RoadGraph::fromRegion(*roads.region);
  return roads;
}

}  // namespace navtest
