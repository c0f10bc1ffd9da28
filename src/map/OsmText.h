// Translation of the map's own texts (gettext domain of the application).
#pragma once

const char* osmTr(const char* message);
