#pragma once
// GuiTr: the toolkit's translation call for its own texts (dialog buttons,
// file chooser messages), in the text domain "corvelgui". The German catalogue
// is compiled in and registered before main.
#include <string>

const char* GuiTr(const char* msgid);
void GuiSetLanguage(const std::string& language);

// Registers the catalogues compiled into the toolkit. Runs once before main;
// after cvTrReset a second call makes them findable again.
void GuiRegisterBuiltinCatalogues();
