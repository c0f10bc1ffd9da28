/*
 * Keeps one process-wide registry of message catalogues and answers lookups from it. Registration
 * parses a catalogue, then lists it under its domain and normalised language; a lookup tries the
 * current language, then its base language, and falls back to the id itself. One mutex guards the
 * shared state, and the helpers ending in Locked expect their caller to hold it. The language is
 * detected when first needed, unless it was set before.
 */
#include "cvTranslate.h"

#include "cvAscii.h"
#include "cvMoCatalog.h"
#include "cvSystemLanguage.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct State
{
    std::mutex lock;
    std::string language;
    // Tells a language not yet determined from an empty one, which means translation is off.
    bool languageSet = false;
    std::string defaultDomain;
    // Owns the parsed catalogues; the index holds plain pointers to them, so an entry must not be
    // freed while it is listed there.
    std::deque<std::unique_ptr<Catalog>> catalogues;
    // Keyed by domain and normalised language, each list in order of registration.
    std::map<std::pair<std::string, std::string>, std::vector<const Catalog*>> index;
};

// Created on first use, so registrations from static initialisers of other
// files find it ready; never destroyed, so translations outlive every caller.
State& state()
{
    static State* const registry = new State;
    return *registry;
}

// "de-at.UTF-8" is cut to "de-at", becomes "de_at" and ends as "de_AT". Without a separator the
// position is npos, above every index, so the whole name is lowered.
std::string normalizeLanguage(const std::string& text)
{
    std::string language = text.substr(0, text.find_first_of(".@"));
    if (language.empty() || language == "C" || language == "POSIX")
        return {};
    std::replace(language.begin(), language.end(), '-', '_');
    const size_t separator = language.find('_');
    for (size_t i = 0; i < language.size(); ++i) {
        if (i < separator)
            language[i] = cvAsciiLower(language[i]);
        else if (i > separator)
            language[i] = cvAsciiUpper(language[i]);
    }
    return language;
}

// An empty answer counts as detected too, so the system is not asked again. cvTrSystemLanguage
// takes no lock, which allows the call while the mutex is held.
void detectLanguageLocked(State& s)
{
    if (s.languageSet)
        return;
    s.language = cvTrSystemLanguage();
    s.languageSet = true;
}

// The newest registration that knows msgid wins.
const char* lookupLocked(const State& s, const std::string& domain, const std::string& language, const char* msgid)
{
    const auto entry = s.index.find({domain, language});
    if (entry == s.index.end())
        return nullptr;
    for (auto it = entry->second.rbegin(); it != entry->second.rend(); ++it)
        if (const char* translation = (*it)->find(msgid))
            return translation;
    return nullptr;
}

// Gives "de" for "de_AT" but an empty string for "de", which tells callers there is no second
// language to try.
std::string baseLanguage(const std::string& language)
{
    const size_t separator = language.find('_');
    return separator == std::string::npos ? std::string() : language.substr(0, separator);
}

} // namespace

bool cvTrAddMoData(const std::string& domain, const std::string& language, const void* data, unsigned size)
{
    auto catalog = std::make_unique<Catalog>();
    // Parsing comes before the lock is taken, so lookups in other threads do not wait for it.
    if (!cvTrParseMo(data, size, *catalog))
        return false;
    const std::string key = normalizeLanguage(language);
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.catalogues.push_back(std::move(catalog));
    s.index[{domain, key}].push_back(s.catalogues.back().get());
    return true;
}

bool cvTrAddMoFile(const std::string& domain, const std::string& language, const std::string& path)
{
    // stdio rather than a stream: reading a directory is then an error to
    // report, not an exception.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::vector<char> bytes;
    char chunk[16384];
    size_t got = 0;
    // The reader takes an unsigned size; a longer file would be read cut short.
    while (bytes.size() <= UINT_MAX && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // The loop ends alike at end of file, on a read error and past the size limit; only the first
    // may go on to the parser.
    const bool readWhole = !std::ferror(file) && bytes.size() <= UINT_MAX;
    std::fclose(file);
    return readWhole && cvTrAddMoData(domain, language, bytes.data(), static_cast<unsigned>(bytes.size()));
}

bool cvTrLoadDir(const std::string& domain, const std::string& directory)
{
    const std::string language = cvTrGetLanguage();
    if (language.empty())
        return false;
    bool loaded = false;
    for (const std::string& candidate : {baseLanguage(language), language}) {
        if (candidate.empty())
            continue;
        const std::string path = directory + "/" + candidate + "/LC_MESSAGES/" + domain + ".mo";
        // The call stands left of the || so that it runs even when loaded is already true;
        // otherwise a loaded de would keep de_AT from being read.
        loaded = cvTrAddMoFile(domain, candidate, path) || loaded;
    }
    return loaded;
}

void cvTrSetLanguage(const std::string& language)
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.language = normalizeLanguage(language);
    s.languageSet = true;
}

std::string cvTrGetLanguage()
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    detectLanguageLocked(s);
    return s.language;
}

std::string cvTrSystemLanguage()
{
    return normalizeLanguage(cvTrPlatformLanguage());
}

void cvTrSetDefaultDomain(const std::string& domain)
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.defaultDomain = domain;
}

// Registering the same files again after a reset adds new catalogues beside the old ones, so
// memory grows with each round.
void cvTrReset()
{
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.language.clear();
    s.languageSet = false;
    s.defaultDomain.clear();
    s.index.clear();
}

const char* cvTrD(const char* domain, const char* msgid)
{
    if (!msgid || !*msgid || !domain)
        return msgid;
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    detectLanguageLocked(s);
    if (s.language.empty())
        return msgid;
    const char* translation = lookupLocked(s, domain, s.language, msgid);
    if (!translation) {
        const std::string base = baseLanguage(s.language);
        if (!base.empty())
            translation = lookupLocked(s, domain, base, msgid);
    }
    // A translation stays valid after the lock is released because stored catalogues are neither
    // changed nor freed. The fallback is the caller's own pointer and lives only as long as the
    // caller's text.
    return translation ? translation : msgid;
}

const char* cvTr(const char* msgid)
{
    // The domain is copied in a scope of its own, since cvTrD locks the same non-recursive mutex
    // and would deadlock if it were still held here.
    std::string domain;
    {
        State& s = state();
        std::lock_guard<std::mutex> guard(s.lock);
        domain = s.defaultDomain;
    }
    return cvTrD(domain.c_str(), msgid);
}
