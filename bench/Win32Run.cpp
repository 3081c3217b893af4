// Runs one extraction through the Win32 progress window, as the extract button does, in a
// process of its own: wine-run.sh times it against echorift-cli.exe on the same pack, both
// paying Wine's start-up alike. Usage: bench-win32-run.exe PACK OUTPUT_FOLDER (UTF-8 paths).
#include "Form2.h"
#include "WideText.h"

#include <windows.h>

#include <commctrl.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3)
        return 2;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    echorift::ExtractionRequest request;
    request.src = echorift::utf8FromWide(argv[1]);
    request.OutDir = echorift::utf8FromWide(argv[2]);
    echorift::Form2::Main(request);
    return 0;
}
