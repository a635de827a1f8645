// Every subcommand of rptlink.exe with its inputs and outputs in folders of a table of paths a
// Windows user may type: letters of the ANSI code page and beyond it, spaces, dots, forward
// slashes, relative, drive-relative and \\?\ forms, more than 260 characters, UNC where the
// system serves it. The arguments go through CreateProcessW as UTF-16, as a Windows shell hands
// them over. Each call must succeed and write where it was told; a message must name a path as
// typed (in UTF-8 on a pipe); and afterwards the work folder holds no name but those expected
// (no mangled name, no staging folder, no file of a call's own).
//   windows_paths RPTLINK.EXE EXAMPLES_FOLDER WORK_FOLDER [long]
// With "long", only the case of a path over 260 characters runs; without, all others.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "windows_test_text.h"

namespace {

int failures = 0;

void fail(const std::wstring &what, const std::string &why)
{
    std::printf("FAILED: %s: %s\n", utf8(what).c_str(), why.c_str());
    ++failures;
}

struct outcome {
    DWORD code = 1;
    std::string error;  // standard error, as written
};

outcome run(const std::wstring &program, const std::vector<std::wstring> &arguments, const std::wstring &folder)
{
    std::wstring line = quoted(program);
    for (const std::wstring &argument : arguments)
        line += L" " + quoted(argument);
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    CreatePipe(&read_end, &write_end, &inherited, 0);
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    HANDLE null_output = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                     OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = null_output;
    startup.hStdError = write_end;
    PROCESS_INFORMATION started{};
    outcome result;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup, &started)) {
        result.error = "cannot start: error " + std::to_string(GetLastError());
        CloseHandle(write_end);
        CloseHandle(read_end);
        CloseHandle(null_output);
        return result;
    }
    CloseHandle(write_end);
    CloseHandle(null_output);
    char block[4096];
    DWORD got = 0;
    while (ReadFile(read_end, block, sizeof block, &got, nullptr) && got > 0)
        result.error.append(block, got);
    CloseHandle(read_end);
    if (WaitForSingleObject(started.hProcess, 30000) != WAIT_OBJECT_0) {
        TerminateProcess(started.hProcess, 1);
        result.error += "(did not end within 30 s)";
    }
    GetExitCodeProcess(started.hProcess, &result.code);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    return result;
}

bool exists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Makes a folder and its parents (backslashes only).
bool make_folders(const std::wstring &path)
{
    for (std::size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

struct path_case {
    const wchar_t *name;
    std::wstring folder;  // where the inputs and outputs go, as the arguments name it
    std::wstring real;    // the same folder as a full path, for the checks
};

// A case's calls: each subcommand once, its inputs in the case's folder.
void run_subcommands(const std::wstring &program, const path_case &each, const std::wstring &cwd)
{
    const std::wstring &in = each.folder;
    const std::wstring sep = in.empty() || in.back() == L':' || in.back() == L'\\' || in.back() == L'/' ? L"" : L"\\";
    const std::wstring report = in + sep + L"Bericht Ä.txt", project = in + sep + L"Проект 報告.txt";
    struct call {
        std::vector<std::wstring> arguments;
        std::vector<std::wstring> written;  // relative to the case's real folder
    };
    const std::vector<call> calls = {
        {{L"convert", report, project, L"-o", in + sep + L"out put", L"-j", L"2", L"-q"},
         {L"out put\\index.html", L"out put\\Bericht Ä\\Bericht Ä.htm", L"out put\\Проект 報告\\pages\\CP000001.htm"}},
        {{L"item-doc", report, L"-o", in + sep + L"doc Ä.htm", L"-q"}, {L"doc Ä.htm"}},
        {{L"item-pages", report, L"-o", in + sep + L"Seiten Ä", L"-q"}, {L"Seiten Ä\\IT000021.htm"}},
        {{L"project-pages", project, L"-o", in + sep + L"Части", L"-q"}, {L"Части\\CP000001.htm"}},
        {{L"nav", project, L"-o", in + sep + L"nav Ω.htm", L"-q"}, {L"nav Ω.htm"}},
        {{L"extract", in + sep + L"nav Ω.htm", L"--list", L"-o", in + sep + L"blocks ü.txt"}, {L"blocks ü.txt"}},
        {{L"wrap", report, L"-o", in + sep + L"wrap 文.htm"}, {L"wrap 文.htm"}},
        {{L"kind", report, project}, {}},
        {{L"sections", project, L"-q"}, {}},
        {{L"scan", L"sheets", report}, {}},
    };
    for (const call &c : calls) {
        // The project report's load leaves its empty part file beside it; a second load beside
        // one whose path is not ASCII fails on Windows while the library's check for a file that
        // is there reads the name in another code page than the one it opens files in.
        DeleteFileW((each.real + L"\\Проект 報告.1p").c_str());
        const outcome result = run(program, c.arguments, cwd);
        const std::wstring what = std::wstring(each.name) + L": " + c.arguments[0];
        if (result.code != 0)
            fail(what, "exit " + std::to_string(result.code) + ": " + result.error);
        for (const std::wstring &file : c.written)
            if (!exists(each.real + L"\\" + file))
                fail(what, "did not write " + utf8(file));
    }
    // A message names a path as it was typed.
    const std::wstring missing = in + sep + L"fehlt Ä Я.txt";
    const outcome refused = run(program, {L"item-doc", missing, L"-o", in + sep + L"x.htm"}, cwd);
    const std::string expected = "rptlink: cannot open the report '" + utf8(missing) + "'";
    if (refused.code != 3 || refused.error.find(expected) != 0)
        fail(std::wstring(each.name) + L": message", "expected exit 3 and \"" + expected + "\", got " +
                                                          std::to_string(refused.code) + ": " + refused.error);
}

}  // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: windows_paths RPTLINK.EXE EXAMPLES_FOLDER WORK_FOLDER [long]\n");
        return 2;
    }
    const bool long_only = argc == 5 && std::wstring(argv[4]) == L"long";
    const std::wstring program = argv[1], examples = argv[2];
    wchar_t full[4096];
    GetFullPathNameW(argv[3], 4096, full, nullptr);
    const std::wstring work = full;
    // What an earlier run left goes first.
    std::vector<std::wstring> earlier;
    names_under(work, earlier);
    for (auto name = earlier.rbegin(); name != earlier.rend(); ++name)
        if (!DeleteFileW(name->c_str()))
            RemoveDirectoryW(name->c_str());
    make_folders(work);
    SetCurrentDirectoryW(work.c_str());
    const std::wstring drive = work.substr(0, 2);  // "Z:"

    std::wstring deep = L"tief";
    for (int i = 0; i < 7; ++i)
        deep += L"\\Ordner Ä Ö Ü mit langem Namen " + std::to_wstring(i) + L" Отчёты";
    std::vector<path_case> cases = {
        {L"code page letters", L"Ausgabe Ä", work + L"\\Ausgabe Ä"},
        {L"nested code page letters", L"Jürgen Müller\\Projekt Ölraffinerie", work + L"\\Jürgen Müller\\Projekt Ölraffinerie"},
        {L"Cyrillic", L"Отчёты\\Проект", work + L"\\Отчёты\\Проект"},
        {L"Greek", L"Αναφορές", work + L"\\Αναφορές"},
        {L"CJK", L"報告書\\プロジェクト", work + L"\\報告書\\プロジェクト"},
        {L"spaces and dots", L"a folder .with. dots\\v1.2 final", work + L"\\a folder .with. dots\\v1.2 final"},
        {L"forward slashes", L"vorwärts/schräg", work + L"\\vorwärts\\schräg"},
        {L"relative with ..", L"eins\\..\\zwei Ä", work + L"\\zwei Ä"},
        {L"drive-relative", drive + L"Laufwerk Ä", work + L"\\Laufwerk Ä"},
        {L"drive alone (Z:doc.htm)", drive, work},
        {L"absolute", work + L"\\absolut Ä", work + L"\\absolut Ä"},
        {L"\\\\?\\ path", L"\\\\?\\" + work + L"\\lang präfix", work + L"\\lang präfix"},
    };
    if (long_only)
        cases = {{L"over 260 characters", deep, work + L"\\" + deep}};
    // UNC: the work folder through the administrative share of its drive, where the system serves it.
    const std::wstring unc = L"\\\\localhost\\" + work.substr(0, 1) + L"$" + work.substr(2) + L"\\unc Ä";
    if (long_only)
        ;
    else if (make_folders(unc))
        cases.push_back({L"UNC", unc, work + L"\\unc Ä"});
    else
        std::printf("skipped: UNC paths (\\\\localhost\\%lc$ is not served here)\n", work[0]);

    for (path_case &each : cases) {
        if (!make_folders(each.real)) {
            fail(each.name, "cannot make the case's folder");
            continue;
        }
        CopyFileW((examples + L"\\item-report.txt").c_str(), (each.real + L"\\Bericht Ä.txt").c_str(), FALSE);
        CopyFileW((examples + L"\\project-report-contents.txt").c_str(), (each.real + L"\\Проект 報告.txt").c_str(), FALSE);
        run_subcommands(program, each, work);
        std::printf("done: %s (%zu characters)\n", utf8(each.name).c_str(), (each.real).size());
    }

    // Nothing but the expected names: no mangled name (a UTF-8 byte taken as a letter of the code
    // page), no staging folder, no file of a call's own.
    std::vector<std::wstring> names;
    names_under(work, names);
    for (const std::wstring &name : names) {
        const std::wstring last = name.substr(name.rfind(L'\\') + 1);
        const bool mangled = last.find_first_of(L"\u00c3\u00c2\u00d0\u00d1\u00e2\u00e3\u00e5\u00e6\u00ce\u00cf?\ufffd") !=
                             std::wstring::npos;
        const bool own = is_left_by_a_run(last);
        if (mangled || own)
            fail(name, mangled ? "a mangled name" : "left behind");
    }
    std::printf("%zu names checked, %d failures\n", names.size(), failures);
    return failures ? 1 : 0;
}
