#include <csignal>

extern "C" __attribute__ ((visibility ("default"))) bool ModuleEntry (void*)
{
    return std::raise (SIGKILL) == 0;
}

extern "C" __attribute__ ((visibility ("default"))) void* GetPluginFactory()
{
    std::raise (SIGKILL);
    return nullptr;
}
