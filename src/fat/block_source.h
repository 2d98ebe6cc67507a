#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace kestovar::fat {

// Where a volume's bytes come from: an image file, a block device or a buffer. Every read is
// checked against the size first, so no read reaches past the end of the source.
class BlockSource {
 public:
  virtual ~BlockSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Fills into with the bytes at offset; throws Error.
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into);

 protected:
  virtual void ReadInside(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
};

// A view of bytes held elsewhere; they must outlive the source.
class BufferSource : public BlockSource {
 public:
  explicit BufferSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }

 protected:
  void ReadInside(std::uint64_t offset, std::span<std::uint8_t> into) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// An open descriptor of an image file or a block device, read with pread; it is closed at the
// end.
class DescriptorSource : public BlockSource {
 public:
  DescriptorSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~DescriptorSource() override;
  DescriptorSource(const DescriptorSource&) = delete;
  DescriptorSource& operator=(const DescriptorSource&) = delete;
  std::uint64_t Size() const override { return size_; }

 protected:
  void ReadInside(std::uint64_t offset, std::span<std::uint8_t> into) override;

 private:
  int fd_;
  std::uint64_t size_;
};

// Opens an image file or a block device for reading, its size taken from the file or asked of
// the device. Throws Error (kUnreadable with the errno).
std::unique_ptr<BlockSource> OpenPathSource(const std::filesystem::path& path);

}  // namespace kestovar::fat
