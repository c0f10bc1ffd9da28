// Cairo and fontconfig keep the fonts of cairo's text calls in static caches
// for the life of the process; handing them back at the end keeps the leak
// checker's report to what the code under test loses.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

class CairoStaticData : public ::testing::Environment
{
public:
    void TearDown() override
    {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

const ::testing::Environment* const kCairoStaticData =
    ::testing::AddGlobalTestEnvironment(new CairoStaticData);

} // namespace
