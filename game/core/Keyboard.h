// The keyboard as held state: 256 bytes by scan code, bit 7 set while the key
// is down, read once per frame. A keyboard whose device could not be made
// answers like a missing one: nothing down.
#pragma once

class Keyboard {
public:
    // Makes the device, acquires it and clears the keys.
    Keyboard();
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Reads the state; on a failed read acquires again and reads once more.
    // When that fails the previous state stays.
    bool update();
    // Clear the keys, then acquire or release the device.
    bool acquire();
    bool unacquire();

    bool isDown(unsigned char code) const { return (keys[code] & 0x80) != 0; }
    bool working() const { return device; }

    unsigned char keys[256];

private:
    bool device = false;
};
