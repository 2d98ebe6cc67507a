#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace kestovar::fat {

// Where a volume's bytes come from: an image file, a block device or a buffer. Every read and
// write is checked against the size first, so none reaches past the end of the source.
class BlockSource {
 public:
  virtual ~BlockSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Fills into with the bytes at offset; throws Error.
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into);
  // Throws Error; kReadOnly for a source opened for reading only.
  void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  // Makes what was written so far last before anything written later.
  virtual void Flush() {}

 protected:
  virtual void ReadInside(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
  virtual void WriteInside(std::uint64_t offset, std::span<const std::uint8_t> bytes);

 private:
  void CheckBounds(std::uint64_t offset, std::size_t count) const;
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

// An open descriptor of an image file or a block device, read with pread (and written with
// pwrite when it was opened for writing); it is closed at the end.
class DescriptorSource : public BlockSource {
 public:
  DescriptorSource(int fd, std::uint64_t size, bool writable)
      : fd_(fd), size_(size), writable_(writable) {}
  ~DescriptorSource() override;
  DescriptorSource(const DescriptorSource&) = delete;
  DescriptorSource& operator=(const DescriptorSource&) = delete;
  std::uint64_t Size() const override { return size_; }
  void Flush() override;

 protected:
  void ReadInside(std::uint64_t offset, std::span<std::uint8_t> into) override;
  void WriteInside(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;

 private:
  int fd_;
  std::uint64_t size_;
  bool writable_;
};

enum class Access { kRead, kReadWrite };

// Opens an image file or a block device, its size taken from the file or asked of the device.
// Throws Error: kUnreadable with the errno, kUnwritable when it cannot be opened for writing,
// kReadOnly for writing into an image file that has no write permission bits, whoever asks.
std::unique_ptr<BlockSource> OpenPathSource(const std::filesystem::path& path,
                                            Access access = Access::kRead);

}  // namespace kestovar::fat
