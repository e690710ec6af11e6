// Where Quillor's files are: the settings file's place.
#include "settings/Places.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {

// Checks which path SettingsFilePath returns for given values of XDG_CONFIG_HOME and HOME. The
// fixture stores both variables before a test body runs and puts them back afterwards, so a test
// may change the process environment. One test varies the first variable while HOME stays fixed;
// the other removes it, makes HOME unusable and expects the folder from the account's passwd
// entry.
class SettingsPlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override
    {
        // Must keep the order of the list in SetUp, as saved_ is matched to the names by index
        // alone.
        const char* names[] = {"XDG_CONFIG_HOME", "HOME"};
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            // An empty value is set again as empty, and only nullopt leads to unsetenv.
            if (saved_[i]) setenv(names[i], saved_[i]->c_str(), 1);
            else unsetenv(names[i]);
        }
    }
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(SettingsPlace, FollowsXdgConfigHomeElseHomeConfig)
{
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/tmp/xdg", "/tmp/xdg/Quillor.ini"},
        {"", "/home/anna/.config/Quillor.ini"},
        {std::nullopt, "/home/anna/.config/Quillor.ini"},
        {"relative/dir", "/home/anna/.config/Quillor.ini"},
    };
    setenv("HOME", "/home/anna", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        if (c.xdg) setenv("XDG_CONFIG_HOME", c.xdg->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(quillor::SettingsFilePath(), c.expected);
    }
}

TEST_F(SettingsPlace, WithoutHomeTheAccountsHomeFolder)
{
    unsetenv("XDG_CONFIG_HOME");
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    const std::string expected = std::string(pw->pw_dir) + "/.config/Quillor.ini";
    // An empty and a relative HOME both count as no home.
    for (const char* home : {"", "relative"}) {
        SCOPED_TRACE(home);
        setenv("HOME", home, 1);
        EXPECT_EQ(quillor::SettingsFilePath(), expected);
    }
}

}  // namespace
