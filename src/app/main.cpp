// rovanta.bin: everything lives in the library so tests run the same code.
#include "StartupSequence.h"

int main(int argc, char** argv)
{
    return rovantaMain(argc, argv);
}
