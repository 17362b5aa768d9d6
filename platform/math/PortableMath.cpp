// The elementary functions of the C library (sinf, cosf, atan2f, powf, log, pow, ...) written once
// for every target, in IEEE arithmetic whose results the standard fixes exactly (+ - * /, sqrt,
// comparisons, bit casts). Each C library rounds these functions its own way: glibc and musl
// disagree in the last place on one sinf argument in seventy and one asinf argument in eleven,
// and a ride that takes one such step differently drifts from there on. With one set of bits on
// every target, a headless ride gives the same result on the desktop and in the browser.
//
// The functions carry the standard names with C linkage, so both our code and Bullet call them: a
// program's definitions take the place of libm's for the shared Bullet libraries of the desktop
// build, and of the C library's archive members in the static web build. The build links this
// object into every program that links the maths facility (platform/CMakeLists.txt), whether or not
// the program itself names a function.
//
// Float functions work in double and round once at the end, so their results are within one ulp
// and almost always correctly rounded. Double functions carry the few extra bits they need in
// double-double pairs. The trigonometric functions reduce every finite argument modulo pi/2 with
// all the bits it needs (Payne and Hanek's method for large ones). Special values follow C99
// Annex F; errno and the exception flags are not kept.
//
// This file must be compiled without floating-point contraction (a fused multiply-add would change
// the exact products below) and without errno handling for sqrt.

#include <cstdint>
#include <cstring>

namespace {

// ---------------------------------------------------------------------------------------------
// Bits and exact arithmetic

inline uint64_t Bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}
inline double FromBits(uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}
inline uint32_t Bits(float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}
inline float FromBits32(uint32_t b) {
    float x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

constexpr uint64_t kSign = 0x8000000000000000ull;
constexpr uint64_t kExpMask = 0x7ff0000000000000ull;
constexpr uint32_t kSign32 = 0x80000000u;
constexpr uint32_t kExpMask32 = 0x7f800000u;

inline double Abs(double x) { return FromBits(Bits(x) & ~kSign); }
inline bool SignBit(double x) { return (Bits(x) & kSign) != 0; }
inline bool SignBit(float x) { return (Bits(x) & kSign32) != 0; }
inline bool IsNan(double x) { return (Bits(x) & ~kSign) > kExpMask; }
inline bool IsNan(float x) { return (Bits(x) & ~kSign32) > kExpMask32; }
inline bool IsInf(float x) { return (Bits(x) & ~kSign32) == kExpMask32; }
inline double Sqrt(double x) { return __builtin_sqrt(x); }
inline float Sqrt(float x) { return __builtin_sqrtf(x); }

// 2^k for k in [-1022, 1023].
inline double Pow2(int k) { return FromBits(static_cast<uint64_t>(k + 1023) << 52); }

constexpr double kInf = __builtin_inf();
constexpr float kInf32 = __builtin_inff();
inline double QuietNan() { return FromBits(0x7ff8000000000000ull); }
inline float QuietNan32() { return FromBits32(0x7fc00000u); }

// x rounded to the nearest integer (ties to even) for |x| < 2^51: adding and taking away 1.5 * 2^52
// leaves no fraction bits. The low 32 bits of the sum hold the integer in two's complement.
constexpr double kShifter = 0x1.8p52;
inline double RoundToInt(double x, int32_t& n) {
    const double k = x + kShifter;
    n = static_cast<int32_t>(static_cast<uint32_t>(Bits(k)));
    return k - kShifter;
}

// An unevaluated sum hi + lo with |lo| <= ulp(hi) / 2.
struct DD {
    double hi, lo;
};

// a + b exactly (Knuth).
inline DD TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}
// a + b exactly when |a| >= |b| or a == 0 (Dekker).
inline DD FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}
// a * b exactly (Dekker's product by halves; |a|, |b| below 2^995, no underflow).
inline void Split(double a, double& hi, double& lo) {
    const double c = 134217729.0 * a; // 2^27 + 1
    hi = c - (c - a);
    lo = a - hi;
}
inline DD TwoProd(double a, double b) {
    const double p = a * b;
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// The high and low 64 bits of a * b.
inline void Mul64(uint64_t a, uint64_t b, uint64_t& hi, uint64_t& lo) {
    const uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    lo = (mid << 32) | (p00 & 0xffffffffu);
    hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
}

inline int LeadingZeros(uint64_t x) { return __builtin_clzll(x); } // x != 0

// ---------------------------------------------------------------------------------------------
// Reduction modulo pi/2: x - n pi/2 in [-pi/4, pi/4] (a hair more after rounding), n mod 4.

constexpr double kInvPio2 = 0x1.45f306dc9c883p-1;
// pi/2 in pieces of at most 33 bits (n * piece is exact for n <= 2^20) and the rest.
constexpr double kPio2_1 = 0x1.921fb544p+0;
constexpr double kPio2_2 = 0x1.0b4611a6p-34;
constexpr double kPio2_3 = 0x1.3198a2ep-69;
constexpr double kPio2_3t = 0x1.b839a252049c1p-104;
constexpr double kPio2_1t = 0x1.0b4611a626331p-34; // pi/2 - kPio2_1
constexpr double kPio2Hi = 0x1.921fb54442d18p+0;
constexpr double kPio2Lo = 0x1.1a62633145c07p-54;
constexpr double kPiHi = 0x1.921fb54442d18p+1;
constexpr double kPiLo = 0x1.1a62633145c07p-53;
constexpr double kPio4 = 0x1.921fb54442d18p-1;
// Below this the 33-bit pieces serve; above it the bits of 2/pi do.
constexpr double kMediumLimit = 0x1.921fb5p+20; // ~2^20 pi/2

// The bits of 2/pi after the point, behind 64 zero bits (so a window may start before the point).
constexpr uint64_t kTwoOverPi[20] = {
    0x0000000000000000ull, 0xa2f9836e4e441529ull, 0xfc2757d1f534ddc0ull, 0xdb6295993c439041ull,
    0xfe5163abdebbc561ull, 0xb7246e3a424dd2e0ull, 0x06492eea09d1921cull, 0xfe1deb1cb129a73eull,
    0xe88235f52ebb4484ull, 0xe99c7026b45f7e41ull, 0x3991d639835339f4ull, 0x9c845f8bbdf9283bull,
    0x1ff897ffde05980full, 0xef2f118b5a0a6d1full, 0x6d367ecf27cb09b7ull, 0x4f463f669e5fea2dull,
    0x7527bac7ebe5f17bull, 0x3d0739f78a5292eaull, 0x6bfb5fb11f8d5d08ull, 0x56033046fc7b6babull,
};

// 64 bits of the table starting `shift` bits into word `word`.
inline uint64_t TableWindow(int word, int shift) {
    if (shift == 0) return kTwoOverPi[word];
    return (kTwoOverPi[word] << shift) | (kTwoOverPi[word + 1] >> (64 - shift));
}

// Payne and Hanek's reduction for finite x >= kMediumLimit: x = m 2^e with m an integer of 53
// bits, so x 2/pi mod 4 needs only 192 bits of 2/pi from the one of weight 2^-(e-1) on (the bits
// before it make multiples of 4). Their product with m, taken mod 2^192, holds n mod 4 in its top
// two bits and the fraction in the other 190; the fraction keeps at least 75 good bits even for the
// doubles closest to a multiple of pi/2.
int ReduceLarge(double x, DD& y) {
    const uint64_t bits = Bits(x);
    const int e = static_cast<int>(bits >> 52) - 1075;
    const uint64_t m = (bits & 0x000fffffffffffffull) | 0x0010000000000000ull;
    const int start = e - 1 + 64; // 1-based bit position in the table, >= 31
    const int word = (start - 1) / 64, shift = (start - 1) % 64;
    const uint64_t z0 = TableWindow(word, shift), z1 = TableWindow(word + 1, shift),
                   z2 = TableWindow(word + 2, shift);
    uint64_t h2, l2, h1, l1;
    Mul64(m, z2, h2, l2);
    Mul64(m, z1, h1, l1);
    const uint64_t p0 = l2;
    const uint64_t p1 = h2 + l1;
    const uint64_t p2 = h1 + m * z0 + (p1 < h2 ? 1u : 0u);
    int n = static_cast<int>(p2 >> 62);
    // The fraction f in 2^-190 units as three words; above one half, take f - 1 and n + 1.
    uint64_t q2 = p2 & 0x3fffffffffffffffull, q1 = p1, q0 = p0;
    bool negative = false;
    if (q2 >> 61) {
        n += 1;
        negative = true;
        // 2^190 - f: the two's complement of the 192-bit number, less the bits above 190.
        q0 = ~q0 + 1;
        q1 = ~q1 + (q0 == 0 ? 1u : 0u);
        q2 = (~q2 + (q0 == 0 && q1 == 0 ? 1u : 0u)) & 0x3fffffffffffffffull;
    }
    // Normalise: shift the top set bit to bit 191, counting the shift.
    int shifted = 0;
    while (q2 == 0) {
        if (q1 == 0 && q0 == 0) {
            y = {0.0, 0.0};
            return n & 3;
        }
        q2 = q1;
        q1 = q0;
        q0 = 0;
        shifted += 64;
    }
    const int lz = LeadingZeros(q2);
    if (lz > 0) {
        q2 = (q2 << lz) | (q1 >> (64 - lz));
        q1 = (q1 << lz) | (q0 >> (64 - lz));
    }
    shifted += lz;
    // The top 106 bits as two doubles of 53: f ~ (a 2^75 + b 2^22) 2^(64 - shifted) 2^-190 quadrants.
    const double a = static_cast<double>(q2 >> 11);
    const double b = static_cast<double>(((q2 & 0x7ffu) << 42) | (q1 >> 22));
    const DD f = FastTwoSum(a * Pow2(-51 - shifted), b * Pow2(-104 - shifted));
    const DD p = TwoProd(f.hi, kPio2Hi);
    DD r = FastTwoSum(p.hi, p.lo + (f.hi * kPio2Lo + f.lo * kPio2Hi));
    if (negative) r = {-r.hi, -r.lo};
    y = r;
    return n & 3;
}

// x - n pi/2 as a double-double for finite x >= 0, returning n mod 4.
int ReduceHalfPi(double x, DD& y) {
    if (x < kMediumLimit) {
        int32_t n;
        const double fn = RoundToInt(x * kInvPio2, n);
        const double r = x - fn * kPio2_1; // exact: both terms within a factor 2
        const DD a = TwoSum(r, -(fn * kPio2_2));
        const DD b = TwoSum(a.hi, -(fn * kPio2_3));
        y = FastTwoSum(b.hi, (a.lo + b.lo) - fn * kPio2_3t);
        return n & 3;
    }
    return ReduceLarge(x, y);
}

// The same for a float argument (finite, >= 0): two pieces are enough for float accuracy.
double ReduceHalfPiFloat(double x, int& quadrant) {
    if (x < kMediumLimit) {
        int32_t n;
        const double fn = RoundToInt(x * kInvPio2, n);
        quadrant = n & 3;
        return (x - fn * kPio2_1) - fn * kPio2_1t;
    }
    DD y;
    quadrant = ReduceLarge(x, y);
    return y.hi;
}

// ---------------------------------------------------------------------------------------------
// Sine and cosine on [-pi/4, pi/4] of x + y, |y| <= ulp(x) / 2 (fdlibm's minimax kernels).

constexpr double kS1 = -1.66666666666666324348e-01, kS2 = 8.33333333332248946124e-03,
                 kS3 = -1.98412698298579493134e-04, kS4 = 2.75573137070700676789e-06,
                 kS5 = -2.50507602534068634195e-08, kS6 = 1.58969099521155010221e-10;
constexpr double kC1 = 4.16666666666666019037e-02, kC2 = -1.38888888888741095749e-03,
                 kC3 = 2.48015872894767294178e-05, kC4 = -2.75573143513906633035e-07,
                 kC5 = 2.08757232129817482790e-09, kC6 = -1.13596475577881948265e-11;

inline double KernelSin(double x, double y) {
    const double z = x * x, v = z * x;
    const double r = kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)));
    return x - ((z * (0.5 * y - v * r) - y) - v * kS1);
}
inline double KernelCos(double x, double y) {
    const double z = x * x, w = z * z;
    const double r = z * (kC1 + z * (kC2 + z * kC3)) + w * w * (kC4 + z * (kC5 + z * kC6));
    const double hz = 0.5 * z, one = 1.0 - hz;
    return one + (((1.0 - one) - hz) + (z * r - x * y));
}

// |x| - n pi/2 for a finite float x, with n mod 4 in `quadrant`.
inline double ReduceFloat(float x, int& quadrant) {
    const double ax = Abs(static_cast<double>(x));
    quadrant = 0;
    return ax <= kPio4 ? ax : ReduceHalfPiFloat(ax, quadrant);
}

// ---------------------------------------------------------------------------------------------
// Arctangent in double (fdlibm's reduction and minimax polynomial), for the float functions.

constexpr double kAtanHi[4] = {0x1.dac670561bb4fp-2, 0x1.921fb54442d18p-1, 0x1.f730bd281f69bp-1, 0x1.921fb54442d18p+0};
constexpr double kAtanLo[4] = {0x1.a2b7f222f65e2p-56, 0x1.1a62633145c07p-55, 0x1.007887af0cbbdp-56, 0x1.1a62633145c07p-54};
constexpr double kAT[11] = {3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
                            -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
                            6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
                            -3.65315727442169155270e-02, 1.62858201153657823623e-02};

// atan(x) for x >= 0 (+inf included).
double AtanPositive(double x) {
    if (x >= 0x1p66) return kAtanHi[3] + kAtanLo[3];
    int id = -1;
    if (x >= 0.4375) {
        if (x < 1.1875) {
            if (x < 0.6875) {
                id = 0;
                x = (2.0 * x - 1.0) / (2.0 + x);
            } else {
                id = 1;
                x = (x - 1.0) / (x + 1.0);
            }
        } else if (x < 2.4375) {
            id = 2;
            x = (x - 1.5) / (1.0 + 1.5 * x);
        } else {
            id = 3;
            x = -1.0 / x;
        }
    } else if (x < 0x1p-27) {
        return x;
    }
    const double z = x * x, w = z * z;
    const double s1 = z * (kAT[0] + w * (kAT[2] + w * (kAT[4] + w * (kAT[6] + w * (kAT[8] + w * kAT[10])))));
    const double s2 = w * (kAT[1] + w * (kAT[3] + w * (kAT[5] + w * (kAT[7] + w * kAT[9]))));
    if (id < 0) return x - x * (s1 + s2);
    return kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
}

// The angle of the point (a, b) with a, b >= 0 finite, not both 0, from the b axis: atan(a / b).
inline double AnglePositive(double a, double b) { return b == 0.0 ? kPio2Hi : AtanPositive(a / b); }

// ---------------------------------------------------------------------------------------------
// Exponential: x = (32 m + j) ln2/32 + r, |r| <= ln2/64, so e^x = 2^m 2^(j/32) e^r.

constexpr double kInvLn2x32 = 0x1.71547652b82fep+5;
constexpr double kLn2d32Hi = 0x1.62e42fefap-6; // 37 bits: n * kLn2d32Hi is exact for |n| < 2^16
constexpr double kLn2d32Lo = 0x1.cf79abc9e3b3ap-45;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;

// 2^(j/32) as hi + lo.
constexpr DD kExp2Table[32] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55},
    {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},
    {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54},
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
    {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54},
    {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},
    {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55},
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
    {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54},
    {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},
    {0x1.44e086061892dp+0, 0x1.89b7a04ef80d0p-59},
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
    {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55},
    {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},
    {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54},
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
    {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55},
    {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},
    {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54},
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
    {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57},
    {0x1.9c49182a3f090p+0, 0x1.c7c46b071f2bep-56},
    {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54},
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
    {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56},
    {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},
    {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56},
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
    {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54},
    {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},
    {0x1.f50765b6e4540p+0, 0x1.9d3e12dd8a18bp-54},
};

// e^r - 1 - r for |r| <= ln2/64 (Taylor to r^8: the rest is below 2^-67 of the result).
inline double ExpTail(double r) {
    const double z = r * r;
    return z * (0.5 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120 + r * (1.0 / 720 + r * (1.0 / 5040 + r * (1.0 / 40320)))))));
}

// e^x for a float's worth of accuracy, |x| <= 200.
inline double ExpFast(double x) {
    int32_t n;
    const double kd = RoundToInt(x * kInvLn2x32, n);
    const double r = (x - kd * kLn2d32Hi) - kd * kLn2d32Lo;
    const double z = r * r;
    const double p = r + z * (0.5 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120 + r * (1.0 / 720)))));
    const double t = kExp2Table[n & 31].hi;
    return (t + t * p) * Pow2(n >> 5);
}

// 2^x for a float's worth of accuracy, |x| <= 200; exact at integers.
inline double Exp2Fast(double x) {
    int32_t n;
    const double kd = RoundToInt(x * 32.0, n);
    const double r = (x - kd * (1.0 / 32)) * kLn2; // the difference is exact for a float x
    const double z = r * r;
    const double p = r + z * (0.5 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120 + r * (1.0 / 720)))));
    const double t = kExp2Table[n & 31].hi;
    return (t + t * p) * Pow2(n >> 5);
}

// e^(x.hi + x.lo) = 2^scale (result.hi + result.lo), the pair within 2^-65 of the true value,
// for |x.hi| <= 746.
DD ExpDD(DD x, int& scale) {
    int32_t n;
    const double kd = RoundToInt(x.hi * kInvLn2x32, n);
    const double t = x.hi - kd * kLn2d32Hi; // exact
    DD r = TwoSum(t, -(kd * kLn2d32Lo));
    r = TwoSum(r.hi, r.lo + x.lo);
    const double pLo = r.lo + r.lo * r.hi + ExpTail(r.hi);
    const DD& T = kExp2Table[n & 31];
    const DD a = TwoProd(T.hi, r.hi);
    DD s = TwoSum(T.hi, a.hi);
    s.lo += a.lo + T.hi * pLo + T.lo * (1.0 + r.hi);
    scale = n >> 5;
    return FastTwoSum(s.hi, s.lo);
}

// ---------------------------------------------------------------------------------------------
// Logarithm: x = 2^k z with z in [0x1.6p-1, 0x1.6p+0), z = c (1 + r) for the c of z's subinterval,
// log x = k ln2 + log c + log(1 + r), |r| <= 2^-7.

constexpr uint64_t kLogOffset = 0x3fe6000000000000ull;
constexpr double kLn2Hi = 0x1.62e42fefa38p-1; // 42 bits: k * kLn2Hi is exact
constexpr double kLn2Lo = 0x1.ef35793c7673p-45;

struct LogEntry {
    double invc;       // 1/c rounded to 28 bits, so z * invc is exact for a float z
    double logcHi, logcLo; // log c, c = 1 / invc exactly
};
// The 128 subintervals in order of the bits of z; c = 1 for the two on either side of 1, so that
// log x is log(1 + r) with r = x - 1 exact near 1.
constexpr LogEntry kLogTable[128] = {
    {0x1.734f0c6000000p+0, -0x1.7cc7f7fc06a0ep-2, 0x1.a5bc823c2549fp-56},
    {0x1.713786e000000p+0, -0x1.76feecca87175p-2, 0x1.1ada1eb4cf7a3p-56},
    {0x1.6f26016000000p+0, -0x1.713e337a2a17cp-2, 0x1.cb30205c6c5bbp-56},
    {0x1.6d1a626000000p+0, -0x1.6b85b4b93a3fdp-2, 0x1.ab4bc8db77575p-57},
    {0x1.6b1490a000000p+0, -0x1.65d558b80e00bp-2, 0x1.8fda247500458p-56},
    {0x1.691473a000000p+0, -0x1.602d0896c91ecp-2, 0x1.b80b20c1c48c1p-58},
    {0x1.6719f36000000p+0, -0x1.5a8cadbbadfa1p-2, 0x1.e6c4bdfb3e039p-58},
    {0x1.6524f86000000p+0, -0x1.54f431dafe1a9p-2, 0x1.d1a45bbcc770dp-56},
    {0x1.63356b8000000p+0, -0x1.4f637ea2a9810p-2, 0x1.6c5331250a85ap-56},
    {0x1.614b368000000p+0, -0x1.49da7f32cc41fp-2, 0x1.9e74a168d444ap-57},
    {0x1.5f66434000000p+0, -0x1.44591dfdb9f49p-2, 0x1.2cd45247b32cdp-56},
    {0x1.5d867c4000000p+0, -0x1.3edf463f9683ep-2, -0x1.837480d3c1417p-56},
    {0x1.5babcc6000000p+0, -0x1.396ce34c7bf54p-2, 0x1.e41d31b34f017p-58},
    {0x1.59d61f2000000p+0, -0x1.3401e153acba1p-2, 0x1.4e73dc4f79564p-57},
    {0x1.5805602000000p+0, -0x1.2e9e2bed52286p-2, 0x1.87b3970801787p-60},
    {0x1.56397ba000000p+0, -0x1.2941af9a46b7cp-2, 0x1.a73761c5985eep-57},
    {0x1.54725e6000000p+0, -0x1.23ec596eaba49p-2, 0x1.63a45cc0c5001p-61},
    {0x1.52aff56000000p+0, -0x1.1e9e1658c99f4p-2, -0x1.31abb748fb324p-56},
    {0x1.50f22e2000000p+0, -0x1.1956d3e6fc2fap-2, -0x1.3ba0e8d6eca61p-56},
    {0x1.4f38f62000000p+0, -0x1.14167ec927783p-2, 0x1.823192b49c7f5p-59},
    {0x1.4d843be000000p+0, -0x1.0edd05e138081p-2, 0x1.0122cf7aca26dp-56},
    {0x1.4bd3ede000000p+0, -0x1.09aa573fac6d4p-2, -0x1.3129e686ba4d1p-57},
    {0x1.4a27fae000000p+0, -0x1.047e60e8a83b8p-2, 0x1.1dd5e33ffe1a0p-56},
    {0x1.4880522000000p+0, -0x1.feb2233e207cdp-3, -0x1.8dd00938b4c35p-61},
    {0x1.46dce34000000p+0, -0x1.f474b111df229p-3, 0x1.4e0f7dede6523p-58},
    {0x1.453d9e2000000p+0, -0x1.ea4449a1caaf4p-3, -0x1.cc7de651f61b3p-57},
    {0x1.43a2730000000p+0, -0x1.e020cc1e35ab5p-3, -0x1.6e248dd48547cp-58},
    {0x1.420b526000000p+0, -0x1.d60a17d383515p-3, 0x1.d6d8841ab661cp-57},
    {0x1.40782d2000000p+0, -0x1.cc000cfe33c52p-3, -0x1.84a0a8592b59fp-58},
    {0x1.3ee8f42000000p+0, -0x1.c2028a6eff9b4p-3, -0x1.ac01a383bb748p-57},
    {0x1.3d5d992000000p+0, -0x1.b811732e023d2p-3, -0x1.0c26735f4acdcp-60},
    {0x1.3bd60da000000p+0, -0x1.ae2ca74ff2bd4p-3, -0x1.2e33a9ee46051p-57},
    {0x1.3a52438000000p+0, -0x1.a45407fc6ab05p-3, -0x1.91007dc47dc71p-58},
    {0x1.38d22d4000000p+0, -0x1.9a87791dbaa38p-3, -0x1.b679fd88651cfp-57},
    {0x1.3755bd2000000p+0, -0x1.90c6dbb64bcd9p-3, -0x1.fab6e728535cfp-58},
    {0x1.35dce60000000p+0, -0x1.8712139d0e994p-3, -0x1.bd85f35f3d7f5p-57},
    {0x1.34679ac000000p+0, -0x1.7d69036df5ad0p-3, 0x1.e477860bdc703p-58},
    {0x1.32f5cee000000p+0, -0x1.73cb90b37d14dp-3, 0x1.8f23000a0f0bdp-57},
    {0x1.3187758000000p+0, -0x1.6a399d49bd383p-3, -0x1.00232bcfe9bf4p-57},
    {0x1.301c82a000000p+0, -0x1.60b30fb889476p-3, 0x1.17ec11f3032f3p-57},
    {0x1.2eb4ea2000000p+0, -0x1.5737cc9098cddp-3, -0x1.4f4c710fec38ep-57},
    {0x1.2d50a02000000p+0, -0x1.4dc7b8f13c1c7p-3, -0x1.f059b883691d3p-57},
    {0x1.2bef98e000000p+0, -0x1.4462b9b61b3dcp-3, 0x1.90ee46c21ad4bp-58},
    {0x1.2a91c92000000p+0, -0x1.3b08b60cff2a9p-3, 0x1.f218991f0e5f7p-59},
    {0x1.293725c000000p+0, -0x1.31b994f2a4f85p-3, 0x1.e2796bdf7337ep-58},
    {0x1.27dfa38000000p+0, -0x1.28753b7b1aba5p-3, 0x1.b024d9fbf1ce6p-57},
    {0x1.268b37c000000p+0, -0x1.1f3b920225d41p-3, 0x1.738c20f9852c7p-60},
    {0x1.2539d7e000000p+0, -0x1.160c7fe5327b1p-3, 0x1.6c57ff631024fp-57},
    {0x1.23eb798000000p+0, -0x1.0ce7ed42cc28cp-3, -0x1.f445ffaf89327p-57},
    {0x1.22a0122000000p+0, -0x1.03cdc05e9ec0dp-3, -0x1.d873a7eddf204p-58},
    {0x1.2157980000000p+0, -0x1.f57bc799005dbp-4, 0x1.b361575007a38p-58},
    {0x1.2012012000000p+0, -0x1.e3707ee20487bp-4, -0x1.09caecd579d98p-58},
    {0x1.1ecf43c000000p+0, -0x1.d179781019364p-4, -0x1.a53efbe74c8d4p-60},
    {0x1.1d8f568000000p+0, -0x1.bf968825fca11p-4, 0x1.fb04fb7286cb9p-58},
    {0x1.1c522fc000000p+0, -0x1.adc77ecbaea8cp-4, -0x1.3290f39be8acep-58},
    {0x1.1b17c68000000p+0, -0x1.9c0c32e0d2548p-4, -0x1.f8cbe3ccc2732p-59},
    {0x1.19e011a000000p+0, -0x1.8a6477c61dc29p-4, 0x1.03d390a47a51ap-58},
    {0x1.18ab084000000p+0, -0x1.78d022c9d82d3p-4, -0x1.5a825b5134fa0p-58},
    {0x1.1778a1a000000p+0, -0x1.674f096465a79p-4, -0x1.0ff074d7a2cbbp-58},
    {0x1.1648d50000000p+0, -0x1.55e0ff68e0383p-4, -0x1.158629d3b668fp-58},
    {0x1.151b9a4000000p+0, -0x1.4485e03fbdfadp-4, -0x1.1b9b49aadbc79p-58},
    {0x1.13f0e8e000000p+0, -0x1.333d803e83f4bp-4, -0x1.2431f92f1971ap-59},
    {0x1.12c8b8a000000p+0, -0x1.2207b5d88549ep-4, 0x1.ce51bce103514p-58},
    {0x1.11a301a000000p+0, -0x1.10e45b8fae831p-4, 0x1.da7328d0d8477p-58},
    {0x1.107fbbe000000p+0, -0x1.ffa69118b9301p-5, 0x1.cda31f95c2eefp-59},
    {0x1.0f5edfa000000p+0, -0x1.dda8ac747ee4ep-5, 0x1.bf5d9e7406bb8p-61},
    {0x1.0e40656000000p+0, -0x1.bbcec0b48f420p-5, -0x1.5a39d0bf49767p-63},
    {0x1.0d24456000000p+0, -0x1.9a187af13de7cp-5, 0x1.9b1a26c8c1973p-59},
    {0x1.0c0a786000000p+0, -0x1.78859499577bap-5, -0x1.a317130ad7d01p-60},
    {0x1.0af2f72000000p+0, -0x1.5715c4663ceefp-5, 0x1.1d444762f781bp-60},
    {0x1.09ddba6000000p+0, -0x1.35c8be581306bp-5, 0x1.d34c30b29bb7dp-59},
    {0x1.08cabb4000000p+0, -0x1.149e3f4c05a8dp-5, 0x1.6d620b41c8e60p-59},
    {0x1.07b9f2a000000p+0, -0x1.e72bf3953ce51p-6, -0x1.c1d88b2eece10p-61},
    {0x1.06ab59c000000p+0, -0x1.a55f52b45c43fp-6, 0x1.38196826a6557p-60},
    {0x1.059eea0000000p+0, -0x1.63d615c690bd6p-6, 0x1.a0ed4d3ca1f1fp-60},
    {0x1.04949cc000000p+0, -0x1.228fb1a6a2e28p-6, 0x1.ebbb66e037e18p-61},
    {0x1.038c6b8000000p+0, -0x1.c3173c2c75f05p-7, -0x1.bf6208d3b14cap-61},
    {0x1.02864fc000000p+0, -0x1.41929be6832efp-7, 0x1.2b917f7572dcdp-61},
    {0x1.0182436000000p+0, -0x1.81211c3586b53p-8, -0x1.040973e79f084p-62},
    {0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0},
    {0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0},
    {0x1.fa11caa000000p-1, 0x1.7dc4760010a77p-7, -0x1.16b7687d3df0bp-62},
    {0x1.f6310ac000000p-1, 0x1.3cea457c6a575p-6, 0x1.1de52b844209dp-61},
    {0x1.f25f644000000p-1, 0x1.b9fc02c2f9198p-6, -0x1.a39a48a58c19ep-66},
    {0x1.ee9c7f8000000p-1, 0x1.1b0d98da3d980p-5, -0x1.c12e889b6f881p-60},
    {0x1.eae807a000000p-1, 0x1.58a5bbbe8e4d5p-5, -0x1.3b51c2b29086fp-59},
    {0x1.e741aa6000000p-1, 0x1.95c8307e8e3ecp-5, -0x1.db1b17fb4b921p-59},
    {0x1.e3a917a000000p-1, 0x1.d276b887b0b52p-5, 0x1.34cc53256df7cp-61},
    {0x1.e01e01e000000p-1, 0x1.0759835a8e471p-4, 0x1.80de5333c45bbp-59},
    {0x1.dca01dc000000p-1, 0x1.253f6346a1417p-4, 0x1.db5a69cd2bfadp-62},
    {0x1.d92f224000000p-1, 0x1.42edcb70646f0p-4, 0x1.63327c987d9dap-58},
    {0x1.d5cac80000000p-1, 0x1.60658ad3750c4p-4, -0x1.188458ebcc614p-58},
    {0x1.d272ca4000000p-1, 0x1.7da766d5b12cdp-4, -0x1.eee5fcdd9413bp-58},
    {0x1.cf26e5c000000p-1, 0x1.9ab42488033adp-4, -0x1.0a09e1c1612f9p-59},
    {0x1.cbe6d96000000p-1, 0x1.b78c82bc0eda1p-4, 0x1.0888cf0327e2bp-61},
    {0x1.c8b265a000000p-1, 0x1.d4313df3cb35ep-4, -0x1.eba026aa966eap-58},
    {0x1.c5894d2000000p-1, 0x1.f0a30b78162a7p-4, -0x1.e76ada3d895aap-58},
    {0x1.c26b53a000000p-1, 0x1.067150f12596ep-3, 0x1.bf6847e961bbap-58},
    {0x1.bf583ee000000p-1, 0x1.1478586cf42acp-3, 0x1.b9b113e3f23ebp-57},
    {0x1.bc4fd66000000p-1, 0x1.2266f16e25accp-3, -0x1.f81f40e82b8f6p-57},
    {0x1.b951e2c000000p-1, 0x1.303d714b47fd3p-3, 0x1.01d6382080f4bp-59},
    {0x1.b65e2e4000000p-1, 0x1.3dfc2afbcc62ap-3, -0x1.9ff28e7d92de2p-58},
    {0x1.b37484a000000p-1, 0x1.4ba36f79255e5p-3, 0x1.a7991bcd83dabp-57},
    {0x1.b094b32000000p-1, 0x1.59338d8e02086p-3, -0x1.61b02aa8b172dp-58},
    {0x1.adbe880000000p-1, 0x1.66acd4072ad51p-3, -0x1.d201c9c47fc0fp-59},
    {0x1.aaf1d30000000p-1, 0x1.740f8f30037a5p-3, -0x1.89e4062afe4dbp-58},
    {0x1.a82e652000000p-1, 0x1.815c09d5b57ebp-3, -0x1.a3a500ec383d5p-59},
    {0x1.a574108000000p-1, 0x1.8e928dba86d41p-3, -0x1.358d851ad5345p-57},
    {0x1.a2c2a88000000p-1, 0x1.9bb362d5dfb83p-3, 0x1.5c6e31effc48cp-57},
    {0x1.a01a01a000000p-1, 0x1.a8becfc902f19p-3, -0x1.e8c17918c39eap-58},
    {0x1.9d79f18000000p-1, 0x1.b5b519bafb5a4p-3, 0x1.db37fdc11f5cbp-57},
    {0x1.9ae24ea000000p-1, 0x1.c2968573418c1p-3, -0x1.68e5e38a277b8p-57},
    {0x1.9852f0e000000p-1, 0x1.cf6354bd1c5dcp-3, 0x1.374b07d521286p-57},
    {0x1.95cbb0c000000p-1, 0x1.dc1bca01bec7dp-3, 0x1.849051998a7ccp-57},
    {0x1.934c680000000p-1, 0x1.e8c0250aa5a60p-3, -0x1.2e03a39ca7345p-59},
    {0x1.90d4f12000000p-1, 0x1.f550a56537b37p-3, 0x1.c606dfd018c42p-61},
    {0x1.8e6527a000000p-1, 0x1.00e6c4819501dp-2, -0x1.6dbc68fd11d16p-57},
    {0x1.8bfce80000000p-1, 0x1.071b860cd590dp-2, 0x1.f1707f98133d5p-58},
    {0x1.899c0f6000000p-1, 0x1.0d46b579eb74bp-2, 0x1.03ed81c3cbd93p-57},
    {0x1.87427bc000000p-1, 0x1.13687048ba8b0p-2, 0x1.9a68298f7fef2p-56},
    {0x1.84f00c2000000p-1, 0x1.1980d2f10236fp-2, 0x1.a96d9b0e75341p-56},
    {0x1.82a4a02000000p-1, 0x1.1f8ff9cfca2f3p-2, -0x1.bc8979a0f338ap-56},
    {0x1.8060180000000p-1, 0x1.2596011df763ap-2, -0x1.deed8ae041291p-59},
    {0x1.7e22552000000p-1, 0x1.2b93038fc9d25p-2, -0x1.715adfd8c1f99p-56},
    {0x1.7beb392000000p-1, 0x1.31871c9d04185p-2, -0x1.33a4c4c0746d4p-60},
    {0x1.79baa6c000000p-1, 0x1.3772661f7d85bp-2, -0x1.8e529d81693fcp-59},
    {0x1.7790812000000p-1, 0x1.3d54fa4adf710p-2, -0x1.d9d9dc6a3754cp-56},
    {0x1.756cac2000000p-1, 0x1.432ef2a08e814p-2, -0x1.29929715ac903p-56},
};

// log(1 + r) - r for |r| <= 2^-7, to a double's accuracy (Taylor to r^8).
inline double Log1pTailFast(double r) {
    const double z = r * r;
    return z * (-0.5 + r * (1.0 / 3 + r * (-0.25 + r * (0.2 + r * (-1.0 / 6 + r * (1.0 / 7 + r * -0.125))))));
}

// log x in double for a positive finite float x: within about 2^-52 of the value.
inline double LogFloatArg(double x, double& k) {
    const uint64_t ix = Bits(x);
    const uint64_t tmp = ix - kLogOffset;
    const int i = static_cast<int>((tmp >> 45) & 127);
    k = static_cast<double>(static_cast<int64_t>(tmp) >> 52);
    const double z = FromBits(ix - (tmp & 0xfff0000000000000ull));
    const LogEntry& e = kLogTable[i];
    const double r = z * e.invc - 1.0; // exact: 24 + 28 bits, and Sterbenz
    return e.logcHi + (r + Log1pTailFast(r));
}

// log x as a double-double within 2^-66 of the value, for positive finite x.
DD LogDD(double x) {
    uint64_t ix = Bits(x);
    int kAdjust = 0;
    if (ix < 0x0010000000000000ull) { // subnormal: scale into the normal range
        ix = Bits(x * 0x1p52);
        kAdjust = -52;
    }
    const uint64_t tmp = ix - kLogOffset;
    const int i = static_cast<int>((tmp >> 45) & 127);
    const double k = static_cast<double>((static_cast<int64_t>(tmp) >> 52) + kAdjust);
    const double z = FromBits(ix - (tmp & 0xfff0000000000000ull));
    const LogEntry& e = kLogTable[i];
    // r = z invc - 1 exactly, as a pair.
    const DD p = TwoProd(z, e.invc);
    const DD r = TwoSum(p.hi - 1.0, p.lo);
    // log(1 + r) = r - r^2/2 + r^3 (1/3 - r/4 + ...), the square exact, the rest in double.
    const DD sq = TwoProd(r.hi, r.hi);
    const DD t = TwoSum(r.hi, -0.5 * sq.hi);
    const double rh = r.hi;
    const double cube = sq.hi * rh;
    const double poly =
        1.0 / 3 + rh * (-0.25 + rh * (0.2 + rh * (-1.0 / 6 + rh * (1.0 / 7 + rh * (-0.125 + rh * (1.0 / 9 + rh * (-0.1 + rh * (1.0 / 11))))))));
    const double lo = t.lo + (r.lo - 0.5 * sq.lo - rh * r.lo + cube * poly);
    // k ln2 + log c + log(1 + r).
    const DD a = TwoSum(k * kLn2Hi, e.logcHi);
    const DD b = TwoSum(a.hi, t.hi);
    return FastTwoSum(b.hi, a.lo + b.lo + lo + e.logcLo + k * kLn2Lo);
}

// ---------------------------------------------------------------------------------------------
// Powers

// 0: y is no integer; 1: an odd integer; 2: an even integer.
int IntegerKind(double y) {
    const uint64_t iy = Bits(y) & ~kSign;
    const int e = static_cast<int>(iy >> 52) - 1023;
    if (e < 0) return iy == 0 ? 2 : 0;
    if (e >= 53) return 2;
    const uint64_t fraction = iy & ((1ull << (52 - e)) - 1) & 0x000fffffffffffffull;
    if (fraction != 0) return 0;
    return ((((iy & 0x000fffffffffffffull) | 0x0010000000000000ull) >> (52 - e)) & 1) ? 1 : 2;
}

// pow(x, y)'s special cases (C99 F.9.4.4), shared by the float and double versions: true when
// `result` holds the answer. `kind` is y's IntegerKind.
template <typename T>
bool PowSpecial(T x, T y, T& result, int& kind) {
    kind = IntegerKind(static_cast<double>(y));
    const T inf = static_cast<T>(kInf);
    if (y == 0) {
        result = 1;
        return true;
    }
    if (x == 1) {
        result = 1;
        return true;
    }
    if (IsNan(x) || IsNan(y)) {
        result = x + y;
        return true;
    }
    const T ax = x < 0 ? -x : x;
    if (y == inf || y == -inf) {
        if (ax == 1) result = 1;
        else result = (ax < 1) == (y > 0) ? T(0) : inf;
        return true;
    }
    if (x == 0) {
        if (y < 0) result = kind == 1 ? (SignBit(x) ? -inf : inf) : inf;
        else result = kind == 1 ? x : T(0);
        return true;
    }
    if (x == inf) {
        result = y < 0 ? T(0) : inf;
        return true;
    }
    if (x == -inf) {
        if (y < 0) result = kind == 1 ? T(-0.0) : T(0);
        else result = kind == 1 ? -inf : inf;
        return true;
    }
    if (x < 0 && kind == 0) {
        result = static_cast<T>(QuietNan());
        return true;
    }
    // Exponents a compiler may rewrite into plain arithmetic, answered the same way here.
    if (y == 2) {
        result = x * x;
        return true;
    }
    if (y == 1) {
        result = x;
        return true;
    }
    if (y == -1) {
        result = 1 / x;
        return true;
    }
    if (y == static_cast<T>(0.5)) {
        result = Sqrt(x); // x is neither 0 nor -inf here; NaN for x < 0
        return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The C library's names

extern "C" {

float sinf(float x) {
    const uint32_t ix = Bits(x) & ~kSign32;
    if (ix < 0x39800000u) return x; // |x| < 2^-12: sin x rounds to x
    if (ix >= kExpMask32) return x - x;
    int n;
    const double y = ReduceFloat(x, n);
    const double r = (n & 1) ? KernelCos(y, 0.0) : KernelSin(y, 0.0);
    return static_cast<float>((n >= 2) != SignBit(x) ? -r : r);
}

float cosf(float x) {
    const uint32_t ix = Bits(x) & ~kSign32;
    if (ix < 0x39800000u) return 1.0f; // 1 - x^2/2 rounds to 1
    if (ix >= kExpMask32) return x - x;
    int n;
    const double y = ReduceFloat(x, n);
    const double r = (n & 1) ? KernelSin(y, 0.0) : KernelCos(y, 0.0);
    return static_cast<float>(n == 1 || n == 2 ? -r : r);
}

void sincosf(float x, float* sinOut, float* cosOut) {
    const uint32_t ix = Bits(x) & ~kSign32;
    if (ix < 0x39800000u) {
        *sinOut = x;
        *cosOut = 1.0f;
        return;
    }
    if (ix >= kExpMask32) {
        *sinOut = *cosOut = x - x;
        return;
    }
    int n;
    const double y = ReduceFloat(x, n);
    const double ks = KernelSin(y, 0.0), kc = KernelCos(y, 0.0);
    const double s = (n & 1) ? kc : ks, c = (n & 1) ? ks : kc;
    *sinOut = static_cast<float>((n >= 2) != SignBit(x) ? -s : s);
    *cosOut = static_cast<float>(n == 1 || n == 2 ? -c : c);
}

float tanf(float x) {
    const uint32_t ix = Bits(x) & ~kSign32;
    if (ix < 0x39000000u) return x; // |x| < 2^-13: tan x rounds to x
    if (ix >= kExpMask32) return x - x;
    int n;
    const double y = ReduceFloat(x, n);
    const double s = KernelSin(y, 0.0), c = KernelCos(y, 0.0);
    const double r = (n & 1) ? -c / s : s / c;
    return static_cast<float>(SignBit(x) ? -r : r);
}

float asinf(float x) {
    const uint32_t ix = Bits(x) & ~kSign32;
    if (ix > 0x3f800000u) return IsNan(x) ? x + x : QuietNan32(); // |x| > 1
    if (ix < 0x39800000u) return x;                                 // |x| < 2^-12
    const double a = Abs(static_cast<double>(x));
    const double r = AnglePositive(a, Sqrt((1.0 - a) * (1.0 + a)));
    return static_cast<float>(SignBit(x) ? -r : r);
}

float acosf(float x) {
    const uint32_t ix = Bits(x) & ~kSign32;
    if (ix > 0x3f800000u) return IsNan(x) ? x + x : QuietNan32();
    const double d = static_cast<double>(x);
    const double s = Sqrt((1.0 - d) * (1.0 + d));
    if (d >= 0) return static_cast<float>(AnglePositive(s, d));
    return static_cast<float>((kPiHi - AnglePositive(s, -d)) + kPiLo);
}

float atan2f(float y, float x) {
    if (IsNan(x) || IsNan(y)) return x + y;
    const bool negY = SignBit(y);
    double r;
    if (y == 0.0f) {
        if (!SignBit(x)) return y; // (±0, +0 or x > 0): ±0
        r = kPiHi;                 // (±0, -0 or x < 0): ±pi
    } else if (x == 0.0f) {
        r = kPio2Hi;
    } else if (IsInf(x)) {
        if (IsInf(y)) r = x > 0 ? kPio4 : 3 * kPio4;
        else r = x > 0 ? 0.0 : kPiHi;
    } else if (IsInf(y)) {
        r = kPio2Hi;
    } else {
        const double ay = Abs(static_cast<double>(y)), ax = Abs(static_cast<double>(x));
        const double a = AtanPositive(ay / ax);
        r = x > 0 ? a : (kPiHi - a) + kPiLo;
    }
    return static_cast<float>(negY ? -r : r);
}

float expf(float x) {
    if (IsNan(x)) return x + x;
    if (x > 89.0f) return kInf32;
    if (x < -104.0f) return 0.0f;
    return static_cast<float>(ExpFast(x));
}

float exp2f(float x) {
    if (IsNan(x)) return x + x;
    if (x > 128.0f) return kInf32;
    if (x < -151.0f) return 0.0f;
    return static_cast<float>(Exp2Fast(x));
}

float logf(float x) {
    const uint32_t ix = Bits(x);
    if (ix == 0 || ix == kSign32) return -kInf32;
    if (ix >= kExpMask32) return (ix == kExpMask32) ? x : QuietNan32() + x; // +inf, NaN, x < 0
    double k;
    const double l = LogFloatArg(x, k);
    return static_cast<float>(k * kLn2 + l);
}

float log2f(float x) {
    const uint32_t ix = Bits(x);
    if (ix == 0 || ix == kSign32) return -kInf32;
    if (ix >= kExpMask32) return (ix == kExpMask32) ? x : QuietNan32() + x;
    double k;
    const double l = LogFloatArg(x, k);
    return static_cast<float>(k + l * kInvLn2);
}

float powf(float x, float y) {
    float special;
    int kind;
    if (PowSpecial(x, y, special, kind)) return special;
    if (x == 2.0f) return exp2f(y); // what a compiler makes of pow(2, y)
    const bool negate = x < 0 && kind == 1;
    double k;
    const double l = LogFloatArg(x < 0 ? -x : x, k);
    const double e = static_cast<double>(y) * (k * kLn2 + l);
    float r;
    if (e > 89.0) r = kInf32;
    else if (e < -104.0) r = 0.0f;
    else r = static_cast<float>(ExpFast(e));
    return negate ? -r : r;
}

float cbrtf(float x) {
    const uint32_t ix = Bits(x) & ~kSign32;
    if (ix == 0 || ix >= kExpMask32) return x + x; // ±0, ±inf, NaN
    const double a = Abs(static_cast<double>(x));
    // A first guess within a few per cent (a third of the bits, rebiased: fdlibm's constant for
    // the high word), then Halley's iteration, cubic: three steps reach double precision.
    double t = FromBits(Bits(a) / 3 + 0x2a9f789300000000ull);
    for (int i = 0; i < 3; ++i) {
        const double t3 = t * t * t;
        t = t * (t3 + 2.0 * a) / (2.0 * t3 + a);
    }
    return static_cast<float>(SignBit(x) ? -t : t);
}

float hypotf(float x, float y) {
    if (IsInf(x) || IsInf(y)) return kInf32;
    if (IsNan(x) || IsNan(y)) return x + y;
    const double dx = x, dy = y;
    return static_cast<float>(Sqrt(dx * dx + dy * dy)); // the squares are exact in double
}

double sin(double x) {
    const uint64_t ix = Bits(x) & ~kSign;
    if (ix < 0x3e40000000000000ull) return x; // |x| < 2^-27
    if (ix >= kExpMask) return x - x;
    const double ax = Abs(x);
    if (ax <= kPio4) return KernelSin(x, 0.0);
    DD y;
    double r;
    switch (ReduceHalfPi(ax, y)) {
    case 0: r = KernelSin(y.hi, y.lo); break;
    case 1: r = KernelCos(y.hi, y.lo); break;
    case 2: r = -KernelSin(y.hi, y.lo); break;
    default: r = -KernelCos(y.hi, y.lo); break;
    }
    return SignBit(x) ? -r : r;
}

double cos(double x) {
    const uint64_t ix = Bits(x) & ~kSign;
    if (ix < 0x3e40000000000000ull) return 1.0;
    if (ix >= kExpMask) return x - x;
    const double ax = Abs(x);
    if (ax <= kPio4) return KernelCos(ax, 0.0);
    DD y;
    switch (ReduceHalfPi(ax, y)) {
    case 0: return KernelCos(y.hi, y.lo);
    case 1: return -KernelSin(y.hi, y.lo);
    case 2: return -KernelCos(y.hi, y.lo);
    default: return KernelSin(y.hi, y.lo);
    }
}

void sincos(double x, double* sinOut, double* cosOut) {
    const uint64_t ix = Bits(x) & ~kSign;
    if (ix < 0x3e40000000000000ull) {
        *sinOut = x;
        *cosOut = 1.0;
        return;
    }
    if (ix >= kExpMask) {
        *sinOut = *cosOut = x - x;
        return;
    }
    const double ax = Abs(x);
    DD y{ax, 0.0};
    const int n = ax <= kPio4 ? 0 : ReduceHalfPi(ax, y);
    const double s = KernelSin(y.hi, y.lo), c = KernelCos(y.hi, y.lo);
    double rs, rc;
    switch (n) {
    case 0: rs = s; rc = c; break;
    case 1: rs = c; rc = -s; break;
    case 2: rs = -s; rc = -c; break;
    default: rs = -c; rc = s; break;
    }
    *sinOut = SignBit(x) ? -rs : rs;
    *cosOut = rc;
}

double log(double x) {
    const uint64_t ix = Bits(x);
    if (ix == 0 || ix == kSign) return -kInf;
    if (ix >= kExpMask) return (ix == kExpMask) ? x : QuietNan() + x; // +inf, NaN, x < 0
    return LogDD(x).hi;
}

double expm1(double x) {
    const uint64_t ix = Bits(x) & ~kSign;
    if (ix < 0x3c90000000000000ull) return x; // |x| < 2^-54: x + x^2/2 rounds to x
    if (IsNan(x)) return x + x;
    if (x > 0x1.62e42fefa39efp+9) return kInf; // above log(DBL_MAX)
    if (x < -38.0) return -1.0;                // e^x below 2^-54
    // Near 0 the series itself: going through e^x would leave only the pair's absolute precision.
    if (ix < 0x3f86000000000000ull) return x + ExpTail(x); // |x| < 0x1.6p-7 < ln2/64
    int scale;
    const DD e = ExpDD({x, 0.0}, scale);
    if (scale > 60) return e.hi * Pow2(scale); // the 1 is lost below the last place
    const double f = Pow2(scale);
    DD s = TwoSum(e.hi * f, -1.0);
    return s.hi + (s.lo + e.lo * f);
}

double pow(double x, double y) {
    double special;
    int kind;
    if (PowSpecial(x, y, special, kind)) return special;
    const bool negate = x < 0 && kind == 1;
    const double ax = Abs(x);
    const double inf = kInf;
    // Beyond 2^64, |y log x| > 2^11 for every x != 1: the result overflows or vanishes.
    if (Abs(y) > 0x1p64) {
        const double r = (ax > 1) == (y > 0) ? inf : 0.0;
        return negate ? -r : r;
    }
    const DD l = LogDD(ax);
    const DD p = TwoProd(y, l.hi);
    const DD e = FastTwoSum(p.hi, p.lo + y * l.lo);
    double r;
    if (e.hi > 709.8) {
        r = inf;
    } else if (e.hi < -745.2) {
        r = 0.0;
    } else {
        int scale;
        const DD m = ExpDD(e, scale);
        const double v = m.hi + m.lo;
        // Results below the normal range are rounded once, at the last multiplication.
        r = scale < -1021 ? (v * Pow2(scale + 200)) * 0x1p-200 : scale > 1023 ? (v * Pow2(scale - 1)) * 2.0 : v * Pow2(scale);
    }
    return negate ? -r : r;
}

} // extern "C"
