// Drawing the live particles: one textured square per particle, facing the
// camera (its right and up axes read once from the model-view matrix),
// blended additively without depth writes so that they glow and still hide
// behind walls.
#include "effects/ParticleSystem.h"

#include "render/Render.h"

namespace {

// Blood and dust use the plain disc, everything else the softer one.
bool usesPlainDisc(int kind)
{
    return kind == kBlood || kind == kDust;
}

unsigned char colourByte(float c)
{
    return static_cast<unsigned char>(static_cast<int>(c));
}

} // namespace

void ParticleSystem::render()
{
    if (liveCount == 0)
        return;
    render::enable(GL_BLEND);
    render::blendFunc(GL_SRC_ALPHA, GL_ONE);
    render::depthMask(false);

    float m[16];
    render::getFloats(GL_MODELVIEW_MATRIX, m);
    const Vector3 right(m[0], m[4], m[8]);
    const Vector3 up(m[1], m[5], m[9]);
    const Vector3 a = right - up;
    const Vector3 b = right + up;
    const Vector3 c = -right - up;
    const Vector3 d = -right + up;

    // The colour scales the picture; binding a texture leaves the mode be.
    render::texEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (const Particle& p : particles) {
        if (!p.isLive())
            continue;
        render::bindTexture(GL_TEXTURE_2D,
                            usesPlainDisc(p.kind) ? textures[1].glName : textures[0].glName);
        render::begin(GL_QUADS);
        render::colour3ub(colourByte(p.red), colourByte(p.green), colourByte(p.blue));
        const Vector3 lowerRight = p.position + a * p.size;
        const Vector3 upperRight = p.position + b * p.size;
        const Vector3 upperLeft = p.position + d * p.size;
        const Vector3 lowerLeft = p.position + c * p.size;
        render::texCoord2f(0.0f, 1.0f);
        render::vertex3f(lowerRight.x, lowerRight.y, lowerRight.z);
        render::texCoord2f(1.0f, 1.0f);
        render::vertex3f(upperRight.x, upperRight.y, upperRight.z);
        render::texCoord2f(1.0f, 0.0f);
        render::vertex3f(upperLeft.x, upperLeft.y, upperLeft.z);
        render::texCoord2f(0.0f, 0.0f);
        render::vertex3f(lowerLeft.x, lowerLeft.y, lowerLeft.z);
        render::end();
        render::colour3ub(255, 255, 255);
    }

    render::depthMask(true);
    render::disable(GL_BLEND);
    render::enable(GL_DEPTH_TEST);
}
