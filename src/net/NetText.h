// Translation of the download's own texts (gettext domain of the application).
#pragma once

const char* netTr(const char* message);
