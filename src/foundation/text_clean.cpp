#include "foundation/text_clean.h"

void textDropCR(char* text)
{
    if (text == nullptr)
        return;
    char* out = text;
    for (const char* in = text; *in != 0; ++in) {
        if (*in != '\r')
            *out++ = *in;
    }
    *out = 0;
}

void textStripLeadAndControls(char* text)
{
    if (text == nullptr)
        return;
    const char* in = text;
    while (*in == ' ')
        ++in;
    char* out = text;
    for (; *in != 0; ++in) {
        if (*in != '\t' && *in != '\n' && *in != '\r')
            *out++ = *in;
    }
    *out = 0;
}
