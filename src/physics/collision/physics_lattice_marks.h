#pragma once

// Per-worker marks in a convex body's lattice cells: the narrow-phase tests pick the cells near what
// they test, then only the faces or edges with a vertex in a marked cell.

#include <algorithm>
#include <cstdint>

#include "mesh/collision/deform_lattice.h"
#include "mesh/mesh_record.h"

// Calls visit(cell) for the cells within the lattice's counts.
template <class Visit>
void physicsForLatticeCells(DeformLattice& lattice, Visit visit)
{
    const int32_t nx = std::clamp(lattice.nx, 0, 4), ny = std::clamp(lattice.ny, 0, 4), nz = std::clamp(lattice.nz, 0, 4);
    for (int32_t k = 0; k < nz; ++k)
        for (int32_t j = 0; j < ny; ++j)
            for (int32_t i = 0; i < nx; ++i)
                visit(lattice.cells[i + 4 * j + 16 * k]);
}

inline void physicsClearLatticeMarks(DeformLattice& lattice, int32_t worker)
{
    for (LatticeCell& cell : lattice.cells)
        cell.workerMarks[worker] = 0;
}

// Clears the worker's marks, then marks the cells within the counts for which marked(cell) holds.
template <class Marked>
void physicsMarkLatticeCells(DeformLattice& lattice, int32_t worker, Marked marked)
{
    physicsClearLatticeMarks(lattice, worker);
    physicsForLatticeCells(lattice, [&](LatticeCell& cell) { cell.workerMarks[worker] = marked(cell) ? 1 : 0; });
}

// The vertex's cell (its group) is marked for the worker.
inline bool physicsVertexCellMarked(const MeshObject* mesh, int32_t v, const DeformLattice& lattice, int32_t worker)
{
    const int16_t cell = mesh->vertices[v].group;
    return cell >= 0 && cell < 64 && lattice.cells[cell].workerMarks[worker] != 0;
}
