// Lifetime: g_recorder, g_forwarding: null and false in the game; set and cleared by tests.
// The one drawing seam: every OpenGL 1.1 and GLU call the game makes, as
// inline functions in namespace render. Each forwards straight to GL unless a
// render::Recorder (render/Recorder.h) is installed, in which case the call
// and its arguments are recorded instead; the only cost is one pointer test.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <initializer_list>

namespace platform {
// Declared only; swapBuffers takes it by pointer, so this header needs no platform header.
struct DeviceContext;
}

namespace render {

// The calls, by name; a recorded call carries one of these.
enum class Op : unsigned char {
    // Enumerators number 0, 1, 2, ... in this order, so inserting one renumbers every later call;
    // the unsigned char base leaves room for 256.
    viewport,
    scissor,
    clear,
    clearColour,
    enable,
    disable,
    isEnabled,
    blendFunc,
    depthMask,
    depthFunc,
    depthRange,
    polygonMode,
    polygonOffset,
    cullFace,
    matrixMode,
    loadIdentity,
    loadMatrix,
    multMatrix,
    pushMatrix,
    popMatrix,
    translate,
    rotate,
    scale,
    frustum,
    getFloats,
    getIntegers,
    lookAt,
    perspective,
    ortho2D,
    genTextures,
    bindTexture,
    texParameter,
    texEnv,
    texImage2D,
    deleteTextures,
    pixelStore,
    scaleImage,
    build2DMipmaps,
    begin,
    end,
    vertex3f,
    vertex2f,
    colour3f,
    colour3ub,
    colour4f,
    colour4ub,
    normal3f,
    texCoord2f,
    texCoord2i,
    genLists,
    newList,
    endList,
    callList,
    callLists,
    listBase,
    deleteLists,
    readPixels,
    swapBuffers,
};

// The name of a call as the recorder prints it ("vertex3f", ...).
const char* opName(Op op);

// Declared only, because this header holds nothing but a pointer to it, so drawing code never has
// to include the recorder.
class Recorder;

namespace detail {

// The installed recorder; null in production.
extern Recorder* g_recorder;
// The installed recorder also passes the calls on to GL.
extern bool g_forwarding;

// Out of line: used only while a recorder is installed.
void record(Op op, std::initializer_list<double> args);
// Matrix calls pass their 16 floats by pointer, which rec's list of scalars cannot carry.
void recordMatrix(Op op, const float* m);
// Writes n names into the caller's array in place of glGenTextures; genTextures returns right
// after it, so any GL call made while forwarding is this helper's to make.
void recordGenTextures(int n, unsigned* names);
void recordDeleteTextures(int n, const unsigned* names);
// Shared by texImage2D and build2DMipmaps, told apart by op; width, height, format and type come
// again beside the scalar list because they size the pixel copy.
void recordTexImage(Op op, std::initializer_list<double> args, int width, int height, GLenum format,
                    GLenum type, const void* pixels);
// isEnabled, getFloats, getIntegers, scaleImage, genLists and readPixels return straight after
// these helpers, so the answer is the recorder's and GL is reached only if the helper itself calls
// it.
bool recordIsEnabled(GLenum cap);
void recordGetFloats(GLenum pname, float* out);
void recordGetIntegers(GLenum pname, int* out);
// Its int is what scaleImage returns, read as GLU's status.
int recordScaleImage(std::initializer_list<double> args, const void* in, void* out);
// Its value is what genLists returns: the first of range consecutive list names.
unsigned recordGenLists(int range);
void recordCallLists(int n, GLenum type, const void* lists);
void recordReadPixels(int x, int y, int width, int height, GLenum format, GLenum type, void* out);

// Every argument becomes a double, and ints, GLenums and floats all convert exactly, so
// rec(Op::viewport, 0, 0, 640, 480) records {0, 0, 640, 480}; with no arguments the list is empty.
template <class... A>
inline void rec(Op op, A... a)
{
    // The static_cast is needed because converting an int or unsigned variable to double inside
    // braces is a narrowing error.
    record(op, {static_cast<double>(a)...});
}

} // namespace detail

// Production tests one pointer and calls GL. A recorder records the call
// and, when it forwards, lets it through to GL as well. The answering calls
// (read-backs, new names, GLU) forward inside their recording function.
#define KV_RENDER_CALL(recorded, real)                                                             \
    do {                                                                                           \
        if (detail::g_recorder) [[unlikely]] {                                                     \
            recorded;                                                                              \
            if (!detail::g_forwarding)                                                             \
                break;                                                                             \
        }                                                                                          \
        real;                                                                                      \
    } while (0)

// Frame and state.
inline void viewport(int x, int y, int w, int h)
{
    // With no recorder only the pointer test and glViewport run; with one, rec records the call
    // and break leaves the do-while before glViewport unless g_forwarding is set. Every wrapper
    // built on KV_RENDER_CALL works this way.
    KV_RENDER_CALL(detail::rec(Op::viewport, x, y, w, h), glViewport(x, y, w, h));
}
inline void scissor(int x, int y, int w, int h)
{
    KV_RENDER_CALL(detail::rec(Op::scissor, x, y, w, h), glScissor(x, y, w, h));
}
inline void clear(GLbitfield mask)
{
    KV_RENDER_CALL(detail::rec(Op::clear, mask), glClear(mask));
}
inline void clearColour(float r, float g, float b, float a)
{
    KV_RENDER_CALL(detail::rec(Op::clearColour, r, g, b, a), glClearColor(r, g, b, a));
}
inline void enable(GLenum cap)
{
    KV_RENDER_CALL(detail::rec(Op::enable, cap), glEnable(cap));
}
inline void disable(GLenum cap)
{
    KV_RENDER_CALL(detail::rec(Op::disable, cap), glDisable(cap));
}
inline bool isEnabled(GLenum cap)
{
    // It returns a value, so it cannot use the macro: with a recorder installed glIsEnabled is not
    // called here even when forwarding, and GL's GLboolean becomes a bool by comparing with
    // GL_TRUE.
    return detail::g_recorder ? detail::recordIsEnabled(cap) : glIsEnabled(cap) == GL_TRUE;
}
inline void blendFunc(GLenum source, GLenum destination)
{
    KV_RENDER_CALL(detail::rec(Op::blendFunc, source, destination),
                   glBlendFunc(source, destination));
}
inline void depthMask(bool write)
{
    // The bool is recorded as 1 or 0 and passed to GL as GL_TRUE or GL_FALSE.
    KV_RENDER_CALL(detail::rec(Op::depthMask, write ? 1 : 0),
                   glDepthMask(write ? GL_TRUE : GL_FALSE));
}
inline void depthFunc(GLenum func)
{
    KV_RENDER_CALL(detail::rec(Op::depthFunc, func), glDepthFunc(func));
}
inline void depthRange(double nearValue, double farValue)
{
    KV_RENDER_CALL(detail::rec(Op::depthRange, nearValue, farValue),
                   glDepthRange(nearValue, farValue));
}
inline void polygonMode(GLenum face, GLenum mode)
{
    KV_RENDER_CALL(detail::rec(Op::polygonMode, face, mode), glPolygonMode(face, mode));
}
inline void polygonOffset(float factor, float units)
{
    KV_RENDER_CALL(detail::rec(Op::polygonOffset, factor, units), glPolygonOffset(factor, units));
}
inline void cullFace(GLenum face)
{
    KV_RENDER_CALL(detail::rec(Op::cullFace, face), glCullFace(face));
}

// Matrices. getFloats / getIntegers are the state read-backs (the model-view
// matrix, the unpack alignment, the viewport).
inline void matrixMode(GLenum mode)
{
    KV_RENDER_CALL(detail::rec(Op::matrixMode, mode), glMatrixMode(mode));
}
inline void loadIdentity()
{
    KV_RENDER_CALL(detail::rec(Op::loadIdentity), glLoadIdentity());
}
inline void loadMatrix(const float m[16])
{
    // The array parameter is only a pointer; m must reach 16 floats, read column after column as
    // GL expects.
    KV_RENDER_CALL(detail::recordMatrix(Op::loadMatrix, m), glLoadMatrixf(m));
}
inline void multMatrix(const float m[16])
{
    KV_RENDER_CALL(detail::recordMatrix(Op::multMatrix, m), glMultMatrixf(m));
}
inline void pushMatrix()
{
    KV_RENDER_CALL(detail::rec(Op::pushMatrix), glPushMatrix());
}
inline void popMatrix()
{
    KV_RENDER_CALL(detail::rec(Op::popMatrix), glPopMatrix());
}
inline void translate(float x, float y, float z)
{
    KV_RENDER_CALL(detail::rec(Op::translate, x, y, z), glTranslatef(x, y, z));
}
inline void rotate(float degrees, float x, float y, float z)
{
    KV_RENDER_CALL(detail::rec(Op::rotate, degrees, x, y, z), glRotatef(degrees, x, y, z));
}
inline void scale(float x, float y, float z)
{
    KV_RENDER_CALL(detail::rec(Op::scale, x, y, z), glScalef(x, y, z));
}
inline void frustum(double left, double right, double bottom, double top, double nearDist,
                    double farDist)
{
    KV_RENDER_CALL(detail::rec(Op::frustum, left, right, bottom, top, nearDist, farDist),
                   glFrustum(left, right, bottom, top, nearDist, farDist));
}
inline void getFloats(GLenum pname, float* out)
{
    // Returning the void helper's call ends the function there, so the recorder fills out and
    // glGetFloatv is skipped; out must hold as many floats as pname yields, for example 16 for
    // GL_MODELVIEW_MATRIX.
    if (detail::g_recorder) [[unlikely]]
        return detail::recordGetFloats(pname, out);
    glGetFloatv(pname, out);
}
inline void getIntegers(GLenum pname, int* out)
{
    // Same shape as getFloats; GL_VIEWPORT, for one, writes 4 ints, so out needs room for them.
    if (detail::g_recorder) [[unlikely]]
        return detail::recordGetIntegers(pname, out);
    glGetIntegerv(pname, out);
}
inline void lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                   double centreZ, double upX, double upY, double upZ)
{
    KV_RENDER_CALL(
        detail::rec(Op::lookAt, eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ),
        gluLookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ));
}
inline void perspective(double fovYDegrees, double aspect, double nearDist, double farDist)
{
    KV_RENDER_CALL(detail::rec(Op::perspective, fovYDegrees, aspect, nearDist, farDist),
                   gluPerspective(fovYDegrees, aspect, nearDist, farDist));
}
inline void ortho2D(double left, double right, double bottom, double top)
{
    KV_RENDER_CALL(detail::rec(Op::ortho2D, left, right, bottom, top),
                   gluOrtho2D(left, right, bottom, top));
}

// Textures. The recorder hands out names 1, 2, ... and keeps a copy of the
// pixels of every upload (tightly packed rows).
inline void genTextures(int n, unsigned* names)
{
    // The recorder writes n names into names, which must hold n entries; GL is not called here.
    if (detail::g_recorder) [[unlikely]]
        return detail::recordGenTextures(n, names);
    glGenTextures(n, names);
}
inline void deleteTextures(int n, const unsigned* names)
{
    // The names go by pointer, so recordDeleteTextures records them rather than rec.
    KV_RENDER_CALL(detail::recordDeleteTextures(n, names), glDeleteTextures(n, names));
}
inline void bindTexture(GLenum target, unsigned name)
{
    KV_RENDER_CALL(detail::rec(Op::bindTexture, target, name), glBindTexture(target, name));
}
inline void texParameter(GLenum target, GLenum pname, int value)
{
    KV_RENDER_CALL(detail::rec(Op::texParameter, target, pname, value),
                   glTexParameteri(target, pname, value));
}
inline void texEnv(GLenum pname, int value)
{
    // The target is always GL_TEXTURE_ENV, so only pname and value are recorded.
    KV_RENDER_CALL(detail::rec(Op::texEnv, pname, value), glTexEnvi(GL_TEXTURE_ENV, pname, value));
}
inline void pixelStore(GLenum pname, int value)
{
    KV_RENDER_CALL(detail::rec(Op::pixelStore, pname, value), glPixelStorei(pname, value));
}
inline void texImage2D(GLenum target, int level, int components, int width, int height, int border,
                       GLenum format, GLenum type, const void* pixels)
{
    // The double() casts avoid the narrowing error that brace initialisation raises for int
    // variables; the eight scalars keep glTexImage2D's argument order, with the pixel pointer
    // passed separately.
    KV_RENDER_CALL(
        detail::recordTexImage(Op::texImage2D,
                               {double(target), double(level), double(components), double(width),
                                double(height), double(border), double(format), double(type)},
                               width, height, format, type, pixels),
        glTexImage2D(target, level, components, width, height, border, format, type, pixels));
}
// GLU's image scaler and mipmap builder; both return GLU's status (0 = done).
inline int scaleImage(GLenum format, int widthIn, int heightIn, GLenum typeIn, const void* in,
                      int widthOut, int heightOut, GLenum typeOut, void* out)
{
    // The recorder's status is returned and gluScaleImage is not called here, whatever
    // g_forwarding says.
    if (detail::g_recorder) [[unlikely]]
        return detail::recordScaleImage({double(format), double(widthIn), double(heightIn),
                                         double(typeIn), double(widthOut), double(heightOut),
                                         double(typeOut)},
                                        in, out);
    return gluScaleImage(format, widthIn, heightIn, typeIn, in, widthOut, heightOut, typeOut, out);
}
inline int build2DMipmaps(GLenum target, int components, int width, int height, GLenum format,
                          GLenum type, const void* pixels)
{
    if (detail::g_recorder) [[unlikely]] {
        // Recorded like texImage2D but without level and border; when not forwarding, 0 is
        // returned as GLU's success, otherwise gluBuild2DMipmaps runs and its status is returned.
        detail::recordTexImage(Op::build2DMipmaps,
                               {double(target), double(components), double(width), double(height),
                                double(format), double(type)},
                               width, height, format, type, pixels);
        if (!detail::g_forwarding)
            return 0;
    }
    return gluBuild2DMipmaps(target, components, width, height, format, type, pixels);
}

// Immediate mode.
inline void begin(GLenum mode)
{
    // Each per-vertex call records one entry, so a quad with a colour and a texture coordinate per
    // vertex records 1 + 4 × 3 + 1 = 14 calls.
    KV_RENDER_CALL(detail::rec(Op::begin, mode), glBegin(mode));
}
inline void end()
{
    KV_RENDER_CALL(detail::rec(Op::end), glEnd());
}
inline void vertex3f(float x, float y, float z)
{
    KV_RENDER_CALL(detail::rec(Op::vertex3f, x, y, z), glVertex3f(x, y, z));
}
inline void vertex2f(float x, float y)
{
    KV_RENDER_CALL(detail::rec(Op::vertex2f, x, y), glVertex2f(x, y));
}
inline void colour3f(float r, float g, float b)
{
    KV_RENDER_CALL(detail::rec(Op::colour3f, r, g, b), glColor3f(r, g, b));
}
inline void colour3ub(unsigned char r, unsigned char g, unsigned char b)
{
    // Byte channels are recorded as 0 to 255, not scaled to 0 to 1 as GL does with them.
    KV_RENDER_CALL(detail::rec(Op::colour3ub, r, g, b), glColor3ub(r, g, b));
}
inline void colour4f(float r, float g, float b, float a)
{
    KV_RENDER_CALL(detail::rec(Op::colour4f, r, g, b, a), glColor4f(r, g, b, a));
}
inline void colour4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    KV_RENDER_CALL(detail::rec(Op::colour4ub, r, g, b, a), glColor4ub(r, g, b, a));
}
inline void normal3f(float x, float y, float z)
{
    KV_RENDER_CALL(detail::rec(Op::normal3f, x, y, z), glNormal3f(x, y, z));
}
inline void texCoord2f(float s, float t)
{
    KV_RENDER_CALL(detail::rec(Op::texCoord2f, s, t), glTexCoord2f(s, t));
}
inline void texCoord2i(int s, int t)
{
    KV_RENDER_CALL(detail::rec(Op::texCoord2i, s, t), glTexCoord2i(s, t));
}

// Display lists. The recorder hands out list bases 1, 1 + range, ...
inline unsigned genLists(int range)
{
    // Like isEnabled, the recorder's base is returned without calling glGenLists; genLists(96)
    // then genLists(10) give 1 and 97. GL itself returns 0 when it cannot hand out the range.
    return detail::g_recorder ? detail::recordGenLists(range) : glGenLists(range);
}
inline void newList(unsigned list, GLenum mode)
{
    KV_RENDER_CALL(detail::rec(Op::newList, list, mode), glNewList(list, mode));
}
inline void endList()
{
    KV_RENDER_CALL(detail::rec(Op::endList), glEndList());
}
inline void callList(unsigned list)
{
    KV_RENDER_CALL(detail::rec(Op::callList, list), glCallList(list));
}
// The recorder keeps the list offsets of GL_UNSIGNED_BYTE and GL_UNSIGNED_INT arrays.
inline void callLists(int n, GLenum type, const void* lists)
{
    KV_RENDER_CALL(detail::recordCallLists(n, type, lists), glCallLists(n, type, lists));
}
inline void listBase(unsigned base)
{
    // glCallLists adds this base to each offset, so after listBase(100) a callLists of the byte
    // offsets {0, 5} calls lists 100 and 105.
    KV_RENDER_CALL(detail::rec(Op::listBase, base), glListBase(base));
}
inline void deleteLists(unsigned list, int range)
{
    KV_RENDER_CALL(detail::rec(Op::deleteLists, list, range), glDeleteLists(list, range));
}

// Raster read-back; the recorder answers with the pixels a test set.
inline void readPixels(int x, int y, int width, int height, GLenum format, GLenum type, void* out)
{
    // out must hold width × height pixels of format and type; with a recorder, the test's pixels
    // are written there and glReadPixels is not reached.
    if (detail::g_recorder) [[unlikely]]
        return detail::recordReadPixels(x, y, width, height, format, type, out);
    glReadPixels(x, y, width, height, format, type, out);
}

// Presents the back buffer of the window's surface (render/FrameCapture.h:
// a capture asked for reads the back buffer first).
void swapBuffers(platform::DeviceContext* dc);

#undef KV_RENDER_CALL

} // namespace render
