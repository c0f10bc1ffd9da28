#include "GuiTr.h"

#include "cvTranslate.h"

#include <SDL.h>

// Built from po/de.po by msgfmt at build time.
extern const unsigned char mo_de[];
extern const unsigned mo_de_size;

namespace {

const char* const kDomain = "corvelgui";

struct BuiltinCatalogue
{
    const char* language;
    const unsigned char* data;
    unsigned size;
};

const BuiltinCatalogue kBuiltinCatalogues[] = {
    {"de", mo_de, mo_de_size},
    {nullptr, nullptr, 0},
};

// Lives in this file rather than next to the table's data, so every program
// that calls GuiTr also links (and runs) the registration.
struct RegisterBuiltinCatalogues
{
    RegisterBuiltinCatalogues() { GuiRegisterBuiltinCatalogues(); }
} gRegisterBuiltinCatalogues;

} // namespace

const char* GuiTr(const char* msgid)
{
    return cvTrD(kDomain, msgid);
}

void GuiSetLanguage(const std::string& language)
{
    cvTrSetLanguage(language);
}

void GuiRegisterBuiltinCatalogues()
{
    for (const BuiltinCatalogue* entry = kBuiltinCatalogues; entry->language; ++entry)
        if (!cvTrAddMoData(kDomain, entry->language, entry->data, entry->size))
            SDL_Log("Eingebauter Sprachkatalog \"%s\" ist unlesbar; die Texte bleiben englisch", entry->language);
}
