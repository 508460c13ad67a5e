// A five-level plant grown with the metaball trunk against the same plant with cone branches: the
// trunk field and its polygonisation are the price of the organic look.
#include <benchmark/benchmark.h>

#include "modelling/plants/vegetal_generate.h"
#include "modelling/plants/vegetal_model.h"
#include "ratio_reporter.h"

namespace {

VegetalDescription fiveLevels() {
    VegetalDescription d;
    d.lastLevel = 4;
    d.childLength = 0.6f;
    d.radiusRatio = 0.06f;
    d.branching = 0.5f;
    d.leafSize = 0.1f;
    d.sides = 10;
    d.spread = 40;
    d.startFraction = 0.3f;
    d.random = vegetalRandomTable();
    d.bodyDepth = 3;
    d.twist = 0.2f;
    return d;
}

void grow(benchmark::State& state, int32_t organic) {
    const VegetalDescription d = fiveLevels();
    VegetalModel model;
    model.organicTrunk = organic;
    for (auto _ : state) {
        vegetalGenerate(&model, &d, 3.0f, 1, 0);
        benchmark::DoNotOptimize(model.vertexTotal);
    }
    vegetalModelFree(&model);
}

void plantOrganicTrunk5(benchmark::State& state) { grow(state, 1); }
BENCHMARK(plantOrganicTrunk5)->Unit(benchmark::kMillisecond);

void plantConeTrunk5(benchmark::State& state) { grow(state, 0); }
BENCHMARK(plantConeTrunk5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, true,
                              {{"five-level plant", "vegetalGenerate, metaball trunk / cone branches",
                                "plantOrganicTrunk5", "plantConeTrunk5"}});
}
