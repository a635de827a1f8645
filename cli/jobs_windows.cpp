// Jobs on Windows: each in a child that is this program started again with the job on its
// command line ("rptlink --run-job VERBOSITY PIPE WORK STANDARD-INPUT ARG..."), in a job object that ends every
// child when this process ends, however it ends. The child writes its record into the pipe it
// inherits (a thread of this process reads it to its end); its standard output and error are
// ours, as a fork's are, so that a document written to standard output goes where it should.
// Console events (Ctrl-C, Ctrl-Break, a closed console) reach this process only: a child runs in
// a process group of its own and ignores them, and this process ends it, so that the files it
// held open are closed before the run's files are removed.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "files.h"
#include "jobs_system.h"
#include "system.h"
#include "voice.h"

namespace rptlink::cli {

namespace {

inline constexpr const char *child_option = "--run-job";

// An argument on a command line as CommandLineToArgvW and the C run-time read it back.
std::wstring quoted(const std::wstring &argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring line = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    return line + L"\"";
}

std::string windows_reason(DWORD error)
{
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::string reason = text ? from_path(std::filesystem::path(text)) : "Windows error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

// The job object every child is put in: closed when this process ends, which ends the children.
HANDLE children_job()
{
    static const HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        if (made) {
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        }
        return made;
    }();
    return job;
}

// A standard stream of ours as a handle that children inherit.
HANDLE inheritable(DWORD standard)
{
    HANDLE copy = nullptr;
    const HANDLE stream = GetStdHandle(standard);
    if (stream && stream != INVALID_HANDLE_VALUE)
        DuplicateHandle(GetCurrentProcess(), stream, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS);
    return copy;
}

// Reads a child's standard output to its end (the child ended or closed it).
void read_to_end(HANDLE pipe, std::string *payload)
{
    char block[65536];
    DWORD got = 0;
    while (ReadFile(pipe, block, sizeof block, &got, nullptr) && got > 0)
        payload->append(block, got);
    CloseHandle(pipe);
}

// The main thread acts on an interrupt at its next step: within a fifth of a second while it
// waits for jobs, whose children it ends first. When it does not (it is busy in work of its own),
// the handler removes the run's files itself and ends the process, after a bound; the children
// end with the job object then.
BOOL WINAPI on_console_event(DWORD event)
{
    if (event == CTRL_C_EVENT)
        interrupt_received = SIGINT;
    else if (event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT ||
             event == CTRL_SHUTDOWN_EVENT)
        interrupt_received = SIGTERM;
    else
        return FALSE;
    // A closed console ends the process when the handler returns, so it returns only after the
    // main thread has had its time (the system waits five seconds at most).
    Sleep(3000);
    if (children_job())
        TerminateJobObject(children_job(), exit_code::terminated);
    Sleep(100);  // the ended children's files are closed
    remove_registered();
    ExitProcess(interrupt_received == SIGINT ? exit_code::interrupted : exit_code::terminated);
}

// A child leaves console events to its parent, which ends it.
BOOL WINAPI ignore_console_event(DWORD) { return TRUE; }

}  // namespace

struct running_children::child {
    HANDLE process = nullptr;
    DWORD pid = 0;
    std::size_t index = 0;
    std::unique_ptr<std::string> payload;
    std::thread reader;
};

running_children::running_children() = default;
running_children::~running_children() = default;

std::size_t running_children::count() const { return children_.size(); }

// One wait watches at most MAXIMUM_WAIT_OBJECTS children.
std::size_t running_children::most_at_once() { return MAXIMUM_WAIT_OBJECTS; }

void running_children::start(const job &one, std::size_t index)
{
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherited, 0))
        throw failure(exit_code::failed, "cannot start a job: " + windows_reason(GetLastError()));
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

    std::wstring line = L"\"" + to_wide(program_file()) + L"\" " + to_wide(child_option) + L" " +
                        std::to_wstring(static_cast<int>(current_verbosity())) + L" " +
                        std::to_wstring(reinterpret_cast<std::uintptr_t>(write_end)) + L" " +
                        quoted(to_wide(one.work->name)) + L" " +
                        quoted(to_wide(optional_argument(shown_as_standard_input().empty()
                                                             ? std::nullopt
                                                             : std::optional<std::string>(shown_as_standard_input()))));
    for (const std::string &argument : one.arguments)
        line += L" " + quoted(to_wide(argument));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    static const HANDLE output = inheritable(STD_OUTPUT_HANDLE), error_output = inheritable(STD_ERROR_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = error_output;
    PROCESS_INFORMATION started{};
    std::fflush(stdout);
    std::fflush(stderr);
    // Started suspended, so that it is in the job object before it runs a single instruction.
    const BOOL made = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                     CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT, nullptr,
                                     nullptr, &startup, &started);
    const DWORD error = GetLastError();
    CloseHandle(write_end);
    if (!made) {
        CloseHandle(read_end);
        throw failure(exit_code::failed, "cannot start a job: " + windows_reason(error));
    }
    if (children_job())
        AssignProcessToJobObject(children_job(), started.hProcess);
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    child made_child{started.hProcess, started.dwProcessId, index, std::make_unique<std::string>(), {}};
    made_child.reader = std::thread(read_to_end, read_end, made_child.payload.get());
    children_.push_back(std::move(made_child));
}

void running_children::end_all(const std::vector<job> &jobs)
{
    for (const child &each : children_)
        TerminateProcess(each.process, exit_code::terminated);
    for (child &each : children_) {
        WaitForSingleObject(each.process, INFINITE);
        each.reader.join();
        CloseHandle(each.process);
    }
    // An ended process's files may close a moment after it is seen to end (Wine closes them
    // after), and Windows removes no file that is open: what stays is tried again.
    for (int pass = 0; pass < 4; ++pass) {
        if (pass > 0)
            Sleep(100);
        for (const child &each : children_)
            remove_leftovers_of(static_cast<long>(each.pid), jobs[each.index].folders);
    }
    children_.clear();
}

std::vector<std::pair<std::size_t, job_outcome>> running_children::wait_a_moment(const std::vector<job> &jobs)
{
    std::vector<std::pair<std::size_t, job_outcome>> ended;
    std::vector<HANDLE> processes;
    for (const child &each : children_)
        processes.push_back(each.process);
    const DWORD woken = WaitForMultipleObjects(static_cast<DWORD>(processes.size()), processes.data(), FALSE, 200);
    if (woken >= WAIT_OBJECT_0 + processes.size())
        return ended;
    child &each = children_[woken - WAIT_OBJECT_0];
    each.reader.join();
    DWORD status = 0;
    GetExitCodeProcess(each.process, &status);
    CloseHandle(each.process);
    job_outcome outcome;
    if (status <= 255) {
        outcome = {static_cast<int>(status), std::move(*each.payload)};
    } else {
        remove_leftovers_of(static_cast<long>(each.pid), jobs[each.index].folders);
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
        outcome = {exit_code::failed, std::string("the job's process ended with exception ") + code};
    }
    ended.emplace_back(each.index, std::move(outcome));
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(woken - WAIT_OBJECT_0));
    return ended;
}

std::optional<int> run_as_child(const std::vector<std::string> &arguments)
{
    if (arguments.size() < 5 || arguments[0] != child_option)
        return std::nullopt;
    SetConsoleCtrlHandler(ignore_console_event, TRUE);
    const job_work *work = work_named(arguments[3]);
    if (!work) {
        say_error("no such work of a job: " + in_quotes(arguments[3]));
        return exit_code::usage;
    }
    current_verbosity() = static_cast<verbosity>(std::clamp(std::atoi(arguments[1].c_str()), 0, 2));
    const HANDLE record_pipe = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::stoull(arguments[2])));
    if (const std::optional<std::string> copy = optional_of(arguments[4]))
        show_as_standard_input(*copy);  // the parent's copy of standard input is '-' in messages
    listen_to_library();
    const job one{work, {arguments.begin() + 5, arguments.end()}, {}};
    const job_outcome outcome = run_here(one);
    remove_registered();
    std::fflush(stdout);
    std::fflush(stderr);
    const char *data = outcome.payload.data();
    for (std::size_t left = outcome.payload.size(); left > 0;) {
        DWORD written = 0;
        if (!WriteFile(record_pipe, data, static_cast<DWORD>(std::min<std::size_t>(left, 1 << 20)), &written, nullptr))
            return exit_code::failed;
        data += written;
        left -= written;
    }
    CloseHandle(record_pipe);
    return outcome.exit_code;
}

void answer_interrupts() { SetConsoleCtrlHandler(on_console_event, TRUE); }

}  // namespace rptlink::cli
