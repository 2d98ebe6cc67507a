#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/diskette_kind.h"
#include "archive/sector_image.h"
#include "fat/volume.h"

namespace kestovar {

// A file or folder of a diskette as the record holds it. Texts are UTF-8.
struct CataloguedFile {
  std::string path;  // from the root, '/'-separated; long names where the directory has them
  bool folder = false;
  std::uint64_t size = 0;  // a folder's: the bytes of its clusters
  std::string modified;    // "YYYY-MM-DDTHH:MM:SS"; empty when the entry holds no real date
  std::string attributes;  // of R, H, S, D, A in that order, as the entry sets them
  std::string sha256;      // empty for a folder and a damaged file
  bool damaged = false;

  bool operator==(const CataloguedFile&) const = default;
};

// What an image holds, beside what its labels say.
struct ImageCatalogue {
  std::optional<std::uint64_t> fileSize;  // of the file given; nullopt for a folder
  std::string fileSha256;
  std::string sectorsSha256;  // of the diskette's sectors in their order
  std::string kind;           // "raw", "ImageDisk", ...; empty for a folder
  std::string container;      // "zip", ...; empty for none
  // Nullopt where no volume could be read.
  struct Volume {
    std::uint32_t bytesPerSector = 0, sectorsPerTrack = 0, heads = 0, cylinders = 0;
    std::uint32_t totalSectors = 0;
    int fatBits = 0;
    std::string oemName;
    std::optional<std::uint32_t> serial;
    std::string rootLabel, bootLabel;
    std::uint64_t freeBytes = 0;
    std::vector<CataloguedFile> files;
    bool operator==(const Volume&) const = default;
  };
  std::optional<Volume> volume;
  std::vector<std::uint32_t> unreadableSectors;

  bool operator==(const ImageCatalogue&) const = default;
};

// The size and SHA-256 of a file or block device, read through; nullopt when it cannot be read.
std::optional<std::pair<std::uint64_t, std::string>> FileDigest(const std::filesystem::path& path);

// The volume's facts and its whole tree; nullopt when it holds no readable volume.
std::optional<ImageCatalogue::Volume> CatalogueVolume(fat::Volume& volume);
std::optional<ImageCatalogue::Volume> CatalogueVolume(std::unique_ptr<fat::BlockSource> source);

// A raw image or device in place, and a diskette decoded into memory.
ImageCatalogue CatalogueRawImage(const std::filesystem::path& path);
ImageCatalogue CatalogueHeldImage(const std::shared_ptr<const archive::SectorImage>& image);

// The kinds as the record names them: "raw", "ImageDisk", "TeleDisk", "CopyQM"; "zip", "7z",
// "tar", "compressed", and "" for no container.
std::string RecordedKind(archive::ImageKind kind);
std::string RecordedKind(archive::ContainerKind kind);

// "YYYY-MM-DDTHH:MM:SS" of a directory entry's date and time; empty for no real date.
std::string DosDateTime(std::uint16_t date, std::uint16_t time);

}  // namespace kestovar
