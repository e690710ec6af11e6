#include "Places.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace quillor {

std::string SettingsFilePath()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/Quillor.ini";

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
    if (home == "/") home.clear();
    return home + "/.config/Quillor.ini";
}

}  // namespace quillor
