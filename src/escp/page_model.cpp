#include "escp/page_model.h"

namespace kestovar::escp {

int InkDepth(const Style& style) {
  return style.script == Script::kSuper ? kCharacterSpaceHeight * 2 / 3 : kCharacterSpaceHeight;
}

}  // namespace kestovar::escp
