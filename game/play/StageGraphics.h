// The drawing-state calls of the stage: the smoothing and texturing switches
// set once by the asset loading, and the band set-up of frame rendering
// (viewport with scissor box, clears, the 2D band projection, the buffer swap).
#pragma once

namespace stagegl {

void enableSmoothing();
void enableTexturing();

// Scissor test on; viewport and scissor box (x 0, y, w, h) in window
// coordinates (y from the bottom); colour and depth cleared.
void beginBand(int y, int w, int h);
// Clear colour opaque black.
void clearColourBlack();
// Projection pushed, set to x 0..w left to right and y 0..bandHeight from
// the band's top down; then the model-view matrix current.
void push2DBand(int w, int bandHeight);
// The projection popped; the model-view matrix current.
void pop2DBand();
// Projection identity, model-view identity current (the frustum's
// perspective goes in between).
void projectionIdentity();
void modelViewIdentity();
void pushModelView();
void popModelView();
// Text colour of the option values.
void colour3ub(unsigned char r, unsigned char g, unsigned char b);
// Scissor test off, buffers swapped on the window's surface.
void endFrame();

} // namespace stagegl
