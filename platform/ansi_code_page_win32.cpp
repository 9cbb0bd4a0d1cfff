#include "platform/ansi_code_page.h"

#include <windows.h>

namespace platform {

int ansi_code_page() { return static_cast<int>(::GetACP()); }

// Our 8-bit text is in the ANSI code page already, as the "A" functions take
// it; another code page is never asked for.
bool to_code_page(std::string_view text, int code_page, std::string& out)
{
    if (code_page != ansi_code_page())
        return false;
    out = text;
    return true;
}

}  // namespace platform
