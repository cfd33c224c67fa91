#include "generated_regions.h"

#include <filesystem>
#include <osmium/builder/osm_object_builder.hpp>
#include <osmium/io/any_output.hpp>

#include "platform/location/geodesy.h"

namespace regionbench {
namespace {

class ExtractWriter {
 public:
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

 private:
  void commit() {
    buffer_.commit();
    if (buffer_.committed() > (std::size_t{8} << 20)) flush();
  }
  void flush() {
    if (buffer_.committed() == 0) return;
    writer_(std::move(buffer_));
    buffer_ = osmium::memory::Buffer{std::size_t{16} << 20, osmium::memory::Buffer::auto_grow::yes};
  }

  osmium::io::Writer writer_;
  osmium::memory::Buffer buffer_{std::size_t{16} << 20, osmium::memory::Buffer::auto_grow::yes};
};

std::filesystem::path folder() {
  auto dir = std::filesystem::temp_directory_path() / "vendrosk-bench-regions";
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

std::string gridRegionFile(int side) {
  const auto path = folder() / ("grid-" + std::to_string(side) + ".osm.pbf");
  if (std::filesystem::exists(path)) return path.string();
  const auto partial = (folder() / ("grid-" + std::to_string(side) + ".partial.osm.pbf")).string();
  {
    constexpr double kSpacing = 100;
    const location::LocalPlane plane({43.0, 7.0});
    ExtractWriter out(partial);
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
    ExtractWriter out(path.string());
    out.node(1, {43.7384, 7.4246}, "Nowhere");
  }
  return path.string();
}

}  // namespace regionbench
