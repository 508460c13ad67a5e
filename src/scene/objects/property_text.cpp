/*
 * Turns the words in an added object's text into fields of that object and into per-slot texture
 * options of the scene. The object parse resets the fields, shortens the text and then reads its
 * lines twice. The first pass settles the impostor source, because the vertices of that source may
 * place the lights; the second applies flags, level of detail and lights in line order. A line
 * with a colon is split into key and value, and INIT is honoured only there. The texture options
 * come from a separate scan of the whole text that does not need the parsed fields.
 */
#include "scene/objects/property_text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mesh/mesh_object.h"
#include "scene/scene_context.h"
#include "shader/text/text_routines.h"

namespace {

constexpr size_t TEXT_LINE_MAX = 256;

bool has(const std::string& text, const char* word) { return txtContains(text.c_str(), word); }

// The number that starts at the first decimal digit at or after position `from`.
bool numberFrom(const std::string& text, size_t from, float& out)
{
    // A minus sign or decimal point before the first digit is stepped over, so " RANGE -5" yields
    // 5. An attenuation read this way therefore cannot look like the negative free-slot mark that
    // initLight tests.
    while (from < text.size() && !std::isdigit(static_cast<unsigned char>(text[from])))
        ++from;
    if (from >= text.size())
        return false;
    out = std::strtof(text.c_str() + from, nullptr);
    return true;
}

// The number after the first occurrence of keyword; false (out unchanged) without one.
bool numberAfter(const std::string& text, const char* keyword, float& out)
{
    // Only the first occurrence is tried. The digit may stand anywhere behind it, so " RANGE ATT
    // 3" gives 3 for " RANGE" as well.
    const size_t at = text.find(keyword);
    return at != std::string::npos && numberFrom(text, at + std::strlen(keyword), out);
}

// The first double-quoted literal; false when there is none.
bool quoted(const std::string& text, std::string& out)
{
    const size_t open = text.find('"');
    if (open == std::string::npos)
        return false;
    const size_t close = text.find('"', open + 1);
    // Without a closing quote the literal runs to the end of the text.
    out = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    return true;
}

// Blank lines come back as empty strings and a final line feed adds no extra one: "A\n\nB\n" gives
// "A", "" and "B". The pointer advances by the full length even when the line is cut, so the
// excess is dropped instead of becoming a line of its own.
std::vector<std::string> lines(const char* text)
{
    std::vector<std::string> out;
    const char* p = text;
    while (*p != 0) {
        const char* end = std::strchr(p, '\n');
        const size_t length = end != nullptr ? size_t(end - p) : std::strlen(p);
        out.emplace_back(p, length < TEXT_LINE_MAX ? length : TEXT_LINE_MAX);
        p += length + (end != nullptr ? 1 : 0);
    }
    return out;
}

// Searches from the highest index down, so among objects of the same name the last one wins. A
// name of MESH_NAME_SIZE characters or more is refused, since strncmp would compare just its
// beginning. Gives -1 when the line has no quoted name or nothing matches.
int32_t impostorByName(const SceneContext* s, const std::string& line)
{
    std::string name;
    if (!quoted(line, name))
        return -1;
    for (int32_t k = (s->addedCount < SCENE_OBJECTS ? s->addedCount : SCENE_OBJECTS) - 1; k >= 0; --k) {
        const MeshObject* o = s->addedObjects[k];
        if (o != nullptr && std::strncmp(o->name, name.c_str(), MESH_NAME_SIZE) == 0 && name.size() < MESH_NAME_SIZE)
            return k;
    }
    return -1;
}

// The impostor lines of the first pass and the bare-line rules.
void impostorLine(const SceneContext* s, MeshObject* o, const std::string& line, bool& ownGeometry)
{
    // The two longer keywords both contain IMPOSTOR, so they must be tested before it.
    if (has(line, "IMPOSTORNAME")) {
        o->impostorSourceIndex = impostorByName(s, line);
    } else if (has(line, "NOIMPOSTORBASED")) {
        ownGeometry = true;
    } else if (has(line, "IMPOSTOR")) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            // This matches only when the line begins with the keyword; otherwise the index keeps
            // its value.
            std::sscanf(line.c_str(), "IMPOSTOR %d", &o->impostorSourceIndex);
        } else {
            std::string rest;
            for (size_t k = colon + 1; k < line.size(); ++k)
                if (line[k] != ' ' && line[k] != '\t')
                    rest += line[k];
            std::sscanf(rest.c_str(), "%d", &o->impostorSourceIndex);
        }
    }
}

// Every table entry is tested, so one line can set several fields. Where two entries set
// drawOrder, the later in the table wins: "DRAWLAST DRAWFIRST" ends at -1. DRAWFLATAFTER also
// matches DRAWFLAT, which does no harm because both set drawFlat to 1. Nothing is switched off
// here; that is left to resetProperties.
void flagWords(MeshObject* o, const std::string& t)
{
    struct Word {
        const char* text;
        int32_t effect;  // 0 bump in alpha, 1 last, 2 no collide, 3 no LOD draw, 4 first, 5 flat, 6 only shadow,
                         // 7 flat and last
    };
    static const Word words[] = {
        {"BUMPALPHA", 0}, {"BUMPINALPHA", 0}, {"BUMP ALPHA", 0}, {"BUMP IN ALPHA", 0},
        {"DRAWLAST", 1}, {"DRAWAFTER", 1}, {"NOCOLLIDE", 2}, {"NOLODDRAW", 3}, {"DRAWFIRST", 4},
        {"DRAWBEFORE", 4}, {"DRAWFLAT", 5}, {"ONLYSHADOW", 6}, {"DRAWFLATAFTER", 7},
        {"DRAW LAST", 1}, {"DRAW AFTER", 1}, {"NO COLLIDE", 2}, {"NO LOD DRAW", 3}, {"DRAW FIRST", 4},
        {"DRAW BEFORE", 4}, {"DRAW FLAT", 5}, {"ONLY SHADOW", 6}, {"DRAW FLAT AFTER", 7},
    };
    for (const Word& w : words) {
        if (!has(t, w.text))
            continue;
        switch (w.effect) {
        case 0: o->bumpInAlpha = 1; break;
        case 1: o->drawOrder = 1; break;
        case 2: o->noCollide = 1; break;
        case 3: o->noLodDraw = 1.0f; break;
        case 4: o->drawOrder = -1; break;
        case 5: o->drawFlat = 1; break;
        case 6: o->onlyShadow = 1; break;
        default:
            o->drawFlat = 1;
            o->drawOrder = 1;
            break;
        }
    }
}

void lodFrom(MeshObject* o, const std::string& text, size_t from)
{
    // Text without a digit puts the factor back to 1 instead of keeping an earlier value.
    float value = 1.0f;
    numberFrom(text, from, value);
    o->lodFactor = value;
}

// The smallest (sign 1) or largest (sign -1) vertex y, from the start value.
float extremeY(const MeshObject* g, float start, float sign)
{
    // Multiplying both sides by the sign turns the search for a maximum into one for a minimum:
    // with sign -1, y 2 and a vertex at 5, -5 < -2 holds and y becomes 5. A mesh without vertices
    // returns the start value.
    float y = start;
    for (int32_t k = 0; k < g->vertexCount; ++k)
        y = sign * g->vertices[k].position.y < sign * y ? g->vertices[k].position.y : y;
    return y;
}

// The position is in the coordinates of the given geometry and stays at the origin without an
// anchor word. For vertices with y from -2 to 3, TOP gives y -2.4 and BOTTOM 3.4. CENTER is the
// mean of the vertices, not the middle of their extent. When several words occur, a later test
// replaces the earlier result.
Vec3 anchorPosition(const MeshObject* g, const std::string& v)
{
    Vec3 p{0.0f, 0.0f, 0.0f};
    if (has(v, " TOP"))
        p.y = extremeY(g, 1000.0f, 1.0f) - 0.4f;
    if (has(v, " CENTER") && g->vertexCount > 0) {
        Vec3 sum{0.0f, 0.0f, 0.0f};
        for (int32_t k = 0; k < g->vertexCount; ++k) {
            sum.x += g->vertices[k].position.x;
            sum.y += g->vertices[k].position.y;
            sum.z += g->vertices[k].position.z;
        }
        const float n = float(g->vertexCount);
        p = Vec3{sum.x / n, sum.y / n, sum.z / n};
    }
    if (has(v, " BOTTOM"))
        p = Vec3{0.0f, extremeY(g, -1000.0f, -1.0f) + 0.4f, 0.0f};
    return p;
}

// " COORD": the first three numbers of the first parenthesised group move the light; the value read
// from then on is the text after the first ')'.
void applyOffset(std::string& v, Vec3& position)
{
    if (!has(v, " COORD"))
        return;
    const size_t open = v.find('(');
    const size_t close = v.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // Numbers that cannot be read count as 0, so "(1 2)" moves the light by 1, 2 and 0.
    std::sscanf(v.substr(open + 1, close - open - 1).c_str(), "%f %f %f", &x, &y, &z);
    position.x += x;
    position.y += y;
    position.z += z;
    // Cutting the text keeps the offset's numbers out of the colour scan that follows. It also
    // means that words looked up after this call are found only behind the ')'.
    v = v.substr(close + 1);
}

void readColour(const std::string& v, ObjectLight& light)
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
    txtScanThreeFloats(v.c_str(), r, g, b);
    light.colour = Vec4{r, g, b, 1.0f};
}

// When several words occur, the last test wins, so LOWD beats the other two.
void detailWords(const std::string& v, ObjectLight& light)
{
    if (has(v, " HIGHD"))
        light.detail = 0;
    if (has(v, " MEDIUMD"))
        light.detail = 1;
    if (has(v, " LOWD"))
        light.detail = 2;
}

// " PENUMBRA3" selects 0.55. Without such a word the value from the caller's defaults stays; with
// several, the highest digit wins.
void penumbraWords(const std::string& v, ObjectLight& light)
{
    static const float values[6] = {0.042f, 0.17f, 0.35f, 0.55f, 0.75f, 0.95f};
    char word[16];
    for (int k = 0; k < 6; ++k) {
        std::snprintf(word, sizeof word, " PENUMBRA%d", k);
        if (has(v, word))
            light.penumbra = values[k];
    }
}

// Fills the first light whose attenuation is negative, the mark of a free slot; a third light is
// ignored. The slot counts as taken once common() has set a positive attenuation, so a value that
// names no light leaves it free for the next INIT line. The text is taken by value because
// applyOffset shortens it.
void initLight(MeshObject* o, const MeshObject* geometry, std::string v)
{
    const int32_t index = o->lights[0].attenuation < 0.0f ? 0 : (o->lights[1].attenuation < 0.0f ? 1 : -1);
    if (index < 0)
        return;
    ObjectLight& light = o->lights[index];
    light.attenuation = -1.0f;
    light.castsShadow = 1;
    light.kind = 0;
    light.anchor = 0;
    // The tests run in the same order as in anchorPosition, so the last word found wins in both.
    if (has(v, "TOP"))
        light.anchor = 1;
    if (has(v, "CENTER"))
        light.anchor = 2;
    if (has(v, "BOTTOM"))
        light.anchor = 3;
    char word[16];
    for (int k = 0; k < 6; ++k) {
        std::snprintf(word, sizeof word, "PENUMBRA%d", k);
        if (has(v, word))
            light.penumbraIndex = int16_t(k);
    }
    // Only the value that fills the first slot can set this flag of the object.
    if (index == 0 && (has(v, " NOTTHIS") || has(v, " NOT THIS")))
        o->notThis = 1;
    // Defaults that also mark the slot as taken. They must be set before the ATT, detail and
    // penumbra words are read, or they would overwrite them.
    auto common = [&] {
        light.attenuation = 0.5f;
        light.penumbra = 0.042f;
        light.detail = 1;
    };
    light.range = 12.0f;
    // SPOTLIGHT contains LIGHT, so the plain light has to be the last case.
    if (has(v, "SPOTMAP")) {
        light.lightsOwnObject = has(v, "SELF") ? 0 : 1;
        if (has(v, " NO SHADOW"))
            light.castsShadow = 0;
        light.position = anchorPosition(geometry, v);
        readColour(v, light);
        numberAfter(v, " RANGE", light.range);
        light.mapScale = 1.0f;
        numberAfter(v, " SCALE", light.mapScale);
        // Read after " SCALE" into the same field, so " RAD" wins when both are given.
        numberAfter(v, " RAD", light.mapScale);
        float texture = 1023.0f;
        numberAfter(v, " NT", texture);
        light.mapTexture = int32_t(texture);
        common();
        // A spot map is told from a spotlight by the size of kind, 666 against 1; in both, BOTTOM
        // makes it negative. No ATT word is read here, so the attenuation stays 0.5.
        light.kind = has(v, " BOTTOM") ? -666 : 666;
        detailWords(v, light);
        penumbraWords(v, light);
    } else if (has(v, "SPOTLIGHT")) {
        light.lightsOwnObject = has(v, "SELF") ? 0 : 1;
        if (has(v, " NO SHADOW"))
            light.castsShadow = 0;
        light.position = anchorPosition(geometry, v);
        applyOffset(v, light.position);
        readColour(v, light);
        numberAfter(v, " RANGE", light.range);
        light.kind = has(v, " BOTTOM") ? -1 : 1;
        common();
        numberAfter(v, " ATT", light.attenuation);
        detailWords(v, light);
        // Added on top of the detail level, so detailWords must run first: LOWD with DISTANT gives
        // 2 + 8 = 10.
        if (has(v, " DISTANT"))
            light.detail = uint8_t(light.detail + 8);
        penumbraWords(v, light);
    } else {
        if (has(v, " NO SHADOW"))
            light.castsShadow = 0;
        if (!has(v, "LIGHT"))
            return;
        light.position = anchorPosition(geometry, v);
        applyOffset(v, light.position);
        readColour(v, light);
        light.lightsOwnObject = has(v, "SELFLIGHT") ? 0 : 1;
        numberAfter(v, " RANGE", light.range);
        common();
        numberAfter(v, index == 0 ? " ATT" : "ATT", light.attenuation);
        detailWords(v, light);
        if (has(v, " DISTANT"))
            light.detail = uint8_t(light.detail + 8);
        penumbraWords(v, light);
    }
}

// Gives the fields the parser may set their defaults, so words removed from the text since an
// earlier parse leave no trace. The -1 in each light's attenuation marks both slots as free for
// initLight.
void resetProperties(MeshObject* o)
{
    o->drawOrder = 0;
    o->drawFlat = 0;
    o->noCollide = 0;
    o->onlyShadow = 0;
    o->noLodDraw = -1.0f;
    o->lodFactor = 1.0f;
    o->bumpInAlpha = 0;
    o->impostorSourceIndex = -1;
    o->notThis = 0;
    for (ObjectLight& light : o->lights) {
        std::memset(static_cast<void*>(&light), 0, sizeof light);
        light.attenuation = -1.0f;
    }
}

// Non-empty lines, each cut to 256 characters and ended by a line feed; replaces the text when
// shorter.
void compact(MeshObject* o)
{
    std::string result;
    for (const std::string& line : lines(o->text))
        if (!line.empty())
            result += line + '\n';
    // The rebuilt text ends in a line feed even if the old one did not, so it may be no shorter:
    // "A\n\nB" becomes "A\nB\n", also 4 characters, and the old text stays. If the allocation
    // fails, the old text stays too.
    if (result.size() >= std::strlen(o->text))
        return;
    char* copy = static_cast<char*>(std::malloc(result.size() + 1));
    if (copy == nullptr)
        return;
    std::memcpy(copy, result.c_str(), result.size() + 1);
    std::free(o->text);
    o->text = copy;
}

} // namespace

void parseAddedObjectProperties(SceneContext* s, int32_t n)
{
    if (n < 0 || n >= SCENE_OBJECTS || s->addedObjects[n] == nullptr)
        return;
    MeshObject* o = s->addedObjects[n];
    // Done before the text is looked at, so an object without a text still ends up with the
    // defaults.
    resetProperties(o);
    if (o->text == nullptr)
        return;
    if (o->text[0] == 0) {
        std::free(o->text);
        o->text = nullptr;
        return;
    }
    compact(o);
    const std::vector<std::string> all = lines(o->text);
    // The impostor lines may stand below the INIT lines, so they are all read before any light is
    // placed.
    bool ownGeometry = false;
    for (const std::string& line : all)
        impostorLine(s, o, line, ownGeometry);
    const MeshObject* geometry = o;
    const int32_t source = o->impostorSourceIndex;
    // Lights are anchored on the impostor source's vertices unless a NOIMPOSTORBASED line asks for
    // the object's own. An index out of range or an empty entry also falls back to the object
    // itself.
    if (source >= 0 && !ownGeometry && source < SCENE_OBJECTS && s->addedObjects[source] != nullptr)
        geometry = s->addedObjects[source];

    for (const std::string& line : all) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            flagWords(o, line);
            // The geometry is already chosen, so the answer of this second reading is dropped.
            bool unused = false;
            impostorLine(s, o, line, unused);
            const size_t lod = line.find("LOD");
            if (lod != std::string::npos)
                lodFrom(o, line, lod + 3);
            continue;
        }
        // Only the first colon splits the line; further ones remain in the value.
        const std::string key = line.substr(0, colon), value = line.substr(colon + 1);
        flagWords(o, key);
        if (has(key, "IMPOSTORNAME"))
            o->impostorSourceIndex = impostorByName(s, value);
        else if (has(key, "IMPOSTOR"))
            std::sscanf(value.c_str(), "%d", &o->impostorSourceIndex);
        if (has(key, "LOD") && !value.empty())
            lodFrom(o, value, 0);
        if (has(key, "INIT"))
            initLight(o, geometry, value);
    }
}

void sceneReadTextureFlags(SceneContext* s, MeshObject* mesh)
{
    if (mesh == nullptr || mesh->text == nullptr)
        return;
    const char* text = mesh->text;
    bool texture = false, bump = false;
    // The combined phrases contain "BUMP COMPRESSED", so they must be tested first or the texture
    // half would be lost.
    if (txtHasSubstring(text, "TEXTURE AND BUMP COMPRESSED") || txtHasSubstring(text, "TEXTURE BUMP COMPRESSED"))
        texture = bump = true;
    else if (txtHasSubstring(text, "TEXTURE COMPRESSED"))
        texture = true;
    else if (txtHasSubstring(text, "BUMP COMPRESSED"))
        bump = true;
    // Compression adds 1, and each of the two access restrictions adds 2 to both numbers,
    // compressed or not. "TEXTURE COMPRESSED" with "NO PEEK" gives t = 3 and b = 2.
    int32_t t = texture ? 1 : 0, b = bump ? 1 : 0;
    if (txtHasSubstring(text, "NO PEEK") || txtHasSubstring(text, "UNPEEKABLE")) {
        t += 2;
        b += 2;
    }
    if (txtHasSubstring(text, "NO POKE") || txtHasSubstring(text, "UNPOKABLE")) {
        t += 2;
        b += 2;
    }
    for (int32_t k = 0; k < mesh->faceCount; ++k) {
        const int32_t slot = mesh->faces[k].texture;
        if (slot < 0 || slot >= SCENE_TEXTURE_SLOTS)
            continue;
        // The first non-zero option holds, so when meshes share a slot, the order in which they
        // are read decides.
        if (s->textureSlotOptions[slot] == 0 && t != 0)
            s->textureSlotOptions[slot] = t;
        if (s->bumpSlotOptions[slot] == 0 && b != 0)
            s->bumpSlotOptions[slot] = b;
    }
}
