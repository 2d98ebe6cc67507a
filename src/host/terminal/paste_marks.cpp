/*
 * Counts pastes from 1 at each start mark, so that 0 on a key means it came outside a paste.
 */
#include "host/terminal/paste_marks.h"

namespace kestovar {

PolledKey PasteMarks::Mark(const DecodedKey& decoded) {
  switch (decoded.paste) {
    case PasteMark::kStart:
      ++pastes_;
      pasting_ = true;
      return {};
    case PasteMark::kEnd:
      pasting_ = false;
      return {};
    case PasteMark::kNone:
      break;
  }
  return {decoded.key, pasting_ ? pastes_ : 0};
}

}  // namespace kestovar
