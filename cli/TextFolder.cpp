#include "TextFolder.h"

#include <filesystem>
#include <system_error>

namespace quillor {

std::string PickTextFolder(const std::optional<std::string>& requested)
{
    if (requested) return *requested;
    return {};
}

std::string DescribeTextFolder(const std::string& folder)
{
    std::error_code ec;
    const auto path = folder.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(folder, ec);
    return ec ? folder : path.lexically_normal().string();
}

}  // namespace quillor
