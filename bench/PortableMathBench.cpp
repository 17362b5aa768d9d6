/*
 * Times each elementary function twice over the same arguments, once as its name links in this
 * program and once through a pointer looked up in the loaded libm, so that the two figures of a
 * pair compare directly. Angles and Units build the inputs, Libm finds the glibc side, and Unary,
 * Binary and UnaryDouble run the timed loops, one for each signature. The sincosf pair has its own
 * loops, because that function returns its results through pointers. A failed lookup gives null,
 * which is checked before the timing starts, so it ends as a skipped benchmark.
 */
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <vector>

// The portable elementary functions (platform/math/PortableMath.cpp), which this program links in
// place of libm's, against glibc's own, reached through libm.so.6: a batch of 1024 calls over the
// arguments a ride gives them (angles of a few turns, ratios, powers near 1).

namespace vesk {
namespace {

constexpr int kBatch = 1024;

// Rises from -12 to just under 12, with a ripple of 0 to 0.006 that makes the steps uneven: i = 0
// gives -12, and i = 1023 gives -12 + 23.977 + 0.001, about 11.978.
std::vector<float> Angles() {
    std::vector<float> v(kBatch);
    for (int i = 0; i < kBatch; ++i) v[i] = -12.0f + 24.0f * static_cast<float>(i) / kBatch + 1e-3f * static_cast<float>(i % 7);
    return v;
}
// Stays strictly between -1 and 1, so acosf and asinf are never asked for a value outside their
// domain: i = 0 gives -0.999, i = 1023 about 0.997.
std::vector<float> Units() {
    std::vector<float> v(kBatch);
    for (int i = 0; i < kBatch; ++i) v[i] = -0.999f + 1.998f * static_cast<float>(i) / kBatch;
    return v;
}

template <typename Fn>
Fn Libm(const char* name) {
    // RTLD_NOLOAD returns a handle only if the library is already in the process, so this can be
    // null. The handle is looked up once for each Fn type and never closed, which keeps the
    // returned pointers valid.
    static void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
    // A missing symbol also comes back as null, so callers have a single failure value to check.
    return libm ? reinterpret_cast<Fn>(dlsym(libm, name)) : nullptr;
}

using F1 = float (*)(float);
using F2 = float (*)(float, float);
using D1 = double (*)(double);

void Unary(benchmark::State& state, F1 fn, const std::vector<float>& args) {
    if (!fn) return state.SkipWithError("libm.so.6 is not loaded");
    // The volatile pointer is read again for each call, so the compiler can't inline or fold
    // either version, and both pay for the same indirect call.
    F1 volatile call = fn;
    for (auto _ : state) {
        float sum = 0;
        for (float x : args) sum += call(x);
        benchmark::DoNotOptimize(sum);
    }
    // An iteration is a whole batch, so the item rate reads as calls per second.
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_SinfPortable(benchmark::State& s) { Unary(s, sinf, Angles()); }
void BM_SinfGlibc(benchmark::State& s) { Unary(s, Libm<F1>("sinf"), Angles()); }
void BM_CosfPortable(benchmark::State& s) { Unary(s, cosf, Angles()); }
void BM_CosfGlibc(benchmark::State& s) { Unary(s, Libm<F1>("cosf"), Angles()); }
void BM_AcosfPortable(benchmark::State& s) { Unary(s, acosf, Units()); }
void BM_AcosfGlibc(benchmark::State& s) { Unary(s, Libm<F1>("acosf"), Units()); }
void BM_AsinfPortable(benchmark::State& s) { Unary(s, asinf, Units()); }
void BM_AsinfGlibc(benchmark::State& s) { Unary(s, Libm<F1>("asinf"), Units()); }
BENCHMARK(BM_SinfPortable);
BENCHMARK(BM_SinfGlibc);
BENCHMARK(BM_CosfPortable);
BENCHMARK(BM_CosfGlibc);
BENCHMARK(BM_AcosfPortable);
BENCHMARK(BM_AcosfGlibc);
BENCHMARK(BM_AsinfPortable);
BENCHMARK(BM_AsinfGlibc);

void Binary(benchmark::State& state, F2 fn, float scale) {
    if (!fn) return state.SkipWithError("libm.so.6 is not loaded");
    const std::vector<float> a = Angles(), b = Units();
    F2 volatile call = fn;
    for (auto _ : state) {
        float sum = 0;
        // The first argument is at least 0.5, so powf never gets a negative base with a fractional
        // exponent. With scale 0.1, i = 0 calls powf(1.7, -3.996); with scale 1, atan2f(12.5,
        // -3.996).
        for (int i = 0; i < kBatch; ++i) sum += call(std::fabs(a[i]) * scale + 0.5f, b[i] * 4.0f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
void BM_Atan2fPortable(benchmark::State& s) { Binary(s, atan2f, 1.0f); }
void BM_Atan2fGlibc(benchmark::State& s) { Binary(s, Libm<F2>("atan2f"), 1.0f); }
void BM_PowfPortable(benchmark::State& s) { Binary(s, powf, 0.1f); }
void BM_PowfGlibc(benchmark::State& s) { Binary(s, Libm<F2>("powf"), 0.1f); }
BENCHMARK(BM_Atan2fPortable);
BENCHMARK(BM_Atan2fGlibc);
BENCHMARK(BM_PowfPortable);
BENCHMARK(BM_PowfGlibc);

void BM_SincosfPortable(benchmark::State& state) {
    const std::vector<float> args = Angles();
    void (*volatile call)(float, float*, float*) = sincosf;
    for (auto _ : state) {
        float sum = 0;
        for (float x : args) {
            float s, c;
            call(x, &s, &c);
            sum += s + c;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
void BM_SincosfGlibc(benchmark::State& state) {
    using Fn = void (*)(float, float*, float*);
    const Fn fn = Libm<Fn>("sincosf");
    if (!fn) return state.SkipWithError("libm.so.6 is not loaded");
    const std::vector<float> args = Angles();
    Fn volatile call = fn;
    for (auto _ : state) {
        float sum = 0;
        for (float x : args) {
            float s, c;
            call(x, &s, &c);
            sum += s + c;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_SincosfPortable);
BENCHMARK(BM_SincosfGlibc);

void UnaryDouble(benchmark::State& state, D1 fn, double offset) {
    if (!fn) return state.SkipWithError("libm.so.6 is not loaded");
    const std::vector<float> args = Angles();
    D1 volatile call = fn;
    for (auto _ : state) {
        double sum = 0;
        for (float x : args) sum += call(static_cast<double>(x) + offset);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
void BM_SinPortable(benchmark::State& s) { UnaryDouble(s, sin, 0.0); }
void BM_SinGlibc(benchmark::State& s) { UnaryDouble(s, Libm<D1>("sin"), 0.0); }
// The offset keeps log's arguments positive: the smallest angle, -12, becomes 0.5.
void BM_LogPortable(benchmark::State& s) { UnaryDouble(s, log, 12.5); }
void BM_LogGlibc(benchmark::State& s) { UnaryDouble(s, Libm<D1>("log"), 12.5); }
BENCHMARK(BM_SinPortable);
BENCHMARK(BM_SinGlibc);
BENCHMARK(BM_LogPortable);
BENCHMARK(BM_LogGlibc);

} // namespace
} // namespace vesk
