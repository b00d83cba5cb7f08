#include "runtime/sha256.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace quittung {

namespace {

constexpr std::array<std::uint32_t, 64> kRoundConstants = {0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b,
    0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
    0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc,
    0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1,
    0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08,
    0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814,
    0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<std::uint32_t, 8> kInitialState
    = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

#if defined(__x86_64__)

// Whether the processor has the SHA extensions (CPUID leaf 7, EBX bit 29) and SSE4.1, which the
// compression below uses.
bool hasShaInstructions()
{
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_SSE4_1))
        return false;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx))
        return false;
    return (ebx & (1u << 29)) != 0;
}

// The SHA-256 compression of whole 64-byte blocks with the processor's SHA instructions, the
// state kept as ABEF and CDGH as they want it. Each step of four rounds takes the next four
// words of the message schedule: the block's own for the first four steps, then
// W[t] = σ1(W[t-2]) + W[t-7] + σ0(W[t-15]) + W[t-16] four at a time (sha256msg1 adds σ0, the
// byte shift takes W[t-7], sha256msg2 adds σ1).
__attribute__((target("sha,sse4.1"))) void compressWithShaInstructions(
    std::uint32_t state[8], const unsigned char* data, std::size_t blocks)
{
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i words[4];
        for (int step = 0; step < 16; ++step) {
            __m128i next;
            if (step < 4) {
                next = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * step)), byteSwap);
            } else {
                const __m128i& older = words[step % 4]; // W[t-16..t-13]
                const __m128i& old = words[(step + 1) % 4]; // W[t-12..t-9]
                const __m128i& previous = words[(step + 2) % 4]; // W[t-8..t-5]
                const __m128i& last = words[(step + 3) % 4]; // W[t-4..t-1]
                next = _mm_add_epi32(_mm_sha256msg1_epu32(older, old), _mm_alignr_epi8(last, previous, 4));
                next = _mm_sha256msg2_epu32(next, last);
            }
            words[step % 4] = next;
            const __m128i message
                = _mm_add_epi32(next, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRoundConstants[4 * step])));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(message, 0x0E));
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

bool useShaInstructions()
{
    static const bool available = hasShaInstructions();
    return available;
}

#else

bool useShaInstructions()
{
    return false;
}

void compressWithShaInstructions(std::uint32_t*, const unsigned char*, std::size_t) {}

#endif

using HashState = std::array<std::uint32_t, 8>;

// How much of a message's start Sha256Start remembers, in blocks, and how often it takes the
// state: every 16 blocks (1 KiB), so a message that begins alike compresses at most 15 blocks of
// its common start again.
constexpr std::size_t kStartBlocks = 1024;
constexpr std::size_t kStateEvery = 16;

} // namespace

struct Sha256Start::Blocks {
    std::vector<unsigned char> data;
    // The state after each kStateEvery blocks of data.
    std::vector<HashState> states;
};

Sha256Start::Sha256Start() = default;

Sha256Start::~Sha256Start() = default;

std::shared_ptr<Sha256Start::Blocks> Sha256Start::take()
{
    std::unique_ptr<Blocks> blocks;
    if (m_free.empty()) {
        blocks = std::make_unique<Blocks>();
        blocks->data.reserve(64 * kStartBlocks);
    } else {
        blocks = std::move(m_free.back());
        m_free.pop_back();
        blocks->data.clear();
        blocks->states.clear();
    }
    return std::shared_ptr<Blocks>(blocks.release(), [start = weak_from_this()](Blocks* done) {
        constexpr std::size_t kMostKept = 64;
        std::unique_ptr<Blocks> owned(done);
        if (const std::shared_ptr<Sha256Start> alive = start.lock(); alive && alive->m_free.size() < kMostKept)
            alive->m_free.push_back(std::move(owned));
    });
}

// With the processor's SHA instructions, blocks are compressed here; without them Qt's own
// SHA-256 does the work.
struct Sha256::Context {
    bool fast = useShaInstructions();
    HashState state = kInitialState;
    unsigned char pending[64] = {};
    std::size_t pendingSize = 0;
    std::uint64_t length = 0;
    QCryptographicHash portable{QCryptographicHash::Sha256};
    // reuseStart(): the start of the message hashed before (kept as it was, whatever is hashed
    // meanwhile), whether this one is alike so far, and this one's own start. While alike, the
    // blocks since the last state taken are not compressed yet.
    std::shared_ptr<Sha256Start> start;
    std::shared_ptr<const Sha256Start::Blocks> before;
    bool alike = true;
    std::size_t blockCount = 0;
    std::shared_ptr<Sha256Start::Blocks> own;

    void compress(const unsigned char* data, std::size_t blocks)
    {
        if (start && !own)
            own = start->take();
        while (start && blocks > 0 && blockCount < kStartBlocks) {
            const std::size_t count = std::min(blocks, kStateEvery - blockCount % kStateEvery);
            const std::size_t at = 64 * blockCount;
            own->data.insert(own->data.end(), data, data + 64 * count);
            if (!alike || !before || before->data.size() < at + 64 * count
                || std::memcmp(data, before->data.data() + at, 64 * count) != 0) {
                settle();
                compressWithShaInstructions(state.data(), data, count);
            }
            blockCount += count;
            data += 64 * count;
            blocks -= count;
            if (blockCount % kStateEvery == 0) {
                if (alike)
                    state = before->states[blockCount / kStateEvery - 1];
                own->states.push_back(state);
            }
        }
        if (blocks == 0)
            return;
        settle();
        compressWithShaInstructions(state.data(), data, blocks);
        blockCount += blocks;
    }

    // No longer alike (or past the start remembered): the blocks skipped since the last state
    // taken are compressed.
    void settle()
    {
        if (!alike || !start)
            return;
        alike = false;
        const std::size_t skipped = blockCount % kStateEvery;
        compressWithShaInstructions(state.data(), own->data.data() + 64 * (blockCount - skipped), skipped);
    }

    void restart()
    {
        if (start && own) {
            start->m_last = std::move(own);
            before = start->m_last;
        }
        state = kInitialState;
        pendingSize = 0;
        length = 0;
        alike = true;
        blockCount = 0;
        portable.reset();
    }
};

Sha256::Sha256() : m_context(std::make_unique<Context>()) {}

Sha256::~Sha256() = default;

void Sha256::reuseStart(std::shared_ptr<Sha256Start> start)
{
    m_context->before = start->m_last;
    m_context->start = std::move(start);
}

void Sha256::add(const char* data, qsizetype size)
{
    Context& c = *m_context;
    if (!c.fast) {
        c.portable.addData(QByteArrayView(data, size));
        return;
    }
    auto bytes = reinterpret_cast<const unsigned char*>(data);
    auto left = std::size_t(size);
    c.length += left;
    if (c.pendingSize > 0) {
        const std::size_t taken = std::min(left, sizeof c.pending - c.pendingSize);
        std::memcpy(c.pending + c.pendingSize, bytes, taken);
        c.pendingSize += taken;
        bytes += taken;
        left -= taken;
        if (c.pendingSize < sizeof c.pending)
            return;
        c.compress(c.pending, 1);
        c.pendingSize = 0;
    }
    c.compress(bytes, left / 64);
    c.pendingSize = left % 64;
    std::memcpy(c.pending, bytes + (left - c.pendingSize), c.pendingSize);
}

QString Sha256::hex()
{
    Context& c = *m_context;
    QByteArray digest;
    if (!c.fast) {
        digest = c.portable.result();
    } else {
        // The padding: a 1 bit, zeros up to 8 bytes before a block's end, the length in bits.
        const std::uint64_t bits = c.length * 8;
        unsigned char tail[128] = {0x80};
        const std::size_t padding = (c.pendingSize < 56 ? 56 : 120) - c.pendingSize;
        for (int i = 0; i < 8; ++i)
            tail[padding + std::size_t(i)] = static_cast<unsigned char>(bits >> (56 - 8 * i));
        add(reinterpret_cast<const char*>(tail), qsizetype(padding + 8));
        c.settle();
        digest.resize(32);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j)
                digest[4 * i + j] = static_cast<char>(c.state[std::size_t(i)] >> (24 - 8 * j));
    }
    c.restart();
    return QString::fromLatin1(digest.toHex());
}

QString Sha256::hex(const QByteArray& data)
{
    Sha256 hash;
    hash.add(data);
    return hash.hex();
}

QString fileSha256(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    Sha256 hash;
    char buffer[65536];
    for (;;) {
        const qint64 read = file.read(buffer, sizeof buffer);
        if (read < 0)
            return QString();
        if (read == 0)
            break;
        hash.add(buffer, read);
    }
    return hash.hex();
}

} // namespace quittung
