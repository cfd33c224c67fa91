/*
 * Serialises a place index's arrays into one tagged section of a prepared file and reads them
 * back, checking each array against the others so that every offset and id a lookup follows stays
 * inside the index, whatever the file holds. The writer and the reader must handle the arrays in
 * the same order, because the reader takes them in sequence and rejects any bytes left after the
 * country code. placeIndexOf prefers the stored index and attaches the region to it. It falls back
 * to building the index from the region when the section is absent or fails any check.
 */
#include "kits/search/place_index_file.h"

#include <algorithm>

namespace search {
namespace {

// Tag under which the whole index lies in the prepared file; writer and reader both use it.
constexpr std::uint32_t kIndexSection = geo::sectionTag("SRCH");

// A stored scope must be exactly one bit no higher than pointOfInterest: 0x10 passes, while 0x30
// fails because 0x30 & 0x2F is 0x20, and 0 fails outright.
bool isScope(Scope scope) {
  const auto bits = static_cast<std::uint16_t>(scope);
  return bits != 0 && (bits & (bits - 1)) == 0 && bits <= static_cast<std::uint16_t>(Scope::pointOfInterest);
}

}  // namespace

void writePreparedPlaceIndex(const PlaceIndex& index, geo::PreparedFileWriter& file) {
  geo::SectionWriter out;
  // The field order here is the file layout; it must match the reads in readPreparedPlaceIndex one
  // for one.
  out.array(index.entries_);
  out.array(index.pool_);
  out.array(index.words_);
  out.array(index.wordStarts_);
  out.array(index.sharedPrefix_);
  out.array(index.postingStarts_);
  out.array(index.postings_);
  out.array(index.fields_);
  out.string(index.countryCode_);
  file.add(kIndexSection, out);
}

std::optional<PlaceIndex> readPreparedPlaceIndex(const geo::PreparedFile& file) {
  auto section = file.section(kIndexSection);
  if (!section) return std::nullopt;
  auto& in = *section;
  // Starts from an empty index so that each array can be replaced by what the section holds.
  PlaceIndex index(std::vector<IndexEntry>{});
  index.entries_ = in.array<PlaceIndex::StoredEntry>();
  index.pool_ = in.array<char>();
  index.words_ = in.array<char32_t>();
  index.wordStarts_ = in.array<std::uint32_t>();
  index.sharedPrefix_ = in.array<std::uint8_t>();
  index.postingStarts_ = in.array<std::uint32_t>();
  index.postings_ = in.array<EntryId>();
  index.fields_ = in.array<WordField>();
  index.countryCode_ = in.string();
  // A section longer than its arrays means the writer and reader disagree on the layout.
  if (!in.atEnd()) throw geo::PreparedFormatError("place index section too long");

  // Every text, word and posting a lookup reaches must lie inside the index, whatever the file says.
  if (index.pool_.empty() || index.pool_.back() != '\0')
    throw geo::PreparedFormatError("place index texts unterminated");
  for (const auto& e : index.entries_) {
    // Each text of an entry is an offset into the pool; the pool's last byte is a terminator, so
    // any offset below its size ends within it.
    for (PlaceIndex::TextRef ref : {e.name, e.description, e.street, e.houseNumber, e.postcode, e.city})
      if (ref >= index.pool_.size()) throw geo::PreparedFormatError("place index text out of range");
    // The kind and scope are checked here, since both are taken from the file as they stand.
    if (e.kind > EntryKind::address || !isScope(e.scope))
      throw geo::PreparedFormatError("place index entry of no kind");
  }
  // wordStarts holds one more offset than there are words, its last marking the end of the last
  // word; three words need four starts.
  if (index.wordStarts_.empty()) throw geo::PreparedFormatError("place index without words");
  const std::size_t words = index.wordStarts_.size() - 1;
  // The word and posting offsets must cover their arrays for the same number of words, and each
  // posting needs a field beside it.
  if (!geo::areOffsets(index.wordStarts_, words, index.words_.size()) ||
      !geo::areOffsets(index.postingStarts_, words, index.postings_.size()) ||
      index.sharedPrefix_.size() != words || index.fields_.size() != index.postings_.size())
    throw geo::PreparedFormatError("place index words do not hold together");
  // Matching walks the vocabulary in order and skips shared prefixes: both must be what they say.
  for (WordId w = 0; w < words; ++w) {
    // Words must rise strictly, so a duplicate word is rejected too.
    if (w > 0 && !(index.word(w - 1) < index.word(w)))
      throw geo::PreparedFormatError("place index words out of order");
    // The first word's shared prefix is measured against an empty word.
    const std::u32string_view previous = w > 0 ? index.word(w - 1) : std::u32string_view();
    if (index.sharedPrefix_[w] != PlaceIndex::sharedPrefixLength(previous, index.word(w)))
      throw geo::PreparedFormatError("place index prefixes wrong");
  }
  // Postings are entry ids; one past the entries would send a match outside them.
  for (EntryId id : index.postings_)
    if (id >= index.entries_.size()) throw geo::PreparedFormatError("place index posting out of range");
  // Fields above WordField::kind are not ones this index knows.
  for (WordField field : index.fields_)
    if (field > WordField::kind) throw geo::PreparedFormatError("place index word of no field");
  return index;
}

PlaceIndex placeIndexOf(std::shared_ptr<const geo::Region> region) {
  if (const auto& file = region->preparedFile()) {
    try {
      if (auto index = readPreparedPlaceIndex(*file)) {
        // The stored index does not hold the region, so it is attached here before returning.
        index->region_ = std::move(region);
        return std::move(*index);
      }
    } catch (const geo::PreparedFormatError&) {
      // The region passed the same file's checks; an index that does not hold together is built anew.
    }
  }
  // Reached when the region has no prepared file, the file has no index section, or the section
  // failed a check.
  return PlaceIndex::fromRegion(std::move(region));
}

}  // namespace search
