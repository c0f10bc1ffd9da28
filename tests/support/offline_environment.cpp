// Linked into every test program: the map download starts off, also when a
// suite is run by hand outside ctest. Only a test that starts its own server
// on 127.0.0.1 points the download there.
#include <cstdlib>

namespace {
[[maybe_unused]] const bool kDownloadOff = setenv("ROVANTA_OVERPASS_URL", "", 1) == 0;
}
