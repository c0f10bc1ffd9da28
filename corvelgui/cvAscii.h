#pragma once
// ASCII case mapping that ignores the C locale, for names such as charsets
// and language codes.

inline char cvAsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

inline char cvAsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
