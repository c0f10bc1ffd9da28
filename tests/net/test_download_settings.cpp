/*
 * Tests which server addresses are accepted and how the download settings are read from three
 * environment variables. The address table calls the check directly; the other tests set variables
 * through a fixture, read the settings and compare them with defaults or expected values. The
 * environment belongs to the whole process, so the fixture remembers what it found and puts it
 * back after each test. An empty endpoint means that the download is off, and the refusal text
 * tells a rejected address from a deliberate switch-off.
 */
#include "DownloadSettings.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <map>
#include <string>

namespace {

struct AddressCase
{
    const char* url;
    bool accepted;
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.url;
}

class AddressTable : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(AddressTable, HttpsAnywhereHttpOnlyToThisMachine)
{
    EXPECT_EQ(acceptedAddress(GetParam().url), GetParam().accepted) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(DownloadSettings, AddressTable,
                         ::testing::Values(AddressCase{"https://overpass.example.org/api/interpreter", true},
                                           AddressCase{"HTTPS://overpass.example.org/api/interpreter", true},
                                           AddressCase{"http://127.0.0.1:8080/api/interpreter", true},
                                           AddressCase{"http://127.12.0.3/api/interpreter", true},
                                           AddressCase{"http://[::1]:9000/api/interpreter", true},
                                           AddressCase{"http://localhost/api/interpreter", true},
                                           AddressCase{"http://overpass.example.org/api/interpreter", false},
                                           AddressCase{"http://192.0.2.1/api/interpreter", false},
                                           AddressCase{"http://128.0.0.1/api/interpreter", false},
                                           AddressCase{"http://127.0.0.1.example.org/api/interpreter", false},
                                           AddressCase{"ftp://127.0.0.1/api/interpreter", false},
                                           AddressCase{"file:///etc/passwd", false},
                                           AddressCase{"overpass.example.org/api/interpreter", false},
                                           AddressCase{"https://", false}, AddressCase{"", false}));

// Sets the download's variables for one test and restores them afterwards.
class Environment : public ::testing::Test
{
protected:
    // googletest calls this also after a failed assertion, so the environment is restored either
    // way. A variable missing from this list would not be restored, even if set() had saved it.
    void TearDown() override
    {
        for (const char* name :
             {"ROVANTA_OVERPASS_URL", "ROVANTA_OVERPASS_CONNECT_TIMEOUT", "ROVANTA_OVERPASS_TIMEOUT"}) {
            const auto it = mSaved.find(name);
            if (it == mSaved.end())
                continue;
            // The flag tells a variable that was unset from one that was set to an empty text. The
            // two mean different things to the download: the default server, or no download.
            if (it->second.first)
                setenv(name, it->second.second.c_str(), 1);
            else
                unsetenv(name);
        }
    }
    void set(const char* name, const char* value)
    {
        // Only the first call for a name saves the value. The time-out test sets the same names
        // once per case, and saving again would replace the original with the previous case's
        // text.
        if (mSaved.find(name) == mSaved.end()) {
            const char* old = std::getenv(name);
            mSaved[name] = {old != nullptr, old != nullptr ? old : ""};
        }
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::map<std::string, std::pair<bool, std::string>> mSaved;
};

TEST_F(Environment, UnsetMeansThePublicServerOverHttps)
{
    set("ROVANTA_OVERPASS_URL", nullptr);
    set("ROVANTA_OVERPASS_CONNECT_TIMEOUT", nullptr);
    set("ROVANTA_OVERPASS_TIMEOUT", nullptr);
    // Starts non-empty to prove that a successful read clears the text instead of leaving it
    // alone.
    std::string refusal = "unchanged";
    const DownloadSettings settings = downloadSettingsFromEnvironment(refusal);
    EXPECT_EQ(settings.endpoint, kDefaultOverpassEndpoint);
    EXPECT_EQ(std::string(kDefaultOverpassEndpoint).rfind("https://", 0), 0u);
    EXPECT_NE(std::string(kDefaultOverpassEndpoint).find("/api/interpreter"), std::string::npos);
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(settings.connectTimeoutSeconds, 10);
    EXPECT_EQ(settings.totalTimeoutSeconds, 60);
    EXPECT_EQ(settings.maxAnswerBytes, 512u * 1024 * 1024);
    EXPECT_EQ(settings.maxRedirects, 5);
}

TEST_F(Environment, EmptyTurnsTheDownloadOffWithoutComplaint)
{
    set("ROVANTA_OVERPASS_URL", "");
    std::string refusal;
    EXPECT_EQ(downloadSettingsFromEnvironment(refusal).endpoint, "");
    EXPECT_EQ(refusal, "");
}

TEST_F(Environment, AnUnacceptedEndpointIsRefusedAndOff)
{
    set("ROVANTA_OVERPASS_URL", "http://overpass.example.org/api/interpreter");
    std::string refusal;
    EXPECT_EQ(downloadSettingsFromEnvironment(refusal).endpoint, "");
    EXPECT_EQ(refusal, "ROVANTA_OVERPASS_URL is not an https address (plain http only to this machine); the map "
                       "download is off: http://overpass.example.org/api/interpreter");
}

TEST_F(Environment, TimeOutsInWholeSecondsElseTheDefaults)
{
    set("ROVANTA_OVERPASS_URL", "http://127.0.0.1:1/api/interpreter");
    // `seconds` is the expected connect time-out. The last text exceeds the range of a 64-bit
    // long, so overflow has to end in the default like any other unusable text.
    const struct
    {
        const char* text;
        long seconds;
    } cases[] = {{"3", 3},    {"120", 120}, {"0", 10}, {"-2", 10},
                 {"2.5", 10}, {"soon", 10}, {"", 10},  {"99999999999999999999", 10}};
    for (const auto& c : cases) {
        set("ROVANTA_OVERPASS_CONNECT_TIMEOUT", c.text);
        set("ROVANTA_OVERPASS_TIMEOUT", c.text);
        std::string refusal;
        const DownloadSettings settings = downloadSettingsFromEnvironment(refusal);
        EXPECT_EQ(settings.connectTimeoutSeconds, c.seconds) << c.text;
        // 10 also marks the fallback cases: "3" expects 3 and 3, but "0" expects 10 and 60. A
        // valid "10" can't join the table, as this line would then expect 60.
        EXPECT_EQ(settings.totalTimeoutSeconds, c.seconds == 10 ? 60 : c.seconds) << c.text;
        EXPECT_EQ(settings.endpoint, "http://127.0.0.1:1/api/interpreter");
    }
}

} // namespace
