// Creatures: character rigs, the 199-frame animation and the guns.
#include "Creatures.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979;

// One full sine cycle over p from 0 to 1: 0 at 0, 1 at 0.25, 0 at 0.5, and -1 at 0.75.
double wave(double p)
{
    return std::sin(2 * kPi * p);
}
// Half a sine: 0 at both ends and 1 at p = 0.5, so a motion rises and returns once.
double hump(double p)
{
    return std::sin(kPi * p);
}
// Fraction of the way through a span, clamped to 0..1. For example, progress(50, 47, 13) = 3/13 ≈
// 0.23, and frames past first + frames stay at 1.
double progress(int frame, int first, int frames)
{
    return std::clamp((frame - first) / double(frames), 0.0, 1.0);
}

// The whole body's turn about its feet and its lift for a pose.
Transform bodyTransform(const Rig& rig, const PoseAngles& a)
{
    const double feet = rig.feetZ;
    if (rig.flips) {
        // flip grows from 0 to 1 as the larger of pitch and roll reaches 90. At 90 the body turns
        // a full 180 degrees about X around height flipCentre and is raised by flipLift.
        const double flip = std::max(std::abs(a.bodyPitch), std::abs(a.bodyRoll)) / 90.0;
        return Transform::translate({0, 0, -rig.flipCentre})
            .then(Transform::rotateX(180 * flip))
            .then(Transform::translate({0, 0, rig.flipCentre + a.lift + rig.flipLift * flip}));
    }
    // Moves the feet to height zero, pitches about Y and rolls about X, then moves back. A body
    // fallen to 90 degrees is raised by a further 6 × scale.
    Transform t = Transform::translate({0, 0, -feet});
    t = t.then(Transform::rotateY(a.bodyPitch)).then(Transform::rotateX(a.bodyRoll));
    const double fall = std::max(std::abs(a.bodyPitch), std::abs(a.bodyRoll)) / 90.0;
    return t.then(Transform::translate({0, 0, feet + a.lift + 6 * fall * rig.scale}));
}

Transform partTransform(const Rig& rig, const RigPart& part, const PoseAngles& a)
{
    // The rig's motion scales every pose angle. Shrike's 0.8 turns an 80 degree strike into 64
    // degrees.
    const double m = rig.motion;
    Transform local; // the joint's own turn
    switch (part.role) {
    case Role::ArmLeft:
    case Role::ArmRight: {
        const int side = part.role == Role::ArmLeft ? 0 : 1;
        // The roll's sign is mirrored for the left arm, so the same armRoll value moves both arms
        // symmetrically.
        const double roll = (side == 0 ? 1 : -1) * a.armRoll[side] * m;
        // The rest angle is added after the motion scaling, so motion never shrinks it.
        local = Transform::rotateY(-(a.armPitch[side] * m + rig.armRest[side]))
                    .then(Transform::rotateX(roll));
        break;
    }
    case Role::LegLeft:
    case Role::LegRight:
        local = Transform::rotateY(-a.legPitch[part.role == Role::LegLeft ? 0 : 1] * m);
        break;
    case Role::Head:
        local = Transform::rotateZ(a.headYaw * m);
        break;
    // Torso and Fixed parts get no joint turn and move only with the lean, scale and body turns
    // below.
    default:
        break;
    }
    Transform t = local.then(Transform::translate(part.pivot));
    const bool upper = part.role != Role::LegLeft && part.role != Role::LegRight;
    if (upper) {
        // Upper body: leans about the hips and sinks when crouching.
        const double hip = rig.feetZ + 26;
        // Upper parts lean about hip height and then sink by the crouch. In the crouch frames (14)
        // they drop 14 units, while the legs below drop only 0.3 of it, 4.2.
        t = t.then(Transform::translate({0, 0, -hip}))
                .then(Transform::rotateY(a.torsoPitch * m))
                .then(Transform::translate({0, 0, hip - a.crouch}));
    } else {
        t = t.then(Transform::translate({0, 0, -a.crouch * 0.3}));
    }
    // The whole rig's size, about the feet.
    Transform scale;
    // Scales about the feet. A point at z = feetZ maps to feetZ·s + feetZ·(1 − s) = feetZ, so the
    // boss at scale 2 grows upward and still stands on the same floor.
    scale.r = {rig.scale, 0, 0, 0, rig.scale, 0, 0, 0, rig.scale};
    scale.t = {0, 0, rig.feetZ * (1 - rig.scale)};
    return t.then(scale).then(bodyTransform(rig, a));
}

RigPart part(Role role, Vec min, Vec max, Vec pivot, int cell, double taper = 1.0)
{
    return {role, min, max, pivot, cell, taper};
}

} // namespace

// Each frame range sets only the angles its motion needs. Spans passed to progress are one frame
// short of the range: attack covers frames 47–60 with span 13, so frame 60 gives p = 1 and hump
// returns to rest.
PoseAngles poseAt(int f)
{
    PoseAngles a;
    if (f < 40) { // standing: breathing and a slight sway
        const double p = f / 40.0;
        a.lift = 0.6 * wave(p);
        a.armPitch[0] = a.armPitch[1] = 4 * wave(p);
        a.headYaw = 10 * wave(p);
    } else if (f < 47) { // running
        // Not clamped, so over frames 40–46 p reaches 6/7 and the cycle can loop back to frame 40
        // smoothly.
        const double p = (f - 40) / 7.0;
        a.legPitch[0] = 35 * wave(p);
        a.legPitch[1] = -35 * wave(p);
        a.armPitch[0] = -30 * wave(p);
        a.armPitch[1] = 30 * wave(p);
        a.lift = 2 * std::abs(wave(p));
        a.torsoPitch = 10;
    } else if (f < 61) { // attacking: the right arm strikes forward
        const double p = progress(f, 47, 13);
        a.armPitch[1] = 80 * hump(p);
        a.torsoPitch = 12 * hump(p);
    } else if (f < 67) { // pain: thrown back
        a.torsoPitch = -25 * hump(progress(f, 61, 5));
    } else if (f < 74) { // pain: knocked sideways
        a.bodyRoll = 12 * hump(progress(f, 67, 6));
        a.armRoll[0] = a.armRoll[1] = 30 * hump(progress(f, 67, 6));
    } else if (f < 96) { // jumping
        const double p = progress(f, 74, 21);
        a.lift = 22 * hump(p);
        a.legPitch[0] = a.legPitch[1] = 40 * hump(p);
        a.armPitch[0] = a.armPitch[1] = 60 * hump(p);
    } else if (f < 113) { // both arms up
        a.armPitch[0] = a.armPitch[1] = 160 * hump(progress(f, 96, 16));
    } else if (f < 123) { // salute
        a.armPitch[1] = 140 * hump(progress(f, 113, 9));
        a.armRoll[1] = 40 * hump(progress(f, 113, 9));
    } else if (f < 136) { // taunt: arms out, leaning back
        const double p = hump(progress(f, 123, 12));
        a.armRoll[0] = a.armRoll[1] = 80 * p;
        a.torsoPitch = -15 * p;
    } else if (f < 155) { // waving
        const double p = progress(f, 136, 18);
        a.armRoll[1] = 150 * hump(p);
        a.armPitch[1] = 25 * std::sin(4 * kPi * p);
    } else if (f < 162) { // crouched walk
        const double p = (f - 155) / 7.0;
        a.crouch = 14;
        a.legPitch[0] = 25 * wave(p);
        a.legPitch[1] = -25 * wave(p);
        a.torsoPitch = 20;
    } else if (f < 170) { // crouched, looking about
        a.crouch = 14;
        a.torsoPitch = 20;
        a.headYaw = 30 * wave((f - 162) / 8.0);
    } else if (f < 178) { // death: falling backwards
        // Reaches −90 at frame 176 and holds it through 177.
        a.bodyPitch = -90 * progress(f, 170, 6);
        a.armPitch[0] = a.armPitch[1] = 60 * progress(f, 170, 6);
    } else if (f < 185) { // death: falling forwards
        a.bodyPitch = 90 * progress(f, 178, 5);
        a.armPitch[0] = a.armPitch[1] = -40 * progress(f, 178, 5);
        if (f == 184)
            a.bodyPitch = 90;
    } else if (f < 191) { // death: falling to the side
        a.bodyRoll = 90 * progress(f, 185, 4);
        a.armRoll[0] = 50 * progress(f, 185, 4);
    } else { // death: knees give way, then backwards
        // The knees bend over frames 191–193 while the backward fall starts one frame later, at
        // 192, reaching −90 at 196.
        a.crouch = 10 * progress(f, 191, 2);
        a.bodyPitch = -90 * progress(f, 192, 4);
        a.legPitch[0] = a.legPitch[1] = 30 * progress(f, 191, 3);
    }
    return a;
}

Rig marineRig()
{
    Rig r;
    r.parts = {
        part(Role::LegLeft, {-3.5, -3.5, -26}, {3.5, 3.5, 0}, {0, 5, -4}, 3),
        part(Role::LegRight, {-3.5, -3.5, -26}, {3.5, 3.5, 0}, {0, -5, -4}, 3),
        part(Role::Torso, {-5, -9, 0}, {5, 9, 24}, {0, 0, -4}, 0, 0.9),
        part(Role::Head, {-4.5, -4.5, 1}, {4.5, 4.5, 12}, {0, 0, 20}, 1),
        part(Role::ArmLeft, {-2.5, -2.5, -21}, {2.5, 2.5, 2}, {0, 11.5, 18}, 2),
        part(Role::ArmRight, {-2.5, -2.5, -21}, {2.5, 2.5, 2}, {0, -11.5, 18}, 2),
    };
    // Index 1 is the right arm, held raised at rest; buildGun places the held gun at this arm's
    // hand.
    r.armRest[1] = 50;
    return r;
}

Rig shrikeRig()
{
    Rig r;
    r.parts = {
        part(Role::LegLeft, {-4, -4, -70}, {4, 4, 0}, {0, 8, 40}, 3, 1.2),
        part(Role::LegRight, {-4, -4, -70}, {4, 4, 0}, {0, -8, 40}, 3, 1.2),
        part(Role::Torso, {-9, -12, 0}, {9, 12, 60}, {0, 0, 36}, 0, 0.6),
        part(Role::Fixed, {-3, -3, 0}, {3, 3, 40}, {4, 0, 94}, 4), // neck
        part(Role::Head, {-6, -5, 0}, {14, 5, 14}, {4, 0, 132}, 1, 0.7),
        part(Role::ArmLeft, {-2, -2, -50}, {2, 6, 2}, {0, 12, 90}, 2, 1.0),
        part(Role::ArmRight, {-2, -6, -50}, {2, 2, 2}, {0, -12, 90}, 2, 1.0),
    };
    r.armRest[0] = r.armRest[1] = 30;
    r.motion = 0.8;
    return r;
}

Rig striderRig()
{
    Rig r;
    r.parts = {
        part(Role::LegLeft, {-3, -3, -42}, {3, 3, 0}, {0, 14, 12}, 3, 1.4),
        part(Role::LegRight, {-3, -3, -42}, {3, 3, 0}, {0, -14, 12}, 3, 1.4),
        part(Role::Torso, {-16, -15, 0}, {16, 15, 18}, {0, 0, 8}, 0, 0.7),
        part(Role::Head, {0, -6, 0}, {14, 6, 10}, {12, 0, 22}, 1, 0.8),
        part(Role::ArmLeft, {-2, -2, -18}, {2, 2, 2}, {10, 15, 16}, 2),
        part(Role::ArmRight, {-2, -2, -18}, {2, 2, 2}, {10, -15, 16}, 2),
    };
    // Deaths turn this rig over about flipCentre instead of tipping it about its feet.
    r.flips = true;
    r.flipLift = 2;
    return r;
}

Rig optikalRig()
{
    Rig r;
    r.parts = {
        part(Role::Torso, {-16, -16, 0}, {16, 16, 30}, {0, 0, -10}, 0, 0.8),
        part(Role::Head, {0, -8, 0}, {4, 8, 14}, {16, 0, -2}, 1), // the eye
        part(Role::LegLeft, {-2, -2, -22}, {2, 2, 0}, {0, 8, -10}, 3),
        part(Role::LegRight, {-2, -2, -22}, {2, 2, 0}, {0, -8, -10}, 3),
        part(Role::ArmLeft, {-8, -1, -14}, {8, 1, 0}, {-4, 16, 14}, 2, 0.3),
        part(Role::ArmRight, {-8, -1, -14}, {8, 1, 0}, {-4, -16, 14}, 2, 0.3),
    };
    r.armRest[0] = r.armRest[1] = -20;
    r.motion = 0.7;
    r.flips = true;
    r.flipLift = -10;
    return r;
}

Rig rekkarRig()
{
    Rig r;
    r.parts = {
        part(Role::Torso, {-12, -8, 0}, {12, 8, 9}, {0, 0, -24}, 0, 0.8),
        part(Role::Head, {0, -5, 0}, {8, 5, 6}, {10, 0, -23}, 1),
        part(Role::LegLeft, {-1.5, -1.5, -8}, {1.5, 1.5, 0}, {-6, 8, -22}, 3),
        part(Role::LegRight, {-1.5, -1.5, -8}, {1.5, 1.5, 0}, {-6, -8, -22}, 3),
        part(Role::ArmLeft, {-1.5, -1.5, -8}, {1.5, 1.5, 0}, {6, 8, -22}, 2),
        part(Role::ArmRight, {-1.5, -1.5, -8}, {1.5, 1.5, 0}, {6, -8, -22}, 2),
        // The tail curls up from the rear and forward over the back, its
        // sting poised above the middle of the body at the model's origin:
        // the height the game hits the rekkar at.
        part(Role::Fixed, {-6, -2.5, 0}, {0, 2.5, 5}, {-12, 0, -19}, 4, 0.8),   // tail root
        part(Role::Fixed, {-3, -2, 0}, {1.5, 2, 19}, {-18, 0, -16}, 4, 0.85),   // rising
        part(Role::Fixed, {0, -1.75, 0}, {18, 1.75, 4}, {-21, 0, 2}, 4, 0.8),   // arch
        part(Role::Fixed, {-3, -2.5, 0}, {3, 2.5, 5}, {0, 0, -5}, 4, 1.35),     // venom bulb
        part(Role::Fixed, {-4, -3.4, 0}, {4, 3.4, 5}, {0, 0, 0}, 4, 0.6),       // its top
        part(Role::Fixed, {-0.5, -0.5, -6}, {0.5, 0.5, 0}, {1, 0, -5}, 2, 3.0), // barb
    };
    r.motion = 0.6;
    r.flips = true;
    r.flipCentre = -22;
    return r;
}

Rig bossRig()
{
    // parts[2] is the marine's torso, widened here. The shoulder plate is a Fixed part, so it
    // leans with the upper body.
    Rig r = marineRig();
    r.parts[2] = part(Role::Torso, {-7, -11, 0}, {7, 11, 24}, {0, 0, -4}, 0, 1.15);
    r.parts.push_back(
        part(Role::Fixed, {-3, -14, 20}, {3, 14, 24}, {0, 0, -4}, 4)); // shoulder plate
    r.scale = 2.0;                                                     // twice the marine
    r.armRest[1] = 20;
    return r;
}

Md2Mesh buildCharacter(const Rig& rig, int skinSize)
{
    // One box per part, added in rig order, so the build's part index matches rig.parts.
    MeshBuilder mesh(skinSize);
    for (const RigPart& p : rig.parts)
        mesh.addBox(p.min, p.max, p.cell, p.taper);
    return mesh.build(
        kCharacterFrames,
        [&](int frame, int index) { return partTransform(rig, rig.parts[index], poseAt(frame)); },
        "frame");
}

Md2Mesh buildGun(Gun gun, bool held, int skinSize)
{
    MeshBuilder mesh(skinSize);
    switch (gun) {
    case Gun::Handgun:
        mesh.addBox({-2, -1.5, 0}, {2, 1.5, 7}, 1); // grip
        mesh.addBox({-3, -2, 6}, {12, 2, 10}, 0);   // slide
        mesh.addBox({12, -1, 7}, {15, 1, 9}, 2);    // muzzle
        break;
    case Gun::MachineGun:
        mesh.addBox({-2, -1.5, 0}, {2, 1.5, 7}, 1);
        mesh.addBox({-8, -2.5, 6}, {16, 2.5, 11}, 0);
        mesh.addBox({4, -1.5, 0}, {8, 1.5, 7}, 3);   // magazine
        mesh.addBox({16, -1, 7.5}, {26, 1, 9.5}, 2); // barrel
        break;
    case Gun::Asr:
        mesh.addBox({-2, -1.5, 0}, {2, 1.5, 7}, 1);
        mesh.addBox({-10, -2, 6}, {20, 2, 10}, 0);
        mesh.addBox({2, -1.5, 10}, {12, 1.5, 13}, 3);  // scope
        mesh.addBox({20, -0.8, 7.5}, {32, 0.8, 9}, 2); // needle barrel
        break;
    case Gun::Launcher:
        mesh.addBox({-2, -1.5, 0}, {2, 1.5, 7}, 1);
        mesh.addBox({-12, -4.5, 5}, {22, 4.5, 14}, 0); // tube
        mesh.addBox({22, -3.5, 6}, {25, 3.5, 13}, 2);  // mouth
        mesh.addBox({-4, -5, 8}, {4, 5, 11}, 3);       // band
        break;
    case Gun::FlameSleeve:
        mesh.addBox({-2, -1.5, 0}, {2, 1.5, 7}, 1);
        mesh.addBox({-10, -3.5, 4}, {4, 3.5, 13}, 3); // fuel tank
        mesh.addBox({4, -2, 7}, {18, 2, 11}, 0);
        mesh.addBox({18, -1.5, 7.5}, {22, 1.5, 10.5}, 2, 1.5); // nozzle
        break;
    }
    // A loose gun has a single frame, shifted by −6 in x and z.
    if (!held)
        return mesh.build(
            1,
            [](int, int) {
                return Transform::translate({-6, 0, -6});
            },
            "gun");
    const Rig rig = marineRig();
    // parts[5] is the marine's right arm.
    const RigPart& arm = rig.parts[5];
    return mesh.build(
        kCharacterFrames,
        [&](int frame, int) {
            const PoseAngles a = poseAt(frame);
            // Carries the point at −armLength along the arm through the arm's full transform,
            // giving the hand in model space for this frame. The gun's height is clamped at feetZ,
            // so it never sinks below the floor.
            const Vec hand = partTransform(rig, arm, a).apply({0, 0, -rig.armLength});
            // The gun stays level (it drops flat to the ground in the deaths),
            // its grip a little below the hand.
            return Transform::translate({hand[0], hand[1], std::max(hand[2] - 4, rig.feetZ)});
        },
        "gun");
}

} // namespace content
