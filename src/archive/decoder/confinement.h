#pragma once

namespace kestovar::archive::decoding {

// Confines the decoding process before it reads a byte of its input: no descriptor beyond its
// own, limits on its memory, processor time, file sizes and descriptors, and a system call
// filter that lets it read and write what it holds, manage its memory, make files in memory
// and end; any other call (an open of a path, a socket, an exec) ends it at once. Returns false
// when the system cannot confine it, which then must not decode.
bool ConfineDecoding();

}  // namespace kestovar::archive::decoding
