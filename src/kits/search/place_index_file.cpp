#include "kits/search/place_index_file.h"

namespace search {
namespace {

constexpr std::uint32_t kIndexSection = geo::sectionTag("SRCH");

void writeWords(geo::SectionWriter& out, const std::vector<std::u32string>& words) {
  out.value(std::uint64_t{words.size()});
  for (const auto& word : words) out.array(std::span<const char32_t>(word));
}

std::vector<std::u32string> readWords(geo::SectionReader& in) {
  std::vector<std::u32string> words(in.count(8));
  for (auto& word : words) {
    const auto letters = in.array<char32_t>();
    word.assign(letters.begin(), letters.end());
  }
  return words;
}

}  // namespace

void writePreparedPlaceIndex(const PlaceIndex& index, geo::PreparedFileWriter& file) {
  geo::SectionWriter out;
  out.value(std::uint64_t{index.entries().size()});
  for (const IndexEntry& entry : index.entries()) {
    out.value(entry.kind);
    out.string(entry.name);
    out.string(entry.description);
    out.string(entry.address.street);
    out.string(entry.address.houseNumber);
    out.string(entry.address.postcode);
    out.string(entry.address.city);
    out.value(entry.coordinate);
    writeWords(out, entry.nameWords);
    writeWords(out, entry.addressWords);
  }
  file.add(kIndexSection, out);
}

std::optional<PlaceIndex> readPreparedPlaceIndex(const geo::PreparedFile& file) {
  auto section = file.section(kIndexSection);
  if (!section) return std::nullopt;
  auto& in = *section;
  std::vector<IndexEntry> entries(in.count(16));
  for (IndexEntry& entry : entries) {
    entry.kind = in.value<EntryKind>();
    entry.name = in.string();
    entry.description = in.string();
    entry.address.street = in.string();
    entry.address.houseNumber = in.string();
    entry.address.postcode = in.string();
    entry.address.city = in.string();
    entry.coordinate = in.value<location::Coordinate>();
    entry.nameWords = readWords(in);
    entry.addressWords = readWords(in);
  }
  if (!in.atEnd()) throw geo::PreparedFormatError("place index section too long");
  return PlaceIndex::withFoldedWords(std::move(entries));
}

PlaceIndex placeIndexOf(const geo::Region& region) {
  if (const auto& file = region.preparedFile()) {
    try {
      if (auto index = readPreparedPlaceIndex(*file)) return std::move(*index);
    } catch (const geo::PreparedFormatError&) {
      // The region passed the same file's checks; an index that does not hold together is built anew.
    }
  }
  return PlaceIndex::fromRegion(region);
}

}  // namespace search
