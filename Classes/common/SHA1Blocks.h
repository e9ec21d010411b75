// The SHA-1 compression function over whole 64-byte blocks, with a portable and an x86 SHA
// extensions version; SHA1 picks the fastest one the processor runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sha1_blocks {

/// Signature shared by the implementations: folds `blocks` 64-byte blocks into `state`.
using CompressFunction = void (*)(uint32_t state[5], const unsigned char* data, size_t blocks);

/// Plain C++ version, on every processor.
void compressPortable(uint32_t state[5], const unsigned char* data, size_t blocks);
/// The SHA extensions version, or null when this processor (or compiler target) lacks them.
CompressFunction hardwareCompress();
/// The version SHA1 uses: the hardware one when available, else the portable one.
CompressFunction bestCompress();

}  // namespace sha1_blocks
