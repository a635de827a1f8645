// Runs a fuzz target once over each input file, for builds without libFuzzer: every argument is
// a file, or a directory whose files (not its subdirectories) are run in name order. A target
// that finds a fault aborts; a missing argument or no input at all fails the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size);

namespace {

bool collect_inputs(const std::filesystem::path &argument, std::vector<std::filesystem::path> &inputs)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(argument, error)) {
        inputs.push_back(argument);
        return true;
    }
    if (!std::filesystem::is_directory(argument, error))
        return false;
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(argument, error))
        if (entry.is_regular_file(error))
            files.push_back(entry.path());
    if (error)
        return false;
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!collect_inputs(argv[i], inputs)) {
            std::fprintf(stderr, "replay: no file or directory '%s'\n", argv[i]);
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s FILE-OR-DIRECTORY...  (at least one input file)\n", argc > 0 ? argv[0] : "replay");
        return 2;
    }
    for (const std::filesystem::path &input : inputs) {
        std::ifstream in(input, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "replay: cannot read '%s'\n", input.string().c_str());
            return 2;
        }
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", input.string().c_str(), bytes.size());
        // A copy of exactly the input's size, so that a read past its end is seen by the
        // sanitizers as it is under libFuzzer.
        std::vector<uint8_t> data(bytes.begin(), bytes.end());
        static const uint8_t no_byte = 0;
        LLVMFuzzerTestOneInput(data.empty() ? &no_byte : data.data(), data.size());
    }
    std::fprintf(stderr, "replay: %zu inputs run\n", inputs.size());
    return 0;
}
