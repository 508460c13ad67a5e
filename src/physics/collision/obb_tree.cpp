/*
 * Fits an oriented box to the tagged faces of a mesh. physicsBuildObbTree averages the face
 * corners, builds their covariance, takes its eigenvectors from physicsJacobiEigenvectors as box
 * axes, then projects the corners on them to find the extents. The vertex marks carry the set of
 * used corners from the first pass to the last. The mesh library reaches the build and the
 * matching release through hooks.
 */
#include "physics/collision/obb_tree.h"

#include <cmath>
#include <vector>

#include "mesh/mesh_hooks.h"
#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"

namespace {

// An upper bound on single rotations; the loop normally leaves earlier, once the off-diagonal part
// is small enough.
constexpr int JACOBI_ITERATIONS = 500;
constexpr float JACOBI_EPSILON = 1e-8f;

// Row-major access: row 1, column 2 is element 6.
float& obbTreeAt(Mat4& m, int r, int c) { return m.m[4 * r + c]; }

} // namespace

Mat4* physicsJacobiEigenvectors(Mat4* out, const Mat4& a)
{
    // Copied before out is set to identity, so out may be the same matrix as a.
    Mat4 work = a;
    Mat4& v = *out;
    mat4Identity(v);
    static constexpr int PAIRS[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (int iteration = 0; iteration < JACOBI_ITERATIONS; ++iteration) {
        // Rounding leaves the rotated matrix slightly asymmetric; each pair is weighed by the larger of
        // its two elements, so the largest element always names a pivot (a pivot test on the upper
        // element alone can match no pair and stall the loop on an element already cleared).
        float weight[3];
        float g = 0.0f;
        for (int k = 0; k < 3; ++k) {
            weight[k] = std::fmax(std::fabs(obbTreeAt(work, PAIRS[k][0], PAIRS[k][1])), std::fabs(obbTreeAt(work, PAIRS[k][1], PAIRS[k][0])));
            g = std::fmax(g, weight[k]);
        }
        int p = 0, q = 1;
        // The last pair within the tolerance wins: weights 0.2, 0.5, 0.5 pick rows 1 and 2.
        for (int k = 0; k < 3; ++k)
            if (std::fabs(weight[k] - g) < JACOBI_EPSILON) {
                p = PAIRS[k][0];
                q = PAIRS[k][1];
            }
        const float apq = obbTreeAt(work, p, q);
        const float diff = obbTreeAt(work, q, q) - obbTreeAt(work, p, p);
        // The angle satisfies tan(2 th) = 2 apq / diff, which makes the pivot element zero. With
        // diagonal entries 1 and 3 and apq = 1, diff is 2 and th is 22.5 degrees. With diff = 0
        // the quotient is undefined, and atan2 gives 45 degrees for a positive apq. A pivot that
        // is already 0 leaves th at 0.
        float th = 0.0f;
        if (std::fabs(diff) > tolFine())
            th = 0.5f * std::atan(2.0f * apq / diff);
        else if (apq != 0.0f)
            // Equal diagonal entries still need their turn (about a quarter of a right angle), or a
            // square plate turned about its normal keeps a loose box.
            th = 0.5f * std::atan2(2.0f * apq, diff);
        Mat4 r;
        mat4Identity(r);
        const float c = std::cos(th), s = std::sin(th);
        obbTreeAt(r, p, p) = c;
        obbTreeAt(r, q, q) = c;
        obbTreeAt(r, p, q) = s;
        obbTreeAt(r, q, p) = -s;
        Mat4 rt;
        mat4Transpose(rt, r);
        // Multiplying the transpose from the left collects the rotations so that the eigenvectors
        // end up in the rows, which is how the build reads them. It happens before the convergence
        // test, so the last rotation is included.
        mat4Multiply(v, rt, v);
        Mat4 next;
        mat4Multiply(next, rt, work);
        mat4Multiply(next, next, r);
        Mat4 offDiagonal = next;
        for (int i = 0; i < 3; ++i)
            obbTreeAt(offDiagonal, i, i) = 0.0f;
        if (mat4RowsSquaredSum(offDiagonal) < JACOBI_EPSILON)
            break;
        work = next;
    }
    return out;
}

ObbTreeNode* physicsBuildObbTree(int32_t* counters, MeshObject* mesh, int32_t tag, int32_t /*budget*/)
{
    // Builds with other tags keep adding to the caller's count, so counters[1] must hold a valid
    // value before them.
    if (tag == 0)
        counters[1] = 0;
    MeshVertex* vertices = mesh->vertices;
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        vertices[i].mark = 0;
    int32_t n = 0;
    Vec3 sum = {0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        if (f.tag != tag)
            continue;
        ++n;
        // A corner shared by several faces is added once per face, so it pulls the mean and the
        // axes towards itself more strongly.
        for (int32_t vi : {f.v0, f.v1, f.v2}) {
            vertices[vi].mark = 1;
            const Vec3& p = vertices[vi].position;
            sum.x += p.x;
            sum.y += p.y;
            sum.z += p.z;
        }
    }

    // The braces zero the record, which gives a leaf its null children and the faceless case its
    // zero centre and extents.
    ObbTreeNode* node = new ObbTreeNode{};
    node->kind = OBB_KIND_LEAF;
    Mat4 axes;
    mat4Identity(axes);
    if (n > 0) {
        // Widened to 64 bits so that three times a large face count cannot overflow. Two faces
        // give 1/6.
        const float scale = 1.0f / float(3 * int64_t(n));
        const Vec3 m = {sum.x * scale, sum.y * scale, sum.z * scale};
        float cov[3][3] = {};
        for (int32_t i = 0; i < mesh->faceCount; ++i) {
            const MeshFace& f = mesh->faces[i];
            if (f.tag != tag)
                continue;
            for (int32_t vi : {f.v0, f.v1, f.v2}) {
                const Vec3& p = vertices[vi].position;
                const float d[3] = {p.x - m.x, p.y - m.y, p.z - m.z};
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        cov[r][c] += d[r] * d[c];
            }
        }
        Mat4 c;
        // Starting from identity keeps the fourth row and column neutral while the upper 3x3 is
        // filled in.
        mat4Identity(c);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                obbTreeAt(c, r, k) = cov[r][k] * scale;
        physicsJacobiEigenvectors(&axes, c);
        for (int i = 0; i < 3; ++i) {
            Vec3 a = {obbTreeAt(axes, i, 0), obbTreeAt(axes, i, 1), obbTreeAt(axes, i, 2)};
            vec3Normalize(a);
            node->axis[i] = a;
        }
        // Distances are measured from the corners' mean, so on each axis they lie on both sides of
        // zero or at it, and these start values give way to real ones.
        float lo[3] = {10000.0f, 10000.0f, 10000.0f};
        float hi[3] = {-10000.0f, -10000.0f, -10000.0f};
        for (int32_t i = 0; i < mesh->vertexCount; ++i) {
            // The marks let a shared corner be projected once and leave out vertices that no
            // tagged face uses.
            if (vertices[i].mark != 1)
                continue;
            const Vec3& p = vertices[i].position;
            const Vec3 d = {p.x - m.x, p.y - m.y, p.z - m.z};
            for (int k = 0; k < 3; ++k) {
                const float t = vec3Dot(d, node->axis[k]);
                lo[k] = std::fmin(lo[k], t);
                hi[k] = std::fmax(hi[k], t);
            }
        }
        node->centre = m;
        // Indexing from x relies on x, y and z lying one after another in Vec3.
        float* half = &node->halfExtent.x;
        float* negHalf = &node->negHalfExtent.x;
        for (int k = 0; k < 3; ++k) {
            half[k] = (hi[k] - lo[k]) * 0.5f;
            negHalf[k] = -half[k];
            // The mean need not be the middle of the box. With lo = -1 and hi = 3 the half size is
            // 2 and the centre moves 1 along the axis.
            const float mid = (lo[k] + hi[k]) * 0.5f;
            node->centre.x += node->axis[k].x * mid;
            node->centre.y += node->axis[k].y * mid;
            node->centre.z += node->axis[k].z * mid;
        }
    } else {
        // No face carries the tag: an empty box obbTreeAt the origin rather than a 0/0 centroid.
        node->axis[0] = {1.0f, 0.0f, 0.0f};
        node->axis[1] = {0.0f, 1.0f, 0.0f};
        node->axis[2] = {0.0f, 0.0f, 1.0f};
    }
    counters[1] += 1;
    if (tag == 0)
        node->leafCount = counters[1];
    return node;
}

void physicsFreeObbTree(ObbTreeNode* node)
{
    // Own stack: a tree may be as deep as it likes.
    std::vector<ObbTreeNode*> stack;
    if (node != nullptr)
        stack.push_back(node);
    while (!stack.empty()) {
        ObbTreeNode* n = stack.back();
        stack.pop_back();
        // The children are pushed before the delete because their pointers live in the node.
        for (ObbTreeNode* c : n->child)
            if (c != nullptr)
                stack.push_back(c);
        delete n;
    }
}

void physicsRegisterMeshHooks()
{
    // The hook's body argument is ignored; freeing needs just the node.
    meshHooks.physicsFreeObbTree = [](PhysicsBody*, ObbTreeNode* node) { physicsFreeObbTree(node); };
    meshHooks.physicsBuildObbTree = physicsBuildObbTree;
    meshHooks.physicsObbTreeAxes = [](const ObbTreeNode* node, Vec3 axes[3]) {
        for (int i = 0; i < 3; ++i)
            axes[i] = node->axis[i];
    };
}
