#include "TextFolder.h"

#include <filesystem>
#include <system_error>

#include "Arguments.h"
#include "basetext.h"

namespace quillor {

namespace fs = std::filesystem;

namespace {

// Any one of them: a folder with only some is still where the texts were put,
// and the run says that they are missing.
bool HoldsBaseTexts(const fs::path& folder)
{
    for (const BaseTextInfo& text : BaseTexts) {
        std::error_code ec;
        if (fs::exists(folder / text.FileName, ec)) return true;
    }
    return false;
}

}  // namespace

std::string PickTextFolder(const std::optional<std::string>& requested, const std::vector<std::string>& installed)
{
    if (requested) return *requested;
    if (HoldsBaseTexts(".")) return {};
    for (const std::string& folder : installed)
        if (HoldsBaseTexts(folder)) return folder;
    return {};
}

std::string RefuseTextFolder(const std::string& folder)
{
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);  // follows links
    if (ec || !fs::exists(status) || fs::is_directory(status)) return {};
    return "--texts: " + Quoted(folder) + " is not a folder";
}

std::string DescribeTextFolder(const std::string& folder)
{
    std::error_code ec;
    const auto path = folder.empty() ? fs::current_path(ec) : fs::absolute(folder, ec);
    return ec ? folder : path.lexically_normal().string();
}

}  // namespace quillor
