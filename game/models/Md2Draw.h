// Drawing an MD2 mesh in immediate mode through the drawing seam: one key frame,
// or a blend between two key frames whose animation state the caller owns
// and the drawing steps. One triangle batch per call, one normal a triangle,
// vertices in the order 0, 2, 1 (the mesh's winding turned for OpenGL).
#pragma once

#include "core/Vector3.h"
#include "models/AnimationState.h"

struct Md2Model;

// Key frame `frame`; nothing for a null mesh or a frame outside the mesh.
void drawFrame(const Md2Model* mesh, int frame);

// Blends within [firstFrame, lastFrame) and steps the state (see
// AnimationState.h). A null mesh or a range end outside the mesh draws
// nothing and changes nothing; a frame or next frame outside the mesh is not
// drawn, while the stepping goes on so the state finds its way back.
void drawAnimated(const Md2Model* mesh, AnimationState& state, float rate);

// The same for a caller-held state that always loops; the interpolation
// always advances by rate.
void drawAnimatedLoop(const Md2Model* mesh, int firstFrame, int lastFrame, int& frame,
                      int& nextFrame, float rate, float& interpolation);

// Sets the current normal to the unit vector of (a - b) x (a - c); a
// degenerate triangle gives the zero normal.
void faceNormal(const Vector3& a, const Vector3& b, const Vector3& c);
