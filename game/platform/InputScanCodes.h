// The one table from SDL's physical scancodes to the game's set-1 keyboard
// scan codes (extended keys are 0x80 plus their code, as the arrows 0xC8,
// 0xD0, 0xCB, 0xCD). Keys without a code give 0.
#pragma once

namespace platform {

unsigned char scanCodeFromSdl(int sdlScancode);

// Scan codes the game and its tests name.
namespace scan {
constexpr unsigned char Escape = 0x01, Key1 = 0x02, Key0 = 0x0B, Q = 0x10, W = 0x11, E = 0x12,
                        R = 0x13, T = 0x14, P = 0x19, A = 0x1E, S = 0x1F, D = 0x20, F = 0x21,
                        G = 0x22, H = 0x23, J = 0x24, K = 0x25, L = 0x26, Z = 0x2C, X = 0x2D,
                        C = 0x2E, V = 0x2F, B = 0x30, N = 0x31, M = 0x32, LeftControl = 0x1D,
                        LeftShift = 0x2A, RightShift = 0x36, Space = 0x39, F1 = 0x3B, F2 = 0x3C,
                        F3 = 0x3D, F4 = 0x3E, F7 = 0x41, F8 = 0x42, F10 = 0x44, F11 = 0x57,
                        F12 = 0x58, Return = 0x1C, Up = 0xC8, Down = 0xD0, Left = 0xCB,
                        Right = 0xCD;
} // namespace scan

} // namespace platform
