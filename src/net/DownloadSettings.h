// Where and how long the map download may go: the Overpass endpoint and the
// time-outs from the environment, the size bound, and which addresses are
// accepted (https anywhere; plain http only to this machine).
#pragma once

#include <cstdint>
#include <string>

// A public Overpass API interpreter; the download sends the track's area there.
extern const char* const kDefaultOverpassEndpoint;

struct DownloadSettings
{
    std::string endpoint; // empty: the download is off
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 60;
    std::uint64_t maxAnswerBytes = std::uint64_t(512) * 1024 * 1024;
    int maxRedirects = 5;
};

// ROVANTA_OVERPASS_URL (unset: the default endpoint, empty: off),
// ROVANTA_OVERPASS_CONNECT_TIMEOUT and ROVANTA_OVERPASS_TIMEOUT (whole seconds,
// at least 1; anything else keeps the default). An endpoint that is not
// accepted is turned off and `refusal` says why; otherwise `refusal` is empty.
DownloadSettings downloadSettingsFromEnvironment(std::string& refusal);

// True for an https address, or an http address whose host is a loopback
// address (127.0.0.0/8, ::1, localhost).
bool acceptedAddress(const std::string& url);
