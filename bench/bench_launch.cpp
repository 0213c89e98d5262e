// Launch benchmark: starts the floor (a bare Qt Widgets program showing one window like the
// reader's, with the reader's platform choices) and the reader alternately, each as a fresh
// process on a private X server, and measures for every run what a user waits for and what the
// process has spent by then:
//
//   wall    from the spawn to the X server's MapNotify for the process's top-level window
//   CPU     CPU time of all the process's threads at that moment (/proc/PID/task/*/schedstat)
//   faults  minor page faults at that moment
//   peak    the process's peak resident memory (VmHWM) at that moment
//   steady  its resident memory (VmRSS) once it has settled, --settle ms after the map, and
//           the part of it that is the process's own (RssAnon: its heap, not shared files)
//
// Neither program is changed or told that it is measured: the map is seen from outside, as an
// X event, so the reader runs exactly its ordinary code path. Prints medians and the ratios of
// each program to the floor.
//
//   bench_launch [--runs N] [--settle MS] [--display :N | --dpi D[,D...]] [FLOOR PROGRAM...]
//
// Without --display it starts its own Xvfb (Debian's xvfb package) for each DPI of --dpi (96,
// as an unscaled desktop declares, and 100, as a plain X server does, unless told otherwise);
// the rounds take every server in turn, so that the figures of each DPI come from the same run.
// More than one PROGRAM (say, the reader before and after a change) are compared in one run,
// the order of the starts turning every round.

#include "median.h"

#include <xcb/xcb.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample
{
    double wallMs = 0;
    double cpuMs = 0;
    double minorFaults = 0;
    double peakMiB = 0;
    double steadyMiB = 0;
    double steadyOwnMiB = 0;
};

std::string readText(const std::string &p_Path)
{
    std::ifstream file(p_Path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A "Name:   value kB" line of /proc/PID/status, in MiB.
double statusMiB(pid_t p_Pid, const char *p_Name)
{
    std::istringstream status(readText("/proc/" + std::to_string(p_Pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(p_Name, 0) == 0)
            return std::strtod(line.c_str() + std::strlen(p_Name), nullptr) / 1024.0;
    }
    return -1;
}

// Field 10 of /proc/PID/stat, counted after the command name, which may hold spaces.
double minorFaults(pid_t p_Pid)
{
    const std::string stat = readText("/proc/" + std::to_string(p_Pid) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int index = 3; index <= 10 && fields >> field; ++index) {
    }
    return std::strtod(field.c_str(), nullptr);
}

// Nanosecond CPU time of every thread; the tick-based /proc/PID/stat is too coarse here.
double cpuMs(pid_t p_Pid)
{
    const std::string tasks = "/proc/" + std::to_string(p_Pid) + "/task";
    DIR *directory = opendir(tasks.c_str());
    if (!directory)
        return -1;
    double nanoseconds = 0;
    while (const dirent *entry = readdir(directory)) {
        if (entry->d_name[0] == '.')
            continue;
        nanoseconds +=
            std::strtod(readText(tasks + "/" + entry->d_name + "/schedstat").c_str(), nullptr);
    }
    closedir(directory);
    return nanoseconds / 1e6;
}

class Display
{
public:
    ~Display()
    {
        if (m_Connection)
            xcb_disconnect(m_Connection);
        if (m_Server > 0) {
            kill(m_Server, SIGTERM);
            waitpid(m_Server, nullptr, 0);
        }
    }

    // Starts Xvfb on a free display number, which Xvfb reports once it accepts clients.
    bool startServer(int p_Dpi)
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return false;
        const std::string fd = std::to_string(pipeFds[1]);
        const std::string dpi = std::to_string(p_Dpi);
        const char *const arguments[] = {"Xvfb",      "-displayfd",  fd.c_str(), "-screen",
                                         "0",         "1024x768x24", "-dpi",     dpi.c_str(),
                                         "-nolisten", "tcp",         nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&m_Server, "Xvfb", &actions, nullptr,
                                        const_cast<char *const *>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        if (failed) {
            m_Server = 0;
            close(pipeFds[0]);
            return false;
        }
        std::string number;
        char c;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeFds[0]);
        if (number.empty())
            return false;
        m_Name = ":" + number;
        return true;
    }

    bool connect(const std::string &p_Name)
    {
        if (!p_Name.empty())
            m_Name = p_Name;
        m_Connection = xcb_connect(m_Name.c_str(), nullptr);
        if (xcb_connection_has_error(m_Connection))
            return false;
        m_Root = xcb_setup_roots_iterator(xcb_get_setup(m_Connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_Connection, m_Root, XCB_CW_EVENT_MASK, &mask);
        const char pidName[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            m_Connection, xcb_intern_atom(m_Connection, 0, sizeof pidName - 1, pidName), nullptr);
        if (!atom)
            return false;
        m_PidAtom = atom->atom;
        free(atom);
        xcb_flush(m_Connection);
        return true;
    }

    const std::string &name() const { return m_Name; }

    // Waits for a top-level window of p_Pid to be mapped; false when the process ends first
    // or nothing is mapped within the time limit.
    bool waitForMap(pid_t p_Pid)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        pollfd watched{xcb_get_file_descriptor(m_Connection), POLLIN, 0};
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_Connection)) {
                bool mapped = false;
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                    mapped = !map->override_redirect && windowPid(map->window) == p_Pid;
                }
                free(event);
                if (mapped)
                    return true;
            }
            if (xcb_connection_has_error(m_Connection) || waitpid(p_Pid, nullptr, WNOHANG) == p_Pid)
                return false;
            poll(&watched, 1, 50);
        }
        return false;
    }

private:
    pid_t windowPid(xcb_window_t p_Window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_Connection,
            xcb_get_property(m_Connection, 0, p_Window, m_PidAtom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        pid_t pid = -1;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = pid_t(*static_cast<uint32_t *>(xcb_get_property_value(reply)));
        free(reply);
        return pid;
    }

    std::string m_Name;
    pid_t m_Server = 0;
    xcb_connection_t *m_Connection = nullptr;
    xcb_window_t m_Root = 0;
    xcb_atom_t m_PidAtom = 0;
};

bool launch(Display &p_Display, const std::string &p_Program, int p_SettleMs, Sample &p_Sample)
{
    std::vector<std::string> environment = {"DISPLAY=" + p_Display.name(), "QT_QPA_PLATFORM=xcb"};
    for (char **variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
            environment.push_back(entry);
    }
    std::vector<char *> envp;
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = p_Program;
    char *const arguments[] = {program.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int failed =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return false;

    const bool mapped = p_Display.waitForMap(pid);
    if (mapped) {
        p_Sample.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        p_Sample.cpuMs = cpuMs(pid);
        p_Sample.minorFaults = minorFaults(pid);
        p_Sample.peakMiB = statusMiB(pid, "VmHWM:");
        std::this_thread::sleep_for(std::chrono::milliseconds(p_SettleMs));
        p_Sample.steadyMiB = statusMiB(pid, "VmRSS:");
        p_Sample.steadyOwnMiB = statusMiB(pid, "RssAnon:");
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return mapped;
}

// "96,100" as the DPIs 96 and 100; nothing when any is not a number above zero.
std::vector<int> dpiList(const std::string &p_Text)
{
    std::vector<int> dpis;
    std::istringstream items(p_Text);
    for (std::string item; std::getline(items, item, ',');) {
        char *end = nullptr;
        const long dpi = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || dpi <= 0 || dpi > 1000)
            return {};
        dpis.push_back(int(dpi));
    }
    return dpis;
}

void printTable(const std::string &p_Title, const std::vector<std::vector<Sample>> &p_Samples)
{
    auto medianOf = [&](size_t p_Which, double Sample::*p_Field) {
        std::vector<double> values;
        for (const Sample &sample : p_Samples[p_Which])
            values.push_back(sample.*p_Field);
        return median(values);
    };
    const size_t programs = p_Samples.size();
    std::printf("%s\n\n", p_Title.c_str());
    std::printf("%-28s %10s", "", "floor");
    for (size_t which = 1; which < programs; ++which)
        std::printf(" %10s %12s", programs == 2 ? "reader" : ("#" + std::to_string(which)).c_str(),
                    "/floor");
    std::printf("\n");
    const struct
    {
        const char *label;
        double Sample::*field;
        bool difference;
    } rows[] = {
        {"wall time to map (ms)", &Sample::wallMs, false},
        {"CPU time to map (ms)", &Sample::cpuMs, false},
        {"minor page faults to map", &Sample::minorFaults, false},
        {"peak memory at map (MiB)", &Sample::peakMiB, true},
        {"steady memory (MiB)", &Sample::steadyMiB, true},
        {"  of it its own (MiB)", &Sample::steadyOwnMiB, true},
    };
    for (const auto &row : rows) {
        const double floor = medianOf(0, row.field);
        std::printf("%-28s %10.1f", row.label, floor);
        for (size_t which = 1; which < programs; ++which) {
            const double program = medianOf(which, row.field);
            char comparison[32];
            if (row.difference)
                std::snprintf(comparison, sizeof comparison, "%+.1f MiB", program - floor);
            else
                std::snprintf(comparison, sizeof comparison, "%.2fx", program / floor);
            std::printf(" %10.1f %12s", program, comparison);
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 15;
    int settleMs = 1500;
    std::string display;
    // 96, as an unscaled desktop declares, and a plain X server's 100, unless asked otherwise.
    std::vector<int> dpis = {96, 100};
    bool dpisGiven = false;
    std::vector<std::string> programs = {LUMORIA_FLOOR_PROGRAM, LUMORIA_READER_PROGRAM};
    std::vector<std::string> given;
    bool usable = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--settle" && i + 1 < argc)
            settleMs = std::max(0, std::atoi(argv[++i]));
        else if (argument == "--display" && i + 1 < argc)
            display = argv[++i];
        else if (argument == "--dpi" && i + 1 < argc) {
            dpis = dpiList(argv[++i]);
            dpisGiven = true;
            usable = usable && !dpis.empty();
        } else
            given.push_back(argument);
    }
    if (given.size() >= 2)
        programs = given;
    else if (!given.empty())
        usable = false;
    // A display of someone else's declares its own DPI.
    if (!usable || (dpisGiven && !display.empty())) {
        std::fprintf(stderr, "usage: bench_launch [--runs N] [--settle MS] "
                             "[--display :N | --dpi D[,D...]] [FLOOR PROGRAM...]\n");
        return 2;
    }

    std::vector<std::unique_ptr<Display>> servers;
    if (!display.empty())
        dpis = {0};
    for (const int dpi : dpis) {
        servers.push_back(std::make_unique<Display>());
        Display &server = *servers.back();
        if (display.empty() && !server.startServer(dpi)) {
            std::fprintf(stderr, "bench_launch: cannot start Xvfb (Debian package xvfb)\n");
            return 1;
        }
        if (!server.connect(display)) {
            std::fprintf(stderr, "bench_launch: cannot connect to display %s\n",
                         server.name().c_str());
            return 1;
        }
    }

    // One run each first, so that all find the libraries in the page cache alike.
    const size_t count = programs.size();
    std::vector<std::vector<std::vector<Sample>>> samples(servers.size(),
                                                          std::vector<std::vector<Sample>>(count));
    for (int round = -1; round < runs; ++round) {
        for (size_t s = 0; s < servers.size(); ++s) {
            // The order turns too, so that no program always runs right after the same other.
            for (size_t turn = 0; turn < count; ++turn) {
                const size_t which = (size_t(round + 1) + turn) % count;
                Sample sample;
                if (!launch(*servers[s], programs[which], settleMs, sample)) {
                    std::fprintf(stderr, "bench_launch: %s mapped no window\n",
                                 programs[which].c_str());
                    return 1;
                }
                if (round >= 0)
                    samples[s][which].push_back(sample);
            }
        }
    }

    if (count > 2) {
        std::printf("floor: %s\n", programs[0].c_str());
        for (size_t which = 1; which < count; ++which)
            std::printf("#%zu: %s\n", which, programs[which].c_str());
        std::printf("\n");
    }
    for (size_t s = 0; s < servers.size(); ++s) {
        std::string title = "Launch on Xvfb " + servers[s]->name();
        if (display.empty())
            title += " at " + std::to_string(dpis[s]) + " DPI";
        title += ": medians of " + std::to_string(runs) + " alternating runs each";
        if (s > 0)
            std::printf("\n");
        printTable(title, samples[s]);
    }
    return 0;
}
