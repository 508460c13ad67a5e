/*
 * Grows a plant by recursion: vegetalGenerate allocates a builder per level, growFrom checks the
 * model, and Growth::branch adds bodies and leaves to the level's builder or to one metaball
 * field. Builders and field then become level meshes, which receive colours, normals, vertex
 * buffers and boxes. The branches share the cursor of description->random, so the number and order
 * of draws decide the shape; subtrees that can add nothing are skipped by advancing the cursor as
 * far as their draws would. Builders and field are released before vegetalGenerate returns.
 */
#include "modelling/plants/vegetal_generate.h"

#include <algorithm>
#include <cmath>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "foundation/maths/mat4.h"
#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/tolerances.h"
#include "modelling/metaball_field.h"

namespace {

// Low builds no bodies on level n - 1, uses three-sided cones and drops one leaf in six instead of
// one in four. Organic sends the bodies of levels below bodyDepth to the metaball field instead of
// the builders.
enum class Grow { Full, Low, Organic };

// A cone of more sides than this could not fit a level builder anyway.
constexpr int32_t MAX_CONE_SIDES = VEGETAL_BUILDER_CAPACITY / 4 - 1;
// Degrees around the y axis for the roots of a metaball trunk; a draw picks the entry, so two
// roots may share an angle.
constexpr float ROOT_ANGLES[10] = {0, 67, 125, 245, 133, 14, 177, 329, 276, 89};

Vec3 vegetalGenerateAdd(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 vegetalGenerateScale(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 normalised(Vec3 v) {
    vec3Normalize(v);
    return v;
}
// The direction as a row vector times the rotation.
Vec3 turn(Vec3 v, const Mat4& r) {
    // The translation elements are left out, since a direction has no position.
    const float* m = r.m;
    return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
            v.x * m[2] + v.y * m[6] + v.z * m[10]};
}

// Holds what stays constant during one recursion, so branch passes down just level, start,
// direction and length. The pointers are borrowed, and the const methods still change the cursor,
// the builders and the field through them.
struct Growth {
    VegetalModel* model;
    const VegetalDescription* d;
    Grow mode;
    int32_t n;          // last level
    MeshObject* quad;   // the leaf square, made once per generation

    int32_t draw(int32_t step) const { return vegetalRandomDraw(d->random, step); }
    void skipDraws(int64_t count) const {
        VegetalRandom* r = d->random;
        if (r == nullptr || r->values == nullptr || r->size <= 0) return;
        // Lands where the single draws would, as they also move modulo size: position 990 plus 61
        // with size 1000 gives 51. Adding size before the last remainder brings a negative
        // position back into range.
        r->position = int32_t(((int64_t(r->position) + count % r->size) % r->size + r->size) % r->size);
    }
    // A value of +-range from a draw +10; a zero range gives 0.
    float angle(int64_t range) const {
        // The draw comes before the test for a zero range, so the cursor moves by 10 either way.
        // With range 8, a draw of 37 gives 37 % 16 - 8 = -3.
        const int64_t x = draw(10);
        return 2 * range == 0 ? 0.0f : float(x % (2 * range) - range);
    }
    Vec3 jitter() const {
        const int64_t range = int64_t(d->spread) / 5;
        const float x = angle(range), y = angle(range), z = angle(range);
        return normalised({x, y, z});
    }
    Mat4 rotation(int64_t range) const {
        // Named locals fix the order of the three draws; as call arguments they would be evaluated
        // in an unspecified order. They move the cursor by 30, the figure deadDraws and the skip
        // in branch count on.
        const float x = angle(range), y = angle(range), z = angle(range);
        Mat4 r;
        mat4Identity(r);
        mat4RotateEulerDeg(r, x, y, z);
        return r;
    }
    int64_t childCount(int32_t level) const {
        // Branching 0.5 gives int(2.5) + 1 = 3 children, or int(1.0) + 1 = 2 on the level before
        // the leaves. The limit is tested before the cast because a double too large for int64_t
        // has no defined conversion.
        const double v = double(d->branching) * (n == level + 1 ? 2.0 : 5.0);
        if (!std::isfinite(v) || v < 0.0) return 1;
        return v >= VEGETAL_MAX_CHILDREN - 1 ? VEGETAL_MAX_CHILDREN : int64_t(v) + 1;
    }
    // Has to agree with the choice of body in branch, because full looks at the field for these
    // levels and at the builder for the others.
    bool metaballBody(int32_t level) const { return mode == Grow::Organic && level < d->bodyDepth && level < n; }
    // Whether anything of a branch at this level lands in the level's builder or the field.
    bool receives(int32_t level) const {
        if (level == n) return d->leafSize > 0.0f;
        return mode != Grow::Low || level < n - 1;
    }
    bool full(int32_t level) const {
        // Tubes alone decide whether a metaball level is full; the ball count is tested in the
        // loop that adds balls.
        if (metaballBody(level)) return model->trunkField->tubeCount >= METABALL_MAX_SOURCES;
        const MeshBuilder* b = model->levelBuilders[level];
        return b->vertexCount >= b->vertexCapacity || b->faceCount >= b->faceCapacity;
    }
    // Nothing more can land anywhere below this level: such a branch only moves the cursor.
    bool dead(int32_t level) const {
        // With n = 3, a full level 3 and an open level 2, dead(2) is false and dead(3) is true.
        for (int32_t k = level; k <= n; ++k)
            if (receives(k) && !full(k)) return false;
        return true;
    }
    // The draws a branch at a dead level makes.
    int64_t deadDraws(int32_t level) const {
        if (level == n) return 0;
        if (receives(level)) return 30; // full: no children, only the tip's draws
        // Reached for Low on level n - 1, whose children are leaves and draw nothing themselves. A
        // child costs 1 for its start and 30 for its rotation, the tip another 30: three children
        // give 3 * 31 + 30 = 123. Change this together with the draws in branch.
        return childCount(level) * 31 + 30;
    }

    void append(int32_t level, MeshObject* mesh, const Mat4& placement, const Mat4& normals) const {
        meshUpdateWorldCoordsFromMatrix(mesh, placement, normals);
        meshBuilderAppendWorld(model->levelBuilders[level], mesh);
    }
    // A square of half-size leafSize at c facing v, then the same square facing -v.
    void leaf(int32_t level, Vec3 c, Vec3 v) const {
        for (int32_t side = 0; side < 2; ++side) {
            const Vec3 dir = side == 0 ? v : vegetalGenerateScale(v, -1.0f);
            // placement turns the square and moves it to c; normals has the same turn without the
            // move, which would spoil the normals.
            Mat4 placement, normals;
            mat4Identity(placement);
            mat4OrientYToDir(placement, c, dir);
            mat4Identity(normals);
            mat4OrientYToDir(normals, {0, 0, 0}, dir);
            append(level, quad, placement, normals);
        }
    }
    void crossedLeaves(int32_t level, Vec3 c, Vec3 dir) const {
        // Six squares in three directions. For dir (0, -1, 0) the other two are (-1, 0, 0) and (0,
        // 0, -1), at right angles to it; a slanted dir gives other angles.
        leaf(level, c, dir);
        leaf(level, c, {dir.y, dir.z, dir.x});
        leaf(level, c, {dir.z, dir.x, dir.y});
    }
    void cone(int32_t level, Vec3 c, Vec3 dir, float a) const {
        // rt equals the base radius of a child, whose length is a * childLength, so thickness
        // carries on between levels. With a = 2, radiusRatio 0.1 and childLength 0.5, rb is 0.2
        // and rt is 0.1.
        const float rb = d->radiusRatio * a, rt = rb * d->childLength;
        // 16 sides on level 2 give (16 - 2) / 2 = 7.
        const int64_t wanted = mode == Grow::Low ? 3 : std::max<int64_t>(3, (int64_t(d->sides) - level) / 2);
        const int32_t sides = int32_t(std::min<int64_t>(wanted, MAX_CONE_SIDES));
        MeshObject mesh;
        meshObjectInit(&mesh);
        if (level == 0)
            meshBuildTrunkSegment(&mesh, a, rt, rb * (mode == Grow::Low ? 2.4f : 2.0f), sides);
        else
            meshBuildTube(&mesh, a, rt, rb, sides);
        Mat4 placement, normals;
        mat4Identity(placement);
        mat4OrientZToDir(placement, c, dir);
        mat4Identity(normals);
        mat4OrientZToDir(normals, {0, 0, 0}, dir);
        append(level, &mesh, placement, normals);
        meshFree(&mesh);
        meshPhysicsBodyRelease(&mesh);
    }

    void metaballs(int32_t level, Vec3 p, Vec3 dir, float a) const;
    void branch(int32_t level, Vec3 p, Vec3 din, float a) const;
};

void Growth::metaballs(int32_t level, Vec3 p, Vec3 dir, float a) const {
    MetaballField* field = model->trunkField;
    VegetalRandom* random = d->random;
    // Cones make no draws, so with the cursor put back at the end, organic and cone plants of one
    // seed branch alike until a level fills up.
    const int32_t saved = random != nullptr ? random->position : 0;
    const float rb = d->radiusRatio * a, rt = rb * d->childLength;
    const int32_t strands = 2 * n + 1;
    // Scales the scatter of the strands around the axis: n on the trunk, down to 1 on level n - 1.
    const float reach = float(n - level);
    float h = level == 0 ? 0.5f : 0.7f;
    // The trunk itself is not twisted: level 0 takes the other path. Twist 0.5 gives 6 steps and
    // shrinks h from 0.7 to 0.7 / (6 * 0.35) = 0.33, which makes the tubes thinner and their
    // scatter smaller.
    if (d->twist > 0.0f && level > 0) {
        const float steps = d->twist * 10.0f + 1.0f;
        h = h / (steps * 0.35f);
        const float m = 1.0f / steps;
        const Vec3 v = vegetalGenerateScale(dir, 1.5f * a);
        Vec3 u0;
        vec3OrthoAxisFromDir(u0, dir, 0);
        for (int64_t k = 0; field->tubeCount < METABALL_MAX_SOURCES; ++k) {
            const float s0 = float(k) * m, s1 = float(k + 1) * m;
            // The sine is 0 at s = 0 and s = 1 and largest halfway, so the strands bow out along
            // u0 and come back. The s1 and b1 of one step are the s0 and b0 of the next, so the
            // segments meet apart from their jitter.
            const float b0 = std::sin(s0 * 3.1415927f) * (float(level) + 2.5f) * 2.0f * rb;
            const float b1 = std::sin(s1 * 3.1415927f) * (float(level) + 2.5f) * 2.0f * rb;
            for (int32_t j = 0; j < strands; ++j) {
                const Vec3 j1 = jitter(), j2 = jitter();
                const Vec3 from = vegetalGenerateAdd(vegetalGenerateAdd(vegetalGenerateAdd(p, vegetalGenerateScale(v, s0)), vegetalGenerateScale(u0, b0)), vegetalGenerateScale(j1, reach * rb * h * 0.5f));
                const Vec3 to = vegetalGenerateAdd(vegetalGenerateAdd(vegetalGenerateAdd(p, vegetalGenerateScale(v, s1)), vegetalGenerateScale(u0, b1)), vegetalGenerateScale(j2, reach * rt * h * 0.35f));
                metaballsAddTube(field, from, to, rb * 0.13f * h, rt * 0.13f * h);
            }
            // 6 steps make six segments; 3.5 steps make four, the last ending at 4 / 3.5 = 1.14 of
            // the axis.
            if (float(k + 1) >= steps) break;
        }
    } else {
        if (level == 0) {
            // With n = 3 and childLength 0.6 this is 7 * 0.6 * 2 + 2 = 10.4, so i runs from 0 to
            // 10 and adds 11 balls unless the field fills first.
            const double balls = double(strands) * double(d->childLength) * 2.0 + 2.0;
            for (int64_t i = 0; double(i) < balls && field->ballCount < METABALL_MAX_SOURCES; ++i) {
                const Vec3 u = jitter();
                const int32_t w = draw(10);
                // Position along the trunk: a draw of 57 gives 0.57 * a, a draw of 7 is raised to
                // 0.2 * a.
                const float o = std::clamp(float(w % 100) * 0.01f, 0.2f, 1.0f) * a;
                metaballsAddBall(field, vegetalGenerateAdd(vegetalGenerateAdd(vegetalGenerateScale(u, 1.5f * rb), p), vegetalGenerateScale(dir, o)), rb * 0.6f * h);
            }
            // Roots start 2 * rt above p, as up is -y, and run outwards; their positive y
            // component leads them down.
            for (int32_t i = 0; i < 4 * n; ++i) {
                const int32_t m1 = draw(10), m2 = draw(10);
                const float t = ROOT_ANGLES[(m1 % 20) % 10] * 3.1415927f / 180.0f;
                const Vec3 r{std::cos(t), float(m2 % 200 + 20) * 0.02f * rt, std::sin(t)};
                const Vec3 from = vegetalGenerateAdd(p, {0, -2.0f * rt, 0});
                metaballsAddTube(field, from, vegetalGenerateAdd(from, vegetalGenerateScale(r, rt * 12.0f * h)), rt * 1.56f * h, rt * 1.04f * h);
            }
        }
        // Trunk strands stop at a, while those of deeper levels run on to 1.5 * a, past the point
        // where the tip starts.
        const float e = level > 0 ? 0.5f : 0.35f;
        for (int32_t j = 0; j < strands; ++j) {
            const Vec3 j1 = jitter(), j2 = jitter();
            const Vec3 from = vegetalGenerateAdd(p, vegetalGenerateScale(j1, reach * e * rb * h));
            const Vec3 to = vegetalGenerateAdd(vegetalGenerateAdd(p, vegetalGenerateScale(dir, (level > 0 ? 1.5f : 1.0f) * a)), vegetalGenerateScale(j2, reach * rt * 0.35f * h));
            metaballsAddTube(field, from, to, rb * (level > 0 ? 0.13f : 0.416f) * h, rt * 0.13f * h);
        }
    }
    if (random != nullptr) random->position = saved; // the children see the same draws without a body
}

void Growth::branch(int32_t level, Vec3 p, Vec3 din, float a) const {
    const Vec3 dir = normalised(din);
    const Vec3 c = vegetalGenerateAdd(p, vegetalGenerateScale(dir, 0.5f * a));
    // Leaves end the recursion without a draw, which is why deadDraws gives 0 for them.
    if (level == n) {
        if (!full(level)) leaf(level, c, dir);
        return;
    }
    // The body; a full level takes nothing more and makes no children.
    const bool isFull = full(level);
    if (!isFull) {
        if (mode == Grow::Organic) {
            if (level < d->bodyDepth)
                metaballs(level, p, dir, a);
            else
                crossedLeaves(level, c, dir);
        } else if (mode == Grow::Full || level < n - 1) {
            if (level < d->bodyDepth)
                cone(level, c, dir, a);
            else
                crossedLeaves(level, c, dir);
        }
    }
    const int64_t spread = d->spread;
    // Asked again because the body just added may have filled the level.
    const bool makesChildren = !isFull && !full(level);
    if (makesChildren) {
        const int64_t count = childCount(level);
        const int32_t every = mode == Grow::Low ? 6 : 4;
        for (int64_t i = 0; i < count; ++i) {
            // Tested for each child, since the one before may have used the last room. Every
            // remaining child counts 31 for itself and, unless it is a leaf, the draws of its own
            // branch.
            if (dead(level + 1)) { // the rest only moves the cursor
                const int64_t rest = count - i;
                skipDraws(rest * 31 + (level < n - 1 ? rest * deadDraws(level + 1) : 0));
                break;
            }
            // With r = 0.5 and startFraction 0.4 the child starts at 0.5 * 0.4 + 0.5 = 0.7 of the
            // parent's length.
            const float r = float(draw(1) % 100) * 0.01f;
            const Vec3 q = vegetalGenerateAdd(p, vegetalGenerateScale(dir, a * ((1.0f - r) * d->startFraction + r)));
            const Mat4 rot = rotation(spread);
            // Decided after the draws, so a leaf left out still uses its 31. Of nine leaves
            // outside Low, i = 0, 4 and 8 are dropped and six grow.
            const bool built = level < n - 1 || (d->leafSize > 0.0f && i % every != 0);
            if (built) branch(level + 1, q, turn(dir, rot), a * d->childLength);
        }
    }
    const Vec3 tip = vegetalGenerateAdd(p, vegetalGenerateScale(dir, a));
    // Drawn even if no tip leaf follows, to match the 30 in deadDraws.
    const Mat4 rot = rotation(spread / 5);
    if (makesChildren && n == level + 1 && d->leafSize > 0.0f) branch(level + 1, tip, turn(dir, rot), a * d->childLength);
}

void growFrom(VegetalModel* model, Grow mode, int32_t level, Vec3 base, Vec3 direction, float length) {
    const VegetalDescription* d = model->description;
    if (d == nullptr || d->lastLevel < 0 || d->lastLevel >= VEGETAL_LEVELS || level < 0 || level > d->lastLevel)
        return;
    // branch uses the builders without testing them. They are null again once vegetalGenerate has
    // returned, so a later call of the public builders ends here.
    for (int32_t k = level; k <= d->lastLevel; ++k)
        if (model->levelBuilders[k] == nullptr) return;
    if (mode == Grow::Organic && model->trunkField == nullptr) return;
    MeshObject quad;
    meshObjectInit(&quad);
    meshBuildQuad(&quad, d->leafSize);
    meshScaleUVs(&quad, 0.1f, 0.1f);
    const Growth growth{model, d, mode, d->lastLevel, &quad};
    growth.branch(level, base, direction, length);
    meshFree(&quad);
    meshPhysicsBodyRelease(&quad);
}

// Widens the box the caller passes in; a null or empty mesh leaves it as it was.
void box(const MeshObject* mesh, Vec3& lo, Vec3& hi) {
    if (mesh == nullptr) return;
    for (int32_t v = 0; v < mesh->vertexCount; ++v) {
        const Vec3 p = mesh->vertices[v].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
}

} // namespace

void vegetalBuildBranchesFull(VegetalModel* model, int32_t level, Vec3 base, Vec3 direction, float length) {
    growFrom(model, Grow::Full, level, base, direction, length);
}

void vegetalBuildBranchesLow(VegetalModel* model, int32_t level, Vec3 base, Vec3 direction, float length) {
    growFrom(model, Grow::Low, level, base, direction, length);
}

void vegetalBuildOrganic(VegetalModel* model, int32_t level, Vec3 base, Vec3 direction, float length) {
    growFrom(model, Grow::Organic, level, base, direction, length);
}

void vegetalGenerate(VegetalModel* model, const VegetalDescription* description, float size, int32_t seed,
                     int32_t lowDetail) {
    if (model == nullptr || description == nullptr) return;
    const int32_t last = description->lastLevel;
    if (last < 0 || last >= VEGETAL_LEVELS) return; // no plant
    // Has to come first: further down, a non-null levelMeshes entry counts as already made for
    // this plant.
    vegetalModelFree(model);                        // what an earlier generation left
    // Folds a negative seed into range: -3 with size 1000 starts at 997.
    if (VegetalRandom* r = description->random; r != nullptr && r->size > 0)
        r->position = int32_t((int64_t(seed) % r->size + r->size) % r->size);
    model->vertexTotal = 0;
    model->faceTotal = 0;
    model->description = description;
    for (int32_t i = 0; i <= last; ++i)
        model->levelBuilders[i] =
            meshBuilderInit(new MeshBuilder, VEGETAL_BUILDER_CAPACITY, VEGETAL_BUILDER_CAPACITY);

    const Vec3 start{0, 0, 0};
    // The small x component keeps the direction just off the y axis.
    const Vec3 up = normalised({tolFine(), -1.0f, 0.0f});
    if (model->organicTrunk == 0) {
        growFrom(model, lowDetail == 1 ? Grow::Low : Grow::Full, 0, start, up, size);
    } else {
        MetaballField* field = new MetaballField;
        metaballsConstruct(field);
        field->ballCount = 0;
        field->tubeCount = 0;
        field->centreMesh = 0;
        field->vertexBuffer = 0;
        field->environmentMapped = 0;
        model->trunkField = field;
        growFrom(model, Grow::Organic, 0, start, up, size);
        metaballsSetThreshold(field, 3.8f, 1e-4f);
        // For an organic trunk, low detail changes this cell size and nothing in the growth.
        field->cellSize = lowDetail == 1 ? 0.45f : 0.23f;
        metaballsPolygonize(field);
        // The metaball bodies of different levels share this field, so they end up together in
        // levelMeshes[0]. A face stays if at least one vertex is above the ground. The extraction
        // must precede metaballsFreeMesh; with no faces, level 0 is taken from its builder below.
        if (field->mesh.faceCount > 0) {
            // The part above the ground plane y = 0 (up is -y).
            const float ground = -tolMedium();
            MeshObject& mesh = field->mesh;
            for (int32_t f = 0; f < mesh.faceCount; ++f) {
                MeshFace& face = mesh.faces[f];
                face.tag = mesh.vertices[face.v0].position.y < ground || mesh.vertices[face.v1].position.y < ground ||
                                   mesh.vertices[face.v2].position.y < ground
                               ? 1
                               : 0;
            }
            model->levelMeshes[0] = meshExtractByTag(&mesh, 1);
        }
        metaballsFreeMesh(field);
    }
    if (model->device != nullptr)
        for (int32_t k = 0; k < 4; ++k) vegetalEffect(*model->device, k);

    for (int32_t i = 0; i <= last; ++i) {
        if (model->levelMeshes[i] == nullptr) model->levelMeshes[i] = meshBuilderToMesh(model->levelBuilders[i]);
        MeshObject* mesh = model->levelMeshes[i];
        for (int32_t v = 0; v < mesh->vertexCount; ++v) mesh->vertices[v].colour = {1, 1, 1, 1};
        model->vertexTotal += mesh->vertexCount;
        model->faceTotal += mesh->faceCount;
    }
    const bool blend = model->blendMode == 1;
    if (blend) {
        // Measured over the levels together, so that vertices at one height get equal weights
        // whichever level they belong to.
        float minY = 100000.0f, maxY = -100000.0f;
        for (int32_t i = 0; i <= last; ++i)
            for (int32_t v = 0; v < model->levelMeshes[i]->vertexCount; ++v) {
                minY = std::min(minY, model->levelMeshes[i]->vertices[v].position.y);
                maxY = std::max(maxY, model->levelMeshes[i]->vertices[v].position.y);
            }
        const float e = tolFine();
        const float span = maxY - minY;
        for (int32_t i = 0; i <= last; ++i)
            for (int32_t v = 0; v < model->levelMeshes[i]->vertexCount; ++v) {
                MeshVertex& vertex = model->levelMeshes[i]->vertices[v];
                // fmin/fmax keep a NaN (a flat plant, a NaN position) out of the weights.
                float g = span > 0.0f ? (vertex.position.y - minY) / span : 0.0f;
                // The lower bound keeps the logarithm away from 0.
                g = std::fmin(std::fmax(g, e), 1.0f - e);
                // Roughly a cube root, stretched: g = 0.125 gives 0.5 * 1.5 - 0.5 = 0.25, so x is
                // 0.25 and y is 0.75. Up is -y, so g is near 1 at the ground and near 0 at the
                // top.
                g = std::exp(std::log(g) * 0.333f) * 1.5f - 0.5f;
                g = std::fmin(std::fmax(g, e), 1.0f - e);
                vertex.colour.x = g;
                vertex.colour.y = 1.0f - g;
            }
    }
    for (int32_t i = 0; i <= last; ++i) {
        MeshObject* mesh = model->levelMeshes[i];
        // A level without faces keeps a null buffer, which vegetalDraw skips. Without a device the
        // meshes and boxes are still made.
        if (mesh->faceCount <= 0 || model->device == nullptr) continue;
        meshCalculateNormals(mesh, -1);
        EffectBuffer* buffer = constructEffectBuffer(new EffectBuffer);
        devBufferAttach(*buffer, *model->device);
        devBufferFromMesh(*buffer, mesh, blend ? 32909 : 141);
        model->levelBuffers[i] = buffer;
    }

    for (MeshBuilder*& builder : model->levelBuilders) {
        if (builder == nullptr) continue;
        meshBuilderRelease(builder);
        delete builder;
        builder = nullptr;
    }
    if (model->trunkField != nullptr) {
        meshPhysicsBodyRelease(&model->trunkField->mesh);
        delete model->trunkField;
        model->trunkField = nullptr;
    }
    // Starts inverted, with min above max, and stays so for a plant without vertices.
    model->boundsMin = {10000, 10000, 10000};
    model->boundsMax = {-10000, -10000, -10000};
    for (int32_t i = 0; i <= last; ++i) box(model->levelMeshes[i], model->boundsMin, model->boundsMax);
    model->leafBoundsMin = {10000, 10000, 10000};
    model->leafBoundsMax = {-10000, -10000, -10000};
    box(model->levelMeshes[last], model->leafBoundsMin, model->leafBoundsMax);
}
