// The drawing seam's test double: while a Recorder lives, every render:: call
// is kept in order with its arguments instead of reaching GL, and the
// read-backs (isEnabled, getFloats, getIntegers, readPixels, new texture and
// list names) are answered from values the test sets or the recorded state.
#pragma once

#include "render/Render.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace render {

struct Call {
    Op op;
    std::vector<double> args;
    // texImage2D and build2DMipmaps: the uploaded rows, tightly packed (read
    // with the unpack alignment in force at the call).
    std::vector<unsigned char> pixels;

    // The call as one line: its name and arguments, "vertex3f 1 2 0.5".
    std::string text() const;
};

class Recorder {
public:
    enum Mode {
        instead, // nothing reaches GL; read-backs come from the recorder
        forward, // the calls also reach the current GL context, which answers the read-backs
    };
    // Installs this recorder (one at a time); the destructor puts GL back.
    explicit Recorder(Mode mode = instead);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    const std::vector<Call>& calls() const { return recordedCalls; }
    // Forgets the calls; the answers and the recorded state stay.
    void clear() { recordedCalls.clear(); }
    int count(Op op) const;
    // The text of every call, or only of the calls of the given kinds.
    std::vector<std::string> lines() const;
    std::vector<std::string> lines(std::initializer_list<Op> only) const;

    // Answers of getFloats / getIntegers for pname: as many values as the
    // query returns (queryValueCount), surplus ones dropped, missing ones
    // read 0. The model-view and projection matrices read the identity until
    // set; the pack and unpack alignments start at 4 and follow pixelStore;
    // the viewport follows viewport.
    void setFloats(GLenum pname, std::vector<float> values);
    void setIntegers(GLenum pname, std::vector<int> values);
    // The pixels readPixels answers with: tightly packed rows of the read
    // rectangle, from the bottom row; bytes past them read 0.
    void setPixels(std::vector<unsigned char> bytes) { storedPixels = std::move(bytes); }
    // What scaleImage returns (GLU's status; the output is left as it was).
    void setScaleImageResult(int status) { scaleResult = status; }

    // Called with each call as it is recorded (before it reaches GL when
    // forwarding), for a test that looks at GL state at that moment.
    std::function<void(const Call&)> onCall;

    bool forwarding() const { return recordMode == forward; }

    // Used by the seam's out-of-line recording functions.
    void record(Op op, std::initializer_list<double> args);
    void record(Op op, std::vector<double> args);
    void recordTexImage(Op op, std::initializer_list<double> args, int width, int height,
                        GLenum format, GLenum type, const void* pixels);
    bool isEnabled(GLenum cap) const;
    void getFloats(GLenum pname, float* out) const;
    void getIntegers(GLenum pname, int* out) const;
    void readPixels(int width, int height, GLenum format, GLenum type, void* out) const;
    unsigned newTextureName() { return nextTextureName++; }
    unsigned newLists(int range);
    int scaleImageResult() const { return scaleResult; }

private:
    Mode recordMode;
    std::vector<Call> recordedCalls;
    std::map<GLenum, bool> enabledCaps;
    std::map<GLenum, std::vector<float>> floatState;
    std::map<GLenum, std::vector<int>> intState;
    std::vector<unsigned char> storedPixels;
    unsigned nextTextureName = 1;
    unsigned nextListName = 1;
    int scaleResult = 0;
};

// Bytes per pixel of a format and type the game uses (0 for others).
int bytesPerPixel(GLenum format, GLenum type);

// How many values a state query (getFloats / getIntegers) returns: 16 for
// the matrices, 4 for rectangles and colours, 2 for ranges and sizes, 1 for
// every other query.
size_t queryValueCount(GLenum pname);

} // namespace render
