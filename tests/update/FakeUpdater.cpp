// Stand-in for the external updaters. Installed under an updater's file name in a test's program
// folder, it writes its arguments, one per line, to the file named by SW58302_HELPER_RECORD, and a
// copy of the Ethernet_Update.xml lying beside it (when there is one) to that name + ".xml", so a
// test sees what the updater was given at the moment it started. Exits with SW58302_HELPER_EXIT.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char* argv[])
{
    const char* record = std::getenv("SW58302_HELPER_RECORD");
    if (record != nullptr && *record != '\0') {
        std::ofstream arguments(record, std::ios::binary | std::ios::trunc);
        for (int i = 1; i < argc; ++i) {
            arguments << argv[i] << '\n';
        }
        const std::string self = argv[0];
        const std::string::size_type slash = self.find_last_of("/\\");
        const std::string folder = slash == std::string::npos ? std::string(".") : self.substr(0, slash);
        std::ifstream parameters(folder + "/Ethernet_Update.xml", std::ios::binary);
        if (parameters) {
            std::ofstream copy(std::string(record) + ".xml", std::ios::binary | std::ios::trunc);
            copy << std::string(std::istreambuf_iterator<char>(parameters), std::istreambuf_iterator<char>());
        }
    }
    const char* exit_code = std::getenv("SW58302_HELPER_EXIT");
    return exit_code != nullptr ? std::atoi(exit_code) : 0;
}
