// The recording side of the drawing seam: the installed recorder, the call
// names, and the out-of-line functions the inline calls use while a
// recorder is installed.
#include "render/Recorder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace render {

namespace detail {
// The installed recorder, or null when there is none; the render:: calls and swapBuffers check it
// to decide whether a call is recorded.
Recorder* g_recorder = nullptr;
// True only while the installed recorder is in forward mode; then recorded calls also reach GL,
// and GL answers the read-backs.
bool g_forwarding = false;
} // namespace detail

const char* opName(Op op)
{
    // The names are indexed by the Op value, so their order must follow the Op enum.
    static const char* const names[] = {
        "viewport",     "scissor",      "clear",          "clearColour", "enable",
        "disable",      "isEnabled",    "blendFunc",      "depthMask",   "depthFunc",
        "depthRange",   "polygonMode",  "polygonOffset",  "cullFace",    "matrixMode",
        "loadIdentity", "loadMatrix",   "multMatrix",     "pushMatrix",  "popMatrix",
        "translate",    "rotate",       "scale",          "frustum",     "getFloats",
        "getIntegers",  "lookAt",       "perspective",    "ortho2D",     "genTextures",
        "bindTexture",  "texParameter", "texEnv",         "texImage2D",  "deleteTextures",
        "pixelStore",   "scaleImage",   "build2DMipmaps", "begin",       "end",
        "vertex3f",     "vertex2f",     "colour3f",       "colour3ub",   "colour4f",
        "colour4ub",    "normal3f",     "texCoord2f",     "texCoord2i",  "genLists",
        "newList",      "endList",      "callList",       "callLists",   "listBase",
        "deleteLists",  "readPixels",   "swapBuffers",
    };
    // There must be exactly one name for each Op up to swapBuffers, the last one; if an Op is
    // added without a name, compilation fails here.
    static_assert(sizeof(names) / sizeof(names[0]) == static_cast<size_t>(Op::swapBuffers) + 1);
    // There is no range check, so op must be a valid Op.
    return names[static_cast<size_t>(op)];
}

// The result is the component count times the component size; e.g. GL_RGB with GL_UNSIGNED_BYTE
// gives 3, and GL_RGBA with GL_FLOAT gives 16. An unknown format or type gives 0, which
// recordTexImage and readPixels treat as nothing to copy.
int bytesPerPixel(GLenum format, GLenum type)
{
    int components = 0;
    switch (format) {
    case GL_RGBA:
        components = 4;
        break;
    case GL_RGB:
        components = 3;
        break;
    case GL_LUMINANCE_ALPHA:
        components = 2;
        break;
    case GL_LUMINANCE:
    case GL_ALPHA:
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_DEPTH_COMPONENT:
        components = 1;
        break;
    default:
        return 0;
    }
    switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
        return components;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
        return components * 2;
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT:
        return components * 4;
    default:
        return 0;
    }
}

// Any query not listed counts as 1, so an answer writes a single value.
size_t queryValueCount(GLenum pname)
{
    switch (pname) {
    case GL_MODELVIEW_MATRIX:
    case GL_PROJECTION_MATRIX:
    case GL_TEXTURE_MATRIX:
        return 16;
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX:
    case GL_COLOR_CLEAR_VALUE:
    case GL_CURRENT_COLOR:
    case GL_CURRENT_TEXTURE_COORDS:
    case GL_COLOR_WRITEMASK:
    case GL_LIGHT_MODEL_AMBIENT:
    case GL_FOG_COLOR:
        return 4;
    case GL_CURRENT_NORMAL:
        return 3;
    case GL_DEPTH_RANGE:
    case GL_MAX_VIEWPORT_DIMS:
    case GL_POLYGON_MODE:
    case GL_POINT_SIZE_RANGE:
    case GL_LINE_WIDTH_RANGE:
        return 2;
    default:
        return 1;
    }
}

std::string Call::text() const
{
    std::string s = opName(op);
    char number[32];
    for (double a : args) {
        // Whole values print as integers and all others with 9 significant digits; e.g. args 1, 2,
        // 0.5 give "vertex3f 1 2 0.5". Enum arguments print as their decimal values.
        if (a == static_cast<double>(static_cast<long long>(a)))
            std::snprintf(number, sizeof number, " %lld", static_cast<long long>(a));
        else
            std::snprintf(number, sizeof number, " %.9g", a);
        s += number;
    }
    return s;
}

Recorder::Recorder(Mode mode) : recordMode(mode)
{
    // These starting values match GL's defaults (alignments 4, identity matrices), so code that
    // reads them before setting them gets the same answers as from a fresh context.
    intState[GL_PACK_ALIGNMENT] = {4};
    intState[GL_UNPACK_ALIGNMENT] = {4};
    const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    floatState[GL_MODELVIEW_MATRIX] = identity;
    floatState[GL_PROJECTION_MATRIX] = identity;
    // Construction installs this recorder, replacing any recorder already installed; the render::
    // calls record from here on.
    detail::g_recorder = this;
    detail::g_forwarding = mode == forward;
}

Recorder::~Recorder()
{
    // The recorder uninstalls only if it is still the installed one, so destroying a recorder that
    // a later one replaced leaves the later one in place.
    if (detail::g_recorder == this) {
        detail::g_recorder = nullptr;
        detail::g_forwarding = false;
    }
}

// Scans every recorded call.
int Recorder::count(Op op) const
{
    return static_cast<int>(std::count_if(recordedCalls.begin(), recordedCalls.end(),
                                          [op](const Call& c) { return c.op == op; }));
}

std::vector<std::string> Recorder::lines() const
{
    std::vector<std::string> out;
    for (const Call& c : recordedCalls)
        out.push_back(c.text());
    return out;
}

// The calls stay in recorded order; calls of kinds not listed are skipped.
std::vector<std::string> Recorder::lines(std::initializer_list<Op> only) const
{
    std::vector<std::string> out;
    for (const Call& c : recordedCalls) {
        if (std::find(only.begin(), only.end(), c.op) != only.end())
            out.push_back(c.text());
    }
    return out;
}

// The initializer list is copied into a vector and stored by the overload below.
void Recorder::record(Op op, std::initializer_list<double> args)
{
    record(op, std::vector<double>(args));
}

void Recorder::record(Op op, std::vector<double> args)
{
    // The call is stored before onCall runs and before its state effects below, so onCall sees it
    // as calls().back() while the recorded state still holds its earlier values.
    recordedCalls.push_back(Call{op, std::move(args), {}});
    if (onCall)
        onCall(recordedCalls.back());
    const std::vector<double>& a = recordedCalls.back().args;
    // Only these four ops change the state the read-backs answer from; e.g. viewport 0 75 800 450
    // makes getIntegers(GL_VIEWPORT) return those four values. Matrix calls leave the stored
    // matrices as they are, so those change only through setFloats.
    switch (op) {
    case Op::enable:
        enabledCaps[static_cast<GLenum>(a[0])] = true;
        break;
    case Op::disable:
        enabledCaps[static_cast<GLenum>(a[0])] = false;
        break;
    case Op::pixelStore:
        // The stored value is the one last set, so recordTexImage and readPixels use the most
        // recent alignment, such as the 1 the frame capture sets.
        intState[static_cast<GLenum>(a[0])] = {static_cast<int>(a[1])};
        break;
    case Op::viewport:
        intState[GL_VIEWPORT] = {static_cast<int>(a[0]), static_cast<int>(a[1]),
                                 static_cast<int>(a[2]), static_cast<int>(a[3])};
        break;
    default:
        break;
    }
}

// The call is recorded first; then the upload's rows are copied, tightly packed, into that call's
// pixels.
void Recorder::recordTexImage(Op op, std::initializer_list<double> args, int width, int height,
                              GLenum format, GLenum type, const void* pixels)
{
    record(op, args);
    const int bpp = bytesPerPixel(format, type);
    if (!pixels || bpp == 0 || width <= 0 || height <= 0)
        return;
    // The member getIntegers reads the recorded unpack alignment, which follows pixelStore in both
    // modes. A value below 1 is taken as 1, so the stride rounding never divides by zero.
    int alignment = 4;
    getIntegers(GL_UNPACK_ALIGNMENT, &alignment);
    if (alignment < 1)
        alignment = 1;
    const size_t row = static_cast<size_t>(width) * bpp;
    // The stride rounds the row up to a multiple of the alignment; e.g. width 5 in RGB bytes gives
    // a row of 15 and, with alignment 4, a stride of 16, so one padding byte per source row is
    // skipped.
    const size_t stride = (row + alignment - 1) / alignment * alignment;
    // back() is the call that record just pushed.
    std::vector<unsigned char>& kept = recordedCalls.back().pixels;
    kept.resize(row * height);
    const auto* in = static_cast<const unsigned char*>(pixels);
    for (int y = 0; y < height; ++y)
        std::memcpy(kept.data() + row * y, in + stride * y, row);
}

// A cap that was never enabled or disabled reads false.
bool Recorder::isEnabled(GLenum cap) const
{
    auto it = enabledCaps.find(cap);
    return it != enabledCaps.end() && it->second;
}

namespace {

// `values` cut or padded with zeros to the query's count.
template <typename T>
std::vector<T> fitted(GLenum pname, std::vector<T> values)
{
    // Values are cut or padded to the query's count; e.g. setIntegers(GL_VIEWPORT, {0, 0, 640})
    // stores 0 0 640 0.
    values.resize(queryValueCount(pname), T{});
    return values;
}

// The stored answer of `pname` (zeros when none) into exactly its count of values.
template <typename T>
void answer(const std::map<GLenum, std::vector<T>>& answers, GLenum pname, T* out)
{
    const size_t n = queryValueCount(pname);
    auto it = answers.find(pname);
    // out must have room for queryValueCount(pname) values; entries with no stored value are
    // written as zeros.
    for (size_t i = 0; i < n; ++i)
        out[i] = it != answers.end() && i < it->second.size() ? it->second[i] : T{};
}

} // namespace

void Recorder::setFloats(GLenum pname, std::vector<float> values)
{
    floatState[pname] = fitted(pname, std::move(values));
}

void Recorder::setIntegers(GLenum pname, std::vector<int> values)
{
    intState[pname] = fitted(pname, std::move(values));
}

void Recorder::getFloats(GLenum pname, float* out) const
{
    answer(floatState, pname, out);
}

void Recorder::getIntegers(GLenum pname, int* out) const
{
    answer(intState, pname, out);
}

// The read rectangle's x and y are not passed in: the stored bytes are read as the rectangle
// itself, starting at its bottom row.
void Recorder::readPixels(int width, int height, GLenum format, GLenum type, void* out) const
{
    const int bpp = bytesPerPixel(format, type);
    if (!out || bpp == 0 || width <= 0 || height <= 0)
        return;
    int alignment = 4;
    getIntegers(GL_PACK_ALIGNMENT, &alignment);
    if (alignment < 1)
        alignment = 1;
    // The source rows are tightly packed, while the destination rows use the stride from the
    // recorded pack alignment; padding bytes in out are not written.
    const size_t row = static_cast<size_t>(width) * bpp;
    const size_t stride = (row + alignment - 1) / alignment * alignment;
    auto* o = static_cast<unsigned char*>(out);
    for (int y = 0; y < height; ++y) {
        for (size_t i = 0; i < row; ++i) {
            const size_t from = row * y + i;
            // Bytes past the end of the stored pixels are written as 0.
            o[stride * y + i] = from < storedPixels.size() ? storedPixels[from] : 0;
        }
    }
}

// List names are handed out consecutively from 1; e.g. newLists(3) then newLists(2) return 1 and
// then 4. A range of 0 or less returns 0 and takes no names.
unsigned Recorder::newLists(int range)
{
    if (range <= 0)
        return 0;
    const unsigned base = nextListName;
    nextListName += static_cast<unsigned>(range);
    return base;
}

namespace detail {

// The detail functions use g_recorder without a null check, so they must be called only while a
// recorder is installed.
void record(Op op, std::initializer_list<double> args)
{
    g_recorder->record(op, args);
}

// The 16 values of m are recorded as 16 arguments, in the order given.
void recordMatrix(Op op, const float* m)
{
    g_recorder->record(op, {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10],
                            m[11], m[12], m[13], m[14], m[15]});
}

// Names come from GL when forwarding, and otherwise from the recorder's counter, which starts at
// 1. Only n and the first name are recorded, after the names are made; e.g. names 5 and 6 record
// "genTextures 2 5".
void recordGenTextures(int n, unsigned* names)
{
    if (g_forwarding) {
        glGenTextures(n, names);
    } else {
        for (int i = 0; i < n; ++i)
            names[i] = g_recorder->newTextureName();
    }
    g_recorder->record(Op::genTextures,
                       {static_cast<double>(n), n > 0 ? static_cast<double>(names[0]) : 0.0});
}

// Each name gets its own deleteTextures entry with a count of 1, so every deleted name shows up
// separately.
void recordDeleteTextures(int n, const unsigned* names)
{
    for (int i = 0; i < n; ++i)
        g_recorder->record(Op::deleteTextures, {1.0, static_cast<double>(names[i])});
}

void recordTexImage(Op op, std::initializer_list<double> args, int width, int height, GLenum format,
                    GLenum type, const void* pixels)
{
    g_recorder->recordTexImage(op, args, width, height, format, type, pixels);
}

bool recordIsEnabled(GLenum cap)
{
    // The answer is taken before the call is recorded; in instead mode it comes from the recorded
    // enable and disable calls.
    const bool on = g_forwarding ? glIsEnabled(cap) == GL_TRUE : g_recorder->isEnabled(cap);
    g_recorder->record(Op::isEnabled, {static_cast<double>(cap)});
    return on;
}

void recordGetFloats(GLenum pname, float* out)
{
    // Here, unlike isEnabled, the call is recorded before the answer is read.
    g_recorder->record(Op::getFloats, {static_cast<double>(pname)});
    if (g_forwarding)
        glGetFloatv(pname, out);
    else
        g_recorder->getFloats(pname, out);
}

void recordGetIntegers(GLenum pname, int* out)
{
    g_recorder->record(Op::getIntegers, {static_cast<double>(pname)});
    if (g_forwarding)
        glGetIntegerv(pname, out);
    else
        g_recorder->getIntegers(pname, out);
}

// The seven arguments follow gluScaleImage's order: format, input width and height, input type,
// output width and height, output type. In instead mode the output buffer is left untouched and
// the preset status is returned.
int recordScaleImage(std::initializer_list<double> args, const void* in, void* out)
{
    g_recorder->record(Op::scaleImage, args);
    if (!g_forwarding)
        return g_recorder->scaleImageResult();
    const std::vector<double> a(args);
    return gluScaleImage(static_cast<GLenum>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]),
                         static_cast<GLenum>(a[3]), in, static_cast<int>(a[4]),
                         static_cast<int>(a[5]), static_cast<GLenum>(a[6]), out);
}

unsigned recordGenLists(int range)
{
    // The base is recorded together with the range, so a test can tell which names were handed
    // out.
    const unsigned base = g_forwarding ? glGenLists(range) : g_recorder->newLists(range);
    g_recorder->record(Op::genLists, {static_cast<double>(range), static_cast<double>(base)});
    return base;
}

void recordCallLists(int n, GLenum type, const void* lists)
{
    std::vector<double> args{static_cast<double>(n), static_cast<double>(type)};
    // List names are copied into the arguments only for GL_UNSIGNED_BYTE and GL_UNSIGNED_INT; for
    // any other type, or for null lists, only n and type are recorded.
    for (int i = 0; lists && i < n; ++i) {
        if (type == GL_UNSIGNED_BYTE)
            args.push_back(static_cast<const unsigned char*>(lists)[i]);
        else if (type == GL_UNSIGNED_INT)
            args.push_back(static_cast<const std::uint32_t*>(lists)[i]);
    }
    g_recorder->record(Op::callLists, std::move(args));
}

void recordReadPixels(int x, int y, int width, int height, GLenum format, GLenum type, void* out)
{
    g_recorder->record(Op::readPixels, {static_cast<double>(x), static_cast<double>(y),
                                        static_cast<double>(width), static_cast<double>(height),
                                        static_cast<double>(format), static_cast<double>(type)});
    // In forward mode GL fills out; otherwise it is filled from the stored pixels, using the
    // recorded pack alignment.
    if (g_forwarding)
        glReadPixels(x, y, width, height, format, type, out);
    else
        g_recorder->readPixels(width, height, format, type, out);
}

} // namespace detail

} // namespace render
