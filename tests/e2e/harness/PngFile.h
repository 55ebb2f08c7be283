// Writes a captured frame as an 8-bit RGB PNG file (top row first), so a
// failed run's last picture and the README's screenshots open anywhere.
#pragma once

#include "render/FrameCapture.h"

#include <string>

namespace e2e {

// False when the file cannot be written or the frame is empty.
bool writePng(const std::string& path, const render::CapturedFrame& frame);

} // namespace e2e
