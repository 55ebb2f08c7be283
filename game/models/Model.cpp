// Model loading (body and gun slots, with their log lines) and the seven draws.
#include "models/Model.h"

#include "core/Camera.h"
#include "core/DebugLog.h"
#include "models/Md2Draw.h"
#include "models/Md2Model.h"

#include "render/Render.h"

#include <string>

namespace {

// The line that follows the "not loaded" line when a file that is there was
// refused: the mesh file, or else the skin.
void logRefusal(const char* meshPath, const std::string& meshWhy, const char* skinPath,
                const std::string& skinWhy)
{
    // The mesh reason wins because loadMd2 checks the mesh before it tries the skin, so a set
    // meshWhy means the skin was never loaded.
    if (!meshWhy.empty())
        g_debugLog << "-- Model file " << meshPath << " is refused: " << meshWhy << " --"
                   << std::endl;
    else if (!skinWhy.empty())
        g_debugLog << "-- Skin " << (skinPath ? skinPath : "") << " is refused: " << skinWhy
                   << " --" << std::endl;
}

// Identity, push, identity, camera: the model-view a camera-space draw starts from.
void beginCameraSpace()
{
    // Loading the identity before the push makes the closing pop leave the identity model-view,
    // whatever the caller had.
    render::matrixMode(GL_MODELVIEW);
    render::loadIdentity();
    render::pushMatrix();
    render::loadIdentity();
    g_camera.look();
}

// Turns the mesh's z-up axes into the game's y-up world.
void zUpToYUp()
{
    // A −90° turn about x maps the mesh's +z onto +y.
    render::rotate(90.0f, -1.0f, 0.0f, 0.0f);
}

void endDraw()
{
    render::popMatrix();
    render::colour3f(1.0f, 1.0f, 1.0f);
}

} // namespace

int gunSlotForWeapon(int weapon)
{
    // Slots are 1-based, as gun() expects; weapons 3 and 5 map to slots 5 and 4.
    switch (weapon) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 5;
    case 4:
        return 6;
    case 5:
        return 4;
    default:
        return 1;
    }
}

void Model::init()
{
    // This only clears the pointers and does not free any meshes.
    body = nullptr;
    for (Md2Model*& g : guns)
        g = nullptr;
    animationSpeed = 0.25f;
    g_debugLog << "Model Initialized" << std::endl;
}

void Model::load(const char* meshPath, const char* skinPath)
{
    std::string skinWhy, meshWhy;
    // A scale of 1 keeps positions as the file gives them, since decodeMd2 divides them by it.
    body = loadMd2(meshPath, skinPath, 1.0f, &skinWhy, &meshWhy);
    if (!body) {
        // The "not found" line is written for a refused file too, and logRefusal follows it with
        // the reason.
        g_debugLog << "-- " << (meshPath ? meshPath : "")
                   << " Model file not found. Model is not loaded --" << std::endl;
        logRefusal(meshPath, meshWhy, skinPath, skinWhy);
    }
}

void Model::loadGuns(const char* mesh1, const char* skin1, const char* mesh2, const char* skin2,
                     const char* mesh3, const char* skin3, const char* mesh4, const char* skin4,
                     const char* mesh5, const char* skin5, const char* mesh6, const char* skin6)
{
    // These arrays turn the twelve arguments into slot order: index i fills slot i + 1.
    const char* meshes[kGunSlots] = {mesh1, mesh2, mesh3, mesh4, mesh5, mesh6};
    const char* skins[kGunSlots] = {skin1, skin2, skin3, skin4, skin5, skin6};
    for (int i = 0; i < kGunSlots; ++i) {
        // Fresh strings for each slot keep one gun's refusal from being logged for the next.
        std::string skinWhy, meshWhy;
        guns[i] = loadMd2(meshes[i], skins[i], 1.0f, &skinWhy, &meshWhy);
        if (!guns[i]) {
            g_debugLog << "-- Gun Model file " << (i + 1) << " not found. Model is not loaded --"
                       << std::endl;
            logRefusal(meshes[i], meshWhy, skins[i], skinWhy);
        }
    }
}

void Model::release()
{
    // releaseMd2 accepts null, so empty slots are fine; nulling afterwards keeps a second release
    // from freeing twice.
    releaseMd2(body);
    body = nullptr;
    for (Md2Model*& g : guns) {
        releaseMd2(g);
        g = nullptr;
    }
}

Md2Model* Model::gun(int slot) const
{
    // Slot 1 is guns[0]; 0, 7 or negative slots give null.
    return slot >= 1 && slot <= kGunSlots ? guns[slot - 1] : nullptr;
}

void Model::drawCorpse(int /*frame*/, Vector3 position)
{
    if (!body) {
        g_debugLog << "CORPSE IS NULL" << std::endl;
        // The null path still resets the colour, so every draw ends white.
        render::colour3f(1.0f, 1.0f, 1.0f);
        return;
    }
    // With no identity before the push, the pop gives back the caller's matrix.
    render::matrixMode(GL_MODELVIEW);
    render::pushMatrix();
    render::loadIdentity();
    g_camera.look();
    render::translate(position.x, position.y, position.z);
    zUpToYUp();
    render::rotate(90.0f, 0.0f, 0.0f, 1.0f);
    drawFrame(body, kCorpseFrame);
    endDraw();
}

void Model::drawViewGun(int weapon)
{
    render::matrixMode(GL_MODELVIEW);
    render::pushMatrix();
    render::loadIdentity();
    render::translate(1.0f, -15.0f, -5.0f);
    zUpToYUp();
    render::rotate(90.0f, 0.0f, 0.0f, 1.0f);
    // An empty slot gives null, which drawFrame draws as nothing.
    drawFrame(gun(gunSlotForWeapon(weapon)), 0);
    endDraw();
}

void Model::drawAvatar(const Vector3& position, float yaw, AnimationState& state, float speed,
                       int weapon)
{
    beginCameraSpace();
    render::translate(position.x, position.y, position.z);
    zUpToYUp();
    render::rotate(yaw, 0.0f, 0.0f, 1.0f);
    // With no body, neither mesh is drawn and the state is not stepped.
    if (body) {
        drawAnimated(body, state, speed);
        drawAnimated(gun(gunSlotForWeapon(weapon)), state, speed);
    }
    endDraw();
}

void Model::drawStatic(const Md2Model* mesh)
{
    // The matrix is left alone; the caller sets the placement.
    drawFrame(mesh, 0);
    render::colour3f(1.0f, 1.0f, 1.0f);
}

void Model::drawEnemy(const Vector3& position, float yaw, AnimationState& state)
{
    beginCameraSpace();
    render::translate(position.x, position.y, position.z);
    zUpToYUp();
    render::rotate(yaw, 0.0f, 0.0f, 1.0f);
    // drawAnimated draws nothing for a null mesh, so a missing body or slot 1 needs no check here.
    drawAnimated(body, state, animationSpeed);
    drawAnimated(gun(1), state, animationSpeed);
    endDraw();
}

void Model::drawAt(Vector3 position, const Md2Model* mesh, float scale)
{
    beginCameraSpace();
    render::translate(position.x, position.y, position.z);
    zUpToYUp();
    render::scale(scale, scale, scale);
    // A null mesh falls back to the body; only both null is logged.
    const Md2Model* shown = mesh ? mesh : body;
    if (shown)
        drawFrame(shown, 0);
    else
        g_debugLog << "Trying to render a NULL model file" << std::endl;
    endDraw();
}

void Model::drawAnimatedAt(Vector3 position, float yaw, float scale, int firstFrame, int lastFrame,
                           int& frame, int& nextFrame, float& interpolation, float rate)
{
    beginCameraSpace();
    render::translate(position.x, position.y, position.z);
    zUpToYUp();
    render::rotate(yaw, 0.0f, 0.0f, 1.0f);
    render::scale(scale, scale, scale);
    if (body)
        drawAnimatedLoop(body, firstFrame, lastFrame, frame, nextFrame, rate, interpolation);
    else
        g_debugLog << "Trying to render a NULL model file" << std::endl;
    endDraw();
}
