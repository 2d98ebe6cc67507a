/*
 * Decides key by key how much of a paste reaches the program, remembering between calls how far
 * the current paste has got.
 */
#include "platform/paste_filter.h"

namespace kestovar {
namespace {

constexpr int kFirstPrintable = 32;

bool Printable(const Text& key) { return key.size() == 1 && Code(key[0]) >= kFirstPrintable; }

}  // namespace

PasteFilter::Outcome PasteFilter::Take(const PolledKey& polled, KeyRead read) {
  if (polled.paste == 0 || polled.key.empty()) return {polled.key};
  if (polled.paste != paste_) {
    paste_ = polled.paste;
    taken_ = false;
    cut_ = false;
  }
  if (cut_) return {};
  if (taken_ || !Printable(polled.key)) {
    cut_ = true;
    // Only the first dropped key asks for the beep; later ones leave at the cut_ test.
    return {"", true};
  }
  if (read == KeyRead::kOneKey) taken_ = true;
  return {polled.key};
}

}  // namespace kestovar
