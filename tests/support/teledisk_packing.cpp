// TeleDisk's advanced compression for test fixtures: the file's data after its 12-byte header
// coded in LZHUF's adaptive Huffman code, every byte as a literal (no back references), which
// any LZHUF decoder reads; the header says "td" and its check is made anew.
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "support/archived_diskette.h"

namespace kestovar::testing {
namespace {

constexpr int kLookahead = 60;
constexpr int kThreshold = 2;
// 256 - 2 + 60 gives 314 symbols, hence 627 nodes with the root at 626. Symbols above 255 are
// never sent here, but they must be in the tree for it to match the decoder's.
constexpr int kSymbols = 256 - kThreshold + kLookahead;
constexpr int kTable = kSymbols * 2 - 1;
constexpr int kRoot = kTable - 1;
constexpr unsigned kMostFrequent = 0x8000;

// Nodes lie in order of rising frequency, and siblings are neighbours: son_ names the first of the
// pair. A son_ value of kTable or more marks a leaf, and parent_ at symbol + kTable finds that
// leaf's node.
class AdaptiveHuffman {
 public:
  AdaptiveHuffman() {
    for (int i = 0; i < kSymbols; ++i) {
      freq_[i] = 1;
      son_[i] = i + kTable;
      parent_[i + kTable] = i;
    }
    for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
      freq_[j] = freq_[i] + freq_[i + 1];
      son_[j] = i;
      parent_[i] = parent_[i + 1] = j;
    }
    // This entry past the root exceeds any count, so the search in Update stops there. The root's
    // parent of 0 ends the climb.
    freq_[kTable] = 0xFFFF;
    parent_[kRoot] = 0;
  }

  // Appends the symbol's code, root first, and counts the symbol.
  template <typename PutBit>
  void Encode(int symbol, PutBit put) {
    std::array<int, 64> bits{};
    int length = 0;
    for (int node = parent_[symbol + kTable]; node != kRoot; node = parent_[node]) {
      // Pairs start at even indices, so the low bit tells the siblings apart. Bits are gathered
      // from leaf to root and sent in reverse.
      bits.at(length++) = node & 1;
    }
    while (length > 0) put(bits[--length]);
    // Counting follows sending, since the decoder can adapt its tree only once it knows the
    // symbol.
    Update(symbol);
  }

 private:
  // Halves the leaf counts, rounding up so that none reaches 0, and packs the leaves at the front.
  // Each pair's sum is then inserted where the order by frequency holds.
  void Rebuild() {
    int j = 0;
    for (int i = 0; i < kTable; ++i) {
      if (son_[i] >= kTable) {
        freq_[j] = (freq_[i] + 1) / 2;
        son_[j] = son_[i];
        ++j;
      }
    }
    for (int i = 0, node = kSymbols; node < kTable; i += 2, ++node) {
      const unsigned f = freq_[node] = freq_[i] + freq_[i + 1];
      // The sum is at least freq_[i + 1], so this walk back stops there at the latest.
      int k = node - 1;
      while (f < freq_[k]) --k;
      ++k;
      std::copy_backward(freq_.begin() + k, freq_.begin() + node, freq_.begin() + node + 1);
      freq_[k] = f;
      std::copy_backward(son_.begin() + k, son_.begin() + node, son_.begin() + node + 1);
      son_[k] = i;
    }
    for (int i = 0; i < kTable; ++i) {
      const int k = son_[i];
      parent_[k] = i;
      if (k < kTable) parent_[k + 1] = i;
    }
  }

  void Update(int symbol) {
    if (freq_[kRoot] == kMostFrequent) Rebuild();
    int c = parent_[symbol + kTable];
    do {
      const unsigned k = ++freq_[c];
      int l = c + 1;
      // A count that overtakes its neighbour moves to the last node with a smaller count. For
      // symbol 0 in a new tree, node 0 rises to 2 and changes places with node 313, as node 314
      // already holds 2; the climb goes on from 313.
      if (k > freq_[l]) {
        while (k > freq_[++l]) {
        }
        --l;
        freq_[c] = freq_[l];
        freq_[l] = k;
        const int i = son_[c];
        parent_[i] = l;
        if (i < kTable) parent_[i + 1] = l;
        const int j = son_[l];
        son_[l] = i;
        parent_[j] = c;
        if (j < kTable) parent_[j + 1] = c;
        son_[c] = j;
        c = l;
      }
    } while ((c = parent_[c]) != 0);
  }

  std::array<unsigned, kTable + 1> freq_{};
  std::array<int, kTable + kSymbols> parent_{};
  std::array<int, kTable> son_{};
};

// The header's check: TeleDisk's CRC-16 of its first ten bytes, low byte first.
std::string HeaderCheck(const std::string& header) {
  unsigned crc = 0;
  for (int i = 0; i < 10; ++i) {
    crc ^= static_cast<unsigned>(static_cast<std::uint8_t>(header[i])) << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000 ? crc << 1 ^ 0xA097 : crc << 1) & 0xFFFF;
  }
  return {static_cast<char>(crc & 0xFF), static_cast<char>(crc >> 8)};
}

}  // namespace

void PackTeleDisk(const std::filesystem::path& plain, const std::filesystem::path& out) {
  std::ifstream in(plain, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || bytes.compare(0, 2, "TD") != 0) {
    throw std::invalid_argument(plain.string() + " is no plain TeleDisk file");
  }
  // The signature and eight header bytes make the ten that the check covers; its two bytes
  // complete the twelve.
  std::string packed = "td" + bytes.substr(2, 8);
  packed += HeaderCheck(packed);
  AdaptiveHuffman code;
  unsigned byte = 0;
  int filled = 0;
  auto put = [&](int bit) {
    byte = byte << 1 | static_cast<unsigned>(bit);
    if (++filled == 8) {
      packed.push_back(static_cast<char>(byte));
      byte = 0;
      filled = 0;
    }
  };
  for (std::size_t i = 12; i < bytes.size(); ++i)
    code.Encode(static_cast<std::uint8_t>(bytes[i]), put);
  // The last bits move to the top of their byte: three bits are shifted left by five, and zeros
  // fill the rest.
  if (filled > 0) packed.push_back(static_cast<char>(byte << (8 - filled)));
  std::ofstream(out, std::ios::binary) << packed;
}

}  // namespace kestovar::testing
