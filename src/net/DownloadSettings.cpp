/*
 * Builds the download settings from environment variables and decides which addresses may be
 * contacted. An endpoint from the environment has to pass the same check that is exported for
 * other callers; a refused one is cleared, which turns the download off instead of falling back to
 * the default. Unusable time-outs, by contrast, keep their defaults without a message.
 */
#include "DownloadSettings.h"

#include "NetText.h"

#include <curl/curl.h>

#include <arpa/inet.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

const char* const kDefaultOverpassEndpoint = "https://overpass-api.de/api/interpreter";

namespace {

struct UrlFree
{
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextFree
{
    void operator()(char* text) const { curl_free(text); }
};

// One part of a parsed address, empty when it is missing.
std::string urlPart(CURLU* url, CURLUPart part)
{
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, 0) != CURLUE_OK)
        return "";
    // curl_url_get hands out an allocated string that curl_free must release; the return copies it
    // before owned does so.
    std::unique_ptr<char, TextFree> owned(raw);
    return raw;
}

bool loopbackHost(const std::string& host)
{
    // libcurl returns an IPv6 host with its brackets, so they belong to the comparison.
    if (host == "localhost" || host == "[::1]")
        return true;
    in_addr address{};
    // inet_pton takes only complete dotted quads, so a host name that merely starts with "127."
    // fails; ntohl puts the first octet on top for the shift.
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

long secondsFromEnvironment(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an older error
    // would look like a bad value.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 1)
        return fallback;
    return value;
}

} // namespace

bool acceptedAddress(const std::string& url)
{
    std::unique_ptr<CURLU, UrlFree> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return false;
    const std::string scheme = urlPart(parsed.get(), CURLUPART_SCHEME);
    const std::string host = urlPart(parsed.get(), CURLUPART_HOST);
    if (host.empty())
        return false;
    return scheme == "https" || (scheme == "http" && loopbackHost(host));
}

DownloadSettings downloadSettingsFromEnvironment(std::string& refusal)
{
    refusal.clear();
    DownloadSettings settings;
    const char* endpoint = std::getenv("ROVANTA_OVERPASS_URL");
    settings.endpoint = endpoint != nullptr ? endpoint : kDefaultOverpassEndpoint;
    if (!settings.endpoint.empty() && !acceptedAddress(settings.endpoint)) {
        refusal = std::string(netTr("ROVANTA_OVERPASS_URL is not an https address (plain http only to this "
                                    "machine); the map download is off: ")) +
                  settings.endpoint;
        settings.endpoint.clear();
    }
    settings.connectTimeoutSeconds =
        secondsFromEnvironment("ROVANTA_OVERPASS_CONNECT_TIMEOUT", settings.connectTimeoutSeconds);
    settings.totalTimeoutSeconds = secondsFromEnvironment("ROVANTA_OVERPASS_TIMEOUT", settings.totalTimeoutSeconds);
    return settings;
}
