/*
 * Gathers a mesh's faces into coplanar polygons with boundary rings, sorts those polygons or the
 * single faces into trees of axis-aligned planes, and answers region and sphere queries from the
 * trees. An environment must pass through bspEnvInit first, because both builds begin by freeing
 * whatever it holds. A polygon tree keeps its own copies in its leaves, apart from the master
 * list, while a face tree stores face indices only. Queries carry their input into mesh space with
 * the inverse matrix and walk down from the root. The environment owns their results, which last
 * until the next query that reuses their place, a rebuild or a free.
 */
#include "mesh/bsp/bsp_environment.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "mesh/bsp/bsp_cut.h"
#include "mesh/mesh_record.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/searched_neighbours.h"

// Read once at the start of a build, so one tree never mixes the flat and the full axis order.
// Nonzero leaves Y out of the extent tests.
std::atomic<uint8_t> orthoDimension2D{0};
// Smallest extent, in mesh units from the mean corner, that justifies a cut along an axis. It is
// read again at each node that is decided, so a change during a build affects the nodes still to
// come.
std::atomic<float> orthoLimit{0.5f};

namespace {

// A null source gives an empty list, not null, so the copy can be walked without a check. The
// caller owns both the header and the nodes.
IntList* copyIntList(const IntList* source)
{
    IntList* list = new IntList;
    if (source != nullptr)
        for (const IntListNode* n = source->first; n != nullptr; n = n->next)
            intListAppend(*list, n->value);
    return list;
}

// The pointer comes by reference and is cleared, so a second call on the same field does nothing.
void deleteIntList(IntList*& list)
{
    if (list == nullptr)
        return;
    listFreeAllNodes(*list);
    delete list;
    list = nullptr;
}

// bspTreeFree leaves the work arrays alone, so they need their own release. Both must run before
// the list nodes go, since the contexts are stored inside them.
void releaseContexts(EnvPolygon* p)
{
    if (p->contexts == nullptr)
        return;
    for (ListNode<BspContext>* n = p->contexts->first; n != nullptr; n = n->next) {
        bspTreeFree(&n->value);
        bspContextReleaseArrays(&n->value);
    }
    listFreeAllNodes(*p->contexts);
    delete p->contexts;
    p->contexts = nullptr;
}

// The directed boundary edges of a face set, toggled as a pair list toggles them (an edge whose
// reverse is present cancels the first such item), with a look-up by key instead of a scan.
class BoundaryEdges {
public:
    // Neighbouring faces run along their shared edge in opposite directions, so inner edges cancel
    // and the outline remains. Faces (0,1,2) and (2,1,3) add 0-1, 1-2, 2-0; then 2-1 cancels 1-2,
    // and 1-3 and 3-2 are added. walkRings turns what is left into the ring 0, 1, 3, 2.
    void toggle(int32_t a, int32_t b)
    {
        auto it = byKey_.find(key(b, a));
        if (it != byKey_.end() && it->second.head < it->second.items.size()) {
            // The edge is only marked dead, so the indices kept in byKey_ stay valid. Moving head
            // on makes equal edges cancel oldest first.
            alive_[size_t(it->second.items[it->second.head++])] = 0;
            return;
        }
        byKey_[key(a, b)].items.push_back(int32_t(a_.size()));
        a_.push_back(a);
        b_.push_back(b);
        alive_.push_back(1);
    }

    // The rings: each starts at the first unflagged edge and follows the first unflagged edge
    // leaving the vertex reached, until it returns (at most 500 steps).
    template <class Ring>
    void walkRings(Ring&& ring)
    {
        // Closes the gaps left by cancelled edges. From here on flag, starts, start and at hold
        // positions in this array, which must go through order to reach a_ and b_.
        std::vector<int32_t> order;
        for (size_t i = 0; i < a_.size(); ++i)
            if (alive_[i] != 0)
                order.push_back(int32_t(i));
        std::unordered_map<int32_t, Starts> starts;
        for (size_t k = 0; k < order.size(); ++k)
            starts[a_[size_t(order[k])]].positions.push_back(int32_t(k));
        std::vector<uint8_t> flag(order.size(), 0);
        // Flags are set and never cleared during the walk, so each cursor can move forward for
        // good and no edge list is scanned twice.
        auto findFirst = [&](int32_t v) -> int32_t {
            auto it = starts.find(v);
            if (it == starts.end())
                return -1;
            Starts& s = it->second;
            while (s.cursor < s.positions.size() && flag[size_t(s.positions[s.cursor])] != 0)
                ++s.cursor;
            return s.cursor < s.positions.size() ? s.positions[s.cursor] : -1;
        };
        size_t next = 0;
        for (;;) {
            while (next < order.size() && flag[next] != 0)
                ++next;
            if (next >= order.size())
                break;
            const int32_t start = int32_t(next);
            IntList& points = ring();
            intListAppend(points, a_[size_t(order[size_t(start)])]);
            int32_t at = start;
            for (int step = 0; step < 500; ++step) {
                const int32_t k = findFirst(b_[size_t(order[size_t(at)])]);
                // The start edge stays unflagged until its ring is finished, so that the walk can
                // find it again and close. It is the lowest unflagged position, so it comes up
                // before any other edge leaving the same vertex.
                if (k < 0 || k == start)
                    break; // no continuation makes no progress for the steps left
                flag[size_t(k)] = 1;
                intListAppend(points, a_[size_t(order[size_t(k)])]);
                at = k;
            }
            flag[size_t(start)] = 1;
        }
    }

private:
    struct Keyed {
        std::vector<int32_t> items; // in list order
        size_t head = 0;            // items before it are cancelled
    };
    struct Starts {
        std::vector<int32_t> positions;
        size_t cursor = 0;
    };
    // The inner cast to 32 bits keeps a negative b from spreading its sign over the half that
    // holds a.
    static uint64_t key(int32_t a, int32_t b) { return (uint64_t(uint32_t(a)) << 32) | uint32_t(b); }
    std::vector<int32_t> a_, b_;
    std::vector<uint8_t> alive_;
    std::unordered_map<uint64_t, Keyed> byKey_;
};

// The upper bound limits the recursion and the fixed stack in faceTreeQuerySphere. The lower bound
// matters too: the builders stop at exactly 0, and a negative depth would count away from it.
int32_t clampDepth(int32_t depth) { return std::clamp(depth, 0, BSP_ENV_MAX_DEPTH); }

Vec3 axisVector(int axis)
{
    Vec3 n{0, 0, 0};
    (&n.x)[axis] = 1;
    return n;
}

// Reads x, y and z as three floats in a row, so axis must be 0, 1 or 2 and the layout of Vec3 must
// stay that way.
float bspEnvironmentComponent(const Vec3& v, int axis) { return (&v.x)[axis]; }

// The extent is a distance from the mean, not half the box size: corners at 0, 0 and 3 on an axis
// have the mean 1 and the extent 2.
struct Spread {
    Vec3 centre;
    float extent[3];
};

// The mean corner and the largest distance of a corner from it per axis.
template <class ForFaces>
Spread measure(const MeshObject* mesh, ForFaces forFaces)
{
    // Faces are visited twice, because the mean must be known before distances from it, so
    // forFaces has to give the same set each time. A vertex counts once for each corner that uses
    // it. The set must not be empty, or the division has no corners to divide by; the builders
    // return earlier in that case.
    Vec3 sum{0, 0, 0};
    int64_t corners = 0;
    forFaces([&](int32_t f) {
        const MeshFace& face = mesh->faces[f];
        for (int32_t v : {face.v0, face.v1, face.v2}) {
            const Vec3& p = mesh->vertices[v].position;
            sum.x += p.x;
            sum.y += p.y;
            sum.z += p.z;
        }
        corners += 3;
    });
    Spread s{{sum.x / float(corners), sum.y / float(corners), sum.z / float(corners)}, {0, 0, 0}};
    forFaces([&](int32_t f) {
        const MeshFace& face = mesh->faces[f];
        for (int32_t v : {face.v0, face.v1, face.v2})
            for (int a = 0; a < 3; ++a)
                s.extent[a] = std::max(s.extent[a], std::fabs(bspEnvironmentComponent(mesh->vertices[v].position, a) - bspEnvironmentComponent(s.centre, a)));
    });
    return s;
}

// 0: corners all in front, 1: none in front, 2: both sides.
int faceSide(const MeshObject* mesh, int32_t f, int axis, float d)
{
    // A corner exactly on the plane is not in front. With the plane at x = 1, corners at 1, 2 and
    // 3 give 2, so the face goes to both sides, while a face lying in the plane gives 1 and goes
    // to the back only.
    const MeshFace& face = mesh->faces[f];
    int front = 0;
    for (int32_t v : {face.v0, face.v1, face.v2})
        front += bspEnvironmentComponent(mesh->vertices[v].position, axis) + d > 0 ? 1 : 0;
    return front == 3 ? 0 : (front == 0 ? 1 : 2);
}

// The axis after `axis`: X, Y, Z in turn, or in the 2D variants Z and X in turn after Y.
int nextAxis(int axis, bool flat) { return flat ? (axis == 2 ? 0 : 2) : (axis + 1) % 3; }

// Retry means that this axis is too thin but another is not: the same set is tried on the next
// axis without making a node.
enum class Decision { Split, Retry, Leaf };

// With the limit 0.5 and extents 0.2, 3 and 0.1, axis X gives Retry because Y is wide enough. In
// the flat variant Y does not count, so the same set gives Leaf.
Decision decide(const Spread& s, int axis, bool flat, bool alwaysSplit)
{
    const float limit = orthoLimit.load(std::memory_order_relaxed);
    if (alwaysSplit || s.extent[axis] >= limit)
        return Decision::Split;
    for (int a = 0; a < 3; ++a)
        if (a != axis && (!flat || a != 1) && s.extent[a] >= limit)
            return Decision::Retry;
    return Decision::Leaf;
}

EnvTreeNode* newNode(uint8_t kind)
{
    return new EnvTreeNode{kind, {0, 0, 0}, 0, nullptr, nullptr, nullptr, nullptr};
}

// The polygons are deep copies, so a polygon that reaches several leaves has a separate copy in
// each, with its own contexts, and the leaf can be freed without touching the master list.
EnvTreeNode* polygonLeaf(const std::vector<const EnvPolygon*>& polygons)
{
    EnvTreeNode* leaf = newNode(ENV_LEAF);
    leaf->polygons = new LinkedList<EnvPolygon>;
    leaf->faces = new IntList;
    for (const EnvPolygon* p : polygons)
        bspEnvPolygonCopy(bspEnvPolygonListAppend(*leaf->polygons), p);
    for (const EnvPolygon* p : polygons)
        for (const IntListNode* n = p->faces->first; n != nullptr; n = n->next)
            intListAppend(*leaf->faces, n->value);
    return leaf;
}

// Depth is at most BSP_ENV_MAX_DEPTH, so the recursion is shallow.
EnvTreeNode* buildPolygonNode(const std::vector<const EnvPolygon*>& polygons, const MeshObject* mesh, int32_t depth,
                              int axis, bool flat)
{
    if (polygons.empty())
        return nullptr;
    // One or two polygons are not worth a cut, and depth 0 ends the branch whatever is left.
    if (!(polygons.size() > 2 && depth != 0))
        return polygonLeaf(polygons);
    const Spread s = measure(mesh, [&](auto&& visit) {
        for (const EnvPolygon* p : polygons)
            for (const IntListNode* n = p->faces->first; n != nullptr; n = n->next)
                visit(n->value);
    });
    // Y is cleared only in the copy used for the decision; the cut below still needs the true
    // centre, as the first flat cut is across Y.
    Spread measured = s;
    if (flat)
        measured.extent[1] = 0;
    switch (decide(measured, axis, flat, flat && axis == 1)) {
    case Decision::Leaf:
        return polygonLeaf(polygons);
    case Decision::Retry:
        // A retry costs a level of depth even though the set is unchanged, which guarantees that
        // the recursion ends.
        return buildPolygonNode(polygons, mesh, depth - 1, nextAxis(axis, flat), flat);
    case Decision::Split:
        break;
    }
    // The plane passes through the mean corner: a point's side value is its coordinate minus the
    // centre's.
    const float d = -bspEnvironmentComponent(s.centre, axis);
    std::vector<const EnvPolygon*> front, back;
    for (const EnvPolygon* p : polygons) {
        // Polygons are never cut. One with faces on both sides, or with a single face across the
        // plane, is put in both lists, and queries have to drop the repeats.
        bool inFront = false, behind = false;
        for (const IntListNode* n = p->faces->first; n != nullptr; n = n->next) {
            const int side = faceSide(mesh, n->value, axis, d);
            inFront = inFront || side != 1;
            behind = behind || side != 0;
        }
        if (inFront)
            front.push_back(p);
        if (behind)
            back.push_back(p);
    }
    EnvTreeNode* node = newNode(ENV_SPLIT);
    node->normal = axisVector(axis);
    node->d = d;
    const int next = nextAxis(axis, flat);
    // An empty side becomes a leaf with neither list set, so a split node has both children, and
    // walkers must check a leaf's lists for null.
    node->front = front.empty() ? newNode(ENV_LEAF) : buildPolygonNode(front, mesh, depth - 1, next, flat);
    node->back = back.empty() ? newNode(ENV_LEAF) : buildPolygonNode(back, mesh, depth - 1, next, flat);
    return node;
}

EnvTreeNode* faceLeaf(const std::vector<int32_t>& faces)
{
    EnvTreeNode* leaf = newNode(ENV_LEAF);
    leaf->faces = new IntList;
    for (int32_t f : faces)
        intListAppend(*leaf->faces, f);
    return leaf;
}

// The same scheme as buildPolygonNode for single faces, but it goes on cutting down to one face.
// The flat variant starts at X and alternates with Z, so it never cuts across Y.
EnvTreeNode* buildFaceNode(const std::vector<int32_t>& faces, const MeshObject* mesh, int32_t depth, int axis, bool flat)
{
    if (faces.empty())
        return nullptr;
    if (!(faces.size() >= 2 && depth != 0))
        return faceLeaf(faces);
    const Spread s = measure(mesh, [&](auto&& visit) {
        for (int32_t f : faces)
            visit(f);
    });
    Spread measured = s;
    if (flat)
        measured.extent[1] = 0;
    switch (decide(measured, axis, flat, false)) {
    case Decision::Leaf:
        return faceLeaf(faces);
    case Decision::Retry:
        return buildFaceNode(faces, mesh, depth - 1, nextAxis(axis, flat), flat);
    case Decision::Split:
        break;
    }
    const float d = -bspEnvironmentComponent(s.centre, axis);
    std::vector<int32_t> front, back;
    for (int32_t f : faces) {
        const int side = faceSide(mesh, f, axis, d);
        if (side != 1)
            front.push_back(f);
        if (side != 0)
            back.push_back(f);
    }
    const int next = nextAxis(axis, flat);
    // When each face lies on both sides, the two halves would equal the whole set, so no node is
    // made. The retry still uses up depth.
    if (front.size() == faces.size() && back.size() == faces.size())
        return buildFaceNode(faces, mesh, depth - 1, next, flat); // nothing separated: another axis
    EnvTreeNode* node = newNode(ENV_SPLIT);
    node->normal = axisVector(axis);
    node->d = d;
    node->front = front.empty() ? faceLeaf(front) : buildFaceNode(front, mesh, depth - 1, next, flat);
    node->back = back.empty() ? faceLeaf(back) : buildFaceNode(back, mesh, depth - 1, next, flat);
    return node;
}

// Points are row vectors with the translation in m[12] to m[14]. The fourth component is not
// computed, so the matrix must be affine.
Vec3 toLocal(const Vec3& p, const Mat4& inverse)
{
    const float* m = inverse.m;
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

// Node normals are unit axes, so this is a true signed distance in mesh space and can be compared
// with a radius.
float nodeSide(const EnvTreeNode* n, const Vec3& p) { return vec3Dot(n->normal, p) + n->d; }

} // namespace

// Only overwrites the pointers and frees nothing, so it is for a new environment; on a filled one
// it would leak the contents.
void bspEnvInit(BspEnvironment* e)
{
    e->root = nullptr;
    for (IntList*& r : e->faceResults)
        r = nullptr;
    e->allPolygons = nullptr;
    e->polygonResults = nullptr;
}

// The returned pointer refers to the value inside the list node, so later appends do not move it.
// The polygon starts with null lists, which the caller fills.
EnvPolygon* bspEnvPolygonListAppend(LinkedList<EnvPolygon>& list)
{
    return &listAppend(list, EnvPolygon{nullptr, nullptr, 0, 0, 0, 0, nullptr})->value;
}

// The target's old lists are overwritten without being freed, so it must be a fresh polygon.
// Contexts are left out, so that two polygons never release the same trees and arrays.
void bspEnvPolygonCopy(EnvPolygon* d, const EnvPolygon* s)
{
    d->faces = copyIntList(s->faces);
    d->rings = new LinkedList<IntList>;
    if (s->rings != nullptr)
        for (const ListNode<IntList>* r = s->rings->first; r != nullptr; r = r->next) {
            IntList* copy = copyIntList(&r->value);
            listAppend(*d->rings, *copy); // the node takes the header; the nodes move with it
            delete copy;
        }
    d->polygonNumber = s->polygonNumber;
    d->texture = s->texture;
    d->originIndex = s->originIndex;
    d->savedTag = s->savedTag;
    d->contexts = nullptr;
}

// Each ring's own nodes must go before the list holding the ring headers. The pointers end up
// null, so a repeated release is harmless.
void bspEnvPolygonRelease(EnvPolygon* p)
{
    deleteIntList(p->faces);
    if (p->rings != nullptr) {
        for (ListNode<IntList>* r = p->rings->first; r != nullptr; r = r->next)
            listFreeAllNodes(r->value);
        listFreeAllNodes(*p->rings);
        delete p->rings;
        p->rings = nullptr;
    }
    releaseContexts(p);
}

void bspEnvPolygonListFree(LinkedList<EnvPolygon>& list)
{
    for (ListNode<EnvPolygon>* n = list.first; n != nullptr; n = n->next)
        bspEnvPolygonRelease(&n->value);
    listFreeAllNodes(list);
}

// Uses an explicit stack, and both children are pushed before their parent is deleted, since the
// links are gone afterwards.
void bspEnvNodeFree(EnvTreeNode* node)
{
    std::vector<EnvTreeNode*> stack;
    if (node != nullptr)
        stack.push_back(node);
    while (!stack.empty()) {
        EnvTreeNode* n = stack.back();
        stack.pop_back();
        if (n->back != nullptr)
            stack.push_back(n->back);
        if (n->front != nullptr)
            stack.push_back(n->front);
        if (n->polygons != nullptr) {
            bspEnvPolygonListFree(*n->polygons);
            delete n->polygons;
        }
        deleteIntList(n->faces);
        delete n;
    }
}

void bspEnvFree(BspEnvironment* e)
{
    if (e->allPolygons != nullptr) {
        bspEnvPolygonListFree(*e->allPolygons);
        delete e->allPolygons;
        e->allPolygons = nullptr;
    }
    // This list holds pointers to polygons owned elsewhere, so only its nodes and header are
    // freed.
    if (e->polygonResults != nullptr) {
        listFreeAllNodes(*e->polygonResults);
        delete e->polygonResults;
        e->polygonResults = nullptr;
    }
    bspEnvNodeFree(e->root);
    e->root = nullptr;
    // Frees the results of all slots, so no sphere query may be running and no earlier result may
    // be used after this.
    for (IntList*& r : e->faceResults)
        deleteIntList(r);
}

void bspEnvBuild(BspEnvironment* e, int32_t depth, MeshObject* mesh)
{
    bspEnvFree(e);
    e->allPolygons = new LinkedList<EnvPolygon>;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        // The tag is borrowed for polygon numbers during the build, and its low 16 bits are kept
        // here. Tag 40000 is stored as -25536 and comes back as 40000 through the unsigned cast at
        // the end.
        mesh->faces[i].savedTag = int16_t(uint16_t(uint32_t(mesh->faces[i].tag) & 0xffff));
        // Zero marks a face that belongs to no polygon yet, which is why the numbers start at 1.
        mesh->faces[i].tag = 0;
    }
    // The neighbour search is done once and shared by all regions.
    const SearchedNeighbours neighbours(mesh);
    std::vector<int32_t> members;
    int32_t from = 0;
    for (int32_t number = 1;; ++number) {
        // Numbered faces are not cleared again inside the loop, so the search can go on from where
        // it stopped.
        while (from < mesh->faceCount && mesh->faces[from].tag != 0)
            ++from;
        if (from >= mesh->faceCount)
            break;
        const int32_t seed = from;
        const MeshFace& s = mesh->faces[seed];
        EnvPolygon* polygon = bspEnvPolygonListAppend(*e->allPolygons);
        polygon->polygonNumber = number;
        polygon->texture = s.texture;
        // Turns a number counted from 1 into an index from 0: origin1 of 1 gives 0, and 0 gives
        // -1.
        polygon->originIndex = int16_t(uint16_t(uint32_t(s.origin1) & 0xffff) - 1);
        polygon->savedTag = s.savedTag;
        polygon->faces = new IntList;
        polygon->rings = new LinkedList<IntList>;
        members.clear();
        meshTagCoplanarRegionSameSurface(mesh, seed, seed, number, &neighbours, &members);
        // The seed joins its own polygon even if the region walk did not tag it. Otherwise the
        // polygon could be empty and the search would find the same seed again without end.
        if (mesh->faces[seed].tag != number)
            members.push_back(seed);
        mesh->faces[seed].tag = number;
        // Face lists and ring starts then follow the face order and not the order in which the
        // region was walked.
        std::sort(members.begin(), members.end());
        BoundaryEdges edges;
        for (int32_t f : members) {
            intListAppend(*polygon->faces, f);
            const MeshFace& face = mesh->faces[f];
            edges.toggle(face.v0, face.v1);
            edges.toggle(face.v1, face.v2);
            edges.toggle(face.v2, face.v0);
        }
        edges.walkRings([&]() -> IntList& { return listAppend(*polygon->rings, IntList{})->value; });
        // Outlines are cleaned only after all rings are complete, since the walk needs the full
        // chain of edges.
        for (ListNode<IntList>* r = polygon->rings->first; r != nullptr; r = r->next)
            meshCleanOutline(r->value, mesh->vertices);
    }
    std::vector<const EnvPolygon*> all;
    for (const ListNode<EnvPolygon>* n = e->allPolygons->first; n != nullptr; n = n->next)
        all.push_back(&n->value);
    const bool flat = orthoDimension2D.load(std::memory_order_relaxed) != 0;
    // The flat variant begins with Y, where the first cut is made whatever the extent, and then
    // alternates Z and X.
    e->root = buildPolygonNode(all, mesh, clampDepth(depth), flat ? 1 : 0, flat);
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        mesh->faces[i].tag = int32_t(uint16_t(mesh->faces[i].savedTag));
}

// The mesh and its tags stay untouched. No polygons are made, so bspEnvListPolygons and
// bspEnvQueryRegion return empty lists on such a tree; faceTreeQuerySphere is its query.
void faceTreeBuild(BspEnvironment* e, int32_t depth, const MeshObject* mesh)
{
    bspEnvFree(e);
    std::vector<int32_t> faces(static_cast<size_t>(std::max(mesh->faceCount, 0)));
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        faces[size_t(i)] = i;
    const bool flat = orthoDimension2D.load(std::memory_order_relaxed) != 0;
    e->root = buildFaceNode(faces, mesh, clampDepth(depth), 0, flat);
}

// Returns pointers to the master polygons, not to the leaf copies that bspEnvQueryRegion gives.
// Both share polygonResults, so a call to either ends the other's result.
LinkedList<EnvPolygon*>* bspEnvListPolygons(BspEnvironment* e)
{
    if (e->polygonResults != nullptr) {
        listFreeAllNodes(*e->polygonResults);
        delete e->polygonResults;
    }
    e->polygonResults = new LinkedList<EnvPolygon*>;
    if (e->allPolygons != nullptr)
        for (ListNode<EnvPolygon>* n = e->allPolygons->first; n != nullptr; n = n->next)
            listAppend(*e->polygonResults, &n->value);
    return e->polygonResults;
}

LinkedList<EnvPolygon*>* bspEnvQueryRegion(BspEnvironment* e, const Vec3 points[5], const Mat4& matrix)
{
    if (e->polygonResults != nullptr) {
        listFreeAllNodes(*e->polygonResults);
        delete e->polygonResults;
    }
    e->polygonResults = new LinkedList<EnvPolygon*>;
    Mat4 inverse;
    mat4Inverse(inverse, matrix);
    Vec3 q[5];
    for (int k = 0; k < 5; ++k)
        q[k] = toLocal(points[k], inverse);
    // Copies of one polygon in different leaves share its number, so only the first copy reached
    // is returned.
    std::unordered_set<int32_t> numbers;
    std::vector<EnvTreeNode*> stack;
    if (e->root != nullptr)
        stack.push_back(e->root);
    while (!stack.empty()) {
        EnvTreeNode* n = stack.back();
        stack.pop_back();
        if (n->kind != ENV_SPLIT) {
            if (n->polygons != nullptr)
                for (ListNode<EnvPolygon>* p = n->polygons->first; p != nullptr; p = p->next)
                    if (numbers.insert(p->value.polygonNumber).second)
                        listAppend(*e->polygonResults, &p->value);
            continue;
        }
        const float s0 = nodeSide(n, q[0]);
        bool oneSide = true;
        // A product of at least 0 means that the point is not on the opposite side from the first
        // one. If that holds for the other four, the walk follows one child only.
        for (int k = 1; k < 5; ++k)
            oneSide = oneSide && s0 * nodeSide(n, q[k]) >= 0;
        if (oneSide) {
            if (EnvTreeNode* c = s0 > 0 ? n->front : n->back)
                stack.push_back(c);
            continue;
        }
        EnvTreeNode* first = s0 >= 0 ? n->front : n->back;
        EnvTreeNode* second = s0 >= 0 ? n->back : n->front;
        // The stack returns the last entry first, so the child on the side of the first point is
        // pushed last. Polygons on that side therefore come earlier in the result.
        if (second != nullptr)
            stack.push_back(second);
        if (first != nullptr)
            stack.push_back(first);
    }
    return e->polygonResults;
}

// Gives candidates: the faces of the leaves the sphere reaches, not tested against the sphere
// themselves. The radius does not pass through the matrix, so it is in mesh units. A slot out of
// range gives null, whereas a missing tree gives an empty list.
IntList* faceTreeQuerySphere(BspEnvironment* e, const Vec3& centre, float radius, const Mat4& matrix, int32_t slot)
{
    if (slot < 0 || slot >= BSP_ENV_SLOTS)
        return nullptr;
    deleteIntList(e->faceResults[slot]);
    IntList* out = new IntList;
    e->faceResults[slot] = out;
    if (e->root == nullptr)
        return out;
    Mat4 inverse;
    mat4Inverse(inverse, matrix);
    const Vec3 p = toLocal(centre, inverse);
    // Leaves are read through their nodes' links only, so other slots may walk the tree meanwhile.
    std::unordered_set<int32_t> seen;
    // A split removes one entry and adds at most two, so the stack grows by at most one per level
    // and the clamped tree depth keeps it within this size.
    const EnvTreeNode* stack[2 * BSP_ENV_MAX_DEPTH + 8];
    int top = 0;
    stack[top++] = e->root;
    while (top > 0) {
        const EnvTreeNode* n = stack[--top];
        if (n->kind != ENV_SPLIT) {
            if (n->faces != nullptr)
                for (const IntListNode* f = n->faces->first; f != nullptr; f = f->next)
                    if (seen.insert(f->value).second)
                        intListAppend(*out, f->value);
            continue;
        }
        const float s = nodeSide(n, p);
        // The sphere reaches both sides when the plane is within the radius. At a distance of
        // -0.3, a radius of 0.5 visits both children and 0.2 only the back one.
        if (std::fabs(s) <= radius) {
            if (n->back != nullptr)
                stack[top++] = n->back;
            if (n->front != nullptr)
                stack[top++] = n->front;
        } else if (const EnvTreeNode* c = s > radius ? n->front : n->back) {
            stack[top++] = c;
        }
    }
    return out;
}

// Drops the contexts held by the leaf copies but keeps the polygons and the tree, so pointers from
// an earlier region query stay valid, with contexts now null.
void bspEnvReleasePolygonContexts(BspEnvironment* e)
{
    std::vector<EnvTreeNode*> stack;
    if (e->root != nullptr)
        stack.push_back(e->root);
    while (!stack.empty()) {
        EnvTreeNode* n = stack.back();
        stack.pop_back();
        if (n->front != nullptr)
            stack.push_back(n->front);
        if (n->back != nullptr)
            stack.push_back(n->back);
        if (n->polygons != nullptr)
            for (ListNode<EnvPolygon>* p = n->polygons->first; p != nullptr; p = p->next)
                releaseContexts(&p->value);
    }
}
