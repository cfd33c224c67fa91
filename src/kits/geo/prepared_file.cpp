#include "kits/geo/prepared_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <thread>

namespace geo {
namespace {

constexpr char kMagic[8] = {'V', 'N', 'D', 'R', 'R', 'E', 'G', 'N'};
constexpr std::size_t kSectionAlignment = 64;
// Checksums are taken per block, so that a large file is checked on several threads at once.
constexpr std::size_t kBlock = std::size_t{1} << 20;
// Files up to this size are used whole anyway, so they are checked through their mapping.
constexpr std::uint64_t kCheckThroughMapping = std::uint64_t{64} << 20;

struct Header {
  char magic[8];
  std::uint32_t version;
  std::uint32_t sectionCount;
  std::uint64_t fileSize;
  std::uint64_t tableOffset;
  SourceIdentity source;
  std::uint64_t tableChecksum;
  std::uint64_t headerChecksum;  // of everything above
};

struct TableEntry {
  std::uint32_t tag;
  std::uint32_t reserved;
  std::uint64_t offset, size, checksum;
};

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull,
                        kP4 = 0x85EBCA77C2B2AE63ull, kP5 = 0x27D4EB2F165667C5ull;

std::uint64_t word(const std::byte* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

std::uint64_t round(std::uint64_t acc, std::uint64_t input) {
  return std::rotl(acc + input * kP2, 31) * kP1;
}

// Four independent lanes keep the multiplier busy; a final mix spreads every input bit.
std::uint64_t blockHash(std::span<const std::byte> bytes) {
  std::uint64_t v1 = kP1 + kP2, v2 = kP2, v3 = 0, v4 = 0 - kP1;
  std::size_t i = 0;
  for (; i + 32 <= bytes.size(); i += 32) {
    v1 = round(v1, word(&bytes[i]));
    v2 = round(v2, word(&bytes[i + 8]));
    v3 = round(v3, word(&bytes[i + 16]));
    v4 = round(v4, word(&bytes[i + 24]));
  }
  std::uint64_t h = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
  h += bytes.size() * kP5;
  for (; i < bytes.size(); ++i) h = std::rotl(h ^ (std::uint64_t(bytes[i]) * kP5), 11) * kP1 + kP4;
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  return h ^ (h >> 32);
}

std::uint64_t combine(std::span<const std::uint64_t> blockHashes) {
  if (blockHashes.size() == 1) return blockHashes.front();
  return blockHash(std::as_bytes(blockHashes));
}

std::size_t blocksIn(std::uint64_t size) {
  return std::max<std::size_t>(1, (size + kBlock - 1) / kBlock);
}

// A range of an open file, with the checks of the items lying in it, each with the offset of its
// first item in the file.
struct FileRange {
  std::uint64_t offset, size;
  std::vector<std::pair<std::uint64_t, ItemCheck>> checks;
};

struct RangeResult {
  std::uint64_t checksum = 0;
  bool itemsOk = true;
};

// Runs the checks of the items that start in [start, end) of the file, whose bytes from `read`
// on are in `buffer`; the item before the first is included, so that neighbours are compared
// across blocks.
bool checkItems(const std::vector<std::pair<std::uint64_t, ItemCheck>>& checks, std::uint64_t start,
                std::uint64_t end, std::uint64_t read, const std::byte* buffer) {
  for (const auto& entry : checks) {
    const std::uint64_t first = entry.first;
    const ItemCheck& check = entry.second;
    const std::uint64_t last = first + std::uint64_t{check.count} * check.itemSize;
    if (check.count == 0 || last <= start || first >= end) continue;
    const auto index = [&](std::uint64_t at) {
      return at <= first
                 ? 0
                 : std::min<std::uint64_t>(check.count, (at - first + check.itemSize - 1) / check.itemSize);
    };
    const std::uint64_t from = index(start), to = index(end);
    if (from == to) continue;
    const std::uint64_t begin = from > 0 ? from - 1 : 0;
    if (!check.run({buffer + (first + begin * check.itemSize - read),
                    static_cast<std::size_t>((to - begin) * check.itemSize)}))
      return false;
  }
  return true;
}

// The checksums of ranges of an open file, in blocks shared out over a few threads, read with
// pread so that checking them adds nothing to the resident memory; the items of each range are
// checked on the same bytes. Nullopt when the file cannot be read.
std::optional<std::vector<RangeResult>> checkRanges(int fd, std::uint64_t fileSize,
                                                    const std::vector<FileRange>& ranges) {
  struct Job {
    std::size_t range;
    std::size_t block;
  };
  std::vector<Job> jobs;
  std::vector<std::vector<std::uint64_t>> hashes(ranges.size());
  std::vector<std::atomic<bool>> itemsOk(ranges.size());
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    hashes[r].resize(blocksIn(ranges[r].size));
    itemsOk[r] = true;
    for (std::size_t b = 0; b < hashes[r].size(); ++b) jobs.push_back({r, b});
  }
  std::atomic<std::size_t> next = 0;
  std::atomic<bool> failed = false;
  // Each block is read with a margin on either side for the items that cross its edges.
  constexpr std::size_t kMargin = ItemCheck::kMaxItemSize;
  const auto work = [&] {
    // Words, so that the items checked in it lie aligned as in the file.
    std::vector<std::uint64_t> words((kBlock + 2 * kMargin) / sizeof(std::uint64_t));
    auto* const buffer = reinterpret_cast<std::byte*>(words.data());
    for (std::size_t j; (j = next++) < jobs.size() && !failed;) {
      const auto [r, b] = jobs[j];
      const std::uint64_t start = ranges[r].offset + std::uint64_t{b} * kBlock;
      const std::size_t length = static_cast<std::size_t>(
          std::min<std::uint64_t>(kBlock, ranges[r].offset + ranges[r].size - start));
      const bool checked = !ranges[r].checks.empty();
      const std::uint64_t read = checked ? start - std::min<std::uint64_t>(start, kMargin) : start;
      const std::size_t want = static_cast<std::size_t>(
          checked ? std::min<std::uint64_t>(start + length + kMargin, fileSize) - read : length);
      std::size_t done = 0;
      while (done < want) {
        const ssize_t got = ::pread(fd, buffer + done, want - done, static_cast<off_t>(read + done));
        if (got <= 0) {
          failed = true;
          return;
        }
        done += static_cast<std::size_t>(got);
      }
      hashes[r][b] = blockHash({buffer + (start - read), length});
      if (checked && !checkItems(ranges[r].checks, start, start + length, read, buffer)) itemsOk[r] = false;
    }
  };
  const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  {
    std::vector<std::jthread> workers;
    for (std::size_t i = 1; i < std::min(threads, jobs.size()); ++i) workers.emplace_back(work);
    work();
  }
  if (failed) return std::nullopt;
  std::vector<RangeResult> results;
  for (std::size_t r = 0; r < ranges.size(); ++r) results.push_back({combine(hashes[r]), itemsOk[r]});
  return results;
}

std::vector<std::pair<std::uint32_t, SectionChecks>>& registeredChecks() {
  static std::vector<std::pair<std::uint32_t, SectionChecks>> checks;
  return checks;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens a file for reading only when it is a regular one: a FIFO or a device in its place would
// block the open, or the reads, for ever. Without O_NONBLOCK opening a FIFO waits for a writer;
// on a regular file the flag changes nothing. -1 with errno set (EINVAL: not a regular file).
int openRegularFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace

std::uint64_t checksumOf(std::span<const std::byte> bytes) {
  std::vector<std::uint64_t> hashes;
  for (std::size_t start = 0; start < bytes.size() || hashes.empty(); start += kBlock)
    hashes.push_back(blockHash(bytes.subspan(start, std::min(kBlock, bytes.size() - start))));
  return combine(hashes);
}

std::optional<SourceIdentity> SourceIdentity::of(const std::filesystem::path& path) {
  const FileDescriptor fd(openRegularFile(path));
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  const auto size = static_cast<std::uint64_t>(info.st_size);
  const std::int64_t modified = std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
  // A small source is hashed through a mapping (no copy); a large one with pread.
  if (size > 0 && size <= kCheckThroughMapping) {
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, fd.get(), 0);
    if (mapping != MAP_FAILED) {
      const auto hash = checksumOf({static_cast<const std::byte*>(mapping), static_cast<std::size_t>(size)});
      ::munmap(mapping, size);
      return SourceIdentity{size, modified, hash};
    }
  }
  const auto hashes = checkRanges(fd.get(), size, {{0, size, {}}});
  if (!hashes) return std::nullopt;
  return SourceIdentity{size, modified, hashes->front().checksum};
}

bool checkWhenOpened(std::uint32_t tag, SectionChecks checks) {
  registeredChecks().emplace_back(tag, checks);
  return true;
}

ItemCheck offsetsCheck(const Array<std::uint32_t>& offsets, std::size_t count, std::size_t end) {
  if (offsets.size() != count + 1 || offsets.front() != 0 || offsets.back() != end)
    throw PreparedFormatError("offsets do not fit their list");
  return ItemCheck::inOrder(offsets, [](std::uint32_t) { return true; });
}

void SectionWriter::string(std::string_view text) {
  value(std::uint32_t(text.size()));
  append(text.data(), text.size());
}

void SectionWriter::grow(std::size_t more) {
  const std::size_t capacity = std::max({std::size_t{4096}, capacity_ * 2, size_ + more});
  auto data = std::make_unique_for_overwrite<std::byte[]>(capacity);
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

std::string SectionReader::string() {
  const auto size = value<std::uint32_t>();
  if (size > bytes_.size() - position_) throw PreparedFormatError("string past the end");
  std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), size);
  position_ += size;
  return text;
}

std::size_t SectionReader::count(std::size_t minimumItemBytes) {
  const auto n = value<std::uint64_t>();
  if (n > (bytes_.size() - position_) / std::max<std::size_t>(minimumItemBytes, 1))
    throw PreparedFormatError("count past the end");
  return static_cast<std::size_t>(n);
}

void SectionReader::align(std::size_t alignment) {
  const std::size_t aligned = (position_ + alignment - 1) / alignment * alignment;
  if (aligned > bytes_.size()) throw PreparedFormatError("past the end");
  position_ = aligned;
}

void SectionReader::copy(void* out, std::size_t size) {
  if (size > bytes_.size() - position_) throw PreparedFormatError("value past the end");
  std::memcpy(out, bytes_.data() + position_, size);
  position_ += size;
}

void removeAbandonedTemporaries(const std::filesystem::path& path) {
  constexpr auto kUntouchedFor = std::chrono::hours(1);
  // A writer locks its file right after making it; one this young may not be locked yet.
  constexpr auto kMadeMoment = std::chrono::seconds(5);
  const std::string prefix = path.filename().string() + ".tmp-";
  std::error_code ec;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    std::error_code ignored;
    const auto written = entry.last_write_time(ignored);
    if (ignored || now - written < kMadeMoment) continue;
    // The writer holds a lock on its file as long as it runs; the kernel drops it when the
    // writer ends, however it ends, so a free lock is a writer gone.
    const FileDescriptor fd(::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    const bool writerGone = fd.get() >= 0 && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
    if (writerGone || now - written > kUntouchedFor) std::filesystem::remove(entry.path(), ignored);
  }
}

PreparedFileWriter::PreparedFileWriter(std::filesystem::path path, const SourceIdentity& source)
    : path_(std::move(path)), source_(source) {
  std::random_device random;
  temporary_ = path_;
  temporary_ += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(random());
  std::error_code ec;
  std::filesystem::create_directories(path_.parent_path(), ec);
  file_ = std::fopen(temporary_.c_str(), "wbxe");
  if (!file_) {
    error_ = "cannot create " + temporary_.string() + ": " + std::strerror(errno);
    return;
  }
  // Held until the file is renamed or this process ends (see removeAbandonedTemporaries).
  ::flock(::fileno(file_), LOCK_EX | LOCK_NB);
  const Header blank{};
  if (std::fwrite(&blank, sizeof blank, 1, file_) != 1) error_ = "cannot write " + temporary_.string();
  offset_ = sizeof blank;
}

PreparedFileWriter::~PreparedFileWriter() {
  if (file_) {
    std::fclose(file_);
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
  }
}

void PreparedFileWriter::add(std::uint32_t tag, const SectionWriter& section) {
  if (!error_.empty()) return;
  static const std::byte zeros[kSectionAlignment] = {};
  const std::uint64_t start = (offset_ + kSectionAlignment - 1) / kSectionAlignment * kSectionAlignment;
  const auto& bytes = section.bytes();
  if (std::fwrite(zeros, 1, start - offset_, file_) != start - offset_ ||
      std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    error_ = "cannot write " + temporary_.string() + ": " + std::strerror(errno);
    return;
  }
  entries_.push_back({tag, 0, start, bytes.size(), checksumOf(bytes)});
  offset_ = start + bytes.size();
}

std::string PreparedFileWriter::commit() {
  if (!error_.empty()) return error_;
  static const std::byte zeros[8] = {};
  const std::uint64_t tableOffset = (offset_ + 7) / 8 * 8;
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = PreparedFile::kVersion;
  header.sectionCount = static_cast<std::uint32_t>(entries_.size());
  header.tableOffset = tableOffset;
  header.fileSize = tableOffset + entries_.size() * sizeof(TableEntry);
  header.source = source_;
  header.tableChecksum = checksumOf(std::as_bytes(std::span(entries_)));
  header.headerChecksum =
      checksumOf({reinterpret_cast<const std::byte*>(&header), offsetof(Header, headerChecksum)});
  const bool written =
      std::fwrite(zeros, 1, tableOffset - offset_, file_) == tableOffset - offset_ &&
      std::fwrite(entries_.data(), sizeof(TableEntry), entries_.size(), file_) == entries_.size() &&
      std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(&header, sizeof header, 1, file_) == 1 &&
      std::fflush(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  std::error_code ec;
  if (!written || !closed) {
    std::filesystem::remove(temporary_, ec);
    return "cannot write " + temporary_.string() + ": " + std::strerror(errno);
  }
  std::filesystem::rename(temporary_, path_, ec);
  if (ec) {
    std::error_code ignored;  // the rename's error is the one to report
    std::filesystem::remove(temporary_, ignored);
    return "cannot rename into " + path_.string() + ": " + ec.message();
  }
  return {};
}

PreparedFile::OpenResult PreparedFile::open(const std::filesystem::path& path, const SourceIdentity& source) {
  const FileDescriptor fd(openRegularFile(path));
  if (fd.get() < 0) return {nullptr, errno == EINVAL ? "is not a regular file" : "missing"};
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return {nullptr, "cannot be read"};
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size < sizeof(Header)) return {nullptr, "truncated"};
  Header header{};
  if (::pread(fd.get(), &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header))
    return {nullptr, "cannot be read"};
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) return {nullptr, "not a prepared region file"};
  if (header.headerChecksum !=
      checksumOf({reinterpret_cast<const std::byte*>(&header), offsetof(Header, headerChecksum)}))
    return {nullptr, "damaged header"};
  if (header.version != kVersion)
    return {nullptr, "version " + std::to_string(header.version) + ", not " + std::to_string(kVersion)};
  if (!(header.source == source)) return {nullptr, "stale: the source file changed"};
  if (header.fileSize != size) return {nullptr, size < header.fileSize ? "truncated" : "damaged: wrong size"};
  if (header.tableOffset < sizeof(Header) ||
      header.tableOffset + std::uint64_t{header.sectionCount} * sizeof(TableEntry) != size)
    return {nullptr, "damaged section table"};

  std::vector<TableEntry> table(header.sectionCount);
  const auto tableBytes = static_cast<ssize_t>(table.size() * sizeof(TableEntry));
  if (::pread(fd.get(), table.data(), static_cast<std::size_t>(tableBytes),
              static_cast<off_t>(header.tableOffset)) != tableBytes ||
      checksumOf(std::as_bytes(std::span(table))) != header.tableChecksum)
    return {nullptr, "damaged section table"};
  for (const TableEntry& entry : table) {
    if (entry.offset < sizeof(Header) || entry.offset % kSectionAlignment != 0 ||
        entry.size > header.tableOffset || entry.offset > header.tableOffset - entry.size)
      return {nullptr, "damaged section table"};
  }

  // A small file is faulted in at once: it is read whole right away.
  void* mapping = ::mmap(nullptr, size, PROT_READ,
                         MAP_SHARED | (size <= kCheckThroughMapping ? MAP_POPULATE : 0), fd.get(), 0);
  if (mapping == MAP_FAILED) return {nullptr, std::string("cannot be mapped: ") + std::strerror(errno)};
  std::shared_ptr<PreparedFile> file(new PreparedFile);
  file->path_ = path;
  file->data_ = static_cast<const std::byte*>(mapping);
  file->size_ = size;
  // The registered checks find their arrays through the mapping; their items are checked on the
  // bytes read for the checksums.
  std::vector<FileRange> ranges;
  for (const TableEntry& entry : table) {
    FileRange range{entry.offset, entry.size, {}};
    file->sections_.push_back({entry.tag, entry.offset, entry.size, false});
    for (const auto& [tag, checks] : registeredChecks()) {
      if (tag != entry.tag) continue;
      try {
        SectionReader section({file->data_ + entry.offset, static_cast<std::size_t>(entry.size)}, file);
        for (ItemCheck& check : checks(section)) {
          const auto offset = static_cast<std::uint64_t>(check.first - file->data_);
          if (offset < entry.offset || offset > entry.offset + entry.size ||
              check.count * check.itemSize > entry.offset + entry.size - offset)
            throw PreparedFormatError("items outside their section");
          range.checks.emplace_back(offset, std::move(check));
        }
      } catch (const PreparedFormatError& e) {
        return {nullptr, std::string("damaged: ") + e.what()};
      }
      file->sections_.back().checked = true;
    }
    ranges.push_back(std::move(range));
  }
  const auto results = checkRanges(fd.get(), size, ranges);
  if (!results) return {nullptr, "cannot be read"};
  for (std::size_t i = 0; i < table.size(); ++i) {
    if ((*results)[i].checksum != table[i].checksum) return {nullptr, "damaged: a checksum does not match"};
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!(*results)[i].itemsOk) return {nullptr, "damaged: its tables do not hold together"};
  }
  return {std::move(file), {}};
}

PreparedFile::~PreparedFile() {
  if (data_) ::munmap(const_cast<std::byte*>(data_), size_);
}

bool PreparedFile::checkedWhenOpened(std::uint32_t tag) const {
  return std::any_of(sections_.begin(), sections_.end(),
                     [tag](const Entry& entry) { return entry.tag == tag && entry.checked; });
}

std::optional<SectionReader> PreparedFile::section(std::uint32_t tag) const {
  for (const Entry& entry : sections_) {
    if (entry.tag == tag)
      return SectionReader({data_ + entry.offset, static_cast<std::size_t>(entry.size)}, shared_from_this());
  }
  return std::nullopt;
}

}  // namespace geo
