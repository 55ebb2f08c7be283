// The fourteen kinds of a burst at a point and the nine kinds of a burst
// along one velocity. Divisions are in floating point on whole-number draws.
#include "effects/ParticleKinds.h"

#include <cstdlib>

#include "effects/Particle.h"

namespace {

// A whole-number draw from 0 to n-1, returned as a float so the divisions below stay in floating
// point; for example r(10) - 5 spans -5 to 4.
float r(int n)
{
    return static_cast<float>(randomBelow(n));
}

// Alpha is always set to 255 here, replacing the free slot's 0.5.
void colour(Particle& p, float red, float green, float blue)
{
    p.red = red;
    p.green = green;
    p.blue = blue;
    p.alpha = 255.0f;
}

// Particle::update adds drift times age/life every frame, so the pull grows as the particle ages.
void drift(Particle& p, float x, float y, float z)
{
    p.hasDrift = true;
    p.drift = Vector3(x, y, z);
}

// Only the flag is cleared; any earlier drift vector stays in the slot but is ignored.
void noDrift(Particle& p)
{
    p.hasDrift = false;
}

// (r(20) - 10) × (r(8) + 1) / 10: the white burst's life and size.
float burstSpan()
{
    // a spans -10 to 9 and the multiplier 1 to 8, so the result runs from -8 to 7.2; for example
    // draws 3 and 2 give (3 - 10) × 3 / 10 = -2.1.
    const float a = r(20) - 10.0f;
    return a * (r(8) + 1.0f) / 10.0f;
}

// (r(20) - 10) / 10: a factor from -1 to 0.9.
float burstFactor()
{
    return (r(20) - 10.0f) / 10.0f;
}

// The colour a kind has in both tables.
void kindColour(Particle& p, int kind)
{
    // Both tables share these colours; fillDirectedParticle recolours gore afterwards.
    switch (kind) {
    case kSpark:
    case kFlash:
    case kFlame:
        colour(p, 255.0f, 100.0f + r(155), 40.0f);
        break;
    case kWhiteBurst:
        colour(p, 255.0f, 255.0f, 255.0f);
        break;
    case kBlood:
        colour(p, 155.0f, 0.0f, 0.0f);
        break;
    case kGore:
        colour(p, 78.0f, 3.0f, 3.0f);
        break;
    case kSmoke: {
        const float g = r(155) + 1.0f;
        colour(p, g, g, g);
        break;
    }
    case kFountainSpray:
    case kForceField: {
        // The green draw goes into a local so it is taken before blue; argument evaluation order
        // is unspecified, and this fixes which draw lands in which channel.
        const float green = r(100);
        colour(p, 250.0f, green, r(100));
        break;
    }
    case kDust:
        colour(p, 55.0f, 55.0f, 55.0f);
        break;
    case kBlueTrail:
    case kBlueGlow: {
        // Red is drawn first for the same reason as green above.
        const float red = r(100);
        colour(p, red, r(100), 255.0f);
        break;
    }
    case kBlueSpark:
        colour(p, 0.0f, 0.0f, 255.0f);
        break;
    case kFireball:
        colour(p, 250.0f, r(100), 0.0f);
        break;
    default:
        break;
    }
}

// Sets only the fields every kind shares; the switch in the caller supplies life, size, velocity
// and drift. fromPlayer is cleared here, so the pool has to set it after filling.
void startSlot(Particle& p, int kind, const Vector3& origin)
{
    p.kind = kind;
    p.age = 0.0f;
    p.position = origin;
    p.fromPlayer = false;
    p.collides = false;
    kindColour(p, kind);
}

} // namespace

// n must be positive.
int randomBelow(int n)
{
    return std::rand() % n;
}

float randomSpread()
{
    // The two draws go into locals so their order is fixed; for example a = RAND_MAX and b = 0
    // gives 1.
    const int a = std::rand();
    const int b = std::rand();
    return static_cast<float>(a - b) / static_cast<float>(RAND_MAX);
}

Vector3 withLength(Vector3 v, float length)
{
    // A zero vector is returned before setLength, so it is never scaled.
    if (v.isZero())
        return v;
    return v.setLength(length);
}

bool fillParticle(Particle& p, int kind, const Vector3& origin)
{
    // The range is checked before startSlot, so a rejected kind leaves the slot as it was.
    if (kind < 0 || kind >= kParticleKinds)
        return false;
    startSlot(p, kind, origin);
    switch (kind) {
    case kSpark:
        p.life = 0.1f;
        p.size = r(35) + r(20) - 10.0f;
        // For example r(10) = 0 gives x = -5/40 = -0.125 units per frame.
        p.velocity = Vector3{(r(10) - 5.0f) / 40.0f, (r(10) - 5.0f) / 40.0f, r(20) / 40.0f};
        noDrift(p);
        break;
    case kWhiteBurst: {
        p.life = burstSpan();
        p.size = burstSpan();
        Vector3 v{(r(10) - 5.0f) / 2.0f, (r(10) - 5.0f) / 2.0f, r(20) / 2.0f};
        // Each factor runs from -1 to 0.9, so any axis can reverse or shrink to zero.
        p.velocity = Vector3{v.x * burstFactor(), v.y * burstFactor(), v.z * burstFactor()};
        noDrift(p);
        break;
    }
    case kBlood:
        p.life = 2.0f;
        // 0 to 4 plus -1 to 0.9, so the size runs from -1 to 4.9; a negative size draws the square
        // turned half a turn.
        p.size = r(5) + (r(20) - 10.0f) / 10.0f;
        p.velocity =
            Vector3{(r(10) - 5.0f) / 10.0f, (r(20) + 5.0f) / 10.0f, (r(10) + 1.0f) / 10.0f};
        drift(p, 0.0f, -6.0f, 0.0f);
        // A collides particle is traced against the level even though it was not launched.
        p.collides = true;
        break;
    case kGore:
        p.life = 1.4f;
        p.size = r(10) + 10.0f;
        p.velocity = Vector3{(r(10) - 5.0f) / 6.0f, r(20) / 6.0f, (r(10) + 1.0f) / 6.0f};
        drift(p, 0.0f, -5.0f, 0.0f);
        break;
    case kSmoke:
        p.life = 2.0f;
        p.size = r(20) + (r(20) - 10.0f) / 2.0f;
        // The particle moves down by up to 0.2 per frame while its upward drift grows with age.
        p.velocity = Vector3{(r(20) - 10.0f) / 20.0f, -r(5) / 20.0f, (r(10) + 1.0f) / 20.0f};
        drift(p, 0.0f, 1.0f, 0.0f);
        break;
    case kFountainSpray:
        p.life = 1.0f;
        p.size = r(15) + (r(20) - 10.0f) / 2.0f;
        p.velocity =
            Vector3{(r(20) - 10.0f) / 20.0f, (r(20) + 10.0f) / 20.0f, (r(20) - 10.0f) / 20.0f};
        drift(p, 0.0f, 0.5f, 0.0f);
        break;
    case kDust:
        p.life = 2.0f;
        p.size = r(5) + (r(20) - 10.0f) / 10.0f;
        p.velocity = Vector3{(r(10) - 5.0f) / 10.0f, r(20) / 10.0f, (r(10) - 5.0f) / 10.0f};
        drift(p, 0.0f, -20.0f, 0.0f);
        break;
    case kBlueTrail:
        p.life = 1.0f;
        p.size = r(5) + (r(20) - 10.0f) / 10.0f;
        p.velocity =
            Vector3{(r(20) - 10.0f) / 20.0f, (r(20) + 10.0f) / 20.0f, (r(20) - 10.0f) / 20.0f};
        drift(p, 0.0f, 0.5f, 0.0f);
        break;
    case kFlash:
        p.life = 0.05f;
        p.size = r(35) + r(20) - 10.0f;
        p.velocity = Vector3(0.0f, 0.0f, 0.0f);
        noDrift(p);
        break;
    case kFlame:
        p.life = 0.8f;
        p.size = 0.05f;
        // Starts tiny because Particle::update grows a flame by 3 units each frame.
        p.velocity = Vector3{(r(3) - 1.0f) / 40.0f, (r(3) - 1.0f) / 40.0f, r(20) / 40.0f};
        noDrift(p);
        break;
    case kBlueGlow:
        p.life = 1.5f;
        p.size = r(8) + 4.0f;
        p.velocity =
            Vector3{(r(20) + 10.0f) / 20.0f, (r(20) + 10.0f) / 20.0f, (r(20) + 10.0f) / 20.0f};
        drift(p, 0.0f, 0.6f, 0.0f);
        break;
    case kBlueSpark:
        p.life = 0.1f;
        p.size = r(35) + 10.0f;
        p.velocity =
            Vector3{(r(20) + 5.0f) / 40.0f, (r(20) + 5.0f) / 40.0f, (r(20) + 5.0f) / 40.0f};
        noDrift(p);
        break;
    case kFireball: {
        // Life spans -3 to 3 and size spans ±64, both from signed spreads.
        p.life = 3.0f * randomSpread();
        p.size = randomSpread() * r(65);
        const float tx = randomSpread() * r(10);
        const float ty = randomSpread() * r(10);
        const float tz = randomSpread() * r(10);
        p.velocity = Vector3(tx, ty, tz);
        // This overrides the origin set by startSlot with a jitter of up to 1 unit on each axis.
        p.position = origin + Vector3{randomSpread(), randomSpread(), randomSpread()};
        noDrift(p);
        break;
    }
    case kForceField:
        p.life = 5.0f;
        p.size = r(15) + (r(20) - 10.0f) / 2.0f;
        p.velocity = Vector3(0.0f, 0.0f, 0.0f);
        drift(p, 0.0f, -9.5f, 0.0f);
        break;
    default:
        break;
    }
    return true;
}

bool fillDirectedParticle(Particle& p, int kind, const Vector3& origin, const Vector3& velocity)
{
    // Only kinds 0 to 8 have rows here (kFlash is 8).
    if (kind < 0 || kind > kFlash)
        return false;
    startSlot(p, kind, origin);
    const Vector3& v = velocity;
    switch (kind) {
    case kSpark:
        p.life = 0.4f;
        p.size = 3.0f;
        p.velocity = v;
        noDrift(p);
        break;
    case kWhiteBurst:
        p.life = burstSpan();
        p.size = burstSpan();
        p.velocity = Vector3{v.x * burstFactor(), v.y * burstFactor(), v.z * burstFactor()};
        noDrift(p);
        break;
    case kBlood:
        p.life = 3.0f;
        p.size = r(5) + (r(20) - 10.0f) / 10.0f;
        // x and z are kept, and y is scaled by 0 to 0.9.
        p.velocity = Vector3(v.x, v.y * (r(10) / 10.0f), v.z);
        drift(p, 0.0f, -100.0f, 0.0f);
        p.collides = true;
        break;
    case kGore:
        // startSlot coloured this slot 78, 3, 3 for gore; here it is recoloured blood red.
        colour(p, 155.0f, 0.0f, 0.0f);
        p.life = 4.0f;
        p.size = r(5) + (r(20) - 10.0f) / 10.0f;
        p.velocity = Vector3(v.x, v.y * (r(10) / 10.0f), v.z);
        drift(p, 0.0f, -2000.0f, 0.0f);
        break;
    case kSmoke:
        p.life = 4.0f;
        p.size = r(15) + (r(20) - 10.0f) / 2.0f;
        p.velocity = v;
        drift(p, 0.0f, 1.0f, 0.0f);
        break;
    case kFountainSpray:
        p.life = 8.0f;
        p.size = r(15) + (r(20) - 10.0f) / 2.0f;
        p.velocity = v;
        drift(p, 0.0f, -3.0f, 0.0f);
        break;
    case kDust:
        p.life = 2.0f;
        p.size = r(5) + (r(20) - 10.0f) / 10.0f;
        p.velocity = v;
        drift(p, 0.0f, -20.0f, 0.0f);
        break;
    case kBlueTrail:
        p.life = 1.0f;
        p.size = r(5) + (r(20) - 10.0f) / 10.0f;
        p.velocity = v;
        drift(p, 0.0f, 0.5f, 0.0f);
        break;
    case kFlash:
        p.life = 0.05f;
        p.size = 10.0f;
        // The flash moves 16 units per frame along v and starts one step ahead of the origin; a
        // zero v leaves it at the origin.
        p.velocity = withLength(v, 16.0f);
        p.position = origin + p.velocity;
        noDrift(p);
        break;
    default:
        break;
    }
    return true;
}
