/*
 * Turns the names given for own texts into a flat list of files, and adds up the sizes of such a
 * list against a limit. Both report a refusal in words: the first through its error argument, the
 * second by returning a text that is empty when the limit is kept.
 */
#include "OwnTextFiles.h"

#include <algorithm>
#include <filesystem>

namespace quillor {

namespace fs = std::filesystem;

bool ExpandOwnTexts(const std::vector<std::string>& names, std::vector<std::string>& files, std::string& error)
{
    files.clear();
    for (const std::string& name : names) {
        std::error_code ec;
        if (!fs::is_directory(name, ec)) {
            files.push_back(name);  // reading it says what is wrong with it, if anything
            continue;
        }
        // Each entry is judged on its own, so that the order the folder lists
        // them in cannot change the answer.
        std::vector<std::string> inFolder, dangling;
        // If the folder cannot be opened, ec is set and the loop does not start; if a step fails,
        // ec ends it. Either way the test after the loop reports it, before a half-read list can
        // be used.
        fs::directory_iterator it(name, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const fs::path& path = it->path();
            if (path.extension() != ".txt") continue;
            std::error_code statError;
            const fs::file_status status = fs::status(path, statError);  // follows links
            if (!fs::exists(status)) dangling.push_back(path.string());
            else if (fs::is_regular_file(status)) inFolder.push_back(path.string());
        }
        if (ec) {
            error = name + ": " + ec.message();
            return false;
        }
        if (!dangling.empty()) {
            error = *std::min_element(dangling.begin(), dangling.end()) + ": a link to a file that is not there";
            return false;
        }
        if (inFolder.empty()) {
            error = name + ": a folder without *.txt files";
            return false;
        }
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return true;
}

std::string OverOwnTextsLimit(const std::vector<std::string>& files, std::uint32_t limitMiB)
{
    // 64 bits wide, so that the product with the limit cannot wrap: 4096 MiB is already 2^32
    // bytes.
    constexpr std::uint64_t MiB = 1u << 20;
    std::uint64_t total = 0;
    for (const std::string& file : files) {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(file, ec);
        if (!ec) total += size;
    }
    if (total <= limitMiB * MiB) return {};
    // Rounded up, so that a total one byte over a limit of 256 MiB reads as 257 and not as 256.
    return "own texts: " + std::to_string((total + MiB - 1) / MiB) + " MiB in all, more than the limit of " +
           std::to_string(limitMiB) + " MiB (--own-texts-limit raises it)";
}

}  // namespace quillor
