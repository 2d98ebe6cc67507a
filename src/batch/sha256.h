#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace kestovar {

// SHA-256 over bytes given piece by piece.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(std::span<const std::uint8_t> bytes);
  // The digest in lower-case hexadecimal, as sha256sum writes it; starts over afterwards.
  std::string HexDigest();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace kestovar
