// Creatures: the rigs and the key-frame animation of the demo's characters
// (the marine, four enemy kinds and the end boss) and of the guns the marine
// holds. Every character has 199 key frames (0-198) laid out as the game's
// animation keys expect: standing, running, attacking, two pains, jumping,
// gestures, crouching and four deaths, each range with a movement of its own,
// every death ending on the ground.
#pragma once

#include <string>
#include <vector>

#include "MeshBuilder.h"

namespace content {

inline constexpr int kCharacterFrames = 199;

// The joints of a pose, in degrees and world units.
struct PoseAngles {
    double bodyPitch = 0;        // whole body turned about the feet, + falls forward
    double bodyRoll = 0;         // + falls to the right
    double lift = 0;             // whole body raised
    double crouch = 0;           // upper body lowered
    double torsoPitch = 0;       // + leans forward
    double armPitch[2] = {0, 0}; // left, right; + swings forward
    double armRoll[2] = {0, 0};  // + raises the arm sideways, outwards
    double legPitch[2] = {0, 0}; // + swings forward
    double headYaw = 0;
};

PoseAngles poseAt(int frame);

enum class Role { Torso, Head, ArmLeft, ArmRight, LegLeft, LegRight, Fixed };

struct RigPart {
    Role role;
    Vec min, max; // box in the part's own axes, around its pivot
    Vec pivot;    // joint position in the body's rest frame
    int cell;     // skin atlas cell
    double taper = 1.0;
};

struct Rig {
    std::vector<RigPart> parts;
    double feetZ = -30;         // ground under the body
    double scale = 1.0;         // whole rig, about the feet
    double armRest[2] = {0, 0}; // resting arm pitch (a gun hand)
    double armLength = 21;      // from shoulder pivot to the hand
    double motion = 1.0;        // how much of each pose's swing this rig shows
    // Low creatures do not fall over but flip onto their backs, turning about
    // this height and then lowered by flipLift so they rest on the ground.
    bool flips = false;
    double flipCentre = 0;
    double flipLift = 0;
};

Rig marineRig();
Rig shrikeRig();  // duvova: tall, long-necked
Rig striderRig(); // zozided: long legs, small body
Rig optikalRig(); // rarizor: a floating eye with tentacles
Rig rekkarRig();  // vozeze: a small crawler
Rig bossRig();    // the end boss: a big armoured figure

// The body mesh of a rig with all 199 key frames.
Md2Mesh buildCharacter(const Rig& rig, int skinSize);

// The gun models. Each is a few boxes pointing along +x with the grip at the
// origin. held = true: 199 frames that follow the marine's right hand (the
// first frame is also the first-person view); false: one frame, centred.
enum class Gun { Handgun, MachineGun, Asr, Launcher, FlameSleeve };
Md2Mesh buildGun(Gun gun, bool held, int skinSize);

} // namespace content
