// Playing time of an MPEG audio file, summed from its frame headers.
#pragma once

#include <string>

namespace zen {

/// Seconds of audio in MPEG-1/2/2.5 layer I-III data: an ID3v2 tag at the start, a trailing ID3v1 tag
/// and bytes between frames are skipped; a Xing/Info header frame holds no audio. 0 when no frame is found.
double mpegAudioDuration(const std::string& bytes);

}  // namespace zen
