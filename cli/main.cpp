#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "QuillorGen.h"

int main(int argc, char* argv[])
{
    std::ios::sync_with_stdio(false);
    // Past a file-size limit a write is to fail and be reported, not end us unannounced.
    std::signal(SIGXFSZ, SIG_IGN);
    // A standard descriptor that came closed is held by /dev/null, read-only:
    // the first file we open cannot take its place, and a write to it fails as
    // a write to a closed one does.
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) ::open("/dev/null", O_RDONLY);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quillor::RunQuillorGen(args, STDOUT_FILENO, std::cerr);
}
