#include "archive/entry_crc.h"

#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#define TANDRIL_CRC_FOLDING 1
#endif

// The update is linear over GF(2): crc' = A(crc) ^ T[b] with A(c) = T[c & 0xFF] ^ ((c >> 6) &
// 0xFFFFFF), because T[x ^ y] = T[x] ^ T[y]. So n bytes at once are
//     crc_n = A^n(crc) ^ A^(n-1)(T[b0]) ^ A^(n-2)(T[b1]) ^ ... ^ T[b(n-1)]
// and both terms split into byte lookups: data[k][b] = A^k(T[b]) for the input bytes and
// state[j][v] = A^n(v << 8j) for the four bytes of the old CRC. Sixteen bytes a step.
//
// Where the processor multiplies without carries, long pieces take another way. The 32-bit space
// splits into two parts that A keeps: N, the vectors that two steps of A clear (dimension 3), and
// W, the image of A^2 (dimension 29), on which A is invertible and cyclic. In the basis w, Aw, ...,
// A^28 w of W, A is multiplication by x modulo the minimal polynomial p of degree 29, so the W part
// of crc_n is
//     x^n s + sum_i x^(n-1-i) U(b_i)  (mod p),  with U(b) = sum_j bit_j(b) U_j,
// s the W coordinates of the old CRC and U_j those of the W part of T[1 << j]. Bit j of every byte
// read as a polynomial (the first byte the highest power) is one "bit plane" B_j, and the sum is
// sum_j U_j B_j mod p: each plane comes out of 32 bytes in one movemask, and 64 bits of a plane are
// multiplied by their constant in one carry-less multiply. The N part of crc_n depends only on the
// last two bytes. Every matrix and constant is derived from T when the tables are built.

namespace {

constexpr int kSlice = 16;

// One object at a fixed address: the 32-bit build then needs no base register for the tables in
// the loop. It lives in zeroed storage and is filled on first use (thread-safe: builders compute
// CRCs on several threads), so the image carries none of its 21 KB.
struct CrcTables {
    std::uint32_t byte[256];
    std::uint32_t data[kSlice][256];
    std::uint32_t state[4][256];
};
CrcTables tables;

// One update with a zero input byte: the map A.
std::uint32_t Step(std::uint32_t c) {
    return tables.byte[c & 0xFF] ^ ((c >> 6) & 0x00FFFFFFu);
}

bool BuildTables() {
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        tables.byte[i] = c;
    }
    for (std::uint32_t b = 0; b < 256; ++b) {
        tables.data[0][b] = tables.byte[b];
        for (int k = 1; k < kSlice; ++k)
            tables.data[k][b] = Step(tables.data[k - 1][b]);
    }
    for (int j = 0; j < 4; ++j)
        for (std::uint32_t v = 0; v < 256; ++v) {
            std::uint32_t c = v << (8 * j);
            for (int k = 0; k < kSlice; ++k)
                c = Step(c);
            tables.state[j][v] = c;
        }
    return true;
}

const CrcTables& Tables() {
    static const bool built = BuildTables();
    (void)built;
    return tables;
}

// Four bytes as a number whose low byte is the first of them, on any host. Words of 32 bits keep
// the 32-bit build in its registers (64-bit values there take pairs of them and double shifts).
std::uint32_t Load32(const unsigned char* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
#else
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
#endif
}

std::uint32_t SlicedUpdate(std::uint32_t crc, const unsigned char* p, std::size_t size) {
    const CrcTables& t = Tables();
    while (size >= kSlice) {
        const std::uint32_t w0 = Load32(p);
        const std::uint32_t w1 = Load32(p + 4);
        const std::uint32_t w2 = Load32(p + 8);
        const std::uint32_t w3 = Load32(p + 12);
        // The input terms do not depend on the CRC: two independent partial sums, which the
        // processor works on while the state terms of the step before are still on their way.
        std::uint32_t a = t.data[15][w0 & 0xFF] ^ t.data[14][(w0 >> 8) & 0xFF] ^
                          t.data[13][(w0 >> 16) & 0xFF] ^ t.data[12][w0 >> 24];
        a ^= t.data[11][w1 & 0xFF] ^ t.data[10][(w1 >> 8) & 0xFF] ^ t.data[9][(w1 >> 16) & 0xFF] ^
             t.data[8][w1 >> 24];
        std::uint32_t b = t.data[7][w2 & 0xFF] ^ t.data[6][(w2 >> 8) & 0xFF] ^
                          t.data[5][(w2 >> 16) & 0xFF] ^ t.data[4][w2 >> 24];
        b ^= t.data[3][w3 & 0xFF] ^ t.data[2][(w3 >> 8) & 0xFF] ^ t.data[1][(w3 >> 16) & 0xFF] ^
             t.data[0][w3 >> 24];
#if defined(__GNUC__)
        // Without this GCC folds all twenty terms into one serial chain, at half the speed.
        __asm__("" : "+r"(a), "+r"(b));
#endif
        std::uint32_t state = t.state[0][crc & 0xFF] ^ t.state[1][(crc >> 8) & 0xFF] ^
                              t.state[2][(crc >> 16) & 0xFF] ^ t.state[3][crc >> 24];
        crc = state ^ a ^ b;
        p += kSlice;
        size -= kSlice;
    }
    while (size--) {
        crc = t.byte[(crc ^ *p++) & 0xFF] ^ ((crc >> 6) & 0x00FFFFFFu);
    }
    return crc;
}

#if defined(TANDRIL_CRC_FOLDING)

// The folding loop takes groups of four 64-byte blocks.
constexpr std::size_t kGroup = 256;
// Below this the fixed work of a call (the old CRC into W coordinates and the sum back) costs more
// than the tables would.
constexpr std::size_t kFoldFrom = 1024;
constexpr int kDimW = 29;

// Polynomials modulo p have 29 bits, bit d the coefficient of x^d. In the folding loop a 64-bit
// lane holds a polynomial of degree below 64 reflected (bit k the coefficient of x^(63-k)), as the
// movemask of a block gives it, and the carry-less product of two such lanes is a 128-bit value
// whose bit t is the coefficient of x^(126-t).
struct FoldConstants {
    // For the block q of a group and the planes 2i and 2i+1: U_j * x^(64 * (3 - q)), reflected.
    alignas(16) std::uint64_t plane[4][4][2];
    // x^319 and x^255, reflected: the running sum's two lanes moved on by one group.
    alignas(16) std::uint64_t fold[2];
    std::uint32_t stateIn[32];   // the W coordinates of bit k of a CRC, reflected as the loop wants
    std::uint32_t basis[kDimW];  // A^d w: W coordinates back to a CRC
    std::uint32_t sumBit[128];   // x^(126-t) mod p: bit t of the loop's sum reduced
    std::uint32_t nullPart[8];   // the N part of T[1 << j]
    std::uint32_t p;
};
FoldConstants fold;

// GF(2) coordinates in a growing list of basis vectors (Gaussian elimination kept incremental).
class Coordinates {
  public:
    // Adds the next basis vector; false when it depends on those before.
    bool Add(std::uint32_t v) {
        std::uint32_t combination = 1u << count_;
        Reduce(&v, &combination);
        if (v == 0) return false;
        vectors_[count_] = v;
        combinations_[count_] = combination;
        highBits_[count_] = HighBit(v);
        ++count_;
        return true;
    }
    // The coordinates of v; false when v is outside the span.
    bool Solve(std::uint32_t v, std::uint32_t* coordinates) const {
        std::uint32_t combination = 0;
        Reduce(&v, &combination);
        *coordinates = combination;
        return v == 0;
    }

  private:
    static std::uint32_t HighBit(std::uint32_t v) {
        while (v & (v - 1))
            v &= v - 1;
        return v;
    }
    // Each vector kept was reduced by those before it, so none holds the high bit of an earlier
    // one: reducing in order leaves no kept high bit behind.
    void Reduce(std::uint32_t* v, std::uint32_t* combination) const {
        for (int i = 0; i < count_; ++i)
            if (*v & highBits_[i]) {
                *v ^= vectors_[i];
                *combination ^= combinations_[i];
            }
    }
    std::uint32_t vectors_[32] = {};
    std::uint32_t combinations_[32] = {};
    std::uint32_t highBits_[32] = {};
    int count_ = 0;
};

std::uint32_t MulX(std::uint32_t a, std::uint32_t p) {
    a <<= 1;
    return (a >> kDimW) & 1 ? a ^ p : a;
}

// Division by x; p has the constant term 1, as A is invertible on W.
std::uint32_t DivX(std::uint32_t a, std::uint32_t p) {
    return ((a & 1) ? a ^ p : a) >> 1;
}

std::uint32_t MulMod(std::uint32_t a, std::uint32_t b, std::uint32_t p) {
    std::uint32_t r = 0;
    for (int d = kDimW - 1; d >= 0; --d) {
        r = MulX(r, p);
        if ((b >> d) & 1) r ^= a;
    }
    return r;
}

std::uint32_t PowX(int n, std::uint32_t p) {
    std::uint32_t r = 1;
    while (n-- > 0)
        r = MulX(r, p);
    return r;
}

// A polynomial modulo p as a reflected lane.
std::uint64_t Lane(std::uint32_t a) {
    std::uint64_t lane = 0;
    for (int d = 0; d < kDimW; ++d)
        if ((a >> d) & 1) lane |= std::uint64_t{1} << (63 - d);
    return lane;
}

std::uint32_t FromW(std::uint32_t coordinates) {
    std::uint32_t v = 0;
    for (int d = 0; d < kDimW; ++d)
        if ((coordinates >> d) & 1) v ^= fold.basis[d];
    return v;
}

// Derives the constants from T. False if the map does not split as described above (it does for
// this T; the check keeps a wrong derivation from ever being used).
bool BuildFoldConstants() {
    Tables();
    Coordinates w;
    bool found = false;
    std::uint32_t low = 0;
    for (int k = 0; k < 32 && !found; ++k) {
        w = Coordinates();
        std::uint32_t v = Step(Step(1u << k));
        int d = 0;
        for (; d < kDimW; ++d, v = Step(v)) {
            fold.basis[d] = v;
            if (!w.Add(v)) break;
        }
        found = d == kDimW && w.Solve(v, &low);
    }
    if (!found) return false;
    const std::uint32_t p = fold.p = (1u << kDimW) | low;
    if ((p & 1) == 0) return false;
    // The W coordinates of the W part of v: A^2 v lies in W, and A^2 is x^2 there.
    auto projected = [&](std::uint32_t v, std::uint32_t* out) {
        std::uint32_t c;
        if (!w.Solve(Step(Step(v)), &c)) return false;
        *out = DivX(DivX(c, p), p);
        return true;
    };
    std::uint32_t u[8];
    for (int j = 0; j < 8; ++j) {
        if (!projected(tables.byte[1u << j], &u[j])) return false;
        fold.nullPart[j] = tables.byte[1u << j] ^ FromW(u[j]);
        if (Step(Step(fold.nullPart[j])) != 0) return false;
    }
    for (int k = 0; k < 32; ++k) {
        std::uint32_t s;
        if (!projected(1u << k, &s) || Step(Step((1u << k) ^ FromW(s))) != 0) return false;
        // The high lane of the loop's sum: bit 64 + t is x^(62-t).
        fold.stateIn[k] = static_cast<std::uint32_t>(Lane(s) >> 33);
    }
    for (int q = 0; q < 4; ++q) {
        const std::uint32_t shift = PowX(64 * (3 - q), p);
        for (int j = 0; j < 8; ++j)
            fold.plane[q][j / 2][j % 2] = Lane(MulMod(u[j], shift, p));
    }
    fold.fold[0] = Lane(PowX(319, p));
    fold.fold[1] = Lane(PowX(255, p));
    fold.sumBit[126] = 1;
    for (int t = 125; t >= 0; --t)
        fold.sumBit[t] = MulX(fold.sumBit[t + 1], p);
    fold.sumBit[127] = DivX(1, p);
    return true;
}

// One group of 256 bytes after another into the running sum (two lanes), as the carry-less loop
// wants them: each plane of a 64-byte block is one 64-bit lane.
using FoldLoop = void (*)(const unsigned char*, std::size_t, std::uint64_t*);

// Two 32-bit plane words of a block into one lane.
#if defined(__x86_64__)
#define TANDRIL_LANE(lo, hi) \
    _mm_cvtsi64_si128(static_cast<long long>((lo) | std::uint64_t{hi} << 32))
#else
#define TANDRIL_LANE(lo, hi) _mm_insert_epi32(_mm_cvtsi32_si128(static_cast<int>(lo)), (hi), 1)
#endif

__attribute__((target("avx2,pclmul"))) void FoldAvx2(const unsigned char* p, std::size_t groups,
                                                     std::uint64_t* sum) {
    __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum));
    const __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(fold.fold));
    do {
        // Two sums, so that the carry-less products do not wait for each other.
        __m128i even = _mm_clmulepi64_si128(r, k, 0x00);
        __m128i odd = _mm_clmulepi64_si128(r, k, 0x11);
        for (int q = 0; q < 4; ++q, p += 64) {
            __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
            for (int i = 3; i >= 0; --i) {
                const __m128i c =
                    _mm_load_si128(reinterpret_cast<const __m128i*>(fold.plane[q][i]));
                // The movemask gives bit 7 of each byte; doubling the bytes brings the next one up.
                std::uint32_t lo = static_cast<std::uint32_t>(_mm256_movemask_epi8(a));
                std::uint32_t hi = static_cast<std::uint32_t>(_mm256_movemask_epi8(b));
                odd = _mm_xor_si128(odd, _mm_clmulepi64_si128(TANDRIL_LANE(lo, hi), c, 0x10));
                a = _mm256_add_epi8(a, a);
                b = _mm256_add_epi8(b, b);
                lo = static_cast<std::uint32_t>(_mm256_movemask_epi8(a));
                hi = static_cast<std::uint32_t>(_mm256_movemask_epi8(b));
                even = _mm_xor_si128(even, _mm_clmulepi64_si128(TANDRIL_LANE(lo, hi), c, 0x00));
                a = _mm256_add_epi8(a, a);
                b = _mm256_add_epi8(b, b);
                // Keeps GCC from taking all the planes out first: the 32-bit build has eight
                // vector registers.
                __asm__("" : "+x"(even), "+x"(odd), "+x"(a), "+x"(b));
            }
        }
        r = _mm_xor_si128(even, odd);
    } while (--groups);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sum), r);
}

__attribute__((target("sse4.1,pclmul"))) void FoldSse41(const unsigned char* p, std::size_t groups,
                                                        std::uint64_t* sum) {
    __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum));
    const __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(fold.fold));
    do {
        __m128i even = _mm_clmulepi64_si128(r, k, 0x00);
        __m128i odd = _mm_clmulepi64_si128(r, k, 0x11);
        for (int q = 0; q < 4; ++q, p += 64) {
            __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
            __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
            __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
            for (int j = 7; j >= 0; --j) {
                const __m128i c =
                    _mm_load_si128(reinterpret_cast<const __m128i*>(fold.plane[q][j / 2]));
                const std::uint32_t lo = static_cast<std::uint32_t>(_mm_movemask_epi8(v0)) |
                                         static_cast<std::uint32_t>(_mm_movemask_epi8(v1)) << 16;
                const std::uint32_t hi = static_cast<std::uint32_t>(_mm_movemask_epi8(v2)) |
                                         static_cast<std::uint32_t>(_mm_movemask_epi8(v3)) << 16;
                if (j & 1)
                    odd = _mm_xor_si128(odd, _mm_clmulepi64_si128(TANDRIL_LANE(lo, hi), c, 0x10));
                else
                    even = _mm_xor_si128(even, _mm_clmulepi64_si128(TANDRIL_LANE(lo, hi), c, 0x00));
                v0 = _mm_add_epi8(v0, v0);
                v1 = _mm_add_epi8(v1, v1);
                v2 = _mm_add_epi8(v2, v2);
                v3 = _mm_add_epi8(v3, v3);
            }
        }
        r = _mm_xor_si128(even, odd);
    } while (--groups);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sum), r);
}

#undef TANDRIL_LANE

// The N part of T[b].
std::uint32_t NullPart(unsigned char b) {
    std::uint32_t v = 0;
    for (int j = 0; j < 8; ++j)
        if ((b >> j) & 1) v ^= fold.nullPart[j];
    return v;
}

// crc over whole groups: the old CRC into the running sum, the loop, the sum reduced and turned
// back into 32 bits, and the N part of the last two bytes.
std::uint32_t FoldedUpdate(FoldLoop loop, std::uint32_t crc, const unsigned char* p,
                           std::size_t groups) {
    std::uint32_t high = 0;
    for (int k = 0; k < 32; ++k)
        if ((crc >> k) & 1) high ^= fold.stateIn[k];
    alignas(16) std::uint64_t sum[2] = {0, std::uint64_t{high} << 32};
    loop(p, groups, sum);
    std::uint32_t reduced = 0;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = static_cast<std::uint32_t>(sum[word / 2] >> (32 * (word % 2)));
        for (; bits != 0; bits &= bits - 1)
            reduced ^= fold.sumBit[32 * word + __builtin_ctz(bits)];
    }
    const unsigned char* end = p + groups * kGroup;
    return FromW(reduced) ^ Step(NullPart(end[-2])) ^ NullPart(end[-1]);
}

struct Dispatch {
    FoldLoop avx2 = nullptr;
    FoldLoop sse41 = nullptr;
};

Dispatch Detect() {
    Dispatch found;
    unsigned a, b, c, d;
    if (!BuildFoldConstants() || !__get_cpuid(1, &a, &b, &c, &d)) return found;
    const bool pclmul = (c >> 1) & 1, sse41 = (c >> 19) & 1;
    if (!pclmul || !sse41) return found;
    found.sse41 = FoldSse41;
    // AVX2 needs the system to keep the upper halves of the registers (XCR0 bits 1 and 2).
    const bool osxsave = (c >> 27) & 1, avx = (c >> 28) & 1;
    if (osxsave && avx && __get_cpuid_count(7, 0, &a, &b, &c, &d) && ((b >> 5) & 1)) {
        unsigned xcr0, xcr0High;
        __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
        (void)xcr0High;
        if ((xcr0 & 6) == 6) found.avx2 = FoldAvx2;
    }
    return found;
}

const Dispatch& Loops() {
    static const Dispatch dispatch = Detect();
    return dispatch;
}

FoldLoop LoopFor(EntryCrcMethod method) {
    const Dispatch& loops = Loops();
    switch (method) {
        case EntryCrcMethod::kTables:
            return nullptr;
        case EntryCrcMethod::kFoldSse41:
            return loops.sse41;
        case EntryCrcMethod::kFoldAvx2:
            return loops.avx2;
    }
    return nullptr;
}

#endif  // TANDRIL_CRC_FOLDING

std::uint32_t Update(std::uint32_t crc, const unsigned char* p, std::size_t size,
                     std::size_t foldFrom, EntryCrcMethod method) {
#if defined(TANDRIL_CRC_FOLDING)
    if (size >= foldFrom) {
        if (FoldLoop loop = LoopFor(method)) {
            const std::size_t groups = size / kGroup;
            crc = FoldedUpdate(loop, crc, p, groups);
            p += groups * kGroup;
            size -= groups * kGroup;
        }
    }
#else
    (void)foldFrom;
    (void)method;
#endif
    return SlicedUpdate(crc, p, size);
}

EntryCrcMethod Fastest() {
#if defined(TANDRIL_CRC_FOLDING)
    const Dispatch& loops = Loops();
    if (loops.avx2) return EntryCrcMethod::kFoldAvx2;
    if (loops.sse41) return EntryCrcMethod::kFoldSse41;
#endif
    return EntryCrcMethod::kTables;
}

}  // namespace

const std::uint32_t* EntryCrcTable() {
    return Tables().byte;
}

std::uint32_t UpdateEntryCrc(std::uint32_t crc, const void* data, std::size_t size) {
#if defined(TANDRIL_CRC_FOLDING)
    static const EntryCrcMethod method = Fastest();
    return Update(crc, static_cast<const unsigned char*>(data), size, kFoldFrom, method);
#else
    return Update(crc, static_cast<const unsigned char*>(data), size, 0, EntryCrcMethod::kTables);
#endif
}

bool EntryCrcMethodAvailable(EntryCrcMethod method) {
#if defined(TANDRIL_CRC_FOLDING)
    return method == EntryCrcMethod::kTables || LoopFor(method) != nullptr;
#else
    return method == EntryCrcMethod::kTables;
#endif
}

std::uint32_t UpdateEntryCrcWith(EntryCrcMethod method, std::uint32_t crc, const void* data,
                                 std::size_t size) {
    Tables();
#if defined(TANDRIL_CRC_FOLDING)
    return Update(crc, static_cast<const unsigned char*>(data), size, kGroup, method);
#else
    return Update(crc, static_cast<const unsigned char*>(data), size, 0, method);
#endif
}
