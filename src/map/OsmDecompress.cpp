/*
 * Inflates gzip or bzip2 data on demand, so a caller gets plain bytes from an ordinary read().
 * DecompressingInput owns the compressed stream and its buffer; its read() refills the buffer when
 * it is empty, restarts the library when another member begins, and calls step() until bytes come
 * out. GzipInput and Bzip2Input wrap their library's state behind step() and restart(), opening it
 * in the constructor and closing it in the destructor.
 */
#include "OsmDecompress.h"

#include "OsmText.h"

#include <bzlib.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const size_t kInputChunk = 1 << 16;
// Lets small, very repetitive input through: 1,000 compressed bytes may yield 200,000 + 4,194,304
// bytes.
const uint64_t kExpansionSlack = 4 << 20;

[[noreturn]] void corrupt(const char* detail)
{
    std::string text = osmTr("corrupt compressed data");
    if (detail && *detail)
        text += std::string(" (") + detail + ")";
    throw std::runtime_error(text);
}

// Input buffering, the end of the data and the step from one member to the
// next; the library's part is step() and restart().
class DecompressingInput : public OsmInput
{
public:
    explicit DecompressingInput(std::unique_ptr<OsmInput> compressed)
        : mCompressed(std::move(compressed)), mBuffer(kInputChunk)
    {
    }

    size_t read(char* buffer, size_t size) override
    {
        // Both libraries count in 32 bits, so the clamp keeps the casts in step() from cutting the
        // size.
        size = std::min<size_t>(size, UINT_MAX);
        size_t produced = 0;
        // Returning 0 would tell the caller the data has ended, so a step that only consumed
        // input, such as a header, goes round again.
        while (produced == 0 && size > 0) {
            if (mLeft == 0) {
                const size_t got = mEnded ? 0 : mCompressed->read(mBuffer.data(), mBuffer.size());
                if (got == 0) {
                    mEnded = true;
                    // Input may end only between members. The flag starts false, so an input of no
                    // bytes at all counts as cut short too.
                    if (mBetweenMembers)
                        return 0;
                    throw std::runtime_error(osmTr("the compressed data ended early"));
                }
                mNext = mBuffer.data();
                mLeft = got;
                mRead += got;
            }
            if (mBetweenMembers) {
                // Waits for further input; until then the flag stays set, and a repeated read() at
                // the end returns 0 again.
                restart();
                mBetweenMembers = false;
            }
            const size_t inBefore = mLeft;
            produced = size;
            mBetweenMembers = step(mNext, mLeft, buffer, produced);
            if (!mBetweenMembers && produced == 0 && mLeft == inBefore)
                corrupt(nullptr);  // no progress with input and room to spare
        }
        mWritten += produced;
        // mRead counts chunks as they arrive, not bytes consumed: after one full chunk the limit
        // is 65,536 * 200 + 4,194,304 = 17,301,504 bytes.
        if (mWritten > mRead * kOsmMaxExpansion + kExpansionSlack)
            throw std::runtime_error(osmTr("the compressed data expands too much"));
        return produced;
    }

protected:
    // Decompresses from in (inLeft bytes) into out; on return `in`/`inLeft`
    // are advanced and `outSize` holds the bytes produced. True at the end of
    // a member. Throws on corrupt data.
    virtual bool step(const char*& in, size_t& inLeft, char* out, size_t& outSize) = 0;
    // Ready for the next member.
    virtual void restart() = 0;

private:
    std::unique_ptr<OsmInput> mCompressed;
    std::vector<char> mBuffer;
    const char* mNext = nullptr;
    size_t mLeft = 0;
    uint64_t mRead = 0;
    uint64_t mWritten = 0;
    bool mEnded = false;
    bool mBetweenMembers = false;
};

class GzipInput : public DecompressingInput
{
public:
    explicit GzipInput(std::unique_ptr<OsmInput> compressed) : DecompressingInput(std::move(compressed))
    {
        // Adding 16 to the window bits makes zlib expect a gzip wrapper.
        if (inflateInit2(&mZ, 16 + MAX_WBITS) != Z_OK)
            throw std::bad_alloc();
    }
    ~GzipInput() override { inflateEnd(&mZ); }
    // zlib's internal state points back to its z_stream, so a copied one would not work.
    GzipInput(const GzipInput&) = delete;
    GzipInput& operator=(const GzipInput&) = delete;

protected:
    bool step(const char*& in, size_t& inLeft, char* out, size_t& outSize) override
    {
        mZ.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
        mZ.avail_in = static_cast<uInt>(std::min<size_t>(inLeft, UINT_MAX));
        mZ.next_out = reinterpret_cast<Bytef*>(out);
        mZ.avail_out = static_cast<uInt>(outSize);
        const uInt inBefore = mZ.avail_in;
        const int rc = inflate(&mZ, Z_NO_FLUSH);
        // Z_BUF_ERROR means no progress was possible this time, which read() judges by its own
        // test.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            if (rc == Z_MEM_ERROR)
                throw std::bad_alloc();
            corrupt(mZ.msg);
        }
        in += inBefore - mZ.avail_in;
        inLeft -= inBefore - mZ.avail_in;
        outSize -= mZ.avail_out;
        return rc == Z_STREAM_END;
    }
    void restart() override { inflateReset(&mZ); }

private:
    z_stream mZ{};
};

class Bzip2Input : public DecompressingInput
{
public:
    explicit Bzip2Input(std::unique_ptr<OsmInput> compressed) : DecompressingInput(std::move(compressed)) { start(); }
    ~Bzip2Input() override { BZ2_bzDecompressEnd(&mBz); }
    Bzip2Input(const Bzip2Input&) = delete;
    Bzip2Input& operator=(const Bzip2Input&) = delete;

protected:
    bool step(const char*& in, size_t& inLeft, char* out, size_t& outSize) override
    {
        mBz.next_in = const_cast<char*>(in);
        mBz.avail_in = static_cast<unsigned>(std::min<size_t>(inLeft, UINT_MAX));
        mBz.next_out = out;
        mBz.avail_out = static_cast<unsigned>(outSize);
        const unsigned inBefore = mBz.avail_in;
        const int rc = BZ2_bzDecompress(&mBz);
        if (rc != BZ_OK && rc != BZ_STREAM_END) {
            if (rc == BZ_MEM_ERROR)
                throw std::bad_alloc();
            corrupt(rc == BZ_DATA_ERROR_MAGIC ? "not bzip2" : nullptr);
        }
        in += inBefore - mBz.avail_in;
        inLeft -= inBefore - mBz.avail_in;
        outSize -= mBz.avail_out;
        return rc == BZ_STREAM_END;
    }
    void restart() override
    {
        // bzip2 has no reset call, so the old state is freed before start() overwrites the pointer
        // to it.
        BZ2_bzDecompressEnd(&mBz);
        start();
    }

private:
    void start()
    {
        // Null allocators select the library's malloc. With a null state, BZ2_bzDecompressEnd
        // frees nothing if the init fails during restart().
        mBz = bz_stream{};
        if (BZ2_bzDecompressInit(&mBz, 0, 0) != BZ_OK)
            throw std::bad_alloc();
    }

    bz_stream mBz{};
};

} // namespace

std::unique_ptr<OsmInput> gunzipInput(std::unique_ptr<OsmInput> compressed)
{
    return std::make_unique<GzipInput>(std::move(compressed));
}

std::unique_ptr<OsmInput> bunzip2Input(std::unique_ptr<OsmInput> compressed)
{
    return std::make_unique<Bzip2Input>(std::move(compressed));
}
