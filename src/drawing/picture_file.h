#pragma once

#include <cstdio>
#include <filesystem>

namespace kestovar::drawing {

// kExisting: the page's file was made by the thread that hands out the pages, in page order,
// so that the page files always run on without a gap, as the removal after a signal expects.
// A drawing thread only writes into it: a file removed meanwhile stays removed.
enum class FileOpening { kCreate, kExisting };

// The file emptied for writing; null with errno set when it cannot be opened.
std::FILE* OpenForWriting(const std::filesystem::path& path, FileOpening opening);

// Makes the empty file that a drawing thread then writes. Throws DrawingError.
void CreatePictureFile(const std::filesystem::path& path);

}  // namespace kestovar::drawing
