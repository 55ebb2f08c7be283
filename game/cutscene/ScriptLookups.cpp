// Resolving script names against the records (each lookup with its own
// search order, first match from index 0, names compared whole with their
// line ends) and the linear glide between two points.
#include "cutscene/CutsceneDirector.h"

#include "core/DebugLog.h"

#include <cstring>
#include <ostream>

namespace {

bool named(const char* label, const char* name)
{
    // False when either text is null; otherwise the whole strings must match, so a label that
    // carries its line end matches only a name carrying the same line end.
    return name && label && std::strcmp(label, name) == 0;
}

// The first record of the array whose label is name; null when none is.
template <class Record>
Record* findNamed(Record* records, int count, const char* name)
{
    // The scan runs from index 0, so among records sharing a name the lowest index wins.
    for (int i = 0; i < count; ++i)
        if (named(records[i].label, name))
            return &records[i];
    return nullptr;
}

// The origin doubles as "not found", so a record placed exactly at the origin reads as missing to
// every caller that tests isZero.
const Vector3 kNotFound(0.0f, 0.0f, 0.0f);

} // namespace

// The arrays are searched in a fixed order: shots, then entities, then focus points, then labels.
// A name found in an earlier array hides the same name in any later one.
Vector3 CutsceneDirector::findLabelPosition(const char* name)
{
    if (const CameraShot* s = findNamed(shots, shotCount, name))
        return s->position;
    if (const ScriptEntity* e = findNamed(scriptEntities, scriptEntityCount, name))
        return e->position;
    if (const FocusPoint* f = findNamed(focusPoints, focusCount, name))
        return f->position;
    if (const ScriptLabel* l = findNamed(labels, labelCount, name))
        return l->position;
    return kNotFound;
}

// The order here is shots, focus points, then entities, which differs from findLabelPosition.
// Labels are never searched because they have no glide target.
Vector3 CutsceneDirector::findInterpTarget(const char* name)
{
    // Every record with the name, in this order, until one ends the search:
    // one that glides nowhere, or one whose glide target is found.
    Vector3 result = kNotFound;
    auto endsSearch = [&](const char* label, const char* interpTo) {
        if (isNoneText(interpTo))
            return true;
        // When the target is not found, the record is logged and the search moves on to the next
        // record with the same name; if none succeeds, the origin is returned.
        result = findLabelPosition(interpTo);
        if (!result.isZero())
            return true;
        g_debugLog << "**ERROR** No matching interpolation label for " << label << std::flush;
        return false;
    };
    for (int i = 0; i < shotCount; ++i)
        if (named(shots[i].label, name) && endsSearch(shots[i].label, shots[i].interpTo))
            return result;
    for (int i = 0; i < focusCount; ++i)
        if (named(focusPoints[i].label, name) &&
            endsSearch(focusPoints[i].label, focusPoints[i].interpTo))
            return result;
    for (int i = 0; i < scriptEntityCount; ++i)
        if (named(scriptEntities[i].label, name) &&
            endsSearch(scriptEntities[i].label, scriptEntities[i].interpTo))
            return result;
    return kNotFound;
}

// Labels are not searched. A return of 0 means either that no record has the name or that the
// record's rate is 0.
float CutsceneDirector::rateOf(const char* name)
{
    if (const CameraShot* s = findNamed(shots, shotCount, name))
        return s->rate;
    if (const ScriptEntity* e = findNamed(scriptEntities, scriptEntityCount, name))
        return e->rate;
    if (const FocusPoint* f = findNamed(focusPoints, focusCount, name))
        return f->rate;
    return 0.0f;
}

float CutsceneDirector::progressOf(const char* name)
{
    if (const CameraShot* s = findNamed(shots, shotCount, name))
        return s->progress;
    if (const ScriptEntity* e = findNamed(scriptEntities, scriptEntityCount, name))
        return e->progress;
    if (const FocusPoint* f = findNamed(focusPoints, focusCount, name))
        return f->progress;
    return 0.0f;
}

// Only the first match is written, in the same order as progressOf. When no record has the name,
// nothing changes, but the argument is still returned.
float CutsceneDirector::setProgressOf(const char* name, float progress)
{
    if (CameraShot* s = findNamed(shots, shotCount, name))
        s->progress = progress;
    else if (ScriptEntity* e = findNamed(scriptEntities, scriptEntityCount, name))
        e->progress = progress;
    else if (FocusPoint* f = findNamed(focusPoints, focusCount, name))
        f->progress = progress;
    return progress;
}

Vector3 CutsceneDirector::interpolate(Vector3 start, Vector3 dest, float rate, float* progress)
{
    // Every check runs before any refusal, so each invalid input is logged, not just the first.
    bool valid = true;
    if (start.isZero()) {
        g_debugLog << "**ERROR** Invalid Start Point" << std::endl;
        valid = false;
    }
    if (dest.isZero()) {
        g_debugLog << "**ERROR** Invalid Dest Point" << std::endl;
        valid = false;
    }
    if (rate == 0.0f) {
        g_debugLog << "**ERROR** Invalid Rate" << std::endl;
        valid = false;
    }
    if (!progress) {
        g_debugLog << "**ERROR** Invalid Current Rate" << std::endl;
        valid = false;
    }
    if (!valid)
        return kNotFound;

    // Progress is not clamped, so values above 1 go on past dest. For example, start x 10, dest x
    // 30 and t 0.5 give x 20, and t 1.5 gives x 40. The point returned is for the progress before
    // the rate is added.
    const double t = *progress;
    const Vector3 result(static_cast<float>(start.x + (static_cast<double>(dest.x) - start.x) * t),
                         static_cast<float>(start.y + (static_cast<double>(dest.y) - start.y) * t),
                         static_cast<float>(start.z + (static_cast<double>(dest.z) - start.z) * t));
    *progress = static_cast<float>(t + rate);
    return result;
}
