// libFuzzer entry of one target, named at build time by KORVO_FUZZ_TARGET.

#include "fuzz/checks/FuzzChecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    static const korvo::fuzz::Check check = korvo::fuzz::findCheck(KORVO_FUZZ_TARGET);
    if (!check) {
        std::fprintf(stderr, "no fuzz target named %s\n", KORVO_FUZZ_TARGET);
        std::abort();
    }
    const QString problem = check(QByteArrayView(data, qsizetype(size)));
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", KORVO_FUZZ_TARGET, problem.toLocal8Bit().constData());
        std::abort();
    }
    return 0;
}
