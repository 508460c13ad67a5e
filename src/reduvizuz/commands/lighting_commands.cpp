// Scene lighting and object link commands: the ambient, interior ambient and sun colours and the sun
// direction of the scene, the light colour kept for the modelling lights, and the link records that
// tie an object to other objects.

#include "reduvizuz/commands/lighting.h"
#include "reduvizuz/families.h"
#include "reduvizuz/interpreter.h"

#include "scene/scene_context.h"

#include <algorithm>
#include <cstring>

// Writes the scene's ambient, interior, daylight and sun values from command words, and keeps the
// object link records up to date. The colour and sun handlers overwrite just the components that
// parse, so a short line changes part of a value. Link records sit packed below objectLinkCount
// and are searched from the top; linking extends a record or appends one, while unlinking fills
// holes with the last entry, so positions are not stable across removals.
int32_t genSelectedLight = 0;
float genLightColour[4] = {1.0f, 0.85f, 0.3f, 0.0f};

namespace {

constexpr int32_t UNLINK_NONE = 0, UNLINK_KEPT = 1, UNLINK_REMOVED = 666;

// Words 1, 2, 3 into three floats; a word that does not parse keeps its value.
void readThree(const RzLine& line, float* out)
{
    for (int32_t k = 0; k < 3; ++k)
        genReadFloat(line.word(k + 1), out[k]);
}

// The highest-index record of object (of kind 0 only when kind0), or -1.
int32_t findRecord(const SceneContext* s, int32_t object, bool kind0)
{
    // Owners are stored as int16_t, so the number is narrowed the same way before it is compared.
    const int16_t owner = int16_t(object);
    // The min keeps the search inside the table even if the count exceeds it; a zero or negative
    // count goes straight to -1.
    for (int32_t r = std::min(s->objectLinkCount, SCENE_OBJECT_LINKS) - 1; r >= 0; --r)
        if (s->objectLinks[r].owner == owner && (!kind0 || s->objectLinks[r].kind == 0))
            return r;
    return -1;
}

// r must be below a positive objectLinkCount. With 5 records, removing 1 copies record 4 into slot
// 1, clears slot 4 and leaves 4, so an index held for the last record no longer fits.
void removeRecord(SceneContext* s, int32_t r)
{
    const int32_t last = s->objectLinkCount - 1;
    if (r != last)
        s->objectLinks[r] = s->objectLinks[last];
    s->objectLinks[last] = ObjectLink{};
    s->objectLinkCount = last;
}

} // namespace

void genSetLightingColour(float r, float g, float b, float a)
{
    const float colour[4] = {r, g, b, a};
    // Both copies start equal, but rzLightColor writes only genLightColour, so they can differ
    // later.
    std::memcpy(genLightColour, colour, sizeof(colour));
    std::memcpy(mainScene.lightingColour, colour, sizeof(colour));
}

int32_t genLinkObjects(SceneContext* s, int32_t object, int32_t linked, const Vec3& point)
{
    if (s->objectLinkCount < 0 || s->objectLinkCount > SCENE_OBJECT_LINKS)
        return -1;
    // A record of any kind is accepted here; kind 0 is given only to a new one.
    int32_t r = findRecord(s, object, false);
    if (r >= 0) {
        const ObjectLink& record = s->objectLinks[r];
        // A link already present keeps its old point; the point passed in is ignored.
        for (int32_t j = 0; j < record.count && j < SCENE_LINK_TARGETS; ++j)
            if (record.targets[j] == int16_t(linked))
                return j;
    } else {
        if (s->objectLinkCount >= SCENE_OBJECT_LINKS)
            return -1;
        // The new record goes at the end, which makes it the first one findRecord meets.
        r = s->objectLinkCount++;
        s->objectLinks[r] = ObjectLink{};
        s->objectLinks[r].owner = int16_t(object);
        s->objectLinks[r].kind = 0;
        s->objectLinks[r].count = 0;
    }
    ObjectLink& record = s->objectLinks[r];
    if (record.count < 0 || record.count >= SCENE_LINK_TARGETS)
        return -1;
    const int32_t j = record.count++;
    record.targets[j] = int16_t(linked);
    record.points[j][0] = point.x;
    record.points[j][1] = point.y;
    record.points[j][2] = point.z;
    return j;
}

int32_t genUnlinkObjects(SceneContext* s, int32_t object, int32_t linked)
{
    if (s->objectLinkCount <= 0 || s->objectLinkCount > SCENE_OBJECT_LINKS)
        return UNLINK_NONE;
    const int32_t r = findRecord(s, object, true);
    if (r < 0)
        return UNLINK_NONE;
    ObjectLink& record = s->objectLinks[r];
    // A negative linked skips the link search and falls through to removing the whole record.
    if (linked >= 0) {
        const int32_t count = std::min<int32_t>(record.count, SCENE_LINK_TARGETS);
        int32_t j = -1;
        for (int32_t k = 0; k < count; ++k)
            if (record.targets[k] == int16_t(linked))
                j = k;
        if (j >= 0) {
            // With 4 links and j = 1, link 3 moves into place 1 and the count becomes 3. Target
            // and point are parallel arrays, so both must move.
            const int32_t last = count - 1;
            record.targets[j] = record.targets[last];
            std::memcpy(record.points[j], record.points[last], sizeof(record.points[j]));
            record.count = int16_t(last);
        }
        // This is also reached when the link was not found: a record with other links is kept, an
        // empty one is removed.
        if (record.count > 0)
            return UNLINK_KEPT;
    }
    removeRecord(s, r);
    return UNLINK_REMOVED;
}

bool rzAmbient(RzLine& line)
{
    readThree(line, line.scene->sceneColour);
    return true;
}

bool rzAmbientInterior(RzLine& line)
{
    readThree(line, line.scene->sceneColour2);
    return true;
}

bool rzDaylight(RzLine& line)
{
    readThree(line, line.scene->dayLightColour);
    return true;
}

bool rzDaylightVector(RzLine& line)
{
    // The components are stored as given, without being normalised.
    Vec3& d = line.scene->sunDirection;
    genReadFloat(line.word(1), d.x);
    genReadFloat(line.word(2), d.y);
    genReadFloat(line.word(3), d.z);
    return true;
}

bool rzLightColor(RzLine& line)
{
    readThree(line, genLightColour);
    return true;
}

bool rzLink(RzLine& line)
{
    // Coordinates that do not parse stay 0, so a link without a point lies at the origin.
    Vec3 point{0.0f, 0.0f, 0.0f};
    genReadFloat(line.word(5), point.x);
    genReadFloat(line.word(6), point.y);
    genReadFloat(line.word(7), point.z);
    genLinkObjects(line.scene, rzIntWord(line, 2), rzIntWord(line, 3), point);
    return true;
}

bool rzUnlink(RzLine& line)
{
    genUnlinkObjects(line.scene, rzIntWord(line, 2), rzIntWord(line, 3));
    return true;
}
