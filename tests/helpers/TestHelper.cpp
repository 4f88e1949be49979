// Stand-in for the external programs the configurator starts (the updaters). Installed under an
// updater's file name in a test's program folder, or started directly, it behaves as the test
// sets through its environment:
//   SW58302_HELPER_RECORD    writes its arguments there, one per line, a copy of the
//                            Ethernet_Update.xml lying beside it (when there is one) to that
//                            name + ".xml", and the folder it runs in to that name + ".cwd",
//                            so a test sees what it was given when it started;
//                            When it ends it writes what lies there then to the same names
//                            + ".end" (the parameter file, the image named last on its command
//                            line), so a test sees whether anything changed under it;
//   SW58302_HELPER_PRINT     prints that many bytes on one line to its standard output (quotes,
//                            control characters and bytes that are no UTF-8 among them) and a
//                            line to its standard error;
//   SW58302_HELPER_LOG       appends one line per start, so a test counts the starts;
//   SW58302_HELPER_SPAN      appends "started" when it starts and "ended" when it ends, so a
//                            test sees whether two of them ever ran at once;
//   SW58302_HELPER_SLEEP_MS  runs that long before it ends (0 when unset);
//   SW58302_HELPER_EXIT      its exit code (0 when unset);
//   SW58302_HELPER_EXITS     exit codes by start, comma-separated ("0,3": the first start ends
//                            with 0, the second with 3); counted by the lines of the log.
#include <algorithm>
#include <chrono>
#include <cstdio>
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

std::string Read_Whole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The parameter file and the last argument's file (the serial updater's image) as they lie now.
void Record_Files(const std::string& record, int argc, char* argv[])
{
    const std::string self = argv[0];
    const std::string::size_type slash = self.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string(".") : self.substr(0, slash);
    std::ofstream(record + ".xml", std::ios::binary | std::ios::trunc) << Read_Whole(folder + "/Ethernet_Update.xml");
    const std::vector<std::string> arguments = Arguments(argc, argv);
    if (!arguments.empty()) {
        std::ofstream(record + ".bank", std::ios::binary | std::ios::trunc) << Read_Whole(arguments.back());
    }
}

void Record(const char* record, int argc, char* argv[])
{
    std::ofstream arguments(record, std::ios::binary | std::ios::trunc);
    for (const std::string& argument : Arguments(argc, argv)) {
        arguments << argument << '\n';
    }
    Record_Files(std::string(record) + ".start", argc, argv);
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
    if (const char* span = Setting("SW58302_HELPER_SPAN")) {
        std::ofstream(span, std::ios::binary | std::ios::app) << "started\n";
    }
    if (const char* record = Setting("SW58302_HELPER_RECORD")) {
        Record(record, argc, argv);
    }
    if (const char* bytes = Setting("SW58302_HELPER_PRINT")) {
        std::string line = "\"quoted\" \x01\x1f\xff\xfe ";
        line.resize(static_cast<std::size_t>(std::atol(bytes)), 'x');
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
        std::fputs("updater: a line on standard error\n", stderr);
    }
    if (const char* sleep_ms = Setting("SW58302_HELPER_SLEEP_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(sleep_ms)));
    }
    if (const char* record = Setting("SW58302_HELPER_RECORD")) {
        Record_Files(std::string(record) + ".end", argc, argv);
    }
    if (const char* span = Setting("SW58302_HELPER_SPAN")) {
        std::ofstream(span, std::ios::binary | std::ios::app) << "ended\n";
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
