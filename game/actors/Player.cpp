// The player record's construction, reset and animation-key table, and the
// live player pointer.
#include "actors/Player.h"

#include "actors/GameNumbers.h"

// Stays null until the game's start-up sets it, so code that may run before then has to check it.
Player* g_player = nullptr;

namespace {

// One row of the player's key table: setAnimation matches `key` and copies the two frame bounds.
struct AnimationRange {
    int key;
    int firstFrame;
    int lastFrame;
};

// The four dying keys do not start at their key frame.
constexpr AnimationRange kRanges[] = {
    {0, 0, 39},      {40, 40, 46},    {47, 47, 60},    {61, 61, 66},
    {67, 67, 73},    {74, 74, 95},    {96, 96, 112},   {113, 113, 122},
    {123, 123, 135}, {136, 136, 154}, {155, 155, 161}, {162, 162, 169},
    {170, 172, 178}, {178, 179, 184}, {186, 191, 197}, {191, 184, 190},
};

} // namespace

// Faces (0, 0, -1) with an empty range 0..0 and frame 0, so frame 1 is the next frame.
Player::Player()
    : health(100.0f), trail(nullptr), yaw(270.0f), weapon(WeaponId::kHandgun), dead(false),
      spawnPosition(0.0f, 0.0f, 0.0f), animationSpeed(0.25f)
{
    position = Vector3(0.0f, 0.0f, 0.0f);
    facing = Vector3(0.0f, 0.0f, -1.0f);
    firstFrame = 0;
    lastFrame = 0;
    frame = 0;
    nextFrame = 1;
    interpolation = 0.0f;
    loop = 1;
}

void Player::reset(float x, float y, float z, float newHealth)
{
    interpolation = 0.0f;
    firstFrame = 0;
    lastFrame = 0;
    nextFrame = 1;
    // Unlike the constructor, reset faces +z.
    facing = Vector3(0.0f, 0.0f, 1.0f);
    yaw = 270.0f;
    weapon = WeaponId::kHandgun;
    position = Vector3(x, y, z);
    health = newHealth;
    loop = 1;
    dead = false;
}

void Player::setAnimation(int key)
{
    // A linear search where the first matching row wins: key 170 gives frames 172..178, and key
    // 191 gives 184..190.
    for (const AnimationRange& r : kRanges) {
        if (r.key == key) {
            firstFrame = r.firstFrame;
            lastFrame = r.lastFrame;
            return;
        }
    }
    // A key not in the table gets the standing range, the same as key 0.
    firstFrame = 0;
    lastFrame = 39;
}
