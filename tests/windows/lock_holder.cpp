// A second process for the lock tests: takes the lock of the folder it is given, says what
// came of it on stdout ("held", "elsewhere" or "unavailable"), says "raised" for each request
// to raise its window, and keeps the lock until its stdin closes.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/instance_lock.h"
#include "platform/win/console.h"

int main() {
    using numerate::platform::InstanceLock;
    const std::vector<std::string> args = numerate::platform::win::Utf8Arguments();
    if (args.size() != 2) return 2;
    InstanceLock lock = InstanceLock::Acquire(args[1]);
    const char* said = lock.outcome() == InstanceLock::Outcome::Held            ? "held"
                       : lock.outcome() == InstanceLock::Outcome::HeldElsewhere ? "elsewhere"
                                                                                : "unavailable";
    if (lock.outcome() == InstanceLock::Outcome::Held)
        lock.ListenForRaise([] {
            std::printf("raised\n");
            std::fflush(stdout);
        });
    std::printf("%s\n", said);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
