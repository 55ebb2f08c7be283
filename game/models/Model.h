// A renderable character or prop: one body mesh, six gun meshes and an
// animation speed, shared by every entity drawn with it. Each entity keeps
// its own AnimationState, which the animated draws step. The meshes live
// until `release` frees them (the game's own models are kept until the
// process ends; models made for one level are released with it).
//
// Every draw ends with the current colour white. The draws that apply the
// camera load the identity model-view matrix, push it, load the identity
// again, apply g_camera.look() and pop at the end (leaving the identity);
// drawCorpse and drawViewGun push the caller's matrix and give it back.
#pragma once

#include "core/Vector3.h"
#include "models/AnimationState.h"

#include <type_traits>

struct Md2Model;

// The gun slot (1..6) that shows a weapon: 0->1, 1->2, 2->3, 3->5, 4->6,
// 5->4, any other weapon 1.
int gunSlotForWeapon(int weapon);

class Model {
public:
    static constexpr int kGunSlots = 6;
    static constexpr int kCorpseFrame = 177;

    Model() = default;

    // body and gun slots null, animationSpeed 0.25; logs "Model Initialized".
    void init();
    // body = the mesh with its skin; logs the missing file and leaves body null.
    void load(const char* meshPath, const char* skinPath);
    // Gun slots 1..6 from the pairs in order; each failure is logged and
    // leaves its slot null while the others still load.
    void loadGuns(const char* mesh1, const char* skin1, const char* mesh2, const char* skin2,
                  const char* mesh3, const char* skin3, const char* mesh4, const char* skin4,
                  const char* mesh5, const char* skin5, const char* mesh6, const char* skin6);

    // Frees the body and gun meshes with their skin textures; the slots become null.
    void release();

    // The mesh of gun slot 1..6; null for an empty slot or another number.
    Md2Model* gun(int slot) const;

    // Body at key frame 177 at position (camera applied); the frame argument
    // is what the renderer passes (177) and is not used otherwise.
    void drawCorpse(int frame, Vector3 position);
    // Key frame 0 of the weapon's gun in eye space (no camera).
    void drawViewGun(int weapon);
    // Body and the weapon's gun, animated with the player's state and speed.
    void drawAvatar(const Vector3& position, float yaw, AnimationState& state, float animationSpeed,
                    int weapon);
    // Key frame 0 of mesh under the current matrix.
    void drawStatic(const Md2Model* mesh);
    // Body and gun slot 1, animated with the enemy's state at animationSpeed.
    void drawEnemy(const Vector3& position, float yaw, AnimationState& state);
    // Key frame 0 of mesh, or of body when mesh is null, uniformly scaled.
    void drawAt(Vector3 position, const Md2Model* mesh, float scale);
    // The body looping through [firstFrame, lastFrame) on the caller's state.
    void drawAnimatedAt(Vector3 position, float yaw, float scale, int firstFrame, int lastFrame,
                        int& frame, int& nextFrame, float& interpolation, float rate);

    // The same draws for the game's records: the player (position, yaw,
    // weapon, animationSpeed) and an enemy (position, yaw). A record either
    // derives from AnimationState (so its fields keep their names, e.g.
    // player.frame) or holds one as a member named `animation`.
    template <class Player>
    void drawViewGun(const Player& player)
    {
        drawViewGun(player.weapon);
    }
    template <class Player>
    void drawAvatar(Player& player, int weapon)
    {
        drawAvatar(player.position, player.yaw, animationOf(player), player.animationSpeed, weapon);
    }
    template <class Enemy>
    void drawEnemy(Enemy& enemy)
    {
        drawEnemy(enemy.position, enemy.yaw, animationOf(enemy));
    }

    Md2Model* body = nullptr;
    Md2Model* guns[kGunSlots] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    float animationSpeed = 0.25f;

private:
    template <class Character>
    static AnimationState& animationOf(Character& c)
    {
        if constexpr (std::is_base_of_v<AnimationState, Character>)
            return c;
        else
            return c.animation;
    }
};
