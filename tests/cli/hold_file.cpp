// Another program holding a file open, as a virus scanner or an editor does on Windows:
//   hold_file FILE MILLISECONDS COMMAND [ARGUMENT...]
// opens FILE with no sharing, starts the command, closes FILE after the given time (or when the
// command ends, if sooner), and exits with the command's exit code once it has ended.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// An argument quoted for a command line as the C run-time splits it.
std::wstring quoted(const wchar_t *argument)
{
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t *at = argument; *at; ++at) {
        if (*at == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(*at == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += *at;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

}  // namespace

int main()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 4) {
        std::fputs("usage: hold_file FILE MILLISECONDS COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    HANDLE held = CreateFileW(arguments[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold_file: cannot open the file: Windows error %lu\n", GetLastError());
        return 2;
    }
    std::wstring line;
    for (int i = 3; i < count; ++i)
        line += (line.empty() ? L"" : L" ") + quoted(arguments[i]);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) {
        std::fprintf(stderr, "hold_file: cannot start the command: Windows error %lu\n", GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, static_cast<DWORD>(std::wcstoul(arguments[2], nullptr, 10)));
    CloseHandle(held);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}
