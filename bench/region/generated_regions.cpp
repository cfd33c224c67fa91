/*
 * Writes OpenStreetMap extracts for the region benchmarks into a temporary folder that persists
 * across runs: a tiled copy of a real extract, a synthetic street grid, and a single-place
 * extract. Each generator returns an existing file at once and otherwise writes one through
 * ExtractWriter. ExtractWriter stages objects in a growing osmium buffer and flushes them to the
 * file. The tiled and grid generators write under a partial name and rename when done, so a file
 * at the final path is a complete one. The tiled extract is written by type: nodes of every tile,
 * then ways plus joining roads, then relations.
 */
#include "generated_regions.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <osmium/builder/osm_object_builder.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/io/any_output.hpp>
#include <set>

#include "kits/geo/osm/extract_reader.h"
#include "kits/geo/region.h"
#include "kits/navigation/road_graph.h"
#include "platform/location/geodesy.h"

namespace regionbench {
namespace {

// Each object is built in buffer_, then commit() must be called. Once more than 8 MiB is
// committed, the buffer goes to the writer. Destruction flushes the rest and closes the file.
class ExtractWriter {
 public:
  // overwrite::allow replaces any file already at the path, such as a leftover partial.
  explicit ExtractWriter(const std::string& path)
      : writer_(path, osmium::io::Header{}, osmium::io::overwrite::allow) {}
  ~ExtractWriter() {
    flush();
    writer_.close();
  }

  void node(osmium::object_id_type id, const location::Coordinate& at, const char* name = nullptr) {
    {
      osmium::builder::NodeBuilder node{buffer_};
      node.set_id(id).set_version(1);
      // osmium::Location takes longitude first.
      node.set_location(osmium::Location{at.longitude, at.latitude});
      if (name) {
        osmium::builder::TagListBuilder tags{node};
        tags.add_tag("place", "village");
        tags.add_tag("name", name);
      }
    }
    commit();
  }

  void way(osmium::object_id_type id, const std::vector<osmium::object_id_type>& nodes,
           const std::vector<std::pair<std::string, std::string>>& tags) {
    {
      osmium::builder::WayBuilder way{buffer_};
      way.set_id(id).set_version(1);
      {
        osmium::builder::WayNodeListBuilder refs{way};
        for (auto node : nodes) refs.add_node_ref(node);
      }
      osmium::builder::TagListBuilder list{way};
      for (const auto& [key, value] : tags) list.add_tag(key, value);
    }
    commit();
  }

  // Callers building objects directly in this buffer must call commit() after each one.
  osmium::memory::Buffer& buffer() { return buffer_; }
  void commit() {
    buffer_.commit();
    if (buffer_.committed() > (std::size_t{8} << 20)) flush();
  }

 private:
  void flush() {
    if (buffer_.committed() == 0) return;
    // The writer takes the buffer by move, so a fresh one replaces it.
    writer_(std::move(buffer_));
    buffer_ = osmium::memory::Buffer{std::size_t{16} << 20, osmium::memory::Buffer::auto_grow::yes};
  }

  osmium::io::Writer writer_;
  osmium::memory::Buffer buffer_{std::size_t{16} << 20, osmium::memory::Buffer::auto_grow::yes};
};

// The folder has no per-process part, so generated extracts are reused by later runs.
std::filesystem::path folder() {
  auto dir = std::filesystem::temp_directory_path() / "vendrosk-bench-regions";
  std::filesystem::create_directories(dir);
  return dir;
}

// The outermost junctions of a region's main network on each side (east, west, north, south),
// `count` a side, where every road is two-way: places where a road to a neighbouring copy can join.
std::vector<std::vector<osmium::Location>> rimJunctions(const std::string& source, std::size_t count) {
  // An unreadable source gives an empty result, which makes tiledRegionFile return empty.
  const auto region = geo::readExtract(source);
  if (!region) return {};
  const auto graph = nav::RoadGraph::buildFromRegion(*region.region);
  std::vector<nav::NodeId> open;
  for (nav::NodeId node = 0; node < graph->nodeCount(); ++node) {
    const auto out = graph->outArcs(node);
    // A node qualifies only if it has at least one out-arc and every out-arc is two-way, leads to
    // and is reached from the main network, and is not destination-only.
    const bool joins = !out.empty() && std::all_of(out.begin(), out.end(), [&](nav::ArcId arc) {
      return graph->arc(arc).twin != nav::kNoId && graph->leadsToMainNetwork(arc) &&
             graph->reachedFromMainNetwork(arc) && !graph->arc(arc).destinationOnly;
    });
    if (joins) open.push_back(node);
  }
  std::vector<std::vector<osmium::Location>> sides;
  for (int side = 0; side < 4; ++side) {
    // East and north first by their largest value, west and south by their smallest.
    const auto key = [&](nav::NodeId node) {
      const auto& at = graph->coordinate(node);
      const double value = side < 2 ? at.longitude : at.latitude;
      // Side 0 sorts by -longitude, giving east first. Side 1 sorts by longitude, giving west
      // first. Side 2 sorts by -latitude, giving north first. Side 3 sorts by latitude, giving
      // south first.
      return side % 2 == 0 ? -value : value;
    };
    std::sort(open.begin(), open.end(), [&](nav::NodeId a, nav::NodeId b) { return key(a) < key(b); });
    std::vector<osmium::Location> picked;
    // A side gets fewer than `count` junctions when too few nodes qualify.
    for (std::size_t i = 0; i < std::min(count, open.size()); ++i) {
      const auto& at = graph->coordinate(open[i]);
      picked.emplace_back(at.longitude, at.latitude);
    }
    sides.push_back(std::move(picked));
  }
  return sides;
}

}  // namespace

std::string tiledRegionFile(const std::string& source, std::size_t minimumNodes) {
  // stem() twice strips both extensions: "x.osm.pbf" becomes "x".
  const auto path = folder() / ("tiled-" + std::filesystem::path(source).stem().stem().string() + "-" +
                                std::to_string(minimumNodes) + ".osm.pbf");
  if (std::filesystem::exists(path)) return path.string();
  // The whole source is held in memory because it is replayed once per tile and per object type.
  std::vector<osmium::memory::Buffer> buffers;
  {
    osmium::io::Reader reader(source);
    while (auto buffer = reader.read()) buffers.push_back(std::move(buffer));
    reader.close();
  }
  std::size_t sourceNodes = 0;
  osmium::object_id_type largestId = 0;
  osmium::Box box;
  for (auto& buffer : buffers) {
    for (const auto& object : buffer.select<osmium::OSMObject>()) {
      largestId = std::max(largestId, object.id());
      if (object.type() == osmium::item_type::node) {
        ++sourceNodes;
        box.extend(static_cast<const osmium::Node&>(object).location());
      }
    }
  }
  if (sourceNodes == 0) return {};
  // Example: 1,000,000 wanted from a 40,000-node source gives sqrt(25) = 5, so 5 × 5 copies. A
  // source already large enough gives 1.
  const auto across = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(minimumNodes) / sourceNodes)));
  // Tile t's ids are shifted by stride * t. Each id is at most largestId, so copies never collide.
  const osmium::object_id_type stride = largestId + 1;
  // Copies half a kilometre apart: the joining roads are real stretches of road.
  const double stepLon = box.top_right().lon() - box.bottom_left().lon() + 0.006;
  const double stepLat = box.top_right().lat() - box.bottom_left().lat() + 0.0045;
  const auto sides = rimJunctions(source, 3);
  if (sides.size() != 4) return {};
  // Rim junctions are keyed by their fixed-point location. Their source node ids are filled in
  // while tile 0's nodes are copied.
  std::map<std::pair<std::int32_t, std::int32_t>, osmium::object_id_type> rimIds;
  for (const auto& side : sides) {
    for (const auto& at : side) rimIds[{at.x(), at.y()}] = 0;
  }

  const auto partial = (folder() / "tiled.partial.osm.pbf").string();
  {
    ExtractWriter out(partial);
    auto& buffer = out.buffer();
    const auto copyTags = [](auto& builder, const osmium::OSMObject& object) {
      osmium::builder::TagListBuilder tags{builder};
      for (const auto& tag : object.tags()) tags.add_tag(tag.key(), tag.value());
    };
    for (auto type : {osmium::item_type::node, osmium::item_type::way, osmium::item_type::relation}) {
      for (int tile = 0; tile < across * across; ++tile) {
        const osmium::object_id_type shift = stride * tile;
        // With across = 3, tile 5 is column 2, row 1. It is moved 2 * stepLon east and 1 * stepLat
        // north.
        const double east = (tile % across) * stepLon, north = (tile / across) * stepLat;
        for (auto& source : buffers) {
          for (const auto& object : source.select<osmium::OSMObject>()) {
            if (object.type() != type) continue;
            if (type == osmium::item_type::node) {
              const auto* node = static_cast<const osmium::Node*>(&object);
              const auto found = rimIds.find({node->location().x(), node->location().y()});
              // Only tile 0 records ids. Other tiles derive theirs by adding stride * tile when
              // the joins are written.
              if (tile == 0 && found != rimIds.end()) found->second = node->id();
              osmium::builder::NodeBuilder copy{buffer};
              copy.set_id(node->id() + shift).set_version(1);
              copy.set_location(
                  osmium::Location{node->location().lon() + east, node->location().lat() + north});
              copyTags(copy, *node);
            } else if (type == osmium::item_type::way) {
              const auto* way = static_cast<const osmium::Way*>(&object);
              osmium::builder::WayBuilder copy{buffer};
              copy.set_id(way->id() + shift).set_version(1);
              {
                osmium::builder::WayNodeListBuilder refs{copy};
                for (const auto& ref : way->nodes()) refs.add_node_ref(ref.ref() + shift);
              }
              copyTags(copy, *way);
            } else {
              const auto* relation = static_cast<const osmium::Relation*>(&object);
              osmium::builder::RelationBuilder copy{buffer};
              copy.set_id(relation->id() + shift).set_version(1);
              {
                osmium::builder::RelationMemberListBuilder members{copy};
                for (const auto& member : relation->members())
                  members.add_member(member.type(), member.ref() + shift, member.role());
              }
              copyTags(copy, *relation);
            }
            out.commit();
          }
        }
      }
      // Joining roads are written only after the ways of all tiles, before any relation.
      if (type != osmium::item_type::way) continue;
      // Roads joining each copy to the one east of it and the one north of it.
      osmium::object_id_type joinId = stride * across * across;
      const auto idOf = [&](const osmium::Location& at) { return rimIds.at({at.x(), at.y()}); };
      for (int tile = 0; tile < across * across; ++tile) {
        const int column = tile % across, row = tile / across;
        for (int direction = 0; direction < 2; ++direction) {
          // The last column has no east neighbour and the top row has no north neighbour.
          if ((direction == 0 && column + 1 == across) || (direction == 1 && row + 1 == across)) continue;
          const int neighbour = tile + (direction == 0 ? 1 : across);
          // An east link joins this tile's east rim to the neighbour's west rim. A north link
          // joins the north rim to the neighbour's south rim. The k-th outermost junction of one
          // is paired with the k-th of the other.
          const auto& from = sides[direction == 0 ? 0 : 2];
          const auto& to = sides[direction == 0 ? 1 : 3];
          for (std::size_t k = 0; k < std::min(from.size(), to.size()); ++k) {
            out.way(joinId++, {idOf(from[k]) + stride * tile, idOf(to[k]) + stride * neighbour},
                    {{"highway", "primary"}, {"name", "Link " + std::to_string(joinId)}});
          }
        }
      }
    }
  }
  // The writer's scope has closed the file before it is renamed into place.
  std::filesystem::rename(partial, path);
  return path.string();
}

std::string gridRegionFile(int side) {
  const auto path = folder() / ("grid-" + std::to_string(side) + ".osm.pbf");
  if (std::filesystem::exists(path)) return path.string();
  const auto partial = (folder() / ("grid-" + std::to_string(side) + ".partial.osm.pbf")).string();
  {
    constexpr double kSpacing = 100;
    const location::LocalPlane plane({43.0, 7.0});
    ExtractWriter out(partial);
    // Ids start at 1: with side 1000, row 2 column 5 is 2005.
    const auto id = [side](int row, int column) { return osmium::object_id_type{row} * side + column + 1; };
    for (int r = 0; r < side; ++r)
      for (int c = 0; c < side; ++c) out.node(id(r, c), plane.coordinate({c * kSpacing, r * kSpacing}));
    const auto tags = [](int line) {
      std::vector<std::pair<std::string, std::string>> t{{"highway", line % 50 == 0   ? "primary"
                                                                     : line % 10 == 0 ? "secondary"
                                                                                      : "residential"},
                                                         {"name", "Street " + std::to_string(line)}};
      if (line % 7 == 3) t.emplace_back("oneway", (line / 7) % 2 ? "yes" : "-1");
      return t;
    };
    // Row ways take ids 1..side and column ways take side+1..2·side.
    osmium::object_id_type wayId = 1;
    std::vector<osmium::object_id_type> nodes;
    for (int r = 0; r < side; ++r) {
      nodes.clear();
      for (int c = 0; c < side; ++c) nodes.push_back(id(r, c));
      out.way(wayId++, nodes, tags(r));
    }
    for (int c = 0; c < side; ++c) {
      nodes.clear();
      for (int r = 0; r < side; ++r) nodes.push_back(id(r, c));
      out.way(wayId++, nodes, tags(c));
    }
  }
  std::filesystem::rename(partial, path);
  return path.string();
}

std::string nearlyEmptyRegionFile() {
  const auto path = folder() / "one-place.osm.pbf";
  if (!std::filesystem::exists(path)) {
    // This file is written straight to its final path. The writer's scope closes it before the
    // path is returned.
    ExtractWriter out(path.string());
    out.node(1, {43.7384, 7.4246}, "Nowhere");
  }
  return path.string();
}

}  // namespace regionbench
