/*
 * Builds the paths of the settings file and of the data folders from the environment, the user
 * database and the link to the running executable. Nothing here checks that a resulting file or
 * folder exists, so callers have to try the paths themselves.
 */
#include "Places.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace quillor {

std::string SettingsFilePath()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + SettingsFileName;

    std::string home;
    const char* env = std::getenv("HOME");
    if (env && env[0] == '/') {
        home = env;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
        home = pw->pw_dir;
    } else {
        return {};
    }
    if (home.size() > 1 && home.back() == '/') home.pop_back();
    // An emptied root home gives "/.config/Quillor.ini"; left as "/" it would give two leading
    // slashes.
    if (home == "/") home.clear();
    return home + "/.config/" + SettingsFileName;
}

std::string DataFolderBeside(const std::string& programFolder)
{
    return (std::filesystem::path(programFolder) / QUILLOR_DATA_FROM_BINDIR).lexically_normal().string();
}

std::vector<std::string> InstalledDataFolders()
{
    std::vector<std::string> folders;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) folders.push_back(DataFolderBeside(self.parent_path().string()));
    folders.push_back(QUILLOR_INSTALLED_DATA);
    return folders;
}

}  // namespace quillor
