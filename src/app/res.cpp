#include "res.h"

// Generated from the font file and the sample generator's output at build time.
extern const unsigned char VeraTtf[];
extern const unsigned VeraTtf_size;
extern const unsigned char SampleGpx[];
extern const unsigned SampleGpx_size;

const unsigned char* VeraFontData()
{
    return VeraTtf;
}

unsigned VeraFontSize()
{
    return VeraTtf_size;
}

const char* SampleGpxText()
{
    return reinterpret_cast<const char*>(SampleGpx);
}
