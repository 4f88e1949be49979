// Stand-in for the external programs the configurator starts (the updaters). Installed under an
// updater's file name in a test's program folder, or started directly, it behaves as the test
// sets through its environment:
//   SW58302_HELPER_RECORD    writes its arguments there, one per line, a copy of the
//                            Ethernet_Update.xml lying beside it (when there is one) to that
//                            name + ".xml", and the folder it runs in to that name + ".cwd",
//                            so a test sees what it was given when it started;
//   SW58302_HELPER_LOG       appends one line per start, so a test counts the starts;
//   SW58302_HELPER_SLEEP_MS  runs that long before it ends (0 when unset);
//   SW58302_HELPER_EXIT      its exit code (0 when unset);
//   SW58302_HELPER_EXITS     exit codes by start, comma-separated ("0,3": the first start ends
//                            with 0, the second with 3); counted by the lines of the log.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>
#endif

namespace {

const char* Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The arguments as UTF-8. Windows hands main() its arguments in the local code page, which
// loses every letter outside it, so there they are read from the wide command line instead.
std::vector<std::string> Arguments(int argc, char* argv[])
{
    std::vector<std::string> result;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; wide != nullptr && i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(size > 0 ? size - 1 : 0, '\0');
        if (size > 1) {
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr, nullptr);
        }
        result.push_back(text);
    }
    LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i) {
        result.emplace_back(argv[i]);
    }
#endif
    return result;
}

void Record(const char* record, int argc, char* argv[])
{
    std::ofstream arguments(record, std::ios::binary | std::ios::trunc);
    for (const std::string& argument : Arguments(argc, argv)) {
        arguments << argument << '\n';
    }
    const std::string self = argv[0];
    const std::string::size_type slash = self.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string(".") : self.substr(0, slash);
    std::ifstream parameters(folder + "/Ethernet_Update.xml", std::ios::binary);
    if (parameters) {
        std::ofstream copy(std::string(record) + ".xml", std::ios::binary | std::ios::trunc);
        copy << std::string(std::istreambuf_iterator<char>(parameters), std::istreambuf_iterator<char>());
    }
    const std::u8string cwd = std::filesystem::current_path().u8string();
    std::ofstream(std::string(record) + ".cwd", std::ios::binary | std::ios::trunc)
        << std::string(cwd.begin(), cwd.end());
}

} // namespace

int main(int argc, char* argv[])
{
    if (const char* log = Setting("SW58302_HELPER_LOG")) {
        std::ofstream(log, std::ios::binary | std::ios::app) << "started\n";
    }
    if (const char* record = Setting("SW58302_HELPER_RECORD")) {
        Record(record, argc, argv);
    }
    if (const char* sleep_ms = Setting("SW58302_HELPER_SLEEP_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(sleep_ms)));
    }
    if (const char* exits = Setting("SW58302_HELPER_EXITS"); exits != nullptr && Setting("SW58302_HELPER_LOG")) {
        std::ifstream log(Setting("SW58302_HELPER_LOG"), std::ios::binary);
        const std::string lines((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        long start = static_cast<long>(std::count(lines.begin(), lines.end(), '\n')); // this start is the last
        std::string list = exits;
        for (std::string::size_type at = 0; start > 1; --start) {
            at = list.find(',');
            list = at == std::string::npos ? std::string() : list.substr(at + 1);
        }
        return std::atoi(list.c_str());
    }
    const char* exit_code = Setting("SW58302_HELPER_EXIT");
    return exit_code != nullptr ? std::atoi(exit_code) : 0;
}
