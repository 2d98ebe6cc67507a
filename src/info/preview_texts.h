#pragma once

#include "info/preview_book.h"

namespace kestovar {

// The maker's pages about its other products and services.
const PreviewBook& ShippedPreviews();

}  // namespace kestovar
