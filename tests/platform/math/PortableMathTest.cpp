#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// The elementary functions of platform/math/PortableMath.cpp, reached by their C names: the test
// program links them in place of libm's. They are called through pointers read at run time so the
// compiler cannot evaluate a call itself; the long double functions of the C library, which the
// portable set does not replace, serve as the reference.

namespace vesk {
namespace {

using F1 = float (*)(float);
using F2 = float (*)(float, float);
using D1 = double (*)(double);
using D2 = double (*)(double, double);

template <typename Fn>
Fn Opaque(Fn f) {
    Fn volatile v = f;
    return v;
}

uint32_t BitsOf(float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}
uint64_t BitsOf(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// The error of `got` in units in the last place of the float (or double) nearest `exact`.
template <typename T>
double UlpError(T got, long double exact) {
    constexpr int digits = std::numeric_limits<T>::digits;
    constexpr int minExp = std::numeric_limits<T>::min_exponent - digits; // of the least subnormal
    const long double maxFinite = std::numeric_limits<T>::max();
    if (std::isinf(got) && std::fabs(exact) > maxFinite) {
        // Above the largest finite value by more than half an ulp: rounds to infinity.
        const long double halfUlp = std::ldexp(1.0L, std::numeric_limits<T>::max_exponent - digits - 1);
        return std::fabs(exact) >= maxFinite + halfUlp && std::signbit(got) == std::signbit(exact) ? 0.0 : 1e9;
    }
    if (std::isinf(got) || std::isnan(got)) return 1e9;
    int e = 0;
    std::frexp(exact, &e);
    const long double ulp = std::ldexp(1.0L, std::max(e - digits, minExp));
    return static_cast<double>(std::fabs(static_cast<long double>(got) - exact) / ulp);
}

// Arguments spread evenly over the exponents of [lo, hi] (and their negatives when `withSign`),
// with random mantissas, from a fixed seed; made with exact operations only, so the arguments
// are the same with every C library.
class Arguments {
public:
    explicit Arguments(uint64_t seed) : rng_(seed) {}
    double LogUniform(double lo, double hi, bool withSign) {
        const int lowest = std::ilogb(lo), highest = std::ilogb(hi);
        for (;;) {
            const int e = lowest + static_cast<int>(rng_() % static_cast<uint64_t>(highest - lowest + 1));
            const double x = std::ldexp(1.0 + static_cast<double>(rng_() >> 12) * 0x1p-52, e);
            if (x >= lo && x <= hi) return withSign && (rng_() & 1u) ? -x : x;
        }
    }
    uint64_t Next() { return rng_(); }

private:
    std::mt19937_64 rng_;
};

struct FloatCase {
    const char* name;
    F1 fn;
    long double (*ref)(long double);
    float lo, hi;
    bool withSign;
    double maxUlp;
};

// Float functions work in double and round once: within half an ulp and a hair, that is,
// correctly rounded but for arguments whose value lies within 2^-28 ulp of a midpoint.
constexpr double kRoundedOnce = 0.5 + 1e-3;

const FloatCase kFloatCases[] = {
    {"sinf small", sinf, sinl, 1e-8f, 4.0f, true, kRoundedOnce},
    {"sinf medium", sinf, sinl, 4.0f, 1.6e6f, true, kRoundedOnce},
    {"sinf large", sinf, sinl, 1.6e6f, FLT_MAX, true, kRoundedOnce},
    {"cosf small", cosf, cosl, 1e-8f, 4.0f, true, kRoundedOnce},
    {"cosf medium", cosf, cosl, 4.0f, 1.6e6f, true, kRoundedOnce},
    {"cosf large", cosf, cosl, 1.6e6f, FLT_MAX, true, kRoundedOnce},
    {"tanf small", tanf, tanl, 1e-8f, 4.0f, true, kRoundedOnce},
    {"tanf large", tanf, tanl, 4.0f, FLT_MAX, true, kRoundedOnce},
    {"asinf", asinf, asinl, 1e-8f, 1.0f, true, kRoundedOnce},
    {"acosf", acosf, acosl, 1e-8f, 1.0f, true, kRoundedOnce},
    {"expf", expf, expl, 1e-8f, 110.0f, true, kRoundedOnce},
    {"exp2f", exp2f, exp2l, 1e-8f, 160.0f, true, kRoundedOnce},
    {"logf", logf, logl, FLT_TRUE_MIN, FLT_MAX, false, kRoundedOnce},
    {"logf near 1", logf, logl, 0.5f, 2.0f, false, kRoundedOnce},
    {"log2f", log2f, log2l, FLT_TRUE_MIN, FLT_MAX, false, kRoundedOnce},
    {"log2f near 1", log2f, log2l, 0.5f, 2.0f, false, kRoundedOnce},
    {"cbrtf", cbrtf, cbrtl, FLT_TRUE_MIN, FLT_MAX, true, kRoundedOnce},
};

struct DoubleCase {
    const char* name;
    D1 fn;
    long double (*ref)(long double);
    double lo, hi;
    bool withSign;
    double maxUlp;
};

// fdlibm's sine and cosine kernels stay within 0.8 ulp (0.775 measured over 16 million arguments);
// the logarithm and the exponentials round a double-double once.
const DoubleCase kDoubleCases[] = {
    {"sin small", sin, sinl, 1e-10, 4.0, true, 0.85},
    {"sin medium", sin, sinl, 4.0, 1.6e6, true, 0.85},
    {"sin large", sin, sinl, 1.6e6, DBL_MAX, true, 0.85},
    {"cos", cos, cosl, 1e-10, DBL_MAX, true, 0.85},
    {"log", log, logl, DBL_TRUE_MIN, DBL_MAX, false, kRoundedOnce},
    {"log near 1", log, logl, 0.6, 1.5, false, kRoundedOnce},
    {"expm1 near 0", expm1, expm1l, 1e-20, 0.5, true, 0.52},
    {"expm1", expm1, expm1l, 0.5, 710.0, true, 0.52},
};

TEST(PortableMathTest, FloatFunctionsAreRoundedOnceOverTheirRanges) {
    for (const FloatCase& c : kFloatCases) {
        Arguments args(BitsOf(c.lo) ^ 0x5eed);
        const F1 fn = Opaque(c.fn);
        double worst = 0;
        float worstAt = 0;
        for (int i = 0; i < 40000; ++i) {
            const float x = static_cast<float>(args.LogUniform(c.lo, c.hi, c.withSign));
            const double e = UlpError(fn(x), c.ref(x));
            if (e > worst) worst = e, worstAt = x;
        }
        EXPECT_LE(worst, c.maxUlp) << c.name << " at " << std::hexfloat << worstAt;
    }
}

TEST(PortableMathTest, DoubleFunctionsAreWithinTheirBoundsOverTheirRanges) {
    for (const DoubleCase& c : kDoubleCases) {
        Arguments args(BitsOf(c.lo) ^ 0x5eed);
        const D1 fn = Opaque(c.fn);
        double worst = 0, worstAt = 0;
        for (int i = 0; i < 40000; ++i) {
            const double x = args.LogUniform(c.lo, c.hi, c.withSign);
            const double e = UlpError(fn(x), c.ref(x));
            if (e > worst) worst = e, worstAt = x;
        }
        EXPECT_LE(worst, c.maxUlp) << c.name << " at " << std::hexfloat << worstAt;
    }
}

TEST(PortableMathTest, TwoArgumentFunctionsAreWithinTheirBounds) {
    Arguments args(7);
    const F2 atan2Fn = Opaque<F2>(atan2f), hypotFn = Opaque<F2>(hypotf), powFn = Opaque<F2>(powf);
    const D2 powD = Opaque<D2>(pow);
    double atan2Worst = 0, hypotWorst = 0, powWorst = 0, powDWorst = 0;
    for (int i = 0; i < 40000; ++i) {
        const float y = static_cast<float>(args.LogUniform(1e-30, 1e30, true));
        // Every third pair has both sides of one size, where the angle is neither 0 nor pi/2.
        const float x = i % 3 == 0 ? y * static_cast<float>(args.LogUniform(0.25, 4, true))
                                   : static_cast<float>(args.LogUniform(1e-30, 1e30, true));
        atan2Worst = std::max(atan2Worst, UlpError(atan2Fn(y, x), atan2l(y, x)));
        hypotWorst = std::max(hypotWorst, UlpError(hypotFn(y, x), hypotl(y, x)));

        // Powers over bases and exponents that stay in range, with bases near 1 and big exponents.
        const bool nearOne = i % 4 == 0;
        const double b = nearOne ? args.LogUniform(0.9, 1.1, false) : args.LogUniform(1e-3, 1e3, false);
        const double p = nearOne ? args.LogUniform(1, 1000, true) : args.LogUniform(1e-3, 12, true);
        const float bf = static_cast<float>(b), pf = static_cast<float>(p);
        const long double refF = powl(bf, pf);
        if (refF > FLT_MIN) powWorst = std::max(powWorst, UlpError(powFn(bf, pf), refF));
        const double bd = i % 4 == 1 ? args.LogUniform(1e-300, 1e300, false) : b;
        const double pd = i % 4 == 1 ? args.LogUniform(0.5, 1, true) : p * (nearOne ? 100 : 10);
        const long double refD = powl(bd, pd);
        if (refD > DBL_MIN && refD < DBL_MAX) powDWorst = std::max(powDWorst, UlpError(powD(bd, pd), refD));
    }
    EXPECT_LE(atan2Worst, kRoundedOnce);
    EXPECT_LE(hypotWorst, kRoundedOnce);
    EXPECT_LE(powWorst, kRoundedOnce);
    EXPECT_LE(powDWorst, 0.52);
}

// The reduction modulo pi/2 at its hardest: arguments next to multiples of pi/2, where the
// reduced argument loses most leading bits, up to the double nearest a multiple of pi/2 of all.
TEST(PortableMathTest, ArgumentsNextToMultiplesOfHalfPiKeepTheirAccuracy) {
    const F1 sinF = Opaque<F1>(sinf), cosF = Opaque<F1>(cosf);
    const D1 sinD = Opaque<D1>(sin), cosD = Opaque<D1>(cos);
    Arguments args(11);
    double worstF = 0, worstD = 0;
    for (int i = 0; i < 20000; ++i) {
        const long double n = std::ldexp(static_cast<long double>(args.Next() >> 11), -static_cast<int>(args.Next() % 53));
        const long double multiple = std::floor(n) * 1.57079632679489661923132169163975144L;
        float f = static_cast<float>(multiple);
        double d = static_cast<double>(multiple);
        for (int step = 0; step < 3; ++step) {
            worstF = std::max({worstF, UlpError(sinF(f), sinl(f)), UlpError(cosF(f), cosl(f))});
            worstD = std::max({worstD, UlpError(sinD(d), sinl(d)), UlpError(cosD(d), cosl(d))});
            f = std::nextafter(f, FLT_MAX);
            d = std::nextafter(d, DBL_MAX);
        }
    }
    EXPECT_LE(worstF, kRoundedOnce);
    EXPECT_LE(worstD, 0.85);
    // 6381956970095103 * 2^797 lies 2^-61 from a multiple of pi/2.
    const double hardest = 0x1.6ac5b262ca1ffp+849;
    EXPECT_EQ(sinD(hardest), 1.0);
    EXPECT_EQ(cosD(hardest), -0x1.14ae72e6ba22fp-61);
}

struct SpecialCase {
    const char* call;
    float got, expected;
};

float Nan() { return std::numeric_limits<float>::quiet_NaN(); }
constexpr float kInf = std::numeric_limits<float>::infinity();

// C99 Annex F's values at zeros, infinities, NaN, and the ends of the domains, signs of zeros
// included.
TEST(PortableMathTest, SpecialValuesFollowAnnexF) {
    const F1 sinF = Opaque<F1>(sinf), cosF = Opaque<F1>(cosf), tanF = Opaque<F1>(tanf), asinF = Opaque<F1>(asinf),
             acosF = Opaque<F1>(acosf), expF = Opaque<F1>(expf), exp2F = Opaque<F1>(exp2f), logF = Opaque<F1>(logf),
             log2F = Opaque<F1>(log2f), cbrtF = Opaque<F1>(cbrtf);
    const F2 atan2F = Opaque<F2>(atan2f), hypotF = Opaque<F2>(hypotf), powF = Opaque<F2>(powf);
    const float pi = 0x1.921fb6p+1f, halfPi = 0x1.921fb6p+0f, quarterPi = 0x1.921fb6p-1f;
    const float sub = FLT_TRUE_MIN * 3;
    const SpecialCase cases[] = {
        {"sinf(-0)", sinF(-0.0f), -0.0f},       {"sinf(subnormal)", sinF(-sub), -sub},
        {"sinf(inf)", sinF(kInf), Nan()},       {"cosf(-0)", cosF(-0.0f), 1.0f},
        {"cosf(-inf)", cosF(-kInf), Nan()},     {"tanf(-0)", tanF(-0.0f), -0.0f},
        {"tanf(nan)", tanF(Nan()), Nan()},      {"asinf(-0)", asinF(-0.0f), -0.0f},
        {"asinf(-1)", asinF(-1.0f), -halfPi},   {"asinf(1.5)", asinF(1.5f), Nan()},
        {"acosf(1)", acosF(1.0f), 0.0f},        {"acosf(-1)", acosF(-1.0f), pi},
        {"acosf(-0)", acosF(-0.0f), halfPi},    {"acosf(-1.5)", acosF(-1.5f), Nan()},
        {"expf(-inf)", expF(-kInf), 0.0f},      {"expf(inf)", expF(kInf), kInf},
        {"expf(-0)", expF(-0.0f), 1.0f},        {"expf(89)", expF(89.0f), kInf},
        {"expf(-104)", expF(-104.0f), 0.0f},    {"expf(-103)", expF(-103.0f), FLT_TRUE_MIN},
        {"exp2f(-149)", exp2F(-149.0f), FLT_TRUE_MIN}, {"exp2f(-150)", exp2F(-150.0f), 0.0f},
        {"exp2f(128)", exp2F(128.0f), kInf},    {"exp2f(127)", exp2F(127.0f), 0x1p127f},
        {"exp2f(-inf)", exp2F(-kInf), 0.0f},    {"logf(1)", logF(1.0f), 0.0f},
        {"logf(-0)", logF(-0.0f), -kInf},       {"logf(-1)", logF(-1.0f), Nan()},
        {"logf(inf)", logF(kInf), kInf},        {"logf(nan)", logF(Nan()), Nan()},
        {"log2f(2^-149)", log2F(FLT_TRUE_MIN), -149.0f}, {"log2f(2^127)", log2F(0x1p127f), 127.0f},
        {"log2f(0)", log2F(0.0f), -kInf},       {"cbrtf(-0)", cbrtF(-0.0f), -0.0f},
        {"cbrtf(-27)", cbrtF(-27.0f), -3.0f},   {"cbrtf(-inf)", cbrtF(-kInf), -kInf},
        {"atan2f(0,-0)", atan2F(0.0f, -0.0f), pi},    {"atan2f(-0,-0)", atan2F(-0.0f, -0.0f), -pi},
        {"atan2f(-0,+0)", atan2F(-0.0f, 0.0f), -0.0f}, {"atan2f(-0,1)", atan2F(-0.0f, 1.0f), -0.0f},
        {"atan2f(0,-1)", atan2F(0.0f, -1.0f), pi},    {"atan2f(-1,0)", atan2F(-1.0f, 0.0f), -halfPi},
        {"atan2f(1,-inf)", atan2F(1.0f, -kInf), pi},  {"atan2f(-1,inf)", atan2F(-1.0f, kInf), -0.0f},
        {"atan2f(inf,-inf)", atan2F(kInf, -kInf), 3 * quarterPi}, {"atan2f(-inf,inf)", atan2F(-kInf, kInf), -quarterPi},
        {"atan2f(-inf,5)", atan2F(-kInf, 5.0f), -halfPi}, {"atan2f(nan,1)", atan2F(Nan(), 1.0f), Nan()},
        {"hypotf(inf,nan)", hypotF(kInf, Nan()), kInf},   {"hypotf(nan,-inf)", hypotF(Nan(), -kInf), kInf},
        {"hypotf(nan,1)", hypotF(Nan(), 1.0f), Nan()},    {"hypotf(-3,4)", hypotF(-3.0f, 4.0f), 5.0f},
        {"hypotf(max,max)", hypotF(FLT_MAX, FLT_MAX), kInf},
        {"powf(nan,0)", powF(Nan(), -0.0f), 1.0f},  {"powf(1,nan)", powF(1.0f, Nan()), 1.0f},
        {"powf(-1,inf)", powF(-1.0f, kInf), 1.0f},  {"powf(0.5,inf)", powF(0.5f, kInf), 0.0f},
        {"powf(0.5,-inf)", powF(0.5f, -kInf), kInf}, {"powf(2,-inf)", powF(2.0f, -kInf), 0.0f},
        {"powf(-0,-3)", powF(-0.0f, -3.0f), -kInf},  {"powf(-0,-2)", powF(-0.0f, -2.0f), kInf},
        {"powf(-0,3)", powF(-0.0f, 3.0f), -0.0f},    {"powf(-0,0.5)", powF(-0.0f, 0.5f), 0.0f},
        {"powf(-inf,-3)", powF(-kInf, -3.0f), -0.0f}, {"powf(-inf,3)", powF(-kInf, 3.0f), -kInf},
        {"powf(-inf,0.5)", powF(-kInf, 0.5f), kInf},  {"powf(-inf,-2)", powF(-kInf, -2.0f), 0.0f},
        {"powf(-2,0.5)", powF(-2.0f, 0.5f), Nan()},   {"powf(-2,3)", powF(-2.0f, 3.0f), -8.0f},
        {"powf(-2,-1001)", powF(-2.0f, -1001.0f), -0.0f}, {"powf(-2,1e10)", powF(-2.0f, 1e10f), kInf},
        {"powf(10,-2)", powF(10.0f, -2.0f), 0.01f},  {"powf(2,-149)", powF(2.0f, -149.0f), FLT_TRUE_MIN},
    };
    for (const SpecialCase& c : cases) {
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(c.got)) << c.call << " gave " << c.got;
        } else {
            EXPECT_EQ(BitsOf(c.got), BitsOf(c.expected)) << c.call << " gave " << std::hexfloat << c.got;
        }
    }
}

TEST(PortableMathTest, DoubleSpecialValuesFollowAnnexF) {
    const D1 sinD = Opaque<D1>(sin), cosD = Opaque<D1>(cos), logD = Opaque<D1>(log), expm1D = Opaque<D1>(expm1);
    const D2 powD = Opaque<D2>(pow);
    const double inf = HUGE_VAL, nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* call;
        double got, expected;
    };
    const Case cases[] = {
        {"sin(-0)", sinD(-0.0), -0.0},         {"sin(-inf)", sinD(-inf), nan},
        {"sin(min subnormal)", sinD(-DBL_TRUE_MIN), -DBL_TRUE_MIN}, {"cos(-0)", cosD(-0.0), 1.0},
        {"cos(inf)", cosD(inf), nan},          {"log(1)", logD(1.0), 0.0},
        {"log(-0)", logD(-0.0), -inf},         {"log(-tiny)", logD(-DBL_TRUE_MIN), nan},
        {"log(inf)", logD(inf), inf},          {"log(2^-1074)", logD(DBL_TRUE_MIN), -0x1.74385446d71c3p+9},
        {"expm1(-0)", expm1D(-0.0), -0.0},     {"expm1(-inf)", expm1D(-inf), -1.0},
        {"expm1(inf)", expm1D(inf), inf},      {"expm1(710)", expm1D(710.0), inf},
        {"expm1(-40)", expm1D(-40.0), -1.0},   {"expm1(tiny)", expm1D(0x1p-60), 0x1p-60},
        {"pow(nan,-0)", powD(nan, -0.0), 1.0}, {"pow(1,nan)", powD(1.0, nan), 1.0},
        {"pow(-0,-1)", powD(-0.0, -1.0), -inf}, {"pow(-0,1.5)", powD(-0.0, 1.5), 0.0},
        {"pow(-inf,-1)", powD(-inf, -1.0), -0.0}, {"pow(-1,-inf)", powD(-1.0, -inf), 1.0},
        {"pow(-8,1/3)", powD(-8.0, 1.0 / 3), nan}, {"pow(-3,3)", powD(-3.0, 3.0), -27.0},
        {"pow(2,1024)", powD(2.0, 1024.0), inf}, {"pow(2,-1074)", powD(2.0, -1074.0), DBL_TRUE_MIN},
        {"pow(2,-1075)", powD(2.0, -1075.0), 0.0}, {"pow(0.5,1e300)", powD(0.5, 1e300), 0.0},
        {"pow(-1.0000001,1e300)", powD(-1.0000001, 1e300), inf}, {"pow(10,-3)", powD(10.0, -3.0), 0.001},
    };
    for (const Case& c : cases) {
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(c.got)) << c.call << " gave " << c.got;
        } else {
            EXPECT_EQ(BitsOf(c.got), BitsOf(c.expected)) << c.call << " gave " << std::hexfloat << c.got;
        }
    }
}

// Compilers rewrite calls on what the standard promises: sin(-x) into -sin(x), sinf and cosf of
// one argument into sincosf, pow(2, y) into exp2(y), pow(x, 2) into x * x, pow(x, 0.5) into sqrt.
// Whichever form a compiler picks, the bits must be the same.
TEST(PortableMathTest, FormsACompilerMayRewriteGiveTheSameBits) {
    const F1 sinF = Opaque<F1>(sinf), cosF = Opaque<F1>(cosf), tanF = Opaque<F1>(tanf), exp2F = Opaque<F1>(exp2f);
    const F2 powF = Opaque<F2>(powf);
    const D1 sinD = Opaque<D1>(sin), cosD = Opaque<D1>(cos);
    const D2 powD = Opaque<D2>(pow);
    void (*const volatile sincosF)(float, float*, float*) = sincosf;
    void (*const volatile sincosD)(double, double*, double*) = sincos;
    Arguments args(3);
    int mismatches = 0;
    for (int i = 0; i < 20000; ++i) {
        const float x = static_cast<float>(args.LogUniform(1e-6, i % 2 ? 1e4 : 1e30, false));
        float s, c;
        sincosF(x, &s, &c);
        mismatches += BitsOf(s) != BitsOf(sinF(x)) || BitsOf(c) != BitsOf(cosF(x));
        mismatches += BitsOf(sinF(-x)) != BitsOf(-sinF(x)) || BitsOf(cosF(-x)) != BitsOf(cosF(x)) ||
                      BitsOf(tanF(-x)) != BitsOf(-tanF(x));
        const double d = args.LogUniform(1e-9, i % 2 ? 1e4 : 1e300, false);
        double sd, cd;
        sincosD(d, &sd, &cd);
        mismatches += BitsOf(sd) != BitsOf(sinD(d)) || BitsOf(cd) != BitsOf(cosD(d));
        mismatches += BitsOf(sinD(-d)) != BitsOf(-sinD(d)) || BitsOf(cosD(-d)) != BitsOf(cosD(d));

        const float y = static_cast<float>(args.LogUniform(1e-3, 100, true));
        mismatches += BitsOf(powF(2.0f, y)) != BitsOf(exp2F(y));
        mismatches += BitsOf(powF(y, 2.0f)) != BitsOf(y * y) || BitsOf(powD(d, 2.0)) != BitsOf(d * d);
        mismatches += BitsOf(powF(x, 0.5f)) != BitsOf(std::sqrt(x)) || BitsOf(powD(d, 0.5)) != BitsOf(std::sqrt(d));
        mismatches += BitsOf(powF(y, -1.0f)) != BitsOf(1.0f / y) || BitsOf(powD(d, -1.0)) != BitsOf(1.0 / d);
        // exp2 of an integer is exact (a compiler may turn it into ldexp).
        const int k = static_cast<int>(args.Next() % 277) - 149;
        mismatches += exp2F(static_cast<float>(k)) != std::ldexp(1.0f, k);
    }
    EXPECT_EQ(mismatches, 0);
}

// The desktop build links Bullet as shared libraries: the program's definitions must be the ones
// the dynamic linker hands them (Bullet imports sinf, cosf, sincosf, acosf, asinf, atan2f, powf),
// and not libm's.
TEST(PortableMathTest, SharedLibrariesCallTheProgramsFunctions) {
    struct Name {
        const char* symbol;
        void* ours;
    };
#define VESK_NAME(f) Name{#f, reinterpret_cast<void*>(&f)}
    const Name names[] = {VESK_NAME(sinf),  VESK_NAME(cosf),  VESK_NAME(sincosf), VESK_NAME(tanf),   VESK_NAME(asinf),
                          VESK_NAME(acosf), VESK_NAME(atan2f), VESK_NAME(expf),   VESK_NAME(exp2f),  VESK_NAME(logf),
                          VESK_NAME(log2f), VESK_NAME(powf),  VESK_NAME(cbrtf),   VESK_NAME(hypotf), VESK_NAME(sin),
                          VESK_NAME(cos),   VESK_NAME(sincos), VESK_NAME(log),    VESK_NAME(expm1),  VESK_NAME(pow)};
#undef VESK_NAME
    void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(libm, nullptr);
    for (const Name& n : names) {
        EXPECT_EQ(dlsym(RTLD_DEFAULT, n.symbol), n.ours) << n.symbol << " is not the program's own";
        EXPECT_NE(dlsym(libm, n.symbol), n.ours) << n.symbol;
    }
    dlclose(libm);
    // The argument on which glibc and musl first parted in a ride: the true value is
    // 0x1.6a09e30f1f88dp-1, so the float nearest it is 0x1.6a09e4p-1.
    EXPECT_EQ(Opaque<F1>(cosf)(0x1.921fbap-1f), 0x1.6a09e4p-1f);
}

// The bits every ride depends on, over a fixed spread of arguments: a change of algorithm or of
// compiler flags (a fused multiply-add, fast-math) shows here before it shows as a different ride
// in the browser. Update the figure only for an intended change of the functions.
TEST(PortableMathTest, ResultsKeepTheirRecordedBits) {
    // Each function with its arguments scaled into its domain.
    struct Scaled {
        F1 fn;
        float scale;
        bool positive;
    };
    const Scaled floats[] = {{sinf, 1, false},     {cosf, 1, false},     {tanf, 1, false},  {asinf, 1e-3f, false},
                             {acosf, 1e-3f, false}, {expf, 0.1f, false},  {exp2f, 0.1f, false}, {logf, 1, true},
                             {log2f, 1, true},      {cbrtf, 1, false}};
    const F2 floats2[] = {atan2f, hypotf, powf};
    Arguments args(2024);
    uint64_t hash = 1469598103934665603ull; // FNV-1a over the results' bits
    auto mix = [&hash](uint64_t v) {
        for (int i = 0; i < 8; ++i) hash = (hash ^ ((v >> (8 * i)) & 0xffu)) * 1099511628211ull;
    };
    for (int i = 0; i < 4000; ++i) {
        const float x = static_cast<float>(args.LogUniform(1e-4, 1e3, true));
        const float y = static_cast<float>(args.LogUniform(1e-2, 10, true));
        for (const Scaled& f : floats) mix(BitsOf(Opaque(f.fn)(f.scale * (f.positive ? std::fabs(x) : x))));
        for (F2 f : floats2) mix(BitsOf(Opaque(f)(std::fabs(x), y)));
        const double d = args.LogUniform(1e-6, 700, true);
        mix(BitsOf(Opaque<D1>(sin)(d)));
        mix(BitsOf(Opaque<D1>(cos)(d)));
        mix(BitsOf(Opaque<D1>(log)(std::fabs(d))));
        mix(BitsOf(Opaque<D1>(expm1)(d)));
        mix(BitsOf(Opaque<D2>(pow)(std::fabs(d), y)));
    }
    EXPECT_EQ(hash, 0xf05f4f93b5fa6d73ull) << std::hex << hash;
}

} // namespace
} // namespace vesk
