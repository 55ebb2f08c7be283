// DebugLog: an output file stream that is emptied when opened.
#include "shell/DebugLog.h"

void DebugLog::open(const char* path)
{
    if (out.is_open())
        out.close();
    out.clear();
    out.open(path, std::ios::out | std::ios::trunc);
}

void DebugLog::close()
{
    if (out.is_open())
        out.close();
}
