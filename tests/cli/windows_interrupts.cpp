// rptlink.exe's children on Windows: -j runs several at once, they end with their parent however
// it ends, and Ctrl-C in the middle of a conversion ends them, removes every file of the run's
// own and exits 130. Needs a console that takes console events (under Wine: a terminal, so the
// test runs under script(1)); Wine delivers Ctrl-C but not Ctrl-Break to a program, so Ctrl-Break
// is left out. What it finds goes to REPORT as well as standard output.
//   windows_interrupts RPTLINK.EXE GENERATOR.EXE WORK_FOLDER REPORT
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

#include "windows_test_text.h"

namespace {

int failures = 0;
std::FILE *report = nullptr;

void say(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    if (report)
        std::fprintf(report, "%s\n", line.c_str());
}

void fail(const std::string &why)
{
    say("FAILED: " + why);
    ++failures;
}

PROCESS_INFORMATION start(const std::wstring &line, const std::wstring &folder)
{
    std::wstring command = line;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &started))
        fail("cannot start " + utf8(line) + ": error " + std::to_string(GetLastError()));
    return started;
}

DWORD finish(PROCESS_INFORMATION &process, DWORD milliseconds)
{
    DWORD code = 259;
    if (WaitForSingleObject(process.hProcess, milliseconds) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 9);
    else
        GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code;
}

// The processes whose parent is pid.
std::vector<DWORD> children_of(DWORD pid)
{
    std::vector<DWORD> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == pid && entry.th32ProcessID != pid)
            children.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return children;
}

bool alive(DWORD pid)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process)
        return false;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

// Nothing of the run's own in its output folder, nor beside the reports.
void expect_clean(const std::wstring &work, const std::wstring &output, const std::string &what)
{
    std::vector<std::wstring> names;
    names_under(work + L"\\" + output, names);
    names_under(work, names, false);
    for (const std::wstring &name : names)
        if (is_left_by_a_run(name.substr(name.rfind(L'\\') + 1)))
            fail(what + ": left behind " + utf8(name));
}

// Runs line until it has children at work (delay milliseconds after the first one started),
// then hands it to act; returns the most children seen at once.
std::size_t run_until_children(PROCESS_INFORMATION &process, DWORD delay)
{
    std::size_t most = 0;
    DWORD since = 0;
    for (int i = 0; i < 600 && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT; ++i) {
        const std::size_t now = children_of(process.dwProcessId).size();
        most = std::max(most, now);
        if (now > 0 && since == 0)
            since = GetTickCount();
        if (since != 0 && GetTickCount() - since >= delay)
            break;
        Sleep(20);
    }
    return most;
}

BOOL WINAPI ignore_event(DWORD) { return TRUE; }

}  // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: windows_interrupts RPTLINK.EXE GENERATOR.EXE WORK_FOLDER REPORT\n");
        return 2;
    }
    report = _wfopen(argv[4], L"w");
    if (!GetConsoleWindow())
        AttachConsole(ATTACH_PARENT_PROCESS);
    const std::wstring program = L"\"" + std::wstring(argv[1]) + L"\"", generator = L"\"" + std::wstring(argv[2]) + L"\"";
    wchar_t full[4096];
    GetFullPathNameW(argv[3], 4096, full, nullptr);
    const std::wstring work = full;
    CreateDirectoryW(work.c_str(), nullptr);

    // The generator names its file in the ANSI code page: it writes ASCII names, moved here. The
    // project report keeps an ASCII name: a load beside the part file that an earlier load left
    // fails on Windows when the report's name is not ASCII, while the library's check for a file
    // that is there reads the name in another code page than the one it opens files in.
    const std::pair<const wchar_t *, const wchar_t *> made[] = {
        {L" item-report --items 6000 --seed 1 -o item.txt", L"Bericht Ä.txt"},
        {L" project-report --layout contents --items 4000 --groups 40 --seed 1 -o project.txt", L"project.txt"}};
    for (const auto &[arguments, name] : made) {
        PROCESS_INFORMATION generating = start(generator + arguments, work);
        const std::wstring from = std::wstring(arguments).substr(std::wstring(arguments).rfind(L' ') + 1);
        if (finish(generating, 120000) != 0 ||
            (from != name && !MoveFileExW((work + L"\\" + from).c_str(), (work + L"\\" + name).c_str(), MOVEFILE_REPLACE_EXISTING)))
            fail("the generator failed: " + utf8(arguments));
    }
    const std::wstring reports = L" \"Bericht Ä.txt\" project.txt \"Bericht Ä.txt\" project.txt";

    // -j 4: several children at once.
    {
        PROCESS_INFORMATION converting = start(program + L" convert -q -j 4 -o \"alle Ä\"" + reports, work);
        std::size_t most = 0;
        while (WaitForSingleObject(converting.hProcess, 0) == WAIT_TIMEOUT) {
            most = std::max(most, children_of(converting.dwProcessId).size());
            Sleep(20);
        }
        const DWORD code = finish(converting, 1000);
        if (code != 0 || most < 2)
            fail("convert -j 4: exit " + std::to_string(code) + ", at most " + std::to_string(most) +
                 " children at once");
        else
            say("convert -j 4: " + std::to_string(most) + " children at once");
    }

    // The parent ended hard: its children end with it.
    {
        PROCESS_INFORMATION converting = start(program + L" convert -q -j 2 -o \"beendet\"" + reports, work);
        run_until_children(converting, 300);
        const std::vector<DWORD> children = children_of(converting.dwProcessId);
        TerminateProcess(converting.hProcess, 9);
        finish(converting, 5000);
        Sleep(500);
        std::size_t still = 0;
        for (DWORD child : children)
            still += alive(child);
        if (children.empty() || still > 0)
            fail("a parent ended hard: " + std::to_string(still) + " of its " + std::to_string(children.size()) +
                 " children still run");
        else
            say("a parent ended hard: its " + std::to_string(children.size()) + " children ended with it");
    }

    // Ctrl-C in the middle of each kind of call: exit 130 (or 0 when it was done first), nothing
    // of the run's own left.
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetConsoleCtrlHandler(ignore_event, TRUE);
    struct call {
        std::string name;
        std::wstring arguments, output;
        DWORD delay;  // after its first child started
    };
    const std::vector<call> calls = {
        {"convert -j 2", L" convert -q -j 2 -o \"unterbrochen Ä\"" + reports, L"unterbrochen Ä", 700},
        {"item-doc", L" item-doc -q \"Bericht Ä.txt\" -o \"Dokument Ä\\doc.htm\"", L"Dokument Ä", 50},
        {"item-pages", L" item-pages -q \"Bericht Ä.txt\" -o \"Seiten Ä\"", L"Seiten Ä", 500},
        {"nav", L" nav -q project.txt -o \"Navigation\\nav.htm\"", L"Navigation", 100},
    };
    for (const auto &[name, arguments, output, delay] : calls) {
        PROCESS_INFORMATION running = start(program + arguments, work);
        run_until_children(running, delay);
        if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0))
            fail(name + ": Ctrl-C not sent: error " + std::to_string(GetLastError()));
        const DWORD code = finish(running, 30000);
        if (code != 130 && code != 0)
            fail(name + ": exit " + std::to_string(code) + " after Ctrl-C, expected 130");
        else
            say(name + ": exit " + std::to_string(code) + " after Ctrl-C");
        Sleep(300);
        expect_clean(work, output, name);
    }
    say(std::to_string(failures) + " failures");
    if (report)
        std::fclose(report);
    return failures ? 1 : 0;
}
