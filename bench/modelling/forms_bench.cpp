// The form union against building its two BSP trees alone: clipping, welding and walking should add
// little to the trees the union needs anyway.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include "modelling/forms/form_boolean.h"
#include "modelling/forms/form_records.h"
#include "modelling/forms/form_shapes.h"
#include "ratio_reporter.h"

namespace {

// Two overlapping circles of 2,000 points each.
struct Circles {
    std::unique_ptr<Form> a = std::make_unique<Form>(), b = std::make_unique<Form>();
    Circles() {
        std::memset(a.get(), 0, sizeof(Form));
        std::memset(b.get(), 0, sizeof(Form));
        formBuildCircle(*a, 4.0f, 2000);
        formBuildCircle(*b, 4.0f, 2000);
        b->offset = {3.0f, 0.5f};
    }
};

void formsBooleanUnion2000(benchmark::State& state) {
    Circles c;
    formBooleanMode = 1;
    for (auto _ : state) {
        formsBoolean(*c.a, *c.b);
        benchmark::DoNotOptimize(formScratch.pointCount);
    }
}
BENCHMARK(formsBooleanUnion2000)->Unit(benchmark::kMillisecond);

void formBspTrees2000(benchmark::State& state) {
    Circles c;
    for (auto _ : state) {
        FormBspNode* ta = formBspFromForm(*c.a);
        FormBspNode* tb = formBspFromForm(*c.b);
        benchmark::DoNotOptimize(ta);
        benchmark::DoNotOptimize(tb);
        formBspFree(ta);
        formBspFree(tb);
    }
}
BENCHMARK(formBspTrees2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, true,
                              {{"form union, two 2,000-point circles", "formsBoolean / formBspFromForm of both",
                                "formsBooleanUnion2000", "formBspTrees2000"}});
}
