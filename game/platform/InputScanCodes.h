// The one table from SDL's physical scancodes to the game's set-1 keyboard
// scan codes (extended keys are 0x80 plus their code, as the arrows 0xC8,
// 0xD0, 0xCB, 0xCD). Keys without a code give 0.
#pragma once

namespace platform {

unsigned char scanCodeFromSdl(int sdlScancode);

// Scan codes the game and its tests name.
namespace scan {
constexpr unsigned char Escape = 0x01, Key1 = 0x02, Key0 = 0x0B, Q = 0x10, W = 0x11, E = 0x12,
                        R = 0x13, A = 0x1E, S = 0x1F, D = 0x20, LeftControl = 0x1D,
                        LeftShift = 0x2A, RightShift = 0x36, Space = 0x39, F1 = 0x3B, F10 = 0x44,
                        F11 = 0x57, F12 = 0x58, Return = 0x1C, Up = 0xC8, Down = 0xD0, Left = 0xCB,
                        Right = 0xCD;
} // namespace scan

} // namespace platform
