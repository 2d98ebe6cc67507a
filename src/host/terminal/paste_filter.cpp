/*
 * Passes keys through outside a paste and, inside one, up to the first that is not a single
 * printable character, which is swallowed with the beep.
 */
#include "host/terminal/paste_filter.h"

namespace kestovar {
namespace {

constexpr int kFirstPrintable = 32;

bool Printable(const Text& key) { return key.size() == 1 && Code(key[0]) >= kFirstPrintable; }

}  // namespace

PasteFilter::Outcome PasteFilter::Take(const DecodedKey& decoded) {
  switch (decoded.paste) {
    case PasteMark::kStart:
      pasting_ = true;
      cut_ = false;
      return {};
    case PasteMark::kEnd:
      pasting_ = false;
      return {};
    case PasteMark::kNone:
      break;
  }
  // Bytes with no meaning do not cut a paste short.
  if (!pasting_ || decoded.key.empty()) return {decoded.key};
  if (cut_) return {};
  if (Printable(decoded.key)) return {decoded.key};
  cut_ = true;
  return {"", true};
}

}  // namespace kestovar
