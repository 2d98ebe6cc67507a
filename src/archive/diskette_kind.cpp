/*
 * Turns the two kind enumerations into the words that messages show: KindName gives a bare name,
 * and Described builds on the container's name to give a phrase ready for the middle of a
 * sentence.
 */
#include "archive/diskette_kind.h"

namespace kestovar::archive {

std::string_view KindName(ImageKind kind) {
  switch (kind) {
    case ImageKind::kRaw:
      return "raw sector image";
    case ImageKind::kImageDisk:
      return "ImageDisk";
    case ImageKind::kTeleDisk:
      return "TeleDisk";
    case ImageKind::kCopyQm:
      return "CopyQM";
  }
  return "";
}

std::string_view KindName(ContainerKind kind) {
  switch (kind) {
    case ContainerKind::kNone:
      return "";
    case ContainerKind::kZip:
      return "zip";
    case ContainerKind::kSevenZip:
      return "7z";
    case ContainerKind::kTar:
      return "tar";
    case ContainerKind::kCompressed:
      return "compressed file";
  }
  return "";
}

std::string Described(ContainerKind kind) {
  // The general form below would give "the compressed file archive".
  if (kind == ContainerKind::kCompressed) return "the compressed file";
  return "the " + std::string(KindName(kind)) + " archive";
}

}  // namespace kestovar::archive
