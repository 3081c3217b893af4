#include "ui/win32/SingleInstance.h"

#include <aclapi.h>
#include <sddl.h>

#include <utility>
#include <vector>

namespace echorift {
namespace {

/// The TOKEN_USER of this process, which holds the user's security identifier.
std::vector<BYTE> currentUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size))
        user.clear();
    CloseHandle(token);
    return user;
}

PSID sidOf(std::vector<BYTE>& user) {
    return user.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
}

bool ownedBy(HANDLE object, PSID user) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                        nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const bool same = owner != nullptr && EqualSid(owner, user);
    LocalFree(descriptor);
    return same;
}

} // namespace

SingleInstance::SingleInstance(std::wstring name) : m_name(std::move(name)) {}

SingleInstance::~SingleInstance() {
    if (m_mutex != nullptr)
        CloseHandle(m_mutex);
}

std::wstring SingleInstance::defaultName() {
    std::vector<BYTE> user = currentUser();
    std::wstring name = L"Local\\Echorift";
    wchar_t* text = nullptr;
    if (sidOf(user) != nullptr && ConvertSidToStringSidW(sidOf(user), &text)) {
        name += L'-';
        name += text;
        LocalFree(text);
    }
    return name;
}

bool SingleInstance::handOver(const std::wstring& arguments, HWND window) {
    if (window == nullptr)
        return false;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Only the program in front may give the front away; this one is, having just started.
    AllowSetForegroundWindow(process);
    COPYDATASTRUCT data{HandOverTag, static_cast<DWORD>(arguments.size() * sizeof(wchar_t)),
                        const_cast<wchar_t*>(arguments.data())};
    DWORD_PTR taken = 0;
    constexpr UINT WaitMs = 5000;
    return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG | SMTO_BLOCK, WaitMs, &taken) != 0 &&
           taken != 0;
}

std::optional<std::wstring> SingleInstance::handedArguments(const COPYDATASTRUCT& data) {
    if (data.dwData != HandOverTag || data.cbData % sizeof(wchar_t) != 0 ||
        (data.cbData != 0 && data.lpData == nullptr))
        return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(data.lpData);
    return std::wstring(text, text + data.cbData / sizeof(wchar_t));
}

bool SingleInstance::acquire() {
    std::vector<BYTE> user = currentUser();
    const PSID sid = sidOf(user);
    if (sid == nullptr)
        return true;

    // Owned by the user and open to nobody else, so that a mutex found under this name that
    // is owned by the user can only be another instance's.
    const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid);
    std::vector<BYTE> aclBuffer(aclSize);
    auto* acl = reinterpret_cast<ACL*>(aclBuffer.data());
    SECURITY_DESCRIPTOR descriptor{};
    if (!InitializeAcl(acl, aclSize, ACL_REVISION) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, MUTEX_ALL_ACCESS, sid) ||
        !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(&descriptor, sid, FALSE) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE))
        return true;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};

    const HANDLE mutex = CreateMutexW(&attributes, FALSE, m_name.c_str());
    const DWORD error = GetLastError();
    // Another kind of object of this name, or one this user may not open, is not an instance
    // of this program: it must not keep the program from starting.
    if (mutex == nullptr)
        return true;
    if (error != ERROR_ALREADY_EXISTS) {
        m_mutex = mutex;
        return true;
    }
    const bool anotherInstance = ownedBy(mutex, sid);
    CloseHandle(mutex);
    return !anotherInstance;
}

} // namespace echorift
