/*
 * Settles which folder the base texts come from and words the messages for when that fails. An
 * empty folder string stands for the current directory throughout, so code that shows or tests a
 * folder has to turn it into a real path first. Picking and refusing only look at the disk and
 * open nothing, so a chosen folder can still fail when the run reads it; MissingBaseTexts then
 * looks again to find out why.
 */
#include "TextFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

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
    // Returned without a look at the disk, so a wrong --texts never falls back silently to other
    // texts.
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
    // A path that cannot be examined passes too, since only a known non-folder is refused here.
    if (ec || !fs::exists(status) || fs::is_directory(status)) return {};
    return "--texts: " + Quoted(folder) + " is not a folder";
}

std::string MissingBaseTexts(const std::string& folder)
{
    const std::string shown = DescribeTextFolder(folder);
    std::error_code ec;
    if (!fs::is_directory(folder.empty() ? fs::path(".") : fs::path(folder), ec))
        return "base texts not found: there is no folder " + Quoted(shown);
    std::vector<std::string> missing, unreadable;
    for (const BaseTextInfo& text : BaseTexts) {
        // An empty folder joined with a name gives the bare name, which is relative to the current
        // directory.
        const fs::path path = fs::path(folder) / text.FileName;
        const fs::file_status status = fs::status(path, ec);
        if (!fs::exists(status)) missing.push_back(text.FileName);
        else if (!fs::is_regular_file(status)) unreadable.push_back(std::string(text.FileName) + " (not a regular file)");
        else if (::access(path.c_str(), R_OK) != 0) unreadable.push_back(std::string(text.FileName) + " (" + std::strerror(errno) + ")");
    }
    const auto list = [](const std::vector<std::string>& names) {
        std::string s;
        for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
        return s;
    };
    std::string why = "base texts not found in " + Quoted(shown) + ":";
    if (!missing.empty()) why += " missing " + list(missing);
    // With Btxt1.bxt absent and Btxt3.bxt a directory this gives " missing Btxt1.bxt; cannot read
    // Btxt3.bxt (not a regular file)".
    if (!unreadable.empty()) why += std::string(missing.empty() ? "" : ";") + " cannot read " + list(unreadable);
    // BaseTextReader also needs a shared lock, which it does not wait for, so a readable file can
    // still fail to open.
    if (missing.empty() && unreadable.empty()) why += " a text could not be opened (held by a writer?)";
    return why;
}

std::string DescribeTextFolder(const std::string& folder)
{
    std::error_code ec;
    const auto path = folder.empty() ? fs::current_path(ec) : fs::absolute(folder, ec);
    return ec ? folder : path.lexically_normal().string();
}

}  // namespace quillor
