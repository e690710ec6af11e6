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
        std::vector<std::string> inFolder;
        for (const auto& entry : fs::directory_iterator(name, ec))
            if (entry.path().extension() == ".txt" && entry.is_regular_file(ec)) inFolder.push_back(entry.path().string());
        if (ec) {
            error = name + ": " + ec.message();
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

}  // namespace quillor
