/*
 * Gathers what can be told of one diskette image: digests, the volume's layout and labels, and a
 * record of each file and folder the walk reports. A raw image is read from its path, a held one
 * from memory; both then pass through the same volume cataloguing, which walks the tree with a
 * visitor that hashes and records as it goes. Damage narrows the result instead of ending it: what
 * was gathered before a FAT error is kept. Text from the diskette is turned into UTF-8 on the way.
 */
#include "batch/image_catalogue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "archive/diskette_kind.h"
#include "batch/sha256.h"
#include "fat/fat_error.h"
#include "fat/volume_tree.h"
#include "files/unique_fd.h"
#include "host/codepage/cp437.h"
#include "host/codepage/utf8.h"

namespace kestovar {
namespace {

constexpr std::size_t kReadPiece = 1 << 20;

// The cast keeps bytes from 0x80 up from turning negative where char is signed: 0x81 must reach
// the table as 129 to give "ü".
std::string Cp437Text(const std::string& bytes) {
  std::string utf8;
  for (const char c : bytes) AppendUtf8(utf8, Cp437Glyph(static_cast<unsigned char>(c)));
  return utf8;
}

// A long name's UTF-16 as UTF-8; a surrogate without its pair becomes U+FFFD.
std::string Utf16Text(const std::u16string& text) {
  std::string utf8;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The ++i consumes the
      // low half, which would otherwise come round again as a lone surrogate.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = U'\uFFFD';
    }
    AppendUtf8(utf8, c);
  }
  return utf8;
}

// Joins the names from the outermost folder inwards with "/", none leading. The short name stands
// in only where an entry has no long one.
std::string PathText(const std::vector<fat::EntryName>& path) {
  std::string text;
  for (const fat::EntryName& name : path) {
    if (!text.empty()) text += '/';
    text += name.longName.empty() ? Cp437Text(name.shortName) : Utf16Text(name.longName);
  }
  return text;
}

// Letters come in the table's order, whatever the bits' values: read-only together with 0x20 gives
// "RA", no known bit an empty string.
std::string Attributes(std::uint8_t attributes) {
  std::string letters;
  constexpr std::pair<std::uint8_t, char> kLetters[] = {{fat::attribute::kReadOnly, 'R'},
                                                        {fat::attribute::kHidden, 'H'},
                                                        {fat::attribute::kSystem, 'S'},
                                                        {fat::attribute::kDirectory, 'D'},
                                                        {0x20, 'A'}};
  for (const auto& [bit, letter] : kLetters) {
    if ((attributes & bit) != 0) letters += letter;
  }
  return letters;
}

// Strips the padding of fixed-width fields, spaces and NULs in any mix, from the end only; a field
// of nothing else becomes empty.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// Hashes each file's content as the walk hands it on, and records the file.
class Cataloguer : public fat::TreeVisitor {
 public:
  explicit Cataloguer(std::vector<CataloguedFile>& files) : files_(files) {}
  void Content(std::span<const std::uint8_t> piece) override { digest_.Add(piece); }
  void Entry(const fat::TreeEntry& entry) override {
    // Taken for folders and damaged files too, though theirs is dropped below: the one digest_
    // serves the whole walk, and a file's pieces must come before its entry.
    const std::string sha256 = digest_.HexDigest();
    CataloguedFile file{.path = PathText(entry.path),
                        .folder = entry.entry.IsDirectory(),
                        .size = entry.size,
                        .modified = DosDateTime(entry.entry.writeDate, entry.entry.writeTime),
                        .attributes = Attributes(entry.entry.attributes),
                        .sha256 = "",
                        .damaged = entry.damaged};
    if (!file.folder && !file.damaged) file.sha256 = sha256;
    files_.push_back(std::move(file));
  }

 private:
  std::vector<CataloguedFile>& files_;
  Sha256 digest_;
};

std::string HexDigestOf(std::span<const std::uint8_t> bytes) {
  Sha256 digest;
  digest.Add(bytes);
  return digest.HexDigest();
}

}  // namespace

// Unpacks the FAT bit fields; 0x166F and 0x73C5 give "1991-03-15T14:30:10". Seconds are stored
// halved, so the field can reach 62. Values out of range, such as the zero date of an entry never
// stamped, give an empty string.
std::string DosDateTime(std::uint16_t date, std::uint16_t time) {
  const int year = 1980 + (date >> 9), month = (date >> 5) & 0xF, day = date & 0x1F;
  const int hours = time >> 11, minutes = (time >> 5) & 0x3F, seconds = (time & 0x1F) * 2;
  if (month < 1 || month > 12 || day < 1 || hours > 23 || minutes > 59 || seconds > 59) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hours,
                minutes, seconds);
  return text;
}

// The size is counted from the bytes hashed, so both describe the same content. A read error gives
// nullopt, never the digest of a part; an empty file gives size 0 and the digest of no bytes.
std::optional<std::pair<std::uint64_t, std::string>> FileDigest(const std::filesystem::path& path) {
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.Valid()) return std::nullopt;
  Sha256 digest;
  std::vector<std::uint8_t> piece(kReadPiece);
  std::uint64_t size = 0;
  for (;;) {
    const ssize_t got = ::read(file.Get(), piece.data(), piece.size());
    // A signal cut the read short before any byte came; it is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    digest.Add(std::span(piece).first(static_cast<std::size_t>(got)));
    size += static_cast<std::uint64_t>(got);
  }
  return std::pair{size, digest.HexDigest()};
}

std::optional<ImageCatalogue::Volume> CatalogueVolume(fat::Volume& volume) {
  ImageCatalogue::Volume facts;
  const fat::Geometry& g = volume.geometry();
  facts.bytesPerSector = g.bytesPerSector;
  facts.sectorsPerTrack = g.sectorsPerTrack;
  facts.heads = g.heads;
  facts.totalSectors = g.totalSectors;
  // A damaged boot sector may hold zeros here, which must not be divided by. 1440 sectors with 9 a
  // track and 2 heads give 80 cylinders; a remainder is dropped.
  if (g.sectorsPerTrack != 0 && g.heads != 0) {
    facts.cylinders = g.totalSectors / (g.sectorsPerTrack * g.heads);
  }
  facts.fatBits = g.fatBits;
  facts.oemName = Cp437Text(Trimmed(g.oemName));
  facts.serial = g.serial;
  facts.bootLabel = Cp437Text(Trimmed(g.bootLabel));
  // Each step keeps what the ones before it found: an error during the walk leaves the label, the
  // free bytes and the files recorded so far.
  try {
    facts.rootLabel = Cp437Text(volume.Label());
    facts.freeBytes = std::uint64_t{volume.FreeClusters()} * g.ClusterBytes();
    Cataloguer cataloguer(facts.files);
    fat::WalkTree(volume, cataloguer);
  } catch (const fat::Error&) {
    // The tables themselves cannot be read: the layout is all there is to tell.
  }
  return facts;
}

// Gives nullopt when no volume can be opened on the source; later FAT errors are caught in the
// overload above.
std::optional<ImageCatalogue::Volume> CatalogueVolume(std::unique_ptr<fat::BlockSource> source) {
  try {
    fat::Volume volume(std::move(source));
    return CatalogueVolume(volume);
  } catch (const fat::Error&) {
    return std::nullopt;
  }
}

// Digest and volume are read independently: a file without a readable FAT volume still gets its
// size and digests.
ImageCatalogue CatalogueRawImage(const std::filesystem::path& path) {
  ImageCatalogue catalogue;
  catalogue.kind = RecordedKind(archive::ImageKind::kRaw);
  if (const auto digest = FileDigest(path)) {
    catalogue.fileSize = digest->first;
    catalogue.fileSha256 = digest->second;
    // The file is the diskette's sectors.
    catalogue.sectorsSha256 = digest->second;
  }
  try {
    catalogue.volume = CatalogueVolume(fat::OpenPathSource(path, fat::Access::kRead));
  } catch (const fat::Error&) {
  }
  return catalogue;
}

// The file's own size and digest stay unset, since only the sectors are at hand. The volume's
// source shares ownership of the image, which must not be null.
ImageCatalogue CatalogueHeldImage(const std::shared_ptr<const archive::SectorImage>& image) {
  ImageCatalogue catalogue;
  catalogue.kind = RecordedKind(image->kind);
  catalogue.sectorsSha256 = HexDigestOf(image->bytes);
  catalogue.unreadableSectors = image->unreadableSectors;
  catalogue.volume = CatalogueVolume(std::make_unique<archive::SectorImageSource>(image));
  return catalogue;
}

std::string RecordedKind(archive::ImageKind kind) {
  return kind == archive::ImageKind::kRaw ? "raw" : std::string(archive::KindName(kind));
}

std::string RecordedKind(archive::ContainerKind kind) {
  return kind == archive::ContainerKind::kCompressed ? "compressed"
                                                     : std::string(archive::KindName(kind));
}

}  // namespace kestovar
