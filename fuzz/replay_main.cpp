// Runs a fuzz target once on every file it is given, or on every file in a
// folder it is given, when libFuzzer is not linked in. Options (-runs=0 and the
// like) are libFuzzer's and passed over.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void RunOne(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv)
{
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-", 0) == 0) continue;
        if (std::filesystem::is_directory(arg)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file()) files.push_back(entry.path());
            for (const auto& file : files) RunOne(file);
            inputs += static_cast<int>(files.size());
        } else {
            RunOne(arg);
            ++inputs;
        }
    }
    std::printf("%d inputs run\n", inputs);
    // No input at all means the corpus went missing: that is a failure, not a pass.
    return inputs > 0 ? 0 : 1;
}
