// A folder's permissions stop root only when it gives up its rights: while one
// of these lives, a process run as root acts as "nobody" (its real user stays
// root, so it can come back). Anyone else is left as they are.
#pragma once

#include <unistd.h>

namespace quillor::test {

class Unprivileged {
public:
    static constexpr uid_t Nobody = 65534;
    Unprivileged()
    {
        if (::geteuid() != 0) return;
        given_up_ = ::setegid(Nobody) == 0 && ::seteuid(Nobody) == 0;
    }
    ~Unprivileged()
    {
        if (!given_up_) return;
        if (::seteuid(0) != 0 || ::setegid(0) != 0) _exit(99);  // a test left without its rights cannot go on
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    bool given_up_ = false;
};

}  // namespace quillor::test
