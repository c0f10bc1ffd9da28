#pragma once
// The message catalogue library: GNU .mo catalogues registered per text domain
// and language in one process-wide registry, looked up with a fallback from a
// regional language (de_AT) to its base language (de). Lookups that find
// nothing return the message id itself; returned translations stay valid for
// the whole run and may be used from any thread.
#include <string>

// Parses a catalogue from memory and registers it; false (nothing registered)
// when the data is rejected.
bool cvTrAddMoData(const std::string& domain, const std::string& language, const void* data, unsigned size);
// Reads the whole file and registers it; false when it cannot be read or is rejected.
bool cvTrAddMoFile(const std::string& domain, const std::string& language, const std::string& path);
// Loads DIRECTORY/L/LC_MESSAGES/DOMAIN.mo for the base and the full current
// language; true when at least one of them was loaded.
bool cvTrLoadDir(const std::string& domain, const std::string& directory);

// Sets the language, normalised ("de_DE.UTF-8" -> de_DE); empty, "C" or
// "POSIX" switch translation off.
void cvTrSetLanguage(const std::string& language);
// The current language, detected from the system on first use.
std::string cvTrGetLanguage();
// The user's language from the system settings, normalised; empty for none.
std::string cvTrSystemLanguage();

void cvTrSetDefaultDomain(const std::string& domain);
// Forgets the language (detected again on next use), the default domain and
// every registration. The catalogues stay allocated, so handed-out texts stay valid.
void cvTrReset();

const char* cvTrD(const char* domain, const char* msgid);
// cvTrD in the default domain.
const char* cvTr(const char* msgid);
