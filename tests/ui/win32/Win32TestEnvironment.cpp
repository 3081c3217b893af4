// Every test program of the Win32 windows prepares the common controls, as the program does.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

namespace {

class Win32TestEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof controls,
                                      ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
    }
};

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new Win32TestEnvironment);

} // namespace
