/*
 * Places full-size, raised and lowered characters within one line's character space, in paper
 * units.
 */
#include "escp/page_model.h"

namespace kestovar::escp {

int BaselineDepth(const Style& style) {
  switch (style.script) {
    case Script::kSuper:
      return kCapitalHeight * 2 / 3;
    case Script::kSub:
      // 270 - 60 * 2 / 3 = 230, which is 20 units below the normal baseline at 210.
      return kCharacterSpaceHeight - (kCharacterSpaceHeight - kCapitalHeight) * 2 / 3;
    case Script::kNone:
      break;
  }
  return kCapitalHeight;
}

int CapitalHeight(const Style& style) {
  return style.script == Script::kNone ? kCapitalHeight : kCapitalHeight * 2 / 3;
}

int InkDepth(const Style& style) {
  return style.script == Script::kSuper ? kCharacterSpaceHeight * 2 / 3 : kCharacterSpaceHeight;
}

}  // namespace kestovar::escp
